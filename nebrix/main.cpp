#include <QApplication>

#include "common/logpattern.h"
#include "nebrix/ui/mainwindow.h"

int main(int argc, char *argv[])
{
    corvalde::installLogPattern();
    QApplication application(argc, argv);
    return runMainWindows(argc, argv);
}
