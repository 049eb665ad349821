/*
 * Finds an object's place among a row's editors and hands the row's widgets and layouts to Qt for
 * deferred deletion.
 */
#include "nebrix/ui/timetablerow.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "nebrix/ui/widgets/circledateedit.h"
#include "nebrix/ui/widgets/circletimeedit.h"

int TimeTableRow::editorIndex(const QObject *w) const
{
    // An editor not yet built is null too, so a null w could otherwise match it.
    if (!w)
        return -1;
    const QList<const QObject *> editors{beginDateEdit, endDateEdit, beginTimeEdit, endTimeEdit};
    return editors.indexOf(w);
}

// The pointers keep their old values, so the record must not be used afterwards.
void TimeTableRow::deleteLaterAll()
{
    const QList<QWidget *> widgets{endTimeEdit,   beginTimeEdit, endDateEdit, beginDateEdit, timeDashLabel,
                                   dateDashLabel, deleteButton,  statusCombo, numberLabel,   errorIcon};
    for (QWidget *w : widgets) {
        if (w)
            w->deleteLater();
    }
    for (QPushButton *b : dayButtons) {
        if (b)
            b->deleteLater();
    }
    for (QLabel *l : fillers)
        l->deleteLater();
    // rowLayout owns daysLayout and the spacer.
    if (rowLayout)
        rowLayout->deleteLater();
}
