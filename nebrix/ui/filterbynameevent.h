#pragma once

#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QPair>
#include <QStringList>

class QCheckBox;
class CircleTimeEdit;
class circleDateEdit;
class Ui_FilterByNameEvent;

// One event type the dialog offers.
struct EventNameEntry {
    qint32 code = 0;
    QString name;
};

// The event filter dialog: event types, a date-time interval and a daily window.
// Changes are provisional: every showing takes a snapshot, and every way out
// but the apply button puts it back. While the times contradict each other the
// editors are marked and the apply button is off. The modal run returns 0 after
// the apply button, -1 otherwise.
class FilterByNameEvent : public QDialog
{
    Q_OBJECT
public:
    explicit FilterByNameEvent(QWidget *parent = nullptr);
    ~FilterByNameEvent() override;

    void setEventList(const QList<EventNameEntry> &list);
    QStringList getSelectedEventCodes() const;
    QPair<int, int> getDateTimeInterval() const;
    QPair<int, int> getDailyTimeInterval() const;
    QStringList getFilterDescription() const;
    void resetFilter();

    bool eventFilter(QObject *watched, QEvent *event) override;

    // The one way out of the dialog: apply, close button and Escape alike.
    void done(int r) override;

private slots:
    void on_checkBoxActivateDateTimeFilter_clicked();
    void on_checkBoxActivateTimeFilter_clicked();
    void on_pushButtonRunFilter_clicked();
    void sl_TimeComponentFocusOut(QWidget *timeComponent);
    void sl_TimeComponentFocusOutBack(QWidget *timeComponent);
    void sl_CheckingIntervalValue(QDateTime dateTime = QDateTime());

protected:
    void showEvent(QShowEvent *event) override;

private:
    QStringList getCheckedEventTexts() const;
    void saveFilterState();
    void restoreFilterState();
    void checkIntervals(QWidget *editor);
    void moveFocusFrom(QWidget *from, bool forward);
    void setDateEditError(circleDateEdit *edit, bool error);

    Ui_FilterByNameEvent *ui;
    CircleTimeEdit *beginTimeEdit = nullptr;
    CircleTimeEdit *endTimeEdit = nullptr;
    CircleTimeEdit *dailyBeginTimeEdit = nullptr;
    CircleTimeEdit *dailyEndTimeEdit = nullptr;
    circleDateEdit *beginDateEdit = nullptr;
    circleDateEdit *endDateEdit = nullptr;
    QList<QCheckBox *> checkBoxes;
    QList<EventNameEntry> eventList;
    QList<bool> savedChecks;
    bool savedDateTimeFilterOn = false;
    bool savedDailyFilterOn = false;
    QDateTime savedEnd;
    QDateTime savedBegin;
    QTime savedDailyEnd;
    QTime savedDailyBegin;
    bool filterApplied = false;
    bool intervalErrors[3] = {false, false, false};
};
