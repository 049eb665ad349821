#pragma once

#include <QDateEdit>

// A date editor on the layout "dd.MM.yyyy" whose Up/Down and wheel steps wrap:
// the day to the other end of its month, the month to the other end of its
// year. The section is taken from the line edit's cursor, not from the base
// class's current section. A click selects the day, month or year under it.
class circleDateEdit : public QDateEdit
{
    Q_OBJECT
public:
    explicit circleDateEdit(QWidget *parent = nullptr);

    bool eventFilter(QObject *watched, QEvent *event) override;

protected:
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The date a step that the base refused lands on, by the cursor's section.
    QDate wrappedDate(const QDate &d0) const;
    void wrapIfUnchanged(const QDate &d0);
};
