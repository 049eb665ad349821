// The coordinator window's commands and their wiring: coordinator menu,
// confirmations, device log with the timed lock, clock and firmware update.
#include "varnock/ui/coordwidget.h"

#include <QAction>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include "common/ui/dialogs.h"

#include "ui_coordwidget.h"

// The menu actions are joined straight to signals of this window, with no slot and no question in
// between. Whoever owns the window connects those signals to a coordinator, so the window itself
// sends nothing.
void CoordWidget::wireCoordinatorCommands()
{
    connect(updateAllVoltageAction, &QAction::triggered, this, &CoordWidget::startUpdateAllVoltage);
    connect(restartAction, &QAction::triggered, this, &CoordWidget::startRestart);
    connect(requestAddressAction, &QAction::triggered, this, &CoordWidget::startRequestAddress);
}

void CoordWidget::wireAddressDialog()
{
    connect(setAddressAction, &QAction::triggered, this, &CoordWidget::setAddress);
}

void CoordWidget::wireClearMemoryQuestions()
{
    connect(clearMemoryAction, &QAction::triggered, this, &CoordWidget::clearMemoryCoord);
    connect(clearMemoryRegAllAction, &QAction::triggered, this, &CoordWidget::clearMemoryAndRegAll);
}

void CoordWidget::setAddress()
{
    // confirmDialog holds one dialog at a time. One still open is disposed of first, or its
    // pointer would be overwritten below and nothing here could close it.
    closeDialog();
    auto *dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("addressDialog"));
    dialog->setWindowTitle(QStringLiteral("Установить адрес координатора"));
    QFont big = QPushButton().font();
    big.setPointSize(12);
    dialog->setFont(big);
    auto *row = new QHBoxLayout(dialog);
    row->setAlignment(Qt::AlignCenter);
    addressSpin = new QSpinBox(dialog);
    addressSpin->setObjectName(QStringLiteral("addressSpin"));
    addressSpin->setMinimumSize(70, 25);
    // The range has to come before the value. A spin box starts with 0 to 99, so an address of 200
    // set first would be cut to 99.
    addressSpin->setRange(1, 255);
    addressSpin->setValue(address);
    addressSpin->setAlignment(Qt::AlignCenter);
    auto *button = new QPushButton(QStringLiteral("Установить"), dialog);
    button->setObjectName(QStringLiteral("setAddressButton"));
    button->setMinimumSize(105, 27);
    button->setStyleSheet(QStringLiteral("text-align: center"));
    row->addWidget(addressSpin, 0, Qt::AlignCenter);
    row->addWidget(button, 0, Qt::AlignCenter);
    // The size follows the enlarged font, and 320 by 70 is the least it may be.
    dialog->resize(dialog->sizeHint().expandedTo(QSize(320, 70)));
    // Closing by Escape or the title bar also ends in finished, so this route clears the pointers
    // and deletes the dialog just as the button does.
    connect(dialog, &QDialog::finished, this, &CoordWidget::closeDialog);
    connect(button, &QPushButton::clicked, this, &CoordWidget::acceptAddressDialog);
    confirmDialog = dialog;
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
}

// Shows a yes/no question without blocking and returns at once; the answer comes later through
// signals. No and a plain close go to closeDialog. Yes calls the member passed as accept, and that
// member has to call closeDialog itself, because nothing else takes the dialog down after a Yes.
void CoordWidget::openQuestionDialog(const QString &title, const QString &question, void (CoordWidget::*accept)())
{
    closeDialog();
    auto *dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("questionDialog"));
    dialog->setWindowTitle(title);
    QFont big = QPushButton().font();
    big.setPointSize(12);
    dialog->setFont(big);
    auto *grid = new QGridLayout(dialog);
    grid->setAlignment(Qt::AlignCenter);
    auto *label = new QLabel(question, dialog);
    label->setObjectName(QStringLiteral("questionLabel"));
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumSize(350, 60);
    auto *yes = new QPushButton(QStringLiteral("Да"), dialog);
    auto *no = new QPushButton(QStringLiteral("Нет"), dialog);
    yes->setObjectName(QStringLiteral("yesButton"));
    no->setObjectName(QStringLiteral("noButton"));
    for (QPushButton *b : {yes, no}) {
        b->setMinimumSize(100, 40);
        b->setStyleSheet(QStringLiteral("text-align: center"));
    }
    grid->addWidget(label, 0, 0, 1, 2, Qt::AlignCenter);
    grid->addWidget(yes, 1, 0, Qt::AlignCenter);
    grid->addWidget(no, 1, 1, Qt::AlignCenter);
    dialog->resize(dialog->sizeHint().expandedTo(QSize(400, 150)));
    connect(dialog, &QDialog::finished, this, &CoordWidget::closeDialog);
    connect(no, &QPushButton::clicked, this, &CoordWidget::closeDialog);
    // accept has to be a member without parameters: the checked state that clicked carries is
    // dropped.
    connect(yes, &QPushButton::clicked, this, accept);
    confirmDialog = dialog;
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
}

// Takes down whichever dialog confirmDialog points to and does nothing if there is none. The
// pointers are cleared before the dialog is touched, so a second call made meanwhile returns at
// the first test.
void CoordWidget::closeDialog()
{
    if (!confirmDialog)
        return;
    QDialog *dialog = confirmDialog;
    confirmDialog.clear();
    addressSpin.clear();
    // May run from the dialog's own signal: no more signals from it, deleted later.
    dialog->disconnect(this);
    dialog->hide();
    dialog->deleteLater();
}

void CoordWidget::clearMemoryCoord()
{
    openClearMemoryDialog(false);
}

void CoordWidget::clearMemoryAndRegAll()
{
    openClearMemoryDialog(true);
}

// Both variants share the question dialog. They differ in the wording and in the member that Yes
// calls, and that member decides which command number goes out.
void CoordWidget::openClearMemoryDialog(bool regAll)
{
    if (regAll)
        openQuestionDialog(QStringLiteral("Очистить память и зарегистрировать все ОУ"),
                           QStringLiteral("Вы уверены, что хотите очистить\nпамять координатора\n и зарегистрировать все ОУ?"),
                           &CoordWidget::acceptClearMemoryAndRegAll);
    else
        openQuestionDialog(QStringLiteral("Очистить память координатора"),
                           QStringLiteral("Вы уверены, что хотите очистить\nпамять координатора?"),
                           &CoordWidget::acceptClearMemoryCoord);
}

void CoordWidget::acceptAddressDialog()
{
    // Without an open dialog there is nothing to accept, for instance when a click arrives after
    // closeDialog has already run.
    if (!confirmDialog)
        return;
    // The value is read before closeDialog, which clears addressSpin. The spin box range of 1 to
    // 255 fits a uchar. If the spin box is gone, the present address is sent again.
    const uchar value = addressSpin ? uchar(addressSpin->value()) : address;
    emit startSetAddress(value);
    closeDialog();
}

void CoordWidget::acceptClearMemoryCoord()
{
    // The question goes away before the command leaves, so a receiver that opens a dialog in
    // answer finds confirmDialog free.
    closeDialog();
    emit sendCommandCoordinator(110);
}

void CoordWidget::acceptClearMemoryAndRegAll()
{
    closeDialog();
    emit sendCommandCoordinator(107);
}

// ---- Device event log and the timed lock

void CoordWidget::setupDeviceLogPage()
{
    ui->readDeviceLogButton->setText(QStringLiteral("Прочитать журнал"));
    ui->clearDeviceLogButton->setText(QStringLiteral("Очистить журнал"));
    // Open only where the coordinator keeps a log: updateCoordinatorInfo tells.
    ui->panelTabWidget->setTabEnabled(ui->panelTabWidget->indexOf(ui->deviceLogTab), false);
    connect(ui->readDeviceLogButton, &QPushButton::clicked, this, &CoordWidget::readDeviceLogButton_clicked);
    // The page starts unlocked with the timer at rest. The timeout connection below is what ends a
    // lock later; without it TimerLocked would stay set after the first read.
    setFlag(TimerLocked, false);
    lockTimer->stop();
    connect(lockTimer, &QTimer::timeout, this, &CoordWidget::stopTimerDisable);
}

void CoordWidget::wireClearDeviceLogQuestion()
{
    connect(ui->clearDeviceLogButton, &QPushButton::clicked, this, &CoordWidget::clearDeviceLogButton_clicked);
}

void CoordWidget::readDeviceLogButton_clicked()
{
    ui->deviceLogBrowser->clear();
    // The lock is restarted by each line that addLogReleEvent receives, so it ends logEventMs
    // after the last line. With 1000 ms and lines at 400 and 900 ms, it would end at 1900 ms.
    startTimerDisable(lockTimings.logEventMs);
    emit startReadLogRele();
    emit startFastWorkConnection();
}

void CoordWidget::addLogReleEvent(QString textEvent)
{
    // QTimer::start on a running timer begins the interval anew, so lines that keep coming hold
    // the lock. The fast exchange is requested again with each line too.
    startTimerDisable(lockTimings.logEventMs);
    emit startFastWorkConnection();
    ui->deviceLogBrowser->append(textEvent);
}

void CoordWidget::clearDeviceLogButton_clicked()
{
    openQuestionDialog(QStringLiteral("Очистить журнал"),
                       QStringLiteral("Вы уверены, что хотите очистить\nжурнал событий?"),
                       &CoordWidget::acceptClearDeviceLog);
}

// Runs after a Yes. The browser is emptied at once, without waiting for the device to answer, and
// the lock runs for clearLogMs, its own interval.
void CoordWidget::acceptClearDeviceLog()
{
    closeDialog();
    ui->deviceLogBrowser->clear();
    startTimerDisable(lockTimings.clearLogMs);
    emit clearLogRele();
}

// Sets the lock for msec milliseconds, or restarts it. The flag by itself changes no control:
// updateFlagsDisable reads it, and needUpdateFlagsDisable asks for that pass. The flag is
// therefore set before the signal goes out.
void CoordWidget::startTimerDisable(int msec)
{
    if (!lockTimer)
        return;
    lockTimer->start(msec);
    setFlag(TimerLocked, true);
    emit needUpdateFlagsDisable();
}

// The timeout leads here. Stopping the timer keeps a repeating one from firing again, and the
// signal then has the controls worked out anew without the lock.
void CoordWidget::stopTimerDisable()
{
    if (lockTimer)
        lockTimer->stop();
    setFlag(TimerLocked, false);
    emit needUpdateFlagsDisable();
}

// ---- Clock

void CoordWidget::setDateTimeButton_clicked()
{
    emit setDateTimeRele(dateTimeRele_t::fromDateTime(currentTime()));
}

// ---- Firmware

void CoordWidget::wireFirmwareLoading()
{
    // Each item asks for its file; the link's answers then show the progress dialog.
    connect(firmwareAction, &QAction::triggered, this, &CoordWidget::updateFirmware);
    connect(firmwareAshAction, &QAction::triggered, this, &CoordWidget::updateFirmwareASH);
}

// Asks for a file and turns the choice into a request for the link. An empty name means the user
// picked nothing, and then no request and no event line go out. The progress dialog is not opened
// here but by resultUpdateFirmware, when the link reports the start.
void CoordWidget::startFirmwareUpdate(const QString &name, bool loopBoard)
{
    const QString file = corvalde::Dialogs::instance().openFileName(
        this, QStringLiteral("%1 %2. %3").arg(QStringLiteral("Координатор")).arg(address).arg(name), QString(),
        tr("Firmware (*.crypt *.cryptX)"));
    if (file.isEmpty())
        return;
    startUdateFirmware_t data;
    data.toCoordinator = loopBoard ? 0 : 1;
    // The condition is loopBoard and targetKind 1 together. With targetKind 1 the loop board item
    // gives 2 and the coordinator item gives 1; any other targetKind passes unchanged for both.
    // updateFlagsDisable may have reset targetKind to 0.
    data.imageKind = loopBoard && targetKind == 1 ? 2 : targetKind;
    data.fileName = file;
    emit startUpdateFirmware(data);
    emit setNewEvent(name + QStringLiteral(": ") + QStringLiteral("Cтарт загрузки"));
}

void CoordWidget::updateFirmware()
{
    startFirmwareUpdate(QStringLiteral("Загрузка ПО"), false);
}

void CoordWidget::updateFirmwareASH()
{
    startFirmwareUpdate(QStringLiteral("Загрузка ПО АШ"), true);
}

// Both canceled and finished of the progress dialog lead here, and closing its window can raise
// the two in turn. Clearing the pointer and disconnecting first make sure that stopUpdateFirmware
// leaves once for one closing.
void CoordWidget::cancelUpdateFirmware()
{
    if (progressDialog) {
        QProgressDialog *dialog = progressDialog;
        progressDialog.clear();
        dialog->disconnect(this);
        dialog->hide();
        dialog->deleteLater();
    }
    emit stopUpdateFirmware();
}

// Follows a loading by its result code: 0 opens the progress dialog, 1 moves it to parametr
// percent, 2 ends with success, and 3 ends with an error whose reason is in parametr. Other codes
// are ignored and leave an open dialog as it is.
void CoordWidget::resultUpdateFirmware(uchar result, uchar parametr)
{
    // Removes the dialog as cancelUpdateFirmware does, but without emitting stopUpdateFirmware,
    // since here the link itself has reported the change.
    const auto dispose = [this] {
        if (!progressDialog)
            return;
        QProgressDialog *dialog = progressDialog;
        progressDialog.clear();
        dialog->disconnect(this);
        dialog->hide();
        dialog->deleteLater();
    };
    QString text;
    switch (result) {
    case 0: {
        dispose();
        auto *dialog = new QProgressDialog(this);
        dialog->setObjectName(QStringLiteral("progressDialog"));
        dialog->setWindowTitle(QStringLiteral("Загрузка ПО"));
        dialog->setCancelButtonText(QStringLiteral("Отмена"));
        dialog->setMinimumWidth(230);
        dialog->setMinimumHeight(100);
        dialog->setRange(0, 100);
        // By default the dialog resets and hides itself on reaching its maximum. It has to stay at
        // 100 until result 2 or 3 arrives, because the last percent is not yet the outcome.
        dialog->setAutoClose(false);
        dialog->setAutoReset(false);
        dialog->setWindowModality(Qt::ApplicationModal);
        connect(dialog, &QProgressDialog::canceled, this, &CoordWidget::cancelUpdateFirmware);
        connect(dialog, &QDialog::finished, this, &CoordWidget::cancelUpdateFirmware);
        progressDialog = dialog;
        dialog->show();
        return;
    }
    case 1:
        // Percentages still on their way after a cancel find no dialog and are dropped.
        if (progressDialog)
            progressDialog->setValue(parametr);
        return;
    case 2:
        text = QStringLiteral("Загрузка ПО: успешно загружено");
        break;
    case 3:
        switch (parametr) {
        case 0: text = QStringLiteral("Загрузка ПО: ошибка COM-порта"); break;
        case 1: text = QStringLiteral("Загрузка ПО: ошибка обмена"); break;
        case 2: text = QStringLiteral("Загрузка ПО: ошибка чтения файла"); break;
        case 3: text = QStringLiteral("Загрузка ПО: отмена"); break;
        case 4: text = QStringLiteral("Загрузка ПО: ошибка записи"); break;
        case 5: text = QStringLiteral("Загрузка ПО: недопустимый файл"); break;
        default: text = QStringLiteral("Загрузка ПО: неизвестная ошибка"); break;
        }
        break;
    default:
        return;
    }
    // Results 2 and 3 are the ones that get here. The modal progress dialog goes first, so that it
    // doesn't stand in the way of the message box.
    dispose();
    emit setNewEvent(text);
    corvalde::Dialogs::instance().message(this, corvalde::Dialogs::Icon::Information, QStringLiteral("   "), text);
}
