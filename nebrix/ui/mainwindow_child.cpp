// The child mode (Varnock's mailbox, the device status and its warnings, the
// requests the clock dialog's buttons raise) and the service key sequences.

#include <QApplication>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QTextBrowser>

#include "common/core/workerthread.h"
#include "common/ipc/sharedmemory.h"
#include "nebrix/data/classmodel.h"
#include "nebrix/link/protocol_grelt_t.h"
#include "nebrix/link/transmitter.h"
#include "nebrix/ui/mainwindow.h"
#include "nebrix/ui/mainwindow_form.h"
#include "nebrix/ui/settingtime.h"

namespace {

// Shown in the three counter labels when a status answer carries no usable counters.
const QString kNoCounter = QStringLiteral("----------");
// The clock dialog's "no value".
constexpr qint16 kNoCorrection = 32767;

// Bits of the first byte of a status answer. Several can be set at once, so each is tested by its
// mask.
enum StatusFlag : quint8 {
    StatusWindowLocked = 0x01,
    StatusDipChanged = 0x02,
    StatusCorrectionGiven = 0x04,
    StatusCountersInvalid = 0x08,
    StatusCorrectionNotSet = 0x10,
};
// The flag byte and two correction bytes: the least that can be indexed without reading past the
// end.
constexpr int kStatusShortest = 3;
// Three leading bytes plus three four-byte counters: 3 + 3 * 4 = 15.
constexpr int kStatusWhole = 15;

// Reads four bytes, lowest first. The caller must have checked that at + 3 lies inside the data.
// Each byte goes through quint8 because a plain char may be signed: 0xFF would otherwise widen to
// 0xFFFFFFFF and flood the higher bytes.
quint32 u32At(const QByteArray &data, int at)
{
    return quint32(quint8(data.at(at))) | quint32(quint8(data.at(at + 1))) << 8
        | quint32(quint8(data.at(at + 2))) << 16 | quint32(quint8(data.at(at + 3))) << 24;
}

} // namespace

// Six keys each; a byte matches a released key by its Qt key code.
const QByteArray MainWindow::kLoggerSequence = QByteArray("LOGGER");
const QByteArray MainWindow::kShowAllSequence = QByteArray("ALL107");

bool MainWindow::attachMailbox(const StartArguments &arguments)
{
    auto *box = new corvalde::SharedMemory();
    sharedMemory = box;
    if (box->attach(arguments.mailboxKey) != corvalde::SharedMemory::kNoError) {
        // No mailbox: the stand-alone window, silently.
        delete box;
        return false;
    }
    setWindowTitle(QStringLiteral("%1(v.%2)").arg(tr("Адресный конфигуратор ") + tr("Grelt-Т2"),
                                                  QStringLiteral("2.0.3")));
    ui->label_Utility_On->setText(tr("АШС"));
    if (arguments.address) {
        const QString &address = *arguments.address;
        // The multi-argument arg fills its places in one pass, so a percent sign in the address is
        // not taken for a place marker.
        setWindowTitle(QStringLiteral("%1. %2 %3").arg(windowTitle(), tr("Адрес"), address));
        ui->label_Utility_On->setText(QStringLiteral("%1 №%2").arg(ui->label_Utility_On->text(), address));
    }
    ui->deviceErrorBrowser->clear();
    // With the window as context, the delayed call is dropped if the window is destroyed first.
    QTimer::singleShot(kAshFocusDelay, this, [this] { ui->pushButtonSetDeviceTime->setFocus(); });
    return true;
}

corvalde::SharedMemory *MainWindow::mailbox() const
{
    return sharedMemory;
}

void MainWindow::startMailbox(Transmitter *link)
{
    corvalde::SharedMemory *box = sharedMemory;
    if (!box)
        return;
    // The link refuses a text longer than the segment before it writes anything.
    link->setMailboxCapacity(box->size());
    connect(box, &corvalde::SharedMemory::receivedData, link, &Transmitter::sl_onDataReceived);
    connect(link, &Transmitter::sig_transmitData, box, &corvalde::SharedMemory::transmitData);
    threadSharedMemory = std::make_unique<corvalde::WorkerThread>(box, QStringLiteral("SharedMemory"));
    // QThread emits finished from the ending thread, after its event loop has stopped. A queued
    // call into that thread would no longer be delivered, so the slot is called directly.
    connect(threadSharedMemory->thread(), &QThread::finished, box, &corvalde::SharedMemory::deleteSharedMemory,
            Qt::DirectConnection);
    // The thread runs already: the poll starts as its first event.
    QMetaObject::invokeMethod(box, &corvalde::SharedMemory::startReceive, Qt::QueuedConnection);
}

void MainWindow::connectChildClockDialog()
{
    // Its buttons only raise the requests of the next polled second.
    connect(settingTime, &SettingTime::sig_ClickedUpdateTime, this, &MainWindow::onClockUpdateTimeClicked);
    connect(settingTime, &SettingTime::sig_ClickedSetCorrection, this, &MainWindow::onClockSetCorrectionClicked);
}

void MainWindow::onClockUpdateTimeClicked()
{
    // Waits for the next sendChildRequests; several clicks before it lead to one request.
    pendingUpdateTime = true;
}

void MainWindow::onClockSetCorrectionClicked()
{
    pendingSetTimeCorrection = true;
}

// Called by the one-second poll in child mode, so nothing goes out while the port is unchecked or
// another exchange is busy; flags raised meanwhile are kept. The status is asked for each time,
// the other requests only when their flag is raised.
void MainWindow::sendChildRequests()
{
    emit sig_SendMessage(protocol->getRequestReadStatus());
    if (pendingUpdateTime) {
        pendingUpdateTime = false;
        emit sig_SendMessage(protocol->getRequestUpdateTime());
    }
    if (pendingUpdateDip) {
        pendingUpdateDip = false;
        emit sig_SendMessage(protocol->getRequestUpdateDip());
    }
    if (pendingSetTimeCorrection) {
        pendingSetTimeCorrection = false;
        // The spin box's value now, not at the click.
        emit sig_SendMessage(protocol_Grelt_T::makeSetTimeCorrection(qint32(settingTime->correctionSpinValue())));
    }
}

// Rebuilds the list from flags that onTimeAnswer, onStatusAnswer and sl_setConfiguration set.
// sl_ReceiveMessage calls it before handling an answer, so a flag changed by one answer shows up
// with the next.
void MainWindow::showDeviceWarnings()
{
    QTextBrowser *list = ui->deviceErrorBrowser;
    list->clear();
    if (!deviceTimeInvalid && !correctionNotSet && !configNotWritten && !timetableNotWritten)
        return;
    list->append(tr("Внимание!!! В устройстве:"));
    if (deviceTimeInvalid)
        list->append(tr(" - не установлено время прибора"));
    if (correctionNotSet)
        list->append(tr(" - не установлен коэффициент коррекции часов"));
    if (configNotWritten)
        list->append(tr(" - не записана конфигурация"));
    if (timetableNotWritten)
        list->append(tr(" - не записано расписание"));
}

void MainWindow::onStatusAnswer(const message &answer)
{
    const QByteArray data = answer.getData();
    QLabel *counters[] = {ui->labelWorkingDevice, ui->labelWorkingPump, ui->labelCountRun};
    // Too short for the correction bytes: the counters are blanked, while the window lock, the DIP
    // notice and the correction stay as they were.
    if (data.size() < kStatusShortest) {
        for (QLabel *l : counters)
            l->setText(kNoCounter);
        return;
    }
    const quint8 flags = quint8(data.at(0));
    // Disables the window with its children. The poll does not look at this state, so a later
    // status without the bit enables the window again.
    setEnabled(!(flags & StatusWindowLocked));
    ui->label_Dip_change->setVisible(flags & StatusDipChanged);
    ui->pushButtonUpdateDIP->setVisible(flags & StatusDipChanged);
    correctionNotSet = flags & StatusCorrectionNotSet;
    // The order matters: an invalid device time outranks both correction flags, and "not set"
    // outranks "given". With none of the three the dialog keeps what it has.
    if (deviceTimeInvalid) {
        settingTime->setCorrectionEnabled(false);
        settingTime->setCurrentCorrection(kNoCorrection);
    } else if (flags & StatusCorrectionNotSet) {
        settingTime->setCorrectionEnabled(true);
        settingTime->setCurrentCorrection(kNoCorrection);
    } else if (flags & StatusCorrectionGiven) {
        settingTime->setCorrectionEnabled(true);
        // Low byte first, then read as signed: bytes FE FF make 0xFFFE, which is -2.
        settingTime->setCurrentCorrection(
            qint16(quint16(quint8(data.at(1))) | quint16(quint16(quint8(data.at(2))) << 8)));
    }
    if ((flags & StatusCountersInvalid) || data.size() < kStatusWhole) {
        for (QLabel *l : counters)
            l->setText(kNoCounter);
        return;
    }
    // For example, bytes 10 0E 00 00 give 0x0E10 and are shown as 3600 seconds.
    ui->labelWorkingDevice->setText(QString::number(u32At(data, 3)) + tr(" с"));
    ui->labelWorkingPump->setText(QString::number(u32At(data, 7)) + tr(" с"));
    ui->labelCountRun->setText(QString::number(u32At(data, 11)));
}

// ---- Service keys ----

void MainWindow::serviceKeyReleased(int key)
{
    // An empty remainder means not started or just completed. It is refilled before at(0) is read,
    // which also lets a sequence be entered again.
    if (loggerSequenceLeft.isEmpty())
        loggerSequenceLeft = kLoggerSequence;
    if (showAllSequenceLeft.isEmpty())
        showAllSequenceLeft = kShowAllSequence;

    // Both sequences follow the same keys independently. Qt's codes for letters and digits equal
    // their upper-case ASCII codes, so L matches the byte 0x4C with or without Shift.
    if (key == int(qint8(loggerSequenceLeft.at(0)))) {
        loggerSequenceLeft.remove(0, 1);
        if (loggerSequenceLeft.isEmpty()) {
            QTabWidget *tabs = ui->tabWidget;
            const QString title = tr("Логгер пакетов");
            // removeTab takes the page out without deleting it, so the same tab_4 can be added
            // again: the sequence switches the tab on and off.
            if (tabs->count() > 0 && tabs->tabText(tabs->count() - 1) == title)
                tabs->removeTab(tabs->count() - 1);
            else
                tabs->addTab(ui->tab_4, title);
        }
    } else {
        loggerSequenceLeft = kLoggerSequence;
    }

    if (key == int(qint8(showAllSequenceLeft.at(0)))) {
        showAllSequenceLeft.remove(0, 1);
        if (showAllSequenceLeft.isEmpty()) {
            // In the child mode, or without a model, the completed sequence has no effect.
            if (ashMode || !classModel)
                return;
            const bool showAll = !classModel->isShowAllEvents();
            classModel->setShowAllEvents(showAll);
            on_pushButtonResetFilter_clicked();
            ui->labelWarningAllEvents->setVisible(showAll);
        }
    } else {
        showAllSequenceLeft = kShowAllSequence;
    }
}
