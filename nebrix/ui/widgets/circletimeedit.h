#pragma once

#include <QDateTime>
#include <QFrame>

class QLineEdit;
class Ui_CircleTimeEdit;

// A time-of-day editor of three two-digit fields with arrow buttons; every field
// steps in a circle (hours 00..23, minutes and seconds 00..59). Modes: 0 hh:mm:ss
// with arrow rows above and below, 1 hh:mm and 2 mm:ss with side arrows.
// Every change of a field is announced as today's date with the edited time.
class CircleTimeEdit : public QFrame
{
    Q_OBJECT
public:
    explicit CircleTimeEdit(QWidget *parent = nullptr);
    ~CircleTimeEdit() override;

    void setEditMode(int mode);
    void setDateTime(const QDateTime &dt);
    QDateTime dateTime() const;
    QTime time() const;
    void focusField(quint8 index);
    bool hasFocusInside() const;
    void installEventFilterAll(QObject *filter);
    void setObjectNameAll(const QString &name);
    void setErrorStyle();
    void setNormalStyle();

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void sig_TimeChanged(QDateTime dateTime);
    void sig_FocusOut(CircleTimeEdit *edit);
    void sig_FocusOutBack(CircleTimeEdit *edit);

public slots:
    void sl_EditingFinish();
    void sl_ButtonHourIncrementClicked();
    void sl_ButtonHourDecrementClicked();
    void sl_ButtonMinuteIncrementClicked();
    void sl_ButtonMinuteDecrementClicked();
    void sl_ButtonSecondIncrementClicked();
    void sl_ButtonSecondDecrementClicked();

private:
    void fieldTextChanged(QLineEdit *field);
    void stepField(QLineEdit *field, bool up);
    void stepAndFocus(QLineEdit *field, bool up);
    void focusFieldLater(quint8 index);
    void applyStyle(const QString &fieldStyle, const QString &separatorStyle);

    Ui_CircleTimeEdit *ui;
    int editMode = 0;
};
