#include <QApplication>

#include "common/logpattern.h"
#include "sentrel/ui/sentrelforms.h"

int main(int argc, char *argv[])
{
    corvalde::installLogPattern();
    QApplication app(argc, argv);
    return RunSentrel();
}
