/*
 * Runs a dialog that writes the time and the daily correction to a device and, outside ashMode,
 * measures how far the device's clock has drifted. Showing the dialog resets its labels and starts
 * a chain in which each good answer stores one value and requests the next: last setting time,
 * stored correction, then synchronised time. The last answer triggers the computation, whose
 * result is offered only when it fits the spin box. A read that fails for good goes to one common
 * ending, which puts the stored values back to their no-value marks.
 */
#include "nebrix/ui/settingtime.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QTime>
#include <QTimer>
#include <QtEndian>

#include <cmath>
#include <limits>

#include "common/ui/dialogs.h"
#include "common/ui/screenfit.h"
#include "nebrix/link/protocol_grelt_t.h"
#include "nebrix/ui/settingtime_form.h"
#include "nebrix/ui/widgets/circledateedit.h"
#include "nebrix/ui/widgets/circletimeedit.h"

Q_LOGGING_CATEGORY(lcNebrixSettingTime, "SettingTime")

using corvalde::Dialogs;

namespace {

constexpr int kPayloadBytes = 4;
constexpr double kSecondsPerDay = 86400.0;
const char kNoValue[] = "-----";

const char kStyleTemplate[] = "QWidget, QFrame, QPushButton, QLabel, QComboBox{ %1; } "
                              "QWidget[objectName=\"SettingTime\"] { %2; } "
                              "QDateTimeEdit, QSpinBox { %3; } "
                              "QPushButton { %4; } "
                              "QPushButton:!enabled { %5; }";
const char kFontStyle[] = "font: 16px \"Calibri\";";
const char kDialogStyle[] = "background-color: rgb(215, 233, 253); color: black;";
const char kEditStyle[] = "background-color: white; color: black;";
const char kButtonStyle[] = "background-color: rgb(13, 119, 236); color: white;";
const char kDisabledButtonStyle[] = "background-color: rgb(187, 187, 187); color: rgb(120,120,120);";
// Bold has to come from a style sheet of the label's own, because the font in the dialog's sheet
// overrides what setFont gave the label.
const char kBoldLabelStyle[] = "font: bold 16px \"Calibri\";";
const char kNoteLabelStyle[] = "font: 12px \"Calibri\";";
const char kDateEditStyle[] =
    "QDateTimeEdit{background-color: white; color: black;} QDateTimeEdit::!enabled{ color: rgb(120,120,120);}";

} // namespace

SettingTime::SettingTime(protocol_Grelt_T *protocol, bool ashMode, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui_SettingTime)
    , protocol(protocol)
    , ashMode(ashMode)
{
    registerLinkTypes();
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QObject::tr("Настройка часов"));
    makeButtonShadow(ui->pushButtonSet);
    makeButtonShadow(ui->pushButtonCorrection);
    makeButtonShadow(ui->pushButtonUpdateTimeDev);

    setStyleSheet(QString::fromLatin1(kStyleTemplate)
                      .arg(QString::fromLatin1(kFontStyle), QString::fromLatin1(kDialogStyle),
                           QString::fromLatin1(kEditStyle), QString::fromLatin1(kButtonStyle),
                           QString::fromLatin1(kDisabledButtonStyle)));
    for (QLabel *l : {ui->label, ui->label_2, ui->labelCurrentDefference, ui->label_7})
        l->setStyleSheet(QString::fromLatin1(kBoldLabelStyle));
    ui->label_4->setStyleSheet(QString::fromLatin1(kNoteLabelStyle));

    ui->label_7->setText(QObject::tr("Идет процесс вычисления коррекции часов. Подождите..."));

    auto *manualTime = new QHBoxLayout(ui->frame_TimeManual);
    manualTime->setContentsMargins(0, 3, 0, 3);
    manualTime->setSpacing(1);
    dateEdit = new circleDateEdit(ui->frame_TimeManual);
    dateEdit->setObjectName(QStringLiteral("dateEdit"));
    dateEdit->setMinimumSize(97, 24);
    dateEdit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    dateEdit->setAlignment(Qt::AlignCenter);
    dateEdit->setCalendarPopup(true);
    dateEdit->calendarWidget()->setFixedSize(300, 200);
    dateEdit->setStyleSheet(QString::fromLatin1(kDateEditStyle));

    timeEdit = new CircleTimeEdit(ui->frame_TimeManual);
    timeEdit->setObjectName(QStringLiteral("timeEdit"));
    timeEdit->setEditMode(0);
    timeEdit->setFixedSize(100, 57); // its fields readable in fonts wider than Calibri
    manualTime->addWidget(dateEdit, 0, Qt::AlignVCenter);
    manualTime->addWidget(timeEdit);

    installEventFilter(this);
    unlockSequence = QByteArray(kUnlockSequence);

    // The design's size unless the texts need more (the layout keeps that
    // minimum). label_7 stands alone until a measurement ends, as at showing.
    for (QWidget *w : QWidgetList{ui->radioButtonCorrectionAuto, ui->labelValueAutoCorrection, ui->label_AddAutoCorr})
        w->hide();
    // Polishing applies the style sheet, so that minimumSizeHint below is measured with the fonts
    // really shown and not with those set by the form.
    ensurePolished();
    resize(QSize(Ui_SettingTime::kWidth, Ui_SettingTime::kHeight).expandedTo(minimumSizeHint()));
    corvalde::centreOver(this, parent);
}

SettingTime::~SettingTime()
{
    delete ui;
}

void SettingTime::makeButtonShadow(QWidget *button)
{
    auto *shadow = new QGraphicsDropShadowEffect(button);
    shadow->setXOffset(3);
    shadow->setYOffset(3);
    shadow->setBlurRadius(5);
    button->setGraphicsEffect(shadow);
}

void SettingTime::debugLine(const QString &text) const
{
    qCDebug(lcNebrixSettingTime).noquote() << QTime::currentTime().toString(QStringLiteral("hh:mm:ss:zzz")) + text;
}

// Relabels the wall-clock reading as offset zero instead of converting it. At UTC+3, 12:00 local
// gives the seconds of 12:00 UTC, where a conversion would give those of 09:00.
quint32 SettingTime::deviceSeconds(const QDateTime &local)
{
    QDateTime wall = local;
    wall.setOffsetFromUtc(0);
    return wall.toTime_t();
}

// Scales the drift seen over the elapsed time to one day, turns seconds into milliseconds and adds
// the correction already stored. With 864000 s elapsed (ten days), the device 5 s ahead and 100
// stored: 86400 / 864000 x 5 x 1000 + 100 = 600. A device that lags contributes a negative term.
bool SettingTime::computeCorrection(quint32 lastSettingTime, qint32 lastCorrection, quint32 deviceSyncTime,
                                    quint32 answerSyncTime, qint32 *result)
{
    // A no-value mark is no measurement: a correction computed from it would
    // be offered for writing.
    if (lastSettingTime == kNoTime || deviceSyncTime == kNoTime || answerSyncTime == kNoTime
        || lastCorrection == kNoCorrection)
        return false;
    // Both subtractions wrap in unsigned arithmetic and are then read as signed, so an answer time
    // 10 s before the last setting gives -10 rather than a huge interval. Refusing 0 and less also
    // keeps the division below from dividing by zero.
    const qint32 elapsed = qint32(answerSyncTime - lastSettingTime);
    const qint32 drift = qint32(deviceSyncTime - answerSyncTime);
    if (elapsed <= 0)
        return false;
    const double value = std::trunc(kSecondsPerDay / double(elapsed) * double(drift) * 1000.0 + double(lastCorrection));
    // The range is tested on the double, because casting an out-of-range double to qint32 is
    // undefined. One second elapsed with 100 s of drift and 0 stored gives 8640000000, which is
    // over the limit and refused.
    if (!std::isfinite(value) || value < double(std::numeric_limits<qint32>::min())
        || value > double(std::numeric_limits<qint32>::max()))
        return false;
    *result = qint32(value);
    return true;
}

bool SettingTime::isInSpinRange(qint32 value)
{
    return value >= Ui_SettingTime::kCorrectionMinimum && value <= Ui_SettingTime::kCorrectionMaximum;
}

bool SettingTime::isAnswerBad(const message &mess)
{
    return mess.isNoAnswer() || mess.isPortError() || !mess.isAnswerOk() || mess.getState() != 0;
}

QDateTime SettingTime::manualDateTime() const
{
    return QDateTime(dateEdit->date(), timeEdit->time(), Qt::LocalTime);
}

void SettingTime::setSystemTimeText(const QString &text)
{
    ui->labelSystemTime->setText(text);
}

void SettingTime::setDeviceTimeText(const QString &text)
{
    ui->labelDeviceTime->setText(text);
}

void SettingTime::setUpdateTimeEnabled(bool enabled)
{
    ui->pushButtonUpdateTimeDev->setEnabled(enabled);
}

void SettingTime::setAshMode(bool on)
{
    ui->pushButtonUpdateTimeDev->setVisible(on);
    ui->labelTitleLastTime->setVisible(!on);
    ui->labelLastSetTime->setVisible(!on);
    if (on)
        removeEventFilter(this);
}

int SettingTime::correctionSpinValue() const
{
    return ui->spinBoxCorrection->value();
}

void SettingTime::setCorrectionEnabled(bool enabled)
{
    ui->pushButtonCorrection->setEnabled(enabled);
}

void SettingTime::setCurrentCorrection(qint16 value)
{
    ui->labelCurrentDefference->setText(QString::number(value));
}

// Every showing starts from the same state: editors at the current time, manual correction chosen,
// the automatic frame hidden and the waiting text in place of the result. A result held from an
// earlier showing cannot be sent, since the automatic choice stays disabled until a new
// computation succeeds.
void SettingTime::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    const QDateTime now = QDateTime::currentDateTime();
    dateEdit->setDate(now.date());
    timeEdit->setDateTime(now);
    // In child mode the label is left as it is, because setCurrentCorrection may have filled it
    // before the dialog is shown.
    if (!ashMode)
        ui->labelCurrentDefference->setText(QLatin1String(kNoValue));

    ui->frame_AutoCorrection->hide();
    ui->labelValueAutoCorrection->setText(QObject::tr("Недоступно"));
    ui->label_AddAutoCorr->clear();
    ui->radioButtonCorrectionAuto->setEnabled(false);
    ui->radioButtonCorrectionManual->setChecked(true);
    // setChecked does not emit clicked, so the slot is called directly; it sets the flag and
    // enables the spin box, which the form creates disabled.
    on_radioButtonCorrectionManual_clicked();
    ui->labelLastSetTime->setText(QLatin1String(kNoValue));

    ui->label_7->show();
    ui->radioButtonCorrectionAuto->hide();
    ui->labelValueAutoCorrection->hide();
    ui->label_AddAutoCorr->hide();

    // The timer is tied to this dialog, so it does not fire once the dialog is destroyed. If the
    // dialog is merely closed within the delay, the request still goes out and its answer is
    // dropped by the visibility test in takeReadAnswer.
    if (!ashMode)
        QTimer::singleShot(kReadDelay, this,
                           [this] { emit sig_SendMessageOnPort(protocol->getRequestReadLastTimeSetting()); });
}

void SettingTime::on_radioButtonSystem_clicked()
{
    ui->radioButtonSystem->setChecked(true);
    ui->radioButtonManual->setChecked(false);
    manualTimeChosen = false;
    ui->frame_TimeManual->setEnabled(false);
    ui->labelSystemTime->setEnabled(true);
}

void SettingTime::on_radioButtonManual_clicked()
{
    ui->radioButtonSystem->setChecked(false);
    ui->radioButtonManual->setChecked(true);
    manualTimeChosen = true;
    ui->frame_TimeManual->setEnabled(true);
    ui->labelSystemTime->setEnabled(false);
}

void SettingTime::on_pushButtonSet_clicked()
{
    if (manualTimeChosen)
        emit sig_SendMessageOnPort(protocol_Grelt_T::buildSetTime(deviceSeconds(manualDateTime())));
    else
        emit sig_SendMessageOnPort(protocol_Grelt_T::makeSetTime());
    close();
}

void SettingTime::on_pushButtonUpdateTimeDev_clicked()
{
    emit sig_ClickedUpdateTime();
}

// The two correction buttons have auto-exclusivity off, so this slot and its manual counterpart
// keep exactly one of them checked. A click on the button already checked would uncheck it;
// setting it again here undoes that.
void SettingTime::on_radioButtonCorrectionAuto_clicked()
{
    ui->radioButtonCorrectionAuto->setChecked(true);
    ui->radioButtonCorrectionManual->setChecked(false);
    manualCorrectionChosen = false;
    ui->spinBoxCorrection->setEnabled(false);
    ui->labelValueAutoCorrection->setEnabled(true);
    ui->label_AddAutoCorr->setEnabled(true);
}

void SettingTime::on_radioButtonCorrectionManual_clicked()
{
    ui->radioButtonCorrectionManual->setChecked(true);
    ui->radioButtonCorrectionAuto->setChecked(false);
    manualCorrectionChosen = true;
    ui->spinBoxCorrection->setEnabled(true);
    ui->labelValueAutoCorrection->setEnabled(false);
    ui->label_AddAutoCorr->setEnabled(false);
}

// typedKeys holds the part of the sequence still to come: a matching key release removes its first
// byte, and an empty rest reveals the frame. Another key, a released Shift included, restores the
// whole sequence and is not itself tried as a new start, so pressing the first key twice means
// beginning again. The event is passed on to the base class in either case.
bool SettingTime::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this && event->type() == QEvent::KeyRelease) {
        if (typedKeys.isEmpty())
            typedKeys = unlockSequence;
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Qt's key codes for digits equal their ASCII values, which is what lets a key be compared
        // with a byte of the sequence.
        if (key == int(uchar(typedKeys.at(0)))) {
            typedKeys.remove(0, 1);
            if (typedKeys.isEmpty())
                ui->frame_AutoCorrection->show();
        } else {
            typedKeys = unlockSequence;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SettingTime::receiveAnswer(message mess)
{
    switch (mess.getType()) {
    case protocol_Grelt_T::Type_ReadLastTimeSetting:
        onLastTimeSettingAnswer(mess);
        break;
    case protocol_Grelt_T::Type_SetTimeCorrection:
        onSetTimeCorrectionAnswer(mess);
        break;
    case protocol_Grelt_T::Type_ReadCorrection:
        onCorrectionAnswer(mess);
        break;
    case protocol_Grelt_T::Type_ReadTimeSync:
        onTimeSyncAnswer(mess);
        break;
    default:
        break;
    }
}

// Gate that each read answer passes before its value is decoded. False means the caller must stop:
// the answer was dropped, sent again or ended the measurement, and that has already been dealt
// with here. mess is a reference because a retry resets and resends the same message.
bool SettingTime::takeReadAnswer(Step step, message &mess)
{
    struct Texts
    {
        const char *box;
        const char *spent;
        const char *shortPayload;
    };
    // Indexed by Step, so the rows must keep the order of its enumerators. The box texts are only
    // marked for translation here and are translated when shown, under the same QObject context.
    static const Texts kTexts[] = {
        {QT_TRANSLATE_NOOP("QObject", "Ошибка чтения даты последней установки часов.\n"
                                      "Параметры коррекции часов не определены"),
         " (MainWindow): Error Read Last Setting Clock (or empty answer)!",
         " (MainWindow): Error Read Last Setting Clock (not enought data)!"},
        {QT_TRANSLATE_NOOP("QObject", "Ошибка чтения коэффициента коррекции часов.\n"
                                      "Параметры коррекции часов не определены"),
         " (MainWindow): Error Read Correction (or empty answer)!",
         " (MainWindow): Error Read Correction (not enought data)!"},
        {QT_TRANSLATE_NOOP("QObject", "Ошибка чтения времени прибора с синхронизацией.\n"
                                      "Параметры коррекции часов не определены"),
         " (MainWindow): Error Read Time Sync (or empty answer)!",
         " (MainWindow): Error Read Time Sync (not enought data)!"},
    };
    const Texts &texts = kTexts[int(step)];

    // Closing the dialog ends the sequence.
    if (!isVisible())
        return false;
    if (isAnswerBad(mess)) {
        if (mess.getTryCount() < kMaxTries) {
            mess.resetForRetry();
            emit sig_SendMessageOnPort(mess);
            return false;
        }
        // Only spent retries can raise the box, and just when error display is on, the device time
        // has been answered and ashMode is off; the log line and the ending follow in either case.
        // A payload that is too short is logged without a box.
        if (correctionReadErrorsShown && deviceTimeAnswered && !ashMode)
            Dialogs::instance().message(this, Dialogs::Icon::Critical, QObject::tr("Коррекция часов"),
                                        QObject::tr(texts.box), QMessageBox::Ok);
        debugLine(QString::fromUtf8(texts.spent));
        failureEnding();
        return false;
    }
    if (mess.getData().size() < kPayloadBytes) {
        debugLine(QString::fromUtf8(texts.shortPayload));
        failureEnding();
        return false;
    }
    return true;
}

void SettingTime::failureEnding()
{
    resetCorrectionInfo();
    showMeasurementEnd();
}

void SettingTime::showMeasurementEnd()
{
    ui->label_7->hide();
    ui->radioButtonCorrectionAuto->show();
    ui->labelValueAutoCorrection->show();
    ui->label_AddAutoCorr->show();
}

void SettingTime::onLastTimeSettingAnswer(message mess)
{
    if (!takeReadAnswer(Step::LastTimeSetting, mess))
        return;
    // Four bytes are certain here, as takeReadAnswer has checked. The lowest byte comes first: 10
    // 27 00 00 gives 0x2710, which is 10000.
    lastSettingTime = qFromLittleEndian<quint32>(mess.getData().constData());
    emit sig_SendMessageOnPort(protocol->getRequestReadCorrection());
}

void SettingTime::onCorrectionAnswer(message mess)
{
    if (!takeReadAnswer(Step::Correction, mess))
        return;
    lastCorrection = qFromLittleEndian<qint32>(mess.getData().constData());
    emit sig_SendMessageOnPort(protocol->getRequestReadTimeSync());
}

void SettingTime::onTimeSyncAnswer(message mess)
{
    if (!takeReadAnswer(Step::TimeSync, mess))
        return;
    deviceSyncTime = qFromLittleEndian<quint32>(mess.getData().constData());
    answerSyncTime = mess.getAnswerTime();
    showComputed();
}

void SettingTime::showComputed()
{
    qint32 value = kNoCorrection;
    const bool computed = computeCorrection(lastSettingTime, lastCorrection, deviceSyncTime, answerSyncTime, &value);
    autoCorrection = computed ? value : kNoCorrection;
    debugLine(QStringLiteral(" (MainWindow): CORRECTION IS CALCULATED!!!"));

    ui->labelCurrentDefference->setText(lastCorrection == kNoCorrection ? QString::fromLatin1(kNoValue)
                                                                        : QString::number(lastCorrection));
    // A value that was computed but lies outside the spin range stays in autoCorrection, yet the
    // choice that would send it is disabled and manual entry takes over.
    if (computed && isInSpinRange(autoCorrection)) {
        ui->labelValueAutoCorrection->setText(QString::number(autoCorrection));
        ui->label_AddAutoCorr->setText(QObject::tr("мс/день"));
        ui->radioButtonCorrectionAuto->setEnabled(true);
    } else {
        ui->labelValueAutoCorrection->setText(QObject::tr("Недоступно"));
        ui->label_AddAutoCorr->clear();
        ui->radioButtonCorrectionAuto->setEnabled(false);
        ui->radioButtonCorrectionManual->setChecked(true);
        on_radioButtonCorrectionManual_clicked();
    }
    // The device counts local wall time as UTC, as deviceSeconds does, so the value is formatted
    // as UTC; converting it to local time would shift it by the zone offset.
    ui->labelLastSetTime->setText(lastSettingTime == kNoTime
                                      ? QString::fromLatin1(kNoValue)
                                      : QDateTime::fromTime_t(lastSettingTime, Qt::UTC)
                                            .toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")));
    showMeasurementEnd();
}

void SettingTime::resetCorrectionInfo()
{
    lastSettingTime = kNoTime;
    lastCorrection = kNoCorrection;
    deviceSyncTime = kNoTime;
    answerSyncTime = kNoTime;
    autoCorrection = kNoCorrection;

    ui->labelCurrentDefference->setText(QLatin1String(kNoValue));
    ui->labelValueAutoCorrection->setText(QObject::tr("Недоступно"));
    ui->label_AddAutoCorr->clear();
    ui->radioButtonCorrectionAuto->setEnabled(false);
    ui->radioButtonCorrectionManual->setChecked(true);
    on_radioButtonCorrectionManual_clicked();
    ui->spinBoxCorrection->setValue(0);
    ui->labelLastSetTime->setText(QLatin1String(kNoValue));
}

void SettingTime::on_pushButtonCorrection_clicked()
{
    if (ashMode) {
        emit sig_ClickedSetCorrection();
    } else {
        // The automatic choice is open only after showComputed has enabled its button, and each
        // path that disables the button returns the choice to manual, so the no-value mark is not
        // sent.
        const qint32 value = manualCorrectionChosen ? ui->spinBoxCorrection->value() : autoCorrection;
        emit sig_SendMessageOnPort(protocol_Grelt_T::makeSetTimeCorrection(value));
    }
    close();
}

// There is no visibility test here, unlike in the reads: the click that sent the write has already
// closed the dialog, so the result must be reported while it is hidden. A failed write is not
// retried from here.
void SettingTime::onSetTimeCorrectionAnswer(const message &mess)
{
    if (ashMode)
        return;
    if (!isAnswerBad(mess)) {
        Dialogs::instance().timedMessage(this, Dialogs::Icon::Information, QObject::tr("Коррекция часов"),
                                         QObject::tr("Коррекция часов успешно произведена"), kSelfClosingBox);
        debugLine(QStringLiteral(" (MainWindow): Write Time AND Correction successfully! (set)"));
    } else {
        Dialogs::instance().message(this, Dialogs::Icon::Critical, QObject::tr("Коррекция часов"),
                                    QObject::tr("Ошибка коррекции часов.\nКоррекция часов не произведена"),
                                    QMessageBox::Ok);
        debugLine(QStringLiteral(" (MainWindow): Error Write Time And Correction! (set)"));
    }
}
