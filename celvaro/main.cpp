#include <QApplication>

#include "celvaro/celvaroforms.h"
#include "common/logpattern.h"

int main(int argc, char *argv[])
{
    corvalde::installLogPattern();
    QApplication app(argc, argv);
    return RunCelvaro();
}
