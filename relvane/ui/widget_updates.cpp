/*
 * Compares the wanted value with the one the widget already holds and calls the Qt setter only
 * when they differ; a null pointer or a negative index counts as nothing to change.
 */
#include "relvane/ui/widget_updates.h"

#include <QTabWidget>
#include <QWidget>

bool Update_Style_Sheet(QWidget *widget, const QString &style)
{
    if (!widget || widget->styleSheet() == style)
        return false;
    widget->setStyleSheet(style);
    return true;
}

bool Update_Tab_Enabled(QTabWidget *tabs, int index, bool enabled)
{
    if (!tabs || index < 0 || tabs->isTabEnabled(index) == enabled)
        return false;
    tabs->setTabEnabled(index, enabled);
    return true;
}
