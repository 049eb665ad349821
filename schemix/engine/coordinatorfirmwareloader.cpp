/*
 * Takes a coordinator from survey into its boot loader, feeds it the image frame by frame and
 * brings it back. startFirmwareLoading installs the frame queue; beginBootTransfer swaps the
 * protocol and sends the first frame; from then on each answer reaches onFirmwareFrame, which
 * sends the next frame or ends the load. m_loaderRunning guards the load as a whole,
 * m_bootTransferActive the frame exchange within it. finishFirmwareLoading reads the result from
 * the boot queue, so it must run before that queue is replaced.
 */
#include "schemix/engine/coordinatorfirmwareloader.h"

#include <QTimer>

#include "schemix/engine/bootloaderqueue.h"
#include "schemix/engine/coordinatorfirmwarehost.h"
#include "schemix/engine/coordinatorsurveyqueue.h"
#include "schemix/engine/coordinatortimings.h"
#include "schemix/engine/messageprotocol.h"
#include "schemix/engine/protocol.h"

namespace cc {

namespace {
constexpr int kBootBaudRate = 57600;
// Boot commands, the third byte of a frame.
constexpr quint8 kBootCloseCommand = 1;
// A block frame carries its block number in the fourth byte, which onFirmwareFrame checks for
// gaps.
constexpr quint8 kBootBlockCommand = 5;
// The handled answer code of a frame the boot loader took.
constexpr quint8 kBootDone = 15;
} // namespace

CoordinatorFirmwareLoader::CoordinatorFirmwareLoader(CoordinatorFirmwareHost &coordinator, QObject *owner)
    : m_coordinator(coordinator),
      m_owner(owner)
{
}

CoordinatorFirmwareLoader::~CoordinatorFirmwareLoader() = default;

// With restartFirst the queue is only prepared here, and the transfer waits for a later
// beginBootTransfer; without it the transfer starts at once. A call while a load runs changes
// nothing, so the image and queue of the running load stay.
void CoordinatorFirmwareLoader::startFirmwareLoading(const QByteArray &image, bool restartFirst)
{
    CoordinatorFirmwareHost &c = m_coordinator;
    if (m_loaderRunning)
        return;
    c.cancelSurveyResume();
    m_loaderRunning = true;
    c.setSurveyEnabled(false);
    m_loading = true;
    c.addFirmwareLoading();
    if (restartFirst)
        c.sendRestart();
    auto boot = std::make_unique<BootloaderQueue>();
    boot->start(image);
    // Ownership of the boot queue passes to the coordinator, so later steps reach it through
    // queue().
    c.setQueue(std::move(boot));
    m_image = image;
    if (!restartFirst)
        beginBootTransfer();
}

void CoordinatorFirmwareLoader::beginBootTransfer()
{
    CoordinatorFirmwareHost &c = m_coordinator;
    // A coordinator restarted at several rates answers more than once: one transfer.
    if (!c.queue() || m_bootTransferActive)
        return;
    m_bootTransferActive = true;
    c.setNodeStateBytes({{3, 0}, {2, 0}, {4, 1}});
    c.setSurveyEnabled(false);
    c.stopSurveyTimers();
    // enterLoadingMode may have kept the protocol already; that one stays.
    if (!m_savedProtocol)
        m_savedProtocol = c.protocol();
    auto boot = std::make_shared<MessageProtocol>(std::make_shared<TessivaRkBootloadProtocol>());
    boot->setBaudRate(kBootBaudRate);
    c.setMessageProtocol(boot);
    MessagePtr first = c.queue()->next();
    if (first)
        c.sendMessage(first);
    c.announceBootLoadingStarted(ushort(c.queue()->size()));
    // One before block 0 in quint8 arithmetic: 255 + 1 wraps to 0, so a first block numbered 0
    // raises no warning.
    m_lastBlockNumber = 255;
    c.log(QStringLiteral("LOADING STARTED!!!!!!!!!!!!"));
    // Until the delay has passed, m_soleLoader keeps its earlier value, true for a fresh object.
    QTimer::singleShot(c.timings().soleLoaderDelay, m_owner,
                       [this] { m_soleLoader = !m_coordinator.isOtherCoordinatorLoading(); });
}

void CoordinatorFirmwareLoader::onFirmwareFrame(MessagePtr &message)
{
    CoordinatorFirmwareHost &c = m_coordinator;
    if (!m_bootTransferActive || !c.queue())
        return; // a late frame of a load that has ended
    const Bytes &request = message->requestData();
    const quint8 command = request.size() >= 3 ? request[2] : 0;
    // The answer to the close command is not judged by the queue; the load ends with the state the
    // queue already has.
    if (command == kBootCloseCommand) {
        c.announceBootLoadingStep(true, false, ushort(c.queue()->size()));
        c.log(QStringLiteral("Stopping firmware loader (without analize RESET request)"));
        finishFirmwareLoading();
        return;
    }
    const quint8 address = message->coordinatorNumber();
    // The queue sees number 0 just for its judgement; the real number is put back right after it.
    if (!m_soleLoader)
        message->setCoordinatorNumber(0);
    c.queue()->handleMessage(message);
    message->setCoordinatorNumber(address);
    if (c.queue()->queueState() == BootloaderQueue::Continue) {
        const bool code02 = message->handledAnswerCode() == kBootDone;
        bool warning = false;
        if (command == kBootBlockCommand && request.size() > 3) {
            // A warning marks a block that does not follow the last one: after 4, block 5 is in
            // order, while 4 again or 6 warns. The received number then becomes the new reference,
            // so one jump does not make the following blocks warn as well.
            warning = request[3] != quint8(m_lastBlockNumber + 1);
            m_lastBlockNumber = request[3];
        }
        c.announceBootLoadingStep(code02, warning, ushort(c.queue()->size()));
    }
    if (!c.queue()->hasNext()) {
        c.log(QStringLiteral("Stopping firmware loader"));
        finishFirmwareLoading();
        return;
    }
    MessagePtr next = c.queue()->next();
    if (!next) {
        finishFirmwareLoading();
        c.log(QStringLiteral("Error: No more messages"));
        return;
    }
    next->prepareResend(); // a repeat goes out as a fresh exchange
    c.sendMessage(next);
}

// Clearing m_loaderRunning first makes a nested call return at once, which ends the chain when
// loads of one hub finish each other through finishOtherLoads.
void CoordinatorFirmwareLoader::finishFirmwareLoading()
{
    CoordinatorFirmwareHost &c = m_coordinator;
    if (!m_loaderRunning)
        return;
    m_loaderRunning = false;
    m_bootTransferActive = false;
    const quint8 state = c.queue() ? c.queue()->queueState() : quint8(BootloaderQueue::StoppedError);
    c.announceBootLoadingStopped(state);
    c.removeFirmwareLoading();
    if (c.coordinatorNumber() == 0) {
        // Still in loading mode: the hub's refresh finds the coordinators anew.
        c.setStatus(Inaccessible, QStringList(), true);
        c.refreshHub();
        return;
    }
    c.setNodeStateBytes({{3, 1}, {4, 0}});
    // Continue at this point means that no error stopped the queue; the flag then waits for
    // reportNewFirmware.
    if (state == BootloaderQueue::Continue)
        m_newFirmwareLoaded = true;
    c.setSurveyEnabled(true);
    m_loading = false;
    // Empty when the load ended before a transfer or loading mode had kept a protocol.
    if (m_savedProtocol)
        c.setMessageProtocol(m_savedProtocol);
    m_savedProtocol.reset();
    // This replaces the boot queue, so a queue pointer taken before this call must not be used
    // after it.
    c.setQueue(std::make_unique<CoordiantorSurveyQueue>());
    c.scheduleSurveyResume();
    c.log(QStringLiteral("LOADING FINISHED!!!!!!!!!!!!"));
    c.finishOtherLoads();
}

// Setting m_loaderRunning without a transfer has two effects: startFirmwareLoading returns at once
// from here on, and finishFirmwareLoading has a load to end.
void CoordinatorFirmwareLoader::enterLoadingMode(bool quiet)
{
    CoordinatorFirmwareHost &c = m_coordinator;
    c.setStatus(Inaccessible, QStringList(), true);
    c.setSurveyEnabled(false);
    m_loading = true;
    m_loaderRunning = true;
    c.setNodeStateBytes({{3, 0}, {2, 0}, {4, 1}});
    c.stopSurveyTimers();
    m_savedProtocol = c.protocol();
    if (!quiet)
        c.announceBootLoadingStarted(ushort(c.queue() ? c.queue()->size() : 0));
}

void CoordinatorFirmwareLoader::reportNewFirmware(quint16 version)
{
    if (!m_newFirmwareLoaded)
        return;
    QByteArray bytes;
    // High byte first, then two FF bytes: version 0x0312 gives 03 12 FF FF.
    bytes.append(char(version >> 8)).append(char(version & 0xFF)).append(char(0xFF)).append(char(0xFF));
    m_coordinator.journal(QStringLiteral("New_Firmware"), bytes);
    m_newFirmwareLoaded = false;
}

} // namespace cc
