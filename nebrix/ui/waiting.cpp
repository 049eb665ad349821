/*
 * Drives multi-step exchanges as a state machine. A start method claims the single operation slot
 * with begin, sets a status and emits a request; the answer slots then repeat the request, emit
 * the next one or release the slot with end. Status 1 marks an awaited answer and 0 success, while
 * other values tell errors or further stages. The event log runs two loops side by side: parts
 * arriving from the device, and batches of rows whose storing is confirmed through separate slots.
 */
#include "nebrix/ui/waiting.h"

#include <QLoggingCategory>
#include <QMovie>
#include <QTime>

#include "common/ui/dialogs.h"
#include "common/ui/screenfit.h"
#include "nebrix/data/datainformation.h"
#include "nebrix/data/loglistdata.h"
#include "nebrix/link/protocol_grelt_t.h"
#include "nebrix/resources/nebrix_resources.h"
#include "nebrix/ui/waiting_form.h"

Q_LOGGING_CATEGORY(lcNebrixWaiting, "Waiting")

using corvalde::Dialogs;

namespace {
// Besides being the least size of a configuration block, this tells a full log part from the last
// one in answerReadLogEvent.
constexpr int kBlockSize = protocol_Grelt_T::kConfigurationSize;
constexpr int kMinimumInfo = 12; // control board and container payloads
}

Waiting::Waiting(bool ashMode, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui_Waiting)
    , logData(new LogListData)
    , protocol(new protocol_Grelt_T)
    , ashMode(ashMode)
{
    registerDataTypes();
    registerLinkTypes();
    initNebrixResources();
    ui->setupUi(this);
    setWindowTitle(tr("Режим ожидания"));
    // The flags ask for a title but name no close-button hint.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setStyleSheet(QStringLiteral("font: 16px \"Calibri\";"));
    setFixedSize(Ui_Waiting::kWidth, Ui_Waiting::kHeight);

    movie = new QMovie(QStringLiteral(":/icons/smoke.gif"), QByteArray(), this);
    ui->label->setMovie(movie);
    movie->start();

    elapsedTimer.setObjectName(QStringLiteral("elapsedTimer"));
    elapsedTimer.setInterval(1000);
    // Counts whole seconds since startElapsed, so the first text appears after one second and
    // reads 1.
    connect(&elapsedTimer, &QTimer::timeout, this, [this] {
        ++elapsedSeconds;
        ui->labelTime->setText(QStringLiteral("%1 %2").arg(elapsedSeconds).arg(tr("сек.")));
    });
    readBackTimer.setObjectName(QStringLiteral("readBackTimer"));
    readBackTimer.setSingleShot(true);
    readBackTimer.setInterval(kReadBackRetry);
    connect(&readBackTimer, &QTimer::timeout, this, &Waiting::sl_NeedReadConfig);
    corvalde::centreOver(this, parent);
}

// The movie is a child of the dialog and the timers are members, so just these three need an
// explicit delete.
Waiting::~Waiting()
{
    delete protocol;
    delete logData;
    delete ui;
}

void Waiting::debugLine(const QString &text) const
{
    qCDebug(lcNebrixWaiting).noquote() << QTime::currentTime().toString(QStringLiteral("hh:mm:ss:zzz")) + text;
}

// Claims the operation slot. A caller that gets true must make sure end is reached on each way
// out, or later starts are refused; a caller that gets false must leave before touching any
// status. The name serves the debug line alone.
bool Waiting::begin(Operation op, const char *name)
{
    // The operations share the status fields and the part counter.
    if (operation != Operation::None) {
        debugLine(QStringLiteral(" (Waiting): %1 refused, another operation is running").arg(QLatin1String(name)));
        return false;
    }
    operation = op;
    return true;
}

// Gathers the ways an exchange can fail: no answer, a port error, an answer marked not ok, or a
// non-zero state. Payload length is not judged here, so the answer methods test it themselves.
bool Waiting::isUnusable(const message &mess)
{
    return mess.isNoAnswer() || mess.isPortError() || !mess.isAnswerOk() || mess.getState() != 0;
}

// Works on its own copy of the message. There is no limit here: callers compare getTryCount with
// kMaxTries first.
void Waiting::retry(message mess)
{
    mess.resetForRetry();
    emit sig_SendMessage(mess);
}

// ---- read-all and read configuration

void Waiting::startReadAll()
{
    if (!begin(Operation::ReadAll, "startReadAll"))
        return;
    // Makes isLogNeverRead true again. It comes after begin, so a refused start leaves the log
    // status alone.
    logStatus = -1;
    startReadChain();
}

// Runs the same three-step chain as startReadAll, control board and container included; the
// difference is that the log status is kept.
void Waiting::startReadConfiguration()
{
    if (!begin(Operation::ReadConfiguration, "startReadConfiguration"))
        return;
    startReadChain();
}

// The status is set before the emit because with a direct connection the answer can arrive inside
// it, and sl_receiveMessage drops a control-board answer unless the status is 1.
void Waiting::startReadChain()
{
    controlStatus = 1;
    emit sig_SendMessage(protocol->getRequestReadControlBoard());
}

// Routes an answer by its type, and lets it through only if the matching status says it is
// awaited. A late or foreign answer therefore cannot move a chain on.
void Waiting::sl_receiveMessage(message mess)
{
    switch (mess.getType()) {
    case protocol_Grelt_T::Type_ReadControlBoard:
        if (controlStatus == 1)
            answerControl(mess);
        break;
    case protocol_Grelt_T::Type_ReadConsumable:
        if (consumableStatus == 1)
            answerConsumable(mess);
        break;
    case protocol_Grelt_T::Type_ReadConfiguration:
        // One message type serves both the read chain and the check after a write. Status 9 marks
        // the check and is tested first; answerReadBack replaces it on each path except a retry.
        if (writeStatus == 9)
            answerReadBack(mess);
        else if (configStatus == 1)
            answerConfiguration(mess);
        break;
    case protocol_Grelt_T::Type_WriteConfiguration:
        if (writeStatus == 1)
            answerWrite(mess);
        break;
    case protocol_Grelt_T::Type_LogRewind:
    // Not filtered by status here: answerReadLogEvent does its own test.
    case protocol_Grelt_T::Type_LogRead:
        answerReadLogEvent(mess);
        break;
    default:
        break; // boot-loader frames and the main window's own requests
    }
}

// First link of the chain. A failure here does not stop it: with kMaxTries at 3, an answer whose
// try count is 2 is sent again, while one at 3 leaves status 2 and the container is asked next.
void Waiting::answerControl(message mess)
{
    if (isUnusable(mess)) {
        debugLine(QStringLiteral(" (Waiting): Error Read ControlBoard!"));
        // The empty array goes out on each failed try, not just the last.
        emit sig_showControl(QByteArray());
        controlStatus = 2;
        if (mess.getTryCount() < kMaxTries) {
            controlStatus = 1;
            retry(mess);
            return;
        }
    } else {
        debugLine(QStringLiteral(" (Waiting): Read ControlBoard complete"));
        controlStatus = 0;
        emit sig_showControl(mess.getData());
        // A short payload is still passed on, but marks the status: 11 bytes give 4, 12 bytes give
        // 0.
        if (mess.getData().size() < kMinimumInfo)
            controlStatus = 4;
    }
    consumableStatus = 1;
    emit sig_SendMessage(protocol->getRequestReadConsumable());
}

// Second link, with the same retry and length rules as answerControl. Whatever the result, the
// configuration is requested next, so a missing container does not prevent reading it.
void Waiting::answerConsumable(message mess)
{
    if (isUnusable(mess)) {
        debugLine(QStringLiteral(" (Waiting): Error Read ConsumMaterial!"));
        emit sig_showConsumable(QByteArray());
        consumableStatus = 2;
        if (mess.getTryCount() < kMaxTries) {
            consumableStatus = 1;
            retry(mess);
            return;
        }
    } else {
        debugLine(QStringLiteral(" (Waiting): Read ConsumMaterial complete"));
        consumableStatus = 0;
        emit sig_showConsumable(mess.getData());
        if (mess.getData().size() < kMinimumInfo)
            consumableStatus = 4;
    }
    configStatus = 1;
    emit sig_SendMessage(protocol->getRequestReadConfiguration());
}

// Returns the first failure found, in the order CRC, signature, version. The block must hold at
// least two bytes; both callers first make sure of kBlockSize.
int Waiting::checkBlock(const QByteArray &block) const
{
    const int n = block.size();
    // The CRC is in the last two bytes, low byte first: 0x34 followed by 0x12 gives 0x1234. In a
    // 1024-byte block these are bytes 1022 and 1023, and the check covers those before them.
    const quint16 stored = quint16(quint8(block.at(n - 2)) | (quint8(block.at(n - 1)) << 8));
    if (!protocol_Grelt_T::checkCrc(block, 0, quint16(n - 2), stored))
        return 5;
    DataInformation info(ashMode);
    info.parseConfiguration(block);
    if (!info.isSignatureValid())
        return 6;
    if (info.getBlockVersion() != QLatin1String("1"))
        return 7;
    return 0;
}

// Last link of the chain. An unusable answer is repeated, but a short block (4) or one failing
// checkBlock (5 to 7) is final at once. Only a block with status 0 is passed on for display.
void Waiting::answerConfiguration(message mess)
{
    if (isUnusable(mess)) {
        debugLine(QStringLiteral(" (Waiting): Error Read Configuration! (try = %1)").arg(mess.getTryCount()));
        configStatus = 2;
        if (mess.getTryCount() < kMaxTries) {
            configStatus = 1;
            retry(mess);
            return;
        }
    } else if (mess.getData().size() < kBlockSize) {
        debugLine(QStringLiteral(" (Waiting): Not enough parameters when reading configuration! ( %1 out of %2 ) "
                                 "(try = %3)")
                      .arg(mess.getData().size())
                      .arg(kBlockSize)
                      .arg(mess.getTryCount()));
        configStatus = 4;
    } else {
        readBlock = mess.getData();
        configStatus = checkBlock(readBlock);
        if (configStatus == 0)
            emit sig_showConfiguration(readBlock);
    }
    readAllOutcome();
}

void Waiting::readAllOutcome()
{
    // Released before any box opens, so isBusy is already false while the user reads it. In ASH
    // mode the statuses are the only report.
    end();
    if (ashMode)
        return;
    const QString title = tr("Конфигурация и расписание");
    // A failed configuration outweighs the rest: the box then says nothing of the control board or
    // container.
    if (configStatus != 0) {
        Dialogs::instance().message(this, Dialogs::Icon::Critical, title,
                                    tr("Не удалось считать конфигурацию и расписание из прибора\n(Рекомендация: "
                                       "попытайтесь заного подключить прибор или обновите ПО прибора)"),
                                    QMessageBox::Ok);
        return;
    }
    const QString success = tr("Конфигурация и расписание успешно считаны из прибора");
    if (controlStatus == 0 && consumableStatus == 0) {
        Dialogs::instance().timedMessage(this, Dialogs::Icon::Information, title, success, kSelfClosingBox);
        return;
    }
    // The configuration was read, so the text starts with success and gains a line for each failed
    // part. Control status 4 with container status 0 adds one line.
    QString text = success;
    if (controlStatus != 0)
        text += tr("\nНе удалось считать данные о плате управления");
    if (consumableStatus != 0)
        text += tr("\nНе удалось считать данные о контейнере с жидкостью \n(Возможно контейнер не подключен к "
                   "прибору)");
    Dialogs::instance().message(this, Dialogs::Icon::Warning, title, text, QMessageBox::Ok);
}

// ---- write with read-back

void Waiting::startWriteConfiguration(const QByteArray &block)
{
    if (!begin(Operation::Write, "startWriteConfiguration"))
        return;
    writeStatus = 1;
    // Kept for answerReadBack, which compares the device's content with it.
    writtenBlock = block;
    emit sig_SendMessage(protocol_Grelt_T::buildWriteConfiguration(block));
}

// A good answer does not finish the write: the operation stays claimed until the block has been
// read back and compared.
void Waiting::answerWrite(message mess)
{
    writeStatus = 0;
    if (isUnusable(mess)) {
        debugLine(QStringLiteral(" (Waiting): Error Write Configuration! (try = %1)").arg(mess.getTryCount()));
        if (mess.getTryCount() < kMaxTries) {
            writeStatus = 1;
            retry(mess);
            return;
        }
        // Failed in both modes: no "check passed", and no closing after it.
        writeStatus = 2;
        closeAfterWrite = false;
        end();
        if (ashMode) {
            debugLine(QStringLiteral(" (Waiting): ERROR Write Configuration - no answer after %1 tries")
                          .arg(kMaxTries));
            return;
        }
        Dialogs::instance().message(this, Dialogs::Icon::Critical, tr("Конфигурация и расписание"),
                                    tr("Не удалось записать конфигурацию и расписание в прибор\n(Рекомендация: "
                                       "попытайтесь заного подключить прибор или обновите ПО прибора)"),
                                    QMessageBox::Ok);
        return;
    }
    debugLine(QStringLiteral(" (Waiting): Write Configuration complete"));
    // Written but not yet checked. This value sends the next configuration answer to
    // answerReadBack.
    writeStatus = 9;
    if (ashMode)
        readBackTimer.start(kReadBackDelay);
    else
        emit sig_SendMessage(protocol->getRequestReadConfiguration());
}

// Sends the read-back request once the parent window is enabled, or at once if there is no parent.
// The number of waits has no limit, and the write stays the running operation meanwhile.
void Waiting::sl_NeedReadConfig()
{
    readBackTimer.stop();
    // The loop's main window is disabled while it talks to the device itself.
    if (parentWidget() && !parentWidget()->isEnabled()) {
        // The interval is given explicitly because starting with kReadBackDelay has replaced the
        // one set in the constructor.
        readBackTimer.start(kReadBackRetry);
        return;
    }
    emit sig_SendMessage(protocol->getRequestReadConfiguration());
}

// Compares what the device now holds with what was sent. The tests run from coarse to fine, and
// each failure sets writeStatus before calling readBackFailed, which logs it.
void Waiting::answerReadBack(message mess)
{
    if (isUnusable(mess)) {
        debugLine(QStringLiteral(" (Waiting): Error Check Read Configuration! (try = %1)").arg(mess.getTryCount()));
        if (mess.getTryCount() < kMaxTries) {
            // The status stays 9, so the repeated answer comes back to this method.
            retry(mess);
            return;
        }
        writeStatus = 2;
        readBackFailed();
        return;
    }
    if (mess.getData().size() < kBlockSize) {
        debugLine(QStringLiteral(" (Waiting): Not enough parameters when reading configuration for checking! ( %1 "
                                 "out of %2 ) (try = %3)")
                      .arg(mess.getData().size())
                      .arg(kBlockSize)
                      .arg(mess.getTryCount()));
        writeStatus = 4;
        readBackFailed();
        return;
    }
    readBlock = mess.getData();
    const int check = checkBlock(readBlock);
    // A bad CRC ends the check before the comparison, as a damaged block says nothing about what
    // was stored. Signature and version errors wait until after it, so a block that differs and
    // has a bad signature reports 10, not 6.
    if (check == 5) {
        writeStatus = 5;
        readBackFailed();
        return;
    }
    // Taking over these six bytes keeps them out of the comparison: a difference in byte 12 is
    // accepted, one in byte 16 still gives 10. A shorter written block is not patched, since the
    // indexes need the full length, and then differs by size.
    if (ashMode && writtenBlock.size() >= kBlockSize) {
        // The loop device keeps these bytes itself, and so the CRC.
        for (int i : {12, 13, 14, 15, 1022, 1023})
            writtenBlock[i] = readBlock.at(i);
    }
    if (readBlock != writtenBlock) {
        writeStatus = 10;
        readBackFailed();
        return;
    }
    if (check != 0) {
        writeStatus = check;
        readBackFailed();
        return;
    }
    emit sig_showConfiguration(readBlock);
    writeStatus = 0;
    end();
    if (ashMode) {
        debugLine(QStringLiteral(" (Waiting): Read Configuration for check complete"));
        return;
    }
    if (closeAfterWrite) {
        closeAfterWrite = false;
        // Started before the box, so the delay counts from here however long the call below takes.
        QTimer::singleShot(kSelfClosingBox, this, &Waiting::sig_CloseProgram);
    }
    // The flag just selects the wording, and nothing in this class clears it. The caller has to
    // reset it before an ordinary write, or that will be reported as a factory reset.
    if (factoryReset)
        Dialogs::instance().timedMessage(this, Dialogs::Icon::Information, tr("Заводские настройки"),
                                         tr("Прибор успешно сброшен до заводских настроек"), kSelfClosingBox);
    else
        Dialogs::instance().timedMessage(this, Dialogs::Icon::Information, tr("Конфигурация и расписание"),
                                         tr("Конфигурация и расписание успешно записаны в прибор"),
                                         kSelfClosingBox);
    debugLine(QStringLiteral(" (Waiting): Read Configuration for check complete"));
}

// Expects writeStatus to hold the error code already. The device did accept the write, so the box
// warns of a doubtful result instead of reporting a failed write.
void Waiting::readBackFailed()
{
    debugLine(QStringLiteral(" (Waiting): ERROR Read Configuration for check - CodeError = %1").arg(writeStatus));
    end();
    if (ashMode)
        return;
    // Cancels the requested closing, so the program stays open for another attempt.
    closeAfterWrite = false;
    if (factoryReset)
        Dialogs::instance().message(this, Dialogs::Icon::Warning, tr("Заводские настройки"),
                                    tr("Прибор был сброшен до заводских настроек, но возможно не полностью\nПри "
                                       "проверке произошла ошибка"),
                                    QMessageBox::Ok);
    else
        Dialogs::instance().message(this, Dialogs::Icon::Warning, tr("Конфигурация и расписание"),
                                    tr("Конфигурация и расписание были записаны, но возможно некорректно.\nПри "
                                       "проверке записи произошла ошибка\n(Рекомендация: проверьте выставленную "
                                       "конфигурацию и повторите операцию)"),
                                    QMessageBox::Ok);
}

// ---- layouts

void Waiting::filterLayout()
{
    ui->labelMainText->setGeometry(QRect(0, 90, 501, 41));
    ui->labelMainText->show();
    // The label's top of 90 plus its height of 41; setMainText builds on this, so the layout must
    // be chosen before the text.
    mainTextAbove = 131;
    ui->labelTime->setGeometry(QRect(0, 130, 501, 31));
    ui->labelTime->show();
    ui->progressBar->hide();
    ui->pushButtonAbort->hide();
    ui->frameStatus->setGeometry(QRect(0, 170, 501, 31));
    ui->frameStatus->hide();
}

void Waiting::logLayout()
{
    ui->labelMainText->setGeometry(QRect(0, 50, 501, 41));
    ui->labelMainText->show();
    // The top of 50 plus the height of 41, as in filterLayout.
    mainTextAbove = 91;
    ui->labelTime->setGeometry(QRect(0, 170, 501, 31));
    ui->labelTime->show();
    ui->progressBar->setGeometry(QRect(15, 110, 471, 51));
    ui->progressBar->setValue(0);
    ui->progressBar->show();
    ui->pushButtonAbort->setGeometry(QRect(150, 215, 200, 40));
    ui->pushButtonAbort->show();
    ui->frameStatus->setGeometry(QRect(0, 170, 501, 31));
    ui->frameStatus->hide();
}

// For example, in the log layout a text needing 60 pixels gets the top 91 - 60 = 31, while a
// single line keeps the height 41 and the top 50.
void Waiting::setMainText(const QString &text)
{
    ui->labelMainText->setText(text);
    // Two lines need more than the form's 41 pixels at Qt's default font:
    // the label grows upwards, keeping its lower edge.
    const int height = qMax(41, ui->labelMainText->heightForWidth(501));
    ui->labelMainText->setGeometry(QRect(0, mainTextAbove - height, 501, height));
}

// Leaves the label as it is until the first tick, which is why callers clear it beforehand.
void Waiting::startElapsed()
{
    elapsedSeconds = 0;
    elapsedTimer.start();
}

void Waiting::stopShowing()
{
    hide(); // also ends a modal run
    elapsedTimer.stop();
}

// ---- event log

void Waiting::startReadEventLog(bool modeless)
{
    if (!begin(Operation::ReadLog, "startReadEventLog"))
        return;
    // Marks a running read; the value 11 set later means the read was stopped by an abort or a
    // fault.
    logStatus = 1;
    logLayout();
    setMainText(tr("Идет процесс чтения журнала событий.\nПожалуйста подождите..."));
    ui->labelTime->clear();
    ui->progressBar->setValue(0);
    startElapsed();
    // Emitted before the dialog is shown because exec does not return until it is hidden. The
    // confirmed deletion in sl_DataIsDeleted starts the exchange with the device.
    emit sig_deleteDataFromTable();
    if (modeless)
        show();
    else
        exec();
}

void Waiting::logFault(const QString &text)
{
    // The order is kind, title, text; the success messages carry a fourth entry.
    emit sig_MessageAboutLog({QStringLiteral("Critical"), tr("Неисправность БД"), text});
}

// Confirms two different deletions: the one that starts a read and the one asked for by an abort.
void Waiting::sl_DataIsDeleted(ErrorDataBase err)
{
    if (operation != Operation::ReadLog)
        return;
    // After an abort the table has just been emptied, so a refresh is all that remains;
    // sl_RefreshComplete then closes the operation.
    if (logStatus == 11) {
        emit sig_refreshTable();
        return;
    }
    if (err == DB_OK) {
        debugLine(QStringLiteral(" (Waiting): all data deleted from table"));
        // Reading starts only after the table is empty, so old rows cannot mix with new ones.
        emit sig_SendMessage(protocol->nextLogRequest(true));
        return;
    }
    switch (err) {
    case DB_ERROR_PREPARE: logFault(tr("Возникла неисправность при работе с БД")); break;
    case DB_ERROR_EXEC: logFault(tr("Возникла неисправность при очистке БД")); break;
    default: logFault(tr("Возникла неизвестная неисправность при работе с БД")); break;
    }
    // No refresh was requested on this path, so sl_RefreshComplete will not follow and the
    // operation is ended here.
    stopShowing();
    end();
}

void Waiting::answerReadLogEvent(message mess)
{
    // A request can still be under way when the read is stopped; its answer is dropped here.
    if (operation != Operation::ReadLog || logStatus == 11) {
        debugLine(QStringLiteral(" (Waiting): IGNORING answerReadLogEvent()!!!"));
        return;
    }
    if (isUnusable(mess)) {
        debugLine(QStringLiteral(" (Waiting): Error Read LogEvent! (try = %1)").arg(mess.getTryCount()));
        logStatus = 2;
        if (mess.getTryCount() >= kMaxTries) {
            // Set before the refresh: it blocks batches still to come and makes sl_RefreshComplete
            // report the stop.
            logStatus = 11;
            emit sig_refreshTable(); // the rows stored so far stay
            return;
        }
        logStatus = 1;
        retry(mess);
        return;
    }
    // The answer to the rewind carries no rows for parsing. It resets what an earlier read may
    // have left, then asks for the first part.
    if (mess.getType() == protocol_Grelt_T::Type_LogRewind) {
        logData->clear();
        pendingBatches = 0;
        lastPartReceived = false;
        emit sig_SendMessage(protocol->nextLogRequest(false));
        return;
    }
    // One step per part, held at the maximum if more parts arrive than the bar has steps.
    if (ui->progressBar->value() < ui->progressBar->maximum())
        ui->progressBar->setValue(ui->progressBar->value() + 1);
    QByteArray part = mess.getData();
    // A full part means another follows; a shorter one, even an empty one, is the last. A log that
    // fills exactly two parts therefore ends with a third, short answer.
    if (part.size() >= kBlockSize) {
        // The next part is on its way while this one is parsed and stored.
        emit sig_SendMessage(protocol->nextLogRequest(false));
        logData->parseEvents(part);
        // With batches outstanding the new rows wait in logData, and sl_DataIsInsered sends them
        // when a batch is confirmed.
        if (pendingBatches == 0)
            sendDataToTable();
        return;
    }
    logData->parseEvents(part);
    lastPartReceived = true;
    sendDataToTable();
}

// Called after a part is parsed and after a batch is stored, since either may come last. The
// refresh needs three things together: no rows waiting, the last part received and no batch
// outstanding. With two batches out after the last part, the first confirmation leaves one pending
// and the second triggers the refresh.
void Waiting::sendDataToTable()
{
    if (logStatus == 11) {
        debugLine(QStringLiteral(" (Waiting): IGNORING sendDataToTable()!!!"));
        return;
    }
    if (!logData->isEmpty()) {
        // Depends on takeRows removing what it returns; each emitted list is counted and needs one
        // confirmation.
        while (!logData->isEmpty()) {
            emit sig_insertDataToTable(logData->takeRows());
            ++pendingBatches;
        }
        return;
    }
    if (lastPartReceived && pendingBatches == 0) {
        debugLine(QStringLiteral(" (Waiting): Writing data to table completed"));
        emit sig_refreshTable();
        return;
    }
    // Also reached in a normal read, while batches are outstanding or the next part is awaited.
    debugLine(QStringLiteral(" (Waiting): WARNING - LogList of data is empty."));
    debugLine(QStringLiteral("(insetIsComplete = %1. numSignalsSent = %2)")
                  .arg(lastPartReceived ? QStringLiteral("true") : QStringLiteral("false"))
                  .arg(pendingBatches));
}

// Takes one batch off the count, then lets sendDataToTable decide whether to send more rows or
// finish.
void Waiting::sl_DataIsInsered(ErrorDataBase err)
{
    if (operation != Operation::ReadLog || logStatus == 11) {
        debugLine(QStringLiteral(" (Waiting): IGNORING sl_DataIsInsered()!!!"));
        return;
    }
    // The counter is unsigned, so going below zero would wrap to 65535 and the refresh would not
    // come.
    if (pendingBatches == 0)
        debugLine(QStringLiteral(" (Waiting): WARNING - Number of signals did not match"));
    else
        --pendingBatches;
    if (err == DB_OK) {
        debugLine(QStringLiteral(" (Waiting): data added to table"));
        sendDataToTable();
        return;
    }
    // Set first, so parts and confirmations still on their way are ignored. Rows already stored
    // stay, and the refresh leads to the common end.
    logStatus = 11;
    switch (err) {
    case DB_ERROR_NO_DATA:
    case DB_ERROR_EXEC: logFault(tr("Возникла неисправность при добавлении данных в БД")); break;
    case DB_ERROR_PREPARE: logFault(tr("Возникла неисправность при работе с БД")); break;
    default: logFault(tr("Возникла неизвестная неисправность при работе с БД")); break;
    }
    emit sig_refreshTable();
}

// The common end of a read, whether it succeeded, was aborted or met a fault after it began;
// logStatus tells which. Value 11 is kept afterwards for getLogStatus.
void Waiting::sl_RefreshComplete(int rowCount, bool filter)
{
    if (operation != Operation::ReadLog)
        return;
    stopShowing();
    // Released before the signals, so a receiver may start another operation from them.
    end();
    emit sig_showRowCount(rowCount, filter);
    if (logStatus == 11) {
        emit sig_MessageAboutLog({QStringLiteral("Critical"), tr("Журнал событий"),
                                  tr("Чтение журнала было прервано или возникла неисправность. Чтение данных было "
                                     "остановлено")});
        return;
    }
    if (logStatus == 1)
        logStatus = 0;
    emit sig_MessageAboutLog({QStringLiteral("Information"), tr("Журнал событий"), tr("Журнал событий успешно считан"),
                              QStringLiteral("repeat")});
}

// Stops the read and, unlike a fault, discards the rows stored so far. The dialog stays until the
// deletion and the refresh are confirmed; a second click changes nothing.
void Waiting::on_pushButtonAbort_clicked()
{
    if (operation != Operation::ReadLog || logStatus == 11)
        return;
    logStatus = 11;
    emit sig_deleteDataFromTable();
}

// ---- filters

int Waiting::startApplyFilter(const QString &filter)
{
    // Hiding the dialog sets no result code, so the outcome reaches the window through
    // sig_showRowCount and not through the value returned.
    if (!begin(Operation::Filter, "startApplyFilter"))
        return QDialog::Rejected;
    filterLayout();
    setMainText(tr("Идет процесс установки фильтра.\nПожалуйста подождите..."));
    ui->labelTime->clear();
    startElapsed();
    emit sig_applyFilter(filter);
    // The answer may already have come (a direct connection).
    if (operation != Operation::Filter)
        return result();
    return exec();
}

void Waiting::startResetFilter()
{
    // Returns without waiting; sl_ApplyFilterCompleted ends it as for startApplyFilter.
    if (!begin(Operation::Filter, "startResetFilter"))
        return;
    filterLayout();
    setMainText(tr("Идет процесс сброса фильтра.\nПожалуйста подождите..."));
    ui->labelTime->clear();
    startElapsed();
    emit sig_applyFilter(QString());
}

void Waiting::sl_ApplyFilterCompleted(int rowCount, bool filter)
{
    if (operation != Operation::Filter)
        return;
    // The dialog goes and the slot is freed before the box appears. The filter flag from the
    // answer, not the method that started the operation, picks its text.
    stopShowing();
    end();
    emit sig_showRowCount(rowCount, filter);
    Dialogs::instance().timedMessage(this, Dialogs::Icon::Information, tr("Фильтр"),
                                     filter ? tr("Фильтры журнала событий успешно установлены")
                                            : tr("Фильтры журнала событий успешно отключены"),
                                     kSelfClosingBox);
}

// ---- saving the log

void Waiting::startSaveLog(const QString &fileName)
{
    // Does not go through begin, so a save neither makes isBusy true nor is refused while another
    // operation runs.
    saveFileName = fileName;
    emit sig_saveLogToFile(fileName);
}

// Changes no status; the result goes out just as a message naming the file kept by startSaveLog.
void Waiting::sl_SaveCompleted(bool result)
{
    if (result)
        emit sig_MessageAboutLog({QStringLiteral("Information"), tr("Журнал событий"),
                                  tr("Журнал успешно сохранен в файл:") + QLatin1Char('\n') + saveFileName,
                                  QStringLiteral("repeat")});
    else
        emit sig_MessageAboutLog({QStringLiteral("Critical"), tr("Журнал событий"),
                                  tr("Не удалось сохранить журнал в файл:") + QLatin1Char('\n') + saveFileName});
}
