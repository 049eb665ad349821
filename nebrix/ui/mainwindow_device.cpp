// The port choice and link state, the one-second poll, the dispatch of the
// device's answers and the DIP switches.

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QPixmap>

#include "common/ui/dialogs.h"
#include "nebrix/data/datainformation.h"
#include "nebrix/link/protocol_grelt_t.h"
#include "nebrix/link/transmitter.h"
#include "nebrix/ui/mainwindow.h"
#include "nebrix/ui/mainwindow_form.h"
#include "nebrix/ui/settingtime.h"
#include "nebrix/ui/waiting.h"

namespace {

// Colours of the port panel: yellow while connecting, green once the DIP switches have been read,
// red when the retries for them are used up.
const QString kConnecting = QStringLiteral("background-color: rgb(225, 200, 0);");
const QString kAnswering = QStringLiteral("background-color: rgb(100, 200, 100);");
const QString kFailed = QStringLiteral("background-color: rgb(220, 100, 100);");
const QString kNoDevice = QStringLiteral("----------");
const QString kClockFormat = QStringLiteral("dd.MM.yyyy hh:mm:ss");

} // namespace

// An answer is good only if it arrived without a port error, carries error code 0 and was accepted
// by the device. Its data may still be empty, which onDipAnswer tests separately.
bool MainWindow::isAnswerBad(const message &mess)
{
    return mess.isNoAnswer() || mess.isPortError() || mess.getError() != 0
        || mess.getState() != qint32(AnswerState::Accepted);
}

// Only the timetable's filter can consume an event here. The port search and the key sequences
// just observe and let the event continue.
bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Every press on the port box asks for a new search; the press goes on to the box.
    if (event->type() == QEvent::MouseButtonPress && watched == ui->comboBoxPorts)
        emit sig_refreshPortList(settingOfProgram.filterPortPid, settingOfProgram.filterPortVid);
    // The service key sequences count the window's own releases; none is consumed.
    if (event->type() == QEvent::KeyRelease && watched == this)
        serviceKeyReleased(static_cast<QKeyEvent *>(event)->key());
    if (timeTableEventFilter(watched, event))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

// ---- Port choice and link state ----

void MainWindow::sl_ChangePortList(QStringList ports)
{
    QComboBox *box = ui->comboBoxPorts;
    // Blocked while the box is rebuilt, so the texts it passes through do not start a connection.
    box->blockSignals(true);
    // This placeholder marks that no port has been offered yet. Only from this state does a new
    // list choose a port by itself.
    if (box->currentText() == tr("Нет COM-портов")) {
        box->clear();
        if (ports.isEmpty()) {
            box->setCurrentText(tr("Нет COM-портов"));
            box->blockSignals(false);
            return;
        }
        box->addItems(ports);
        fitPortPanel();
        box->setCurrentText(QStringLiteral("-"));
        // The remembered name is the port on which a device last answered. With COM3 and COM5
        // listed and COM5 remembered this gives 1; a missing name gives -1 and the first port is
        // taken.
        const int remembered = ports.indexOf(settingOfProgram.lastNamePort);
        // Unblocked before the choice, because the change of text is what starts the connection.
        box->blockSignals(false);
        // The shown text changes from "-" to a port name: the choice starts the connection.
        if (remembered >= 0) {
            box->setCurrentText(ports.at(remembered));
        } else {
            box->setCurrentIndex(0);
            box->setCurrentText(ports.at(0));
        }
        return;
    }
    // A port was already on show: its text is put back with the signals still blocked, so
    // refreshing the list does not restart the running connection.
    const QString shown = box->currentText();
    box->clear();
    box->addItems(ports);
    fitPortPanel();
    box->setCurrentText(shown);
    box->blockSignals(false);
}

// Resets the page to "no device" and asks the link for the new port. The connection counts as
// established only later, when onDipAnswer gets a good answer.
void MainWindow::on_comboBoxPorts_currentTextChanged(const QString &text)
{
    // The box raises more than one notification for one choice: a repeat of
    // the text just handled is dropped for 10 ms; another text is handled at once.
    if (!portChangeArmed && text == lastPortChangeText)
        return;
    lastPortChangeText = text;
    portChangeArmed = false;
    portRearmTimer.start(kPortRearmDelay);

    // Locked during the attempt. A port failure, a good DIP answer or the end of the DIP retries
    // unlocks it.
    ui->comboBoxPorts->setEnabled(false);
    setDipUnknown();
    // Also raises needReadAll, so the first good DIP answer on the new port starts a full read.
    setDeviceControlsEnabled(false);
    ui->F_SettingPort->setStyleSheet(kConnecting);
    if (text.isEmpty()) {
        ui->labelStatePort->setText(QStringLiteral("-------"));
        return;
    }
    ui->labelStatePort->setText(tr("Идет подключение..."));
    emit sig_newPort(text);
}

void MainWindow::sl_ChangeStatePort(QString state, QString color)
{
    // State 0 lets the poll begin, yet the panel stays at "connecting" until the DIP switches are
    // read. The time warning is armed here, so it can appear once per connection.
    if (state == Transmitter::statePortText(0)) {
        ui->labelStatePort->setText(tr("Идет подключение..."));
        ui->F_SettingPort->setStyleSheet(kConnecting);
        portChecked = true;
        timeWarningArmed = true;
        return;
    }
    // Other states end the poll, lock the device controls and free the port box for another
    // choice. Text and colour come from the link.
    setDeviceControlsEnabled(false);
    ui->comboBoxPorts->setEnabled(true);
    portChecked = false;
    ui->labelStatePort->setText(state);
    ui->F_SettingPort->setStyleSheet(color);
}

// ---- The one-second poll ----

void MainWindow::sl_1SecTimeOut()
{
    ui->labelSystemTime->setText(QDateTime::currentDateTime().toString(kClockFormat));
    settingTime->setSystemTimeText(ui->labelSystemTime->text());
    // The clock above runs on without a device. Requests need an open port and no running read or
    // write, which hold isBusy.
    if (!portChecked || isBusy)
        return;
    emit sig_SendMessage(protocol->getRequestReadTime());
    emit sig_SendMessage(protocol->getRequestReadDip());
    if (ashMode)
        sendChildRequests();
}

// Shows the device time in the window and the clock dialog. Only a good answer changes
// deviceTimeInvalid, so after a failed read the last verdict still stands.
void MainWindow::onTimeAnswer(const message &answer)
{
    ui->labelSystemTime->setText(QDateTime::currentDateTime().toString(kClockFormat));
    if (!isAnswerBad(answer)) {
        timeWarningArmed = false;
        settingTime->setDeviceTimeAnswered(true);
        const QString text = DataInformation::timeFromBytes(answer.getData()).toString(kClockFormat);
        // An invalid QDateTime formats to an empty string, so this catches an accepted answer
        // whose bytes give no usable time.
        if (text.isEmpty()) {
            ui->labelDeviceTime->setText(QStringLiteral("??????????"));
            debugLine(QStringLiteral("Error convert UNIX-time to time!"));
            deviceTimeInvalid = true;
        } else {
            ui->labelDeviceTime->setText(text);
            debugLine(QStringLiteral("Time read successful "));
            deviceTimeInvalid = false;
        }
        ui->labelSystemTime->setText(QDateTime::currentDateTime().toString(kClockFormat));
        settingTime->setDeviceTimeText(ui->labelDeviceTime->text());
        settingTime->setSystemTimeText(ui->labelSystemTime->text());
        return;
    }
    settingTime->setSystemTimeText(ui->labelSystemTime->text());
    debugLine(QStringLiteral("Error Read Time!"));
    settingTime->setDeviceTimeAnswered(false);
    // The "connected" text is set by a good DIP answer, so the warning waits until the device is
    // known to respond. The child mode shows its own list instead of this box.
    if (!ashMode && answer.getState() != qint32(AnswerState::Accepted) && timeWarningArmed
        && ui->labelStatePort->text() == tr("Прибор подключен")) {
        // Disarmed before the delay; otherwise the next second's answer could queue a second box.
        timeWarningArmed = false;
        QTimer::singleShot(kTimeWarningDelay, this, [this] {
            corvalde::Dialogs::instance().message(this, corvalde::Dialogs::Icon::Critical,
                                                  tr("Ошибка времени прибора"),
                                                  tr("Время прибора не установлено! Установите время в прибор"));
            // Reached once the message is closed: raising the button's own signal opens the clock
            // dialog the same way a press does.
            emit ui->pushButtonSetDeviceTime->clicked(false);
        });
    }
}

// ---- Answers ----

void MainWindow::sl_ReceiveMessage(message mess)
{
    if (mess.getType() == 0)
        return;
    // The warnings as they stood before this answer.
    if (ashMode)
        showDeviceWarnings();
    // Time, DIP and status answers are handled by the window, correction and synchronisation
    // answers by the clock dialog. Types not listed are ignored.
    switch (mess.getType()) {
    case protocol_Grelt_T::Type_ReadTime:
        onTimeAnswer(mess);
        break;
    case protocol_Grelt_T::Type_SetTime:
        onSetTimeAnswer(mess);
        break;
    case protocol_Grelt_T::Type_ReadDip:
        onDipAnswer(mess);
        break;
    case protocol_Grelt_T::Type_SetTimeCorrection:
    case protocol_Grelt_T::Type_ReadLastTimeSetting:
    case protocol_Grelt_T::Type_ReadCorrection:
    case protocol_Grelt_T::Type_ReadTimeSync:
        settingTime->receiveAnswer(mess);
        break;
    case protocol_Grelt_T::Type_ReadStatus:
        if (ashMode)
            onStatusAnswer(mess);
        break;
    default:
        break;
    }
}

// Takes the message by value, because a failed read resets this copy and sends it again.
void MainWindow::onDipAnswer(message answer)
{
    if (isAnswerBad(answer) || answer.getData().isEmpty()) {
        ++failedDipReads;
        // Both the message's own try count and the failures in a row must be below the limit. If
        // the limit were 3, the first two failures would be sent again and the third, at the
        // latest, reported.
        if (answer.getTryCount() < kDipTries && failedDipReads < kDipTries) {
            answer.resetForRetry();
            emit sig_SendMessage(answer);
            return;
        }
        // The next series starts from zero. portChecked stays set, so the poll goes on and a
        // device that answers later is connected again.
        failedDipReads = 0;
        setDipUnknown();
        setDeviceControlsEnabled(false);
        ui->comboBoxPorts->setEnabled(true);
        // If the port itself has failed, the text and colour from sl_ChangeStatePort are kept.
        if (portChecked) {
            ui->labelStatePort->setText(tr("Прибор не отвечает"));
            ui->F_SettingPort->setStyleSheet(kFailed);
        }
        emit sig_StateUserDip(false);
        debugLine(QStringLiteral("Error Read DIP (or empty answer)!"));
        return;
    }
    failedDipReads = 0;
    showDip(quint8(answer.getData().at(0)));
    ui->labelStatePort->setText(tr("Прибор подключен"));
    ui->F_SettingPort->setStyleSheet(kAnswering);
    // Stored only after a good answer, so a port that merely opened is not remembered.
    settingOfProgram.lastNamePort = ui->comboBoxPorts->currentText();
    // Must come before setDeviceControlsEnabled(true), which lowers needReadAll; the other way
    // round the full read would not start.
    if (needReadAll) {
        ui->tabWidget->setCurrentIndex(0);
        waiting->startReadAll();
    }
    setDeviceControlsEnabled(true);
    ui->comboBoxPorts->setEnabled(true);
    debugLine(QStringLiteral("DIP read successful "));
}

// Reports the result of setting the time; success closes by itself, failure waits for the user.
// The child mode shows neither box.
void MainWindow::onSetTimeAnswer(const message &answer)
{
    if (ashMode)
        return;
    if (!isAnswerBad(answer)) {
        corvalde::Dialogs::instance().timedMessage(this, corvalde::Dialogs::Icon::Information,
                                                   tr("Установка времени"), tr("Время успешно установлено"),
                                                   kSelfClosingBox);
        debugLine(QStringLiteral("Write Time successfully! (set)"));
        return;
    }
    corvalde::Dialogs::instance().message(this, corvalde::Dialogs::Icon::Critical, tr("Установка времени"),
                                          tr("Ошибка установки времени.\nВремя не было установлено"));
    debugLine(QStringLiteral("Error Write Time! (set)"));
}

// Switches the controls that need a device. Turning them off also requests a full read for the
// next good DIP answer and replaces the device time with dashes, in the clock dialog too.
void MainWindow::setDeviceControlsEnabled(bool on)
{
    needReadAll = !on;
    if (!on)
        ui->labelDeviceTime->setText(kNoDevice);
    settingTime->setDeviceTimeText(ui->labelDeviceTime->text());
    ui->pushButtonSetDeviceTime->setEnabled(on);
    // In the child mode an invalid device time keeps this button off even when the other controls
    // are enabled.
    settingTime->setUpdateTimeEnabled(ashMode && deviceTimeInvalid ? false : on);
    ui->pushButtonReadLog->setEnabled(on);
    ui->pushButtonWriteConfig->setEnabled(on);
    ui->pushButtonWriteTimeTable->setEnabled(on);
    // In the child mode a device never written has nothing to read back.
    const bool nothingToRead = ashMode && (configNotWritten || timetableNotWritten);
    ui->pushButtonReadConfig->setEnabled(!nothingToRead && on);
    ui->pushButtonReadTimeTable->setEnabled(!nothingToRead && on);
}

// ---- DIP switches ----

QList<QLabel *> MainWindow::dipPictures() const
{
    // The order is the bit order of the DIP byte, T1 at bit 0 up to MUTE at bit 5. showDip uses
    // the list index as the bit number.
    return {ui->label_DIP_T1, ui->label_DIP_T2, ui->label_DIP_T3,
            ui->label_DIP_TURBO, ui->label_DIP_ECO, ui->label_DIP_MUTE};
}

void MainWindow::setDipUnknown()
{
    ui->F_VisualDIP->setStyleSheet(QStringLiteral("background-color: rgb(187, 187, 187); color: rgb(120,120,120);"));
    const QPixmap unknown(QStringLiteral(":/icons/UnActive.png"));
    for (QLabel *l : dipPictures())
        l->setPixmap(unknown);
    ui->F_CONVERT_DIP->hide();
    ui->F_ConfigDevice->setEnabled(false);
    ui->title_ConfigDevice->setText(tr("Конфигурация прибора"));
}

// Shows the switches and decides whether the PC may configure the device. The result goes out with
// each good DIP answer, not only when it changes.
void MainWindow::showDip(quint8 dip)
{
    static const QString kShown = QStringLiteral(
        "QFrame{ background-color: transparent; border: 1px solid black; } QLabel{border: 0px solid black;}");
    const QPixmap on(QStringLiteral(":/icons/ON.png"));
    const QPixmap off(QStringLiteral(":/icons/OFF.png"));
    const QList<QLabel *> pictures = dipPictures();
    ui->F_VisualDIP->setStyleSheet(kShown);
    // Bits 0 to 2 are T1, T2 and T3; all three must be off.
    pcConfigAllowed = (dip & 0x07) == 0;
    // For example, 0x0A has bits 1 and 3 set, so T2 and TURBO are shown on.
    for (int bit = 0; bit < pictures.size(); ++bit)
        pictures.at(bit)->setPixmap((dip >> bit) & 1 ? on : off);
    if (pcConfigAllowed) {
        ui->label_ConvertDIP->setText(tr("Режим конфигурирования прибора с ПК"));
        ui->F_ConfigDevice->setEnabled(true);
        ui->title_ConfigDevice->setText(tr("Конфигурация прибора"));
    } else {
        // The three bits are reversed, with T1 weighing 4 and T3 weighing 1: T1 and T2 on, 0x03,
        // give 4 + 2 = 6.
        const quint8 volume = quint8(((dip & 0x01) ? 4 : 0) + ((dip & 0x02) ? 2 : 0) + ((dip & 0x04) ? 1 : 0));
        ui->label_ConvertDIP->setText(tr("Объем помещения (1м/3м видимость): ")
                                      + dataInformation->getVolumeText(volume));
        ui->F_ConfigDevice->setEnabled(false);
        ui->title_ConfigDevice->setText(tr("Конфигурирование прибора недоступно (Установите dip-переключатели "
                                           "\"T1\", \"T2\" и \"T3\" в положение \"OFF\")"));
    }
    // Called after the new text is set and before the frame is shown.
    fitDipConversion();
    ui->F_CONVERT_DIP->show();
    emit sig_StateUserDip(pcConfigAllowed);
}

// Holds a write back until T1 to T3 are off. While the box is open its event loop keeps the poll
// running, and showDip updates pcConfigAllowed, so Retry tests the current switches. Callers must
// therefore set isBusy only after this returns.
bool MainWindow::dipGate(bool factoryReset)
{
    while (!pcConfigAllowed) {
        dipMessageBox.setText(factoryReset ? textResetForbiddenByDip : textWriteForbiddenByDip);
        if (dipMessageBox.exec() != QMessageBox::Retry)
            return false;
    }
    return true;
}

void MainWindow::on_pushButtonUpdateDIP_clicked()
{
    // Only raises the request; sendChildRequests sends it with the next poll in the child mode.
    pendingUpdateDip = true;
}

// ---- The two information panels ----

void MainWindow::sl_setConsumable(QByteArray data)
{
    const QStringList t = dataInformation->parseConsumable(data);
    // value() gives an empty string for a missing index, so a short list blanks labels instead of
    // reading out of range.
    ui->labelCodeLiquid->setText(t.value(4));
    ui->labelSizeBottle->setText(t.value(3));
    ui->labelUsedLiquid->setText(t.value(2));
    ui->labelConsumProductDate->setText(t.value(1));
    ui->labelConsumSerNumber->setText(t.value(0));
}

void MainWindow::sl_setControl(QByteArray data)
{
    const QStringList t = dataInformation->parseControlBoard(data);
    ui->labelNameDevice->setText(t.value(4));
    ui->labelVersionHardware->setText(t.value(3));
    ui->labelVersionFirmware->setText(t.value(2));
    ui->labelControlProductDate->setText(t.value(1));
    ui->labelControlSerNumber->setText(t.value(0));
    // A board of hardware 531 with firmware 206: failed correction reads are not reported.
    settingTime->setCorrectionReadErrorsShown(
        !(ui->labelVersionHardware->text().toUInt() == 531 && ui->labelVersionFirmware->text().toUInt() == 206));
}
