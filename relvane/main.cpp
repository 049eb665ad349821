#include <QApplication>

#include "relvane/ui/mainwindow.h"

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    MainWindow window(argc, argv);
    window.show();
    return application.exec();
}
