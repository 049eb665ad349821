/*
 * Runs a program inside a last catch, so that an exception thrown by run becomes a message and the
 * failed code, while a normal return passes its own code through.
 */
#include "sentrel/forms/panelforms.h"

#include <QLoggingCategory>

#include <exception>

#include "common/vcl/vcl.h"

int RunPanelForms(const QString &program, const QLoggingCategory &category, const std::function<int()> &run,
                  int failed)
{
    try {
        return run();
    } catch (const std::exception &e) {
        qCCritical(category) << "stopped by" << e.what();
        corvalde::vcl::messageBox(QString::fromLocal8Bit(e.what()), program, corvalde::Dialogs::Icon::Critical);
    } catch (...) {
        corvalde::vcl::messageBox(QString(), program, corvalde::Dialogs::Icon::Critical);
    }
    return failed;
}
