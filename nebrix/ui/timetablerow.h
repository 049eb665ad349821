#pragma once

#include <QList>

class CircleTimeEdit;
class QComboBox;
class QGridLayout;
class QLabel;
class QObject;
class QPushButton;
class QSpacerItem;
class circleDateEdit;

// One editable timetable entry of the main window: its widgets, its day flags
// and the marks of its last check. Plain record; the window builds, places
// and frees the widgets.
class TimeTableRow
{
public:
    circleDateEdit *beginDateEdit = nullptr;
    circleDateEdit *endDateEdit = nullptr;
    QLabel *timeDashLabel = nullptr;
    CircleTimeEdit *beginTimeEdit = nullptr;
    CircleTimeEdit *endTimeEdit = nullptr;
    QLabel *dateDashLabel = nullptr;
    QPushButton *deleteButton = nullptr;
    QComboBox *statusCombo = nullptr;
    QLabel *numberLabel = nullptr;
    QLabel *errorIcon = nullptr;
    QList<QPushButton *> dayButtons;
    QList<bool> days{false, false, false, false, false, false, false}; // Monday first
    QGridLayout *rowLayout = nullptr; // owns spacer and daysLayout
    QGridLayout *daysLayout = nullptr;
    QSpacerItem *spacer = nullptr;
    QList<QLabel *> fillers; // empty labels that keep the columns apart
    bool dateError = false;
    bool timeError = false;

    // Index of w among the row's four editors (begin date 0, end date 1,
    // begin time 2, end time 3); -1 for none.
    int editorIndex(const QObject *w) const;
    // Schedules the deletion of every widget and both layouts.
    void deleteLaterAll();
};
