#include "schemix/engine/coordinatorfirmwareloader.h"

#include <QTimer>

#include "schemix/engine/bootloaderqueue.h"
#include "schemix/engine/coordinator.h"
#include "schemix/engine/coordinatorsurvey.h"
#include "schemix/engine/coordinatorsurveyqueue.h"
#include "schemix/engine/devicesystem.h"
#include "schemix/engine/hub.h"
#include "schemix/engine/messageprotocol.h"
#include "schemix/engine/protocol.h"

namespace cc {

namespace {
constexpr int kBootBaudRate = 57600;
// Boot commands, the third byte of a frame.
constexpr quint8 kBootCloseCommand = 1;
constexpr quint8 kBootBlockCommand = 5;
// The handled answer code of a frame the boot loader took.
constexpr quint8 kBootDone = 15;
} // namespace

CoordinatorFirmwareLoader::CoordinatorFirmwareLoader(Coordinator &coordinator)
    : m_coordinator(coordinator)
{
}

CoordinatorFirmwareLoader::~CoordinatorFirmwareLoader() = default;

void CoordinatorFirmwareLoader::startFirmwareLoading(const QByteArray &image, bool restartFirst)
{
    Coordinator &c = m_coordinator;
    if (m_loaderRunning)
        return;
    c.m_survey->cancelResume();
    m_loaderRunning = true;
    c.m_survey->setEnabled(false);
    m_loading = true;
    if (DeviceSystem *system = c.deviceSystem())
        system->addFirmwareLoading(c.firmwareLoadingEntry());
    if (restartFirst)
        c.sendRestart();
    auto boot = std::make_unique<BootloaderQueue>();
    boot->start(image);
    c.setQueue(std::move(boot));
    m_image = image;
    if (!restartFirst)
        beginBootTransfer();
}

void CoordinatorFirmwareLoader::beginBootTransfer()
{
    Coordinator &c = m_coordinator;
    // A coordinator restarted at several rates answers more than once: one transfer.
    if (!c.queue() || m_bootTransferActive)
        return;
    m_bootTransferActive = true;
    c.setNodeStateBytes({{3, 0}, {2, 0}, {4, 1}});
    c.m_survey->setEnabled(false);
    c.m_survey->stopTimers();
    if (!m_savedProtocol)
        m_savedProtocol = c.protocol();
    auto boot = std::make_shared<MessageProtocol>(std::make_shared<TessivaRkBootloadProtocol>());
    boot->setBaudRate(kBootBaudRate);
    c.setMessageProtocol(boot);
    MessagePtr first = c.queue()->next();
    if (first)
        c.sendMessage(first);
    if (DeviceSystem *system = c.deviceSystem())
        emit system->sig_StartBootLoading(&c, ushort(c.queue()->size()));
    m_lastBlockNumber = 255;
    c.log(QStringLiteral("LOADING STARTED!!!!!!!!!!!!"));
    QTimer::singleShot(c.timings().soleLoaderDelay, &c, [this] {
        m_soleLoader = true;
        if (Hub *h = m_coordinator.hub())
            for (unsigned i = 0; i < h->childCount(); ++i) {
                auto *other = qobject_cast<Coordinator *>(h->child(i).get());
                if (other && other != &m_coordinator && other->isLoading())
                    m_soleLoader = false;
            }
    });
}

void CoordinatorFirmwareLoader::onFirmwareFrame(MessagePtr &message)
{
    Coordinator &c = m_coordinator;
    if (!m_bootTransferActive || !c.queue())
        return; // a late frame of a load that has ended
    DeviceSystem *system = c.deviceSystem();
    const Bytes &request = message->requestData();
    const quint8 command = request.size() >= 3 ? request[2] : 0;
    if (command == kBootCloseCommand) {
        if (system)
            emit system->sig_OperationBootLoading(&c, true, false, ushort(c.queue()->size()));
        c.log(QStringLiteral("Stopping firmware loader (without analize RESET request)"));
        finishFirmwareLoading();
        return;
    }
    const quint8 address = message->coordinatorNumber();
    if (!m_soleLoader)
        message->setCoordinatorNumber(0);
    c.queue()->handleMessage(message);
    message->setCoordinatorNumber(address);
    if (c.queue()->queueState() == BootloaderQueue::Continue) {
        const bool code02 = message->handledAnswerCode() == kBootDone;
        bool warning = false;
        if (command == kBootBlockCommand && request.size() > 3) {
            warning = request[3] != quint8(m_lastBlockNumber + 1);
            m_lastBlockNumber = request[3];
        }
        if (system)
            emit system->sig_OperationBootLoading(&c, code02, warning, ushort(c.queue()->size()));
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

void CoordinatorFirmwareLoader::finishFirmwareLoading()
{
    Coordinator &c = m_coordinator;
    if (!m_loaderRunning)
        return;
    m_loaderRunning = false;
    m_bootTransferActive = false;
    const quint8 state = c.queue() ? c.queue()->queueState() : quint8(BootloaderQueue::StoppedError);
    DeviceSystem *system = c.deviceSystem();
    if (system) {
        emit system->sig_StopBootLoading(&c, state);
        system->removeFirmwareLoading(c.firmwareLoadingEntry());
    }
    if (c.coordinatorNumber() == 0) {
        // Still in loading mode: the hub's refresh finds the coordinators anew.
        c.setStatus(Inaccessible, QStringList(), true);
        if (auto *owner = qobject_cast<INode *>(c.parent()))
            owner->refresh();
        return;
    }
    c.setNodeStateBytes({{3, 1}, {4, 0}});
    if (state == BootloaderQueue::Continue)
        m_newFirmwareLoaded = true;
    c.m_survey->setEnabled(true);
    m_loading = false;
    if (m_savedProtocol)
        c.setMessageProtocol(m_savedProtocol);
    m_savedProtocol.reset();
    c.setQueue(std::make_unique<CoordiantorSurveyQueue>());
    c.m_survey->scheduleResume();
    c.log(QStringLiteral("LOADING FINISHED!!!!!!!!!!!!"));
    if (Hub *h = c.hub())
        for (unsigned i = 0; i < h->childCount(); ++i) {
            auto *other = qobject_cast<Coordinator *>(h->child(i).get());
            if (other && other != &c && other->isLoading())
                other->finishFirmwareLoading();
        }
}

void CoordinatorFirmwareLoader::enterLoadingMode(bool quiet)
{
    Coordinator &c = m_coordinator;
    c.setStatus(Inaccessible, QStringList(), true);
    c.m_survey->setEnabled(false);
    m_loading = true;
    m_loaderRunning = true;
    c.setNodeStateBytes({{3, 0}, {2, 0}, {4, 1}});
    c.m_survey->stopTimers();
    m_savedProtocol = c.protocol();
    if (!quiet)
        if (DeviceSystem *system = c.deviceSystem())
            emit system->sig_StartBootLoading(&c, ushort(c.queue() ? c.queue()->size() : 0));
}

void CoordinatorFirmwareLoader::reportNewFirmware(quint16 version)
{
    if (!m_newFirmwareLoaded)
        return;
    if (DeviceSystem *system = m_coordinator.deviceSystem()) {
        QByteArray bytes;
        bytes.append(char(version >> 8)).append(char(version & 0xFF)).append(char(0xFF)).append(char(0xFF));
        emit system->sig_nodeDataChangedForJournal(&m_coordinator, QStringLiteral("New_Firmware"), bytes);
    }
    m_newFirmwareLoaded = false;
}

} // namespace cc
