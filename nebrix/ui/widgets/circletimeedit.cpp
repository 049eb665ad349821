/*
 * Edits a time of day in three line edits whose texts are the time itself: time() parses them,
 * setDateTime writes them, and no separate value is kept. A changed text, whether typed, stepped
 * or set, reaches fieldTextChanged, which trims it and emits sig_TimeChanged. The object is also
 * the event filter of its fields, so it sees their wheel, mouse and key events first, steps the
 * values and moves the focus between fields. Arrow buttons end in the same stepping code as the
 * wheel and the Up and Down keys.
 */
#include "nebrix/ui/widgets/circletimeedit.h"

#include <QIntValidator>
#include <QKeyEvent>
#include <QTimer>
#include <QWheelEvent>

#include "nebrix/ui/widgets/circletimeeditform.h"

namespace {

// Field moves wait until the key has gone on to the field and to Qt's own
// focus handling.
constexpr int kFocusDelayMs = 10;

constexpr int kHourTop = 23;
constexpr int kMinuteTop = 59;

const char kFrameStyle[] =
    "QFrame[objectName=\"frame\"], QFrame[objectName=\"frame_2\"] { border: 0 px;} ";

const char kErrorFieldStyle[] =
    "QLineEdit{border: 0px; background-color: red; color: yellow;} "
    "QLineEdit::!enabled{background-color: rgb(204, 204, 204); color: rgb(120,120,120);}";
const char kErrorSeparatorStyle[] =
    "QLabel{border: 0px; background-color: red; color: yellow;} "
    "QLabel::!enabled{background-color: rgb(204, 204, 204); color: rgb(120,120,120);}";
const char kNormalFieldStyle[] =
    "QLineEdit{border: 0px; background-color: white; color: black;} "
    "QLineEdit::!enabled{background-color: rgb(204, 204, 204); color: rgb(120,120,120);}";
const char kNormalSeparatorStyle[] =
    "QLabel{border: 0px; background-color: white; color: black;} "
    "QLabel::!enabled{background-color: rgb(204, 204, 204); color: rgb(120,120,120);}";

// Unreadable and empty texts count as 0.
uint fieldValue(const QLineEdit *field)
{
    bool ok = false;
    const uint v = field->text().toUInt(&ok);
    return ok ? v : 0;
}

// Pads to at least two digits: 7 gives "07", 23 stays "23".
QString twoDigits(uint v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

} // namespace

// The form sets its starting texts before the signals are connected, so construction announces no
// time change.
CircleTimeEdit::CircleTimeEdit(QWidget *parent)
    : QFrame(parent)
    , ui(new Ui_CircleTimeEdit)
{
    ui->setupUi(this);

    setEditMode(0);

    // The validators hold back typed text only; setText goes past them, which is why stepField
    // keeps to the range itself.
    ui->lineEditHour->setValidator(new QIntValidator(0, kHourTop, this));
    ui->lineEditMinute->setValidator(new QIntValidator(0, kMinuteTop, this));
    ui->lineEditSecond->setValidator(new QIntValidator(0, kMinuteTop, this));

    const QList<QLineEdit *> fields{ui->lineEditHour, ui->lineEditMinute, ui->lineEditSecond};
    for (QLineEdit *field : fields)
        field->installEventFilter(this);
    for (QLineEdit *field : fields)
        connect(field, &QLineEdit::editingFinished, this, &CircleTimeEdit::sl_EditingFinish);
    for (QLineEdit *field : fields)
        connect(field, &QLineEdit::textChanged, this, [this, field] { fieldTextChanged(field); });

    struct ButtonWiring {
        QPushButton *button;
        QLineEdit *field;
        void (CircleTimeEdit::*slot)();
    };
    const ButtonWiring wiring[] = {
        {ui->ButtonHourIncrement, ui->lineEditHour, &CircleTimeEdit::sl_ButtonHourIncrementClicked},
        {ui->ButtonHourIncrement_2, ui->lineEditHour, &CircleTimeEdit::sl_ButtonHourIncrementClicked},
        {ui->ButtonHourDecrement, ui->lineEditHour, &CircleTimeEdit::sl_ButtonHourDecrementClicked},
        {ui->ButtonHourDecrement_2, ui->lineEditHour, &CircleTimeEdit::sl_ButtonHourDecrementClicked},
        {ui->ButtonMinuteIncrement, ui->lineEditMinute, &CircleTimeEdit::sl_ButtonMinuteIncrementClicked},
        {ui->ButtonMinuteIncrement_2, ui->lineEditMinute, &CircleTimeEdit::sl_ButtonMinuteIncrementClicked},
        {ui->ButtonMinuteIncrement_3, ui->lineEditMinute, &CircleTimeEdit::sl_ButtonMinuteIncrementClicked},
        {ui->ButtonMinuteDecrement, ui->lineEditMinute, &CircleTimeEdit::sl_ButtonMinuteDecrementClicked},
        {ui->ButtonMinuteDecrement_2, ui->lineEditMinute, &CircleTimeEdit::sl_ButtonMinuteDecrementClicked},
        {ui->ButtonMinuteDecrement_3, ui->lineEditMinute, &CircleTimeEdit::sl_ButtonMinuteDecrementClicked},
        {ui->ButtonSecondIncrement, ui->lineEditSecond, &CircleTimeEdit::sl_ButtonSecondIncrementClicked},
        {ui->ButtonSecondIncrement_2, ui->lineEditSecond, &CircleTimeEdit::sl_ButtonSecondIncrementClicked},
        {ui->ButtonSecondDecrement, ui->lineEditSecond, &CircleTimeEdit::sl_ButtonSecondDecrementClicked},
        {ui->ButtonSecondDecrement_2, ui->lineEditSecond, &CircleTimeEdit::sl_ButtonSecondDecrementClicked},
    };
    for (const ButtonWiring &w : wiring) {
        QLineEdit *field = w.field;
        // The press selects the field's text and the later click does the step. The buttons take
        // no focus, so pressing one does not pull it out of a field.
        connect(w.button, &QPushButton::pressed, this, [field] { field->selectAll(); });
        connect(w.button, &QPushButton::clicked, this, w.slot);
    }
}

CircleTimeEdit::~CircleTimeEdit()
{
    // The fields outlive this part of the object: a field that loses the focus
    // as it goes must not call back into it.
    for (QLineEdit *field : {ui->lineEditHour, ui->lineEditMinute, ui->lineEditSecond}) {
        field->removeEventFilter(this);
        field->disconnect(this);
    }
    // Frees the struct of pointers; the widgets are children of this frame and are deleted by its
    // base class afterwards.
    delete ui;
}

// Changes only what is visible. A hidden field keeps its text and still counts in time(): after
// 10:20:30 is set, mode 1 shows 10:20 but time() still returns 10:20:30. A mode outside 0 to 2
// leaves the visible widgets as they were.
void CircleTimeEdit::setEditMode(int mode)
{
    editMode = mode;
    if (mode < 0 || mode > 2)
        return;
    const bool full = mode == 0;
    const bool hoursMinutes = mode == 1;
    const bool minutesSeconds = mode == 2;
    ui->frame->setVisible(full);
    ui->frame_2->setVisible(full);
    ui->ButtonHourIncrement_2->setVisible(hoursMinutes);
    ui->ButtonHourDecrement_2->setVisible(hoursMinutes);
    // Minutes have two pairs of side arrows: the _2 pair stands left of the time for mode 2, where
    // minutes come first, and the _3 pair right of it for mode 1, where they come last.
    ui->ButtonMinuteIncrement_2->setVisible(minutesSeconds);
    ui->ButtonMinuteDecrement_2->setVisible(minutesSeconds);
    ui->ButtonMinuteIncrement_3->setVisible(hoursMinutes);
    ui->ButtonMinuteDecrement_3->setVisible(hoursMinutes);
    ui->ButtonSecondIncrement_2->setVisible(minutesSeconds);
    ui->ButtonSecondDecrement_2->setVisible(minutesSeconds);
    ui->lineEditHour->setVisible(!minutesSeconds);
    ui->labelSeparator_1->setVisible(!minutesSeconds);
    ui->lineEditMinute->setVisible(true);
    ui->lineEditSecond->setVisible(!hoursMinutes);
    ui->labelSeparator_2->setVisible(!hoursMinutes);
}

// Ignores the date. Each field that changes announces itself, so listeners can see a mix of old
// and new: going from 10:59:00 to 11:00:00 emits 11:59:00 first, then 11:00:00.
void CircleTimeEdit::setDateTime(const QDateTime &dt)
{
    const QTime t = dt.time();
    ui->lineEditHour->setText(twoDigits(uint(t.hour())));
    ui->lineEditMinute->setText(twoDigits(uint(t.minute())));
    ui->lineEditSecond->setText(twoDigits(uint(t.second())));
}

QDateTime CircleTimeEdit::dateTime() const
{
    QDateTime now = QDateTime::currentDateTime();
    now.setTime(time());
    return now;
}

// An empty field counts as 0, so the starting texts "", "02" and "03" read as 00:02:03.
QTime CircleTimeEdit::time() const
{
    return QTime(int(fieldValue(ui->lineEditHour)), int(fieldValue(ui->lineEditMinute)),
                 int(fieldValue(ui->lineEditSecond)), 0);
}

void CircleTimeEdit::focusField(quint8 index)
{
    // Checked here as well because a delayed call may arrive after the editor has been disabled.
    if (!isEnabled() || index > 2)
        return;
    QLineEdit *const fields[] = {ui->lineEditHour, ui->lineEditMinute, ui->lineEditSecond};
    fields[index]->setFocus(Qt::OtherFocusReason);
    fields[index]->selectAll();
}

bool CircleTimeEdit::hasFocusInside() const
{
    return hasFocus() || ui->lineEditHour->hasFocus() || ui->lineEditMinute->hasFocus()
           || ui->lineEditSecond->hasFocus();
}

// Qt asks the filter installed last first, so this one sees the field events before the editor's
// own eventFilter and, by returning true, can keep them from it.
void CircleTimeEdit::installEventFilterAll(QObject *filter)
{
    installEventFilter(filter);
    ui->lineEditHour->installEventFilter(filter);
    ui->lineEditMinute->installEventFilter(filter);
    ui->lineEditSecond->installEventFilter(filter);
}

// The editor tells its fields apart by pointer, so sharing one name does not disturb it. The
// frames keep their names, which kFrameStyle selects by.
void CircleTimeEdit::setObjectNameAll(const QString &name)
{
    setObjectName(name);
    ui->lineEditHour->setObjectName(name);
    ui->lineEditMinute->setObjectName(name);
    ui->lineEditSecond->setObjectName(name);
}

void CircleTimeEdit::setErrorStyle()
{
    applyStyle(QString::fromUtf8(kErrorFieldStyle), QString::fromUtf8(kErrorSeparatorStyle));
}

void CircleTimeEdit::setNormalStyle()
{
    applyStyle(QString::fromUtf8(kNormalFieldStyle), QString::fromUtf8(kNormalSeparatorStyle));
}

void CircleTimeEdit::applyStyle(const QString &fieldStyle, const QString &separatorStyle)
{
    setStyleSheet(QString::fromUtf8(kFrameStyle));
    ui->lineEditHour->setStyleSheet(fieldStyle);
    ui->lineEditMinute->setStyleSheet(fieldStyle);
    ui->lineEditSecond->setStyleSheet(fieldStyle);
    ui->labelSeparator_1->setStyleSheet(separatorStyle);
    ui->labelSeparator_2->setStyleSheet(separatorStyle);
}

// With the cursor at the end of "01", typing 2 makes "012"; the hour validator accepts it as 12
// and the field ends as "12".
void CircleTimeEdit::fieldTextChanged(QLineEdit *field)
{
    QString text = field->text();
    // A digit typed after a full field shifts in from the right.
    if (text.size() > 2)
        text = text.right(2);
    // Written back even when unchanged: the cursor goes to the end and the
    // selection is cleared. A trimmed text announces itself once more, nested.
    field->setText(text);
    // Comes after the write-back because dateTime() reads the field texts again.
    emit sig_TimeChanged(dateTime());
}

// Turns "5" into "05" when editing ends. The field is taken from sender(), so a direct call
// outside a signal does nothing.
void CircleTimeEdit::sl_EditingFinish()
{
    auto *field = qobject_cast<QLineEdit *>(sender());
    if (!field)
        return;
    field->setText(twoDigits(fieldValue(field)));
}

void CircleTimeEdit::stepField(QLineEdit *field, bool up)
{
    const int top = field == ui->lineEditHour ? kHourTop : kMinuteTop;
    // Signed, so that stepping down from 0 gives -1 and wraps to the top: minute 00 becomes 59,
    // and hour 23 going up becomes 00. A wrap does not carry into the neighbouring field.
    int n = int(fieldValue(field)) + (up ? 1 : -1);
    if (n > top)
        n = 0;
    else if (n < 0)
        n = top;
    field->setText(twoDigits(uint(n)));
}

void CircleTimeEdit::stepAndFocus(QLineEdit *field, bool up)
{
    stepField(field, up);
    field->setFocus(Qt::OtherFocusReason);
    // Selected last, since the text change in stepField clears the selection.
    field->selectAll();
}

void CircleTimeEdit::sl_ButtonHourIncrementClicked()
{
    stepAndFocus(ui->lineEditHour, true);
}

void CircleTimeEdit::sl_ButtonHourDecrementClicked()
{
    stepAndFocus(ui->lineEditHour, false);
}

void CircleTimeEdit::sl_ButtonMinuteIncrementClicked()
{
    stepAndFocus(ui->lineEditMinute, true);
}

void CircleTimeEdit::sl_ButtonMinuteDecrementClicked()
{
    stepAndFocus(ui->lineEditMinute, false);
}

void CircleTimeEdit::sl_ButtonSecondIncrementClicked()
{
    stepAndFocus(ui->lineEditSecond, true);
}

void CircleTimeEdit::sl_ButtonSecondDecrementClicked()
{
    stepAndFocus(ui->lineEditSecond, false);
}

void CircleTimeEdit::focusFieldLater(quint8 index)
{
    QTimer::singleShot(kFocusDelayMs, this, [this, index] { focusField(index); });
}

bool CircleTimeEdit::eventFilter(QObject *watched, QEvent *event)
{
    QLineEdit *const fields[] = {ui->lineEditHour, ui->lineEditMinute, ui->lineEditSecond};
    int index = -1;
    for (int i = 0; i < 3; ++i) {
        if (watched == fields[i])
            index = i;
    }
    if (index < 0 || !isEnabled())
        return QFrame::eventFilter(watched, event);
    QLineEdit *field = fields[index];

    switch (event->type()) {
    case QEvent::Wheel: {
        // Swallowed, so scrolling over a field without focus does not change the time.
        if (!field->hasFocus())
            return true;
        const bool up = static_cast<QWheelEvent *>(event)->angleDelta().y() > 0;
        stepAndFocus(field, up);
        return false;
    }
    case QEvent::MouseButtonPress:
        if (!field->hasFocus())
            return true;
        field->setFocus(Qt::OtherFocusReason);
        // The field handles the press after this filter returns and would clear a selection made
        // now.
        QTimer::singleShot(kFocusDelayMs, this, [field] { field->selectAll(); });
        return false;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Read before the field handles the key. Position 2 is behind both digits, so Right moves
        // on only from there: from position 1 it first goes to 2 inside the field. After selectAll
        // the cursor is already at the end.
        const int cursor = field->cursorPosition();
        switch (key) {
        // Tab on the last field and Backtab on the first only emit a signal; moving the focus out
        // of the editor is up to the receiver.
        case Qt::Key_Tab:
            if (index == 2)
                emit sig_FocusOut(this);
            else
                focusFieldLater(quint8(index + 1));
            break;
        case Qt::Key_Backtab:
            if (index == 0)
                emit sig_FocusOutBack(this);
            else
                focusFieldLater(quint8(index - 1));
            break;
        case Qt::Key_Up:
        case Qt::Key_Down:
            stepField(field, key == Qt::Key_Up);
            field->selectAll();
            break;
        case Qt::Key_Right:
            if (cursor == 2 && index < 2)
                focusFieldLater(quint8(index + 1));
            break;
        case Qt::Key_Left:
            if (cursor == 0 && index > 0)
                focusFieldLater(quint8(index - 1));
            break;
        default:
            break;
        }
        // The field still gets the key, which is why the focus moves above are delayed.
        return false;
    }
    default:
        return false;
    }
}
