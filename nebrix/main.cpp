#include <QApplication>

#include "common/localecodec.h"
#include "common/logpattern.h"
#include "nebrix/ui/mainwindow.h"

int main(int argc, char *argv[])
{
    corvalde::useUtf8WhereLocaleIsAscii();
    corvalde::installLogPattern();
    QApplication application(argc, argv);
    return runMainWindows(argc, argv);
}
