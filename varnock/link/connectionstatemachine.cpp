/*
 * Runs one link as a timer-driven loop: schedule arms the timer, timeOut asks for a turn,
 * nowTurnID sends the request for the current state, and answerMessage brings back data, a
 * time-out or a port error. The handlers then pick the next state and arm the timer again, without
 * which polling would stop. Commands, the address scan and firmware transfers share this loop
 * through state, commandPending, scanActive and the loader's own state. exchangeActive marks a
 * request whose answer is still wanted; prepareRestart clears it, so a late answer is dropped.
 */
#include "varnock/link/connectionstatemachine.h"

#include <QTimer>

#include <cstring>

namespace {
using F = CoordinatorFrame;

// Result codes 4 and above 10 are not answers the link acts on.
bool ignoredResult(quint8 result)
{
    // Results 0 to 3 and 5 to 10 pass. decodeCommand applies the same limits, so the two have to
    // change together.
    return result == 4 || result > 10;
}

coordStatus_t toCoordStatus(quint8 byte)
{
    coordStatus_t s;
    std::memcpy(&s, &byte, 1);
    return s;
}
} // namespace

ConnectionStateMachine::ConnectionStateMachine(quint8 address, QObject *parent)
    : QObject(parent), pollTimer(new QTimer(this)), address(address)
{
    pollTimer->setObjectName(QStringLiteral("pollTimer"));
    pollTimer->setSingleShot(true);
    connect(pollTimer, &QTimer::timeout, this, &ConnectionStateMachine::timeOut);
}

// ---- small slots

void ConnectionStateMachine::startWork()
{
    started = true;
    schedule(timings.startMs);
}

void ConnectionStateMachine::finishedWork()
{
    pollTimer->stop();
}

void ConnectionStateMachine::restartCoord()
{
    // Takes effect in nowTurnID, at the next turn granted while the firmware loader is idle.
    restartCoordRequested = true;
}

void ConnectionStateMachine::restartWork()
{
    // nowTurnID holds this back until no command is pending or being swept; meanwhile a valid
    // monitoring answer keeps the turn, so the restart comes sooner.
    restartWorkRequested = true;
}

void ConnectionStateMachine::registrationDevice(uchar deviceAddress)
{
    // The mark lasts until the next accepted device list answer, when decodePoll clears it at
    // every address.
    decode.deviceFlags[deviceAddress] |= F::kDeviceRegistered;
}

void ConnectionStateMachine::deleteDevice(uchar deviceAddress)
{
    decode.deviceFlags[deviceAddress] &= quint8(~F::kDeviceRegistered);
}

void ConnectionStateMachine::startFastWorkConnection()
{
    // The next three valid monitoring answers keep the turn: monitoringAnswer counts 1, 2, 3, and
    // on the fourth it clears the flag before decideAnswer looks at it.
    fastWork = true;
    fastCount = 0;
}

void ConnectionStateMachine::setConnectionStatus(ConnectionStatus_Value status)
{
    if (status != connectionStatus)
        applyStatus(status);
}

void ConnectionStateMachine::applyStatus(ConnectionStatus_Value status)
{
    // Status bits do not carry over a change of link status; the next valid monitoring answer
    // fills them again.
    coordStatus = 0;
    connectionStatus = status;
    emit changeConnectionStatus(uchar(status));
}

void ConnectionStateMachine::setPortName(QString name)
{
    if (name == portName)
        return;
    // A command held for the old port is reported as aborted, and an exchange under way is
    // abandoned.
    prepareRestartWork();
    applyStatus(StatusCheck);
    // Before startWork only the name is kept; startWork arms the first poll itself.
    if (started)
        schedule(timings.searchMs);
    portName = name;
}

void ConnectionStateMachine::schedule(int ms)
{
    // Starting a running timer restarts it, so the last schedule call decides the delay.
    pollTimer->start(ms);
}

void ConnectionStateMachine::swapBaudRate()
{
    baudRate = baudRate == kBaudRate ? kAlternateBaudRate : kBaudRate;
}

void ConnectionStateMachine::prepareRestartWork()
{
    prepareRestart(true);
}

// Takes the poll cycle back to StateInfo but leaves speed, sequence, scan and loader alone;
// callers reset those as they need.
void ConnectionStateMachine::prepareRestart(bool reportDropped)
{
    restartWorkRequested = false;
    restartCoordRequested = false;
    timeoutCount = 0;
    exchangeActive = false;
    // A command already sent has commandPending cleared but holds state at StateCommand, so all
    // three are checked to find one without a final report.
    const bool holding = commandPending || sweeping || state == StateCommand;
    // A request that did go out had its transmitCommand(0) in nowTurnID, so only a waiting one
    // gets the 1.
    if (reportDropped && commandPending)
        emit transmitCommand(1);
    if (holding) {
        commandPending = false;
        sweeping = false;
        if (reportDropped)
            reportCommand(kResultAborted);
    }
    state = StateInfo;
}

// ---- turns and requests

void ConnectionStateMachine::timeOut()
{
    // NotSent leads here without the timer having fired, and nowTurnID refuses a turn while the
    // timer runs.
    pollTimer->stop();
    turnRequested = true;
    emit appToWaitList(address);
}

CoordinatorRequest ConnectionStateMachine::requestForState() const
{
    CoordinatorRequest r;
    switch (state) {
    case StateProbe:
        r = CoordinatorRequest::poll(F::kProbe, address, sequence);
        break;
    case StateFirmwareRestart:
        // A loop board gets the probe letter instead of the restart letter; firmwareMode lets
        // parseAnswer accept a well-formed answer whatever its result code.
        r = CoordinatorRequest::poll(restartTargetCoordinator ? F::kRestart : F::kProbe, address, sequence);
        r.firmwareMode = true;
        break;
    case StateDeviceList:
        r = CoordinatorRequest::poll(F::kDeviceList, address, sequence);
        break;
    case StateDeviceInfo:
        r = CoordinatorRequest::poll(F::kDeviceInfo, address, sequence, deviceCursor);
        break;
    case StateMonitoring:
        r = CoordinatorRequest::poll(F::kMonitoring, address, sequence);
        break;
    case StatePower:
        r = CoordinatorRequest::poll(F::kPower, address, sequence);
        break;
    case StateClock:
        r = CoordinatorRequest::poll(F::kClock, address, sequence);
        break;
    case StateCommand:
        r = CoordinatorRequest::fromCommand(pendingCommand, address, sequence);
        break;
    default: // StateInfo
        // During a scan the last list entry is the address being tried. The request goes there,
        // while turns and signals still use this link's own address.
        if (scanActive && !scanList.isEmpty()) {
            r = CoordinatorRequest::poll(F::kInfo, scanList.last(), sequence);
            r.addressScan = true;
        } else {
            r = CoordinatorRequest::poll(F::kInfo, address, sequence);
        }
        break;
    }
    return r;
}

void ConnectionStateMachine::nowTurnID(uint ID)
{
    // A turn taken during an exchange would overwrite the request that parseAnswer compares the
    // answer with.
    if (ID != address || !turnRequested || exchangeActive || pollTimer->isActive())
        return;
    turnRequested = false;
    receive.clear();
    // The search may have left the speed at 9600, but boot frames go out at 57600.
    if (firmwareLoader.loaderState == FirmwareLoader::Transferring)
        baudRate = kBaudRate;
    if (firmwareLoader.loaderState == FirmwareLoader::Idle) {
        // prepareRestartWork clears both restart flags, so the block below does nothing in this
        // turn and StateProbe stands.
        if (restartCoordRequested) {
            prepareRestartWork();
            setConnectionStatus(StatusCheck);
            state = StateProbe;
        }
        if (restartWorkRequested && !commandPending && !sweeping) {
            restartWorkRequested = false;
            state = StateInfo;
        }
    }

    sendMessageInfo_t info;
    // The flag is used up here, so one time-out leads to one reopened port and not to a reopening
    // with every message.
    info.reopenPort = reopenNext ? 1 : 0;
    reopenNext = false;
    info.portName = portName;
    info.baudRate = baudRate;
    info.answerTimeout = quint16(timings.answerTimeoutMs);

    if (firmwareLoader.loaderState == FirmwareLoader::Transferring) {
        firmwareLoader.buildNextFrame();
        // buildNextFrame can leave Transferring when it fails, so the state is read again before a
        // frame is sent.
        if (firmwareLoader.loaderState == FirmwareLoader::Transferring) {
            emit resultUpdateFirmware(1, firmwareLoader.percent);
            info.tag = sequence & F::kSequenceMask;
            info.answerTimeout = quint16(timings.bootAnswerTimeoutMs);
            info.frame = firmwareLoader.txFrame; // neither stuffed nor terminated
            exchangeActive = true;
            emit sendMessage(address, info);
            emit transmitPacket(frameHexText(info.frame) + QStringLiteral(" (%1)").arg(baudRate));
            return;
        }
        // The image could not be read on.
        emit resultUpdateFirmware(3, 2);
        // The turn is not given back after the failure: control runs on to a coordinator request,
        // numbered from 0.
        setConnectionStatus(StatusCheck);
        sequence = 0;
        state = StateInfo;
    }

    // Runs on every turn while the loader stays Opened and clears timeoutCount each time, which is
    // why the single retry is remembered in restartRetried.
    if (firmwareLoader.loaderState == FirmwareLoader::Opened) {
        prepareRestartWork();
        state = StateFirmwareRestart;
    } else if (commandPending) {
        // From here state stands for the command instead of the flag: after a time-out the next
        // turn finds StateCommand and sends it again. savedState takes the poll cycle back to
        // where it was interrupted.
        commandPending = false;
        emit transmitCommand(0);
        savedState = state;
        state = StateCommand;
        timeoutCount = 0;
    } else if (state == StateMonitoring && decode.coordinatorInfo.loopBoard == 1
               && decode.coordinatorInfo.version != coordinatorInfo_t::kNoStatusPollsVersion
               && statusPollCounter % 2 == 0) {
        // Counter 0 is even, so it becomes 1 and the power and clock polls run. Back in monitoring
        // 1 is odd, the monitoring answer makes it 2, and the pair is due again.
        ++statusPollCounter;
        state = StatePower;
    }
    info.tag = sequence & F::kSequenceMask;
    sendRequest(info);
}

void ConnectionStateMachine::sendRequest(sendMessageInfo_t info)
{
    request = requestForState();
    const RequestFrame frame = buildRequest(request, baudRate);
    info.frame = frame.wire;
    exchangeActive = true;
    emit sendMessage(address, info);
    emit transmitPacket(frame.logText);
    if (request.isCommand && request.param == F::kManualParam)
        emit transmitManualPacket(frame.logText);
}

// ---- answers

void ConnectionStateMachine::answerMessage(uint ID, answerMessageInfo_t answerMessageInfo)
{
    if (ID != address || !exchangeActive)
        return;
    switch (answerMessageInfo.status) {
    case answerMessageInfo_t::NotSent:
        exchangeActive = false;
        // Nothing went out, so a new turn is asked for at once and no time-out is counted.
        timeOut();
        break;
    case answerMessageInfo_t::DataChunk:
        if (answerMessageInfo.data.isEmpty())
            return;
        if (firmwareLoader.loaderState == FirmwareLoader::Transferring)
            handleLoaderData(answerMessageInfo.data);
        else
            handleData(answerMessageInfo.data);
        break;
    case answerMessageInfo_t::PortError:
        handlePortError();
        break;
    default:
        handleTimeout();
        break;
    }
}

void ConnectionStateMachine::handleData(const QByteArray &chunk)
{
    takeAnswerChunk(receive, chunk);
    const ParsedAnswer parsed = parseAnswer(receive, request, decode);
    if (parsed.check == AnswerCheck::Incomplete)
        return;
    if (parsed.check == AnswerCheck::Bad) {
        emit receivePacket(parsed.errorText);
        // The owner answers with a time-out, which ends this exchange.
        emit stopWaitAnswer(address);
        // exchangeActive stays set, or answerMessage would drop that time-out and nothing would
        // schedule the next attempt.
        return;
    }
    emit receivePacket(parsed.receivedText);
    // Advanced only after a good answer, so a repeated request carries the same number as the
    // unanswered one.
    sequence = F::nextSequence(sequence);
    // Read before decideAnswer, which already puts savedState back.
    const bool wasCommand = state == StateCommand;
    const int result = decideAnswer(parsed);
    timeoutCount = 0;
    exchangeActive = false;
    bool scheduled = false;
    // A command slipped into a scan must not count as an answer from the address being tried.
    if (wasCommand) {
        state = savedState;
    } else if (scanActive) {
        // The last address ends the scan, which schedules the next poll itself.
        scheduled = scanList.last() == kLastScanAddress;
        // The test has to come before this call: if 254 answers, 255 is appended, and a later test
        // would take the scan for finished.
        scanFound();
    } else {
        // A well-formed answer proves the link even when its result is a refusal.
        setConnectionStatus(StatusNormal);
    }
    if (scheduled)
        return;
    switch (result) {
    case KeepTurn:
        schedule(timings.keepTurnMs);
        emit stopWaitAnswer(address);
        break;
    case ProbeAnswered:
        schedule(timings.probeAnsweredMs);
        emit removeFromWaitList(address);
        break;
    default:
        schedule(timings.pollPauseMs);
        emit removeFromWaitList(address);
        break;
    }
}

int ConnectionStateMachine::decideAnswer(const ParsedAnswer &parsed)
{
    const quint8 result = parsed.result;
    switch (state) {
    case StateProbe:
        if (parsed.accepted && request.code == F::kProbe) {
            emit resetCoord();
            state = StateInfo;
            return ProbeAnswered;
        }
        return GiveBack;
    case StateFirmwareRestart:
        // StateInfo is set along with this because polling resumes there once the transfer is
        // over.
        firmwareLoader.beginTransfer();
        emit resultUpdateFirmware(0, 1);
        reopenNext = true;
        state = StateInfo;
        return GiveBack;
    case StateInfo:
        if (scanActive)
            return parsed.accepted ? KeepTurn : GiveBack;
        if (parsed.coordinatorInfoUpdated) {
            emit updateCoordinatorInfo(decode.coordinatorInfo);
            state = StateDeviceList;
            return KeepTurn;
        }
        return GiveBack;
    case StateDeviceList:
        if (parsed.deviceListUpdated) {
            // 0 stands for no device, since the search starts at address 1; an empty list goes
            // straight to monitoring.
            deviceCursor = quint8(nextFlagged(0, F::kDeviceListed));
            emit resetDeviceList();
            state = deviceCursor ? StateDeviceInfo : StateMonitoring;
            return KeepTurn;
        }
        if (ignoredResult(result) || result == 0)
            return GiveBack;
        state = StateInfo;
        return KeepTurn;
    case StateDeviceInfo:
        if (parsed.deviceInfoValid) {
            emit updateDeviceInfo(parsed.deviceInfo);
            // With devices 3 and 7 listed the cursor goes 3, 7, 0, and 0 moves on to monitoring.
            deviceCursor = quint8(nextFlagged(deviceCursor, F::kDeviceListed));
            state = deviceCursor ? StateDeviceInfo : StateMonitoring;
            return KeepTurn;
        }
        // The state is left alone here, so the same device is asked again.
        if (ignoredResult(result))
            return GiveBack;
        state = StateInfo; // refused, too short or another device
        return KeepTurn;
    case StateMonitoring:
        if (parsed.statusValid) {
            monitoringAnswer(parsed);
            // monitoringAnswer has to run first, because it may raise commandPending for the next
            // swept device, which then goes out after the short delay.
            return restartWorkRequested || commandPending || fastWork ? KeepTurn : GiveBack;
        }
        return GiveBack;
    case StatePower:
    case StateClock:
        if (ignoredResult(result))
            return GiveBack;
        if (parsed.accepted)
            emitRecords(parsed);
        // A refusal also moves on, so a coordinator that does not serve these polls still gets
        // back to monitoring.
        state = state == StatePower ? StateClock : StateMonitoring;
        return KeepTurn;
    case StateCommand:
        emitRecords(parsed);
        state = savedState;
        if (ignoredResult(result))
            return GiveBack;
        return pendingCommand.code == kCodeNoKeepTurn ? GiveBack : KeepTurn;
    default:
        return GiveBack;
    }
}

void ConnectionStateMachine::emitRecords(const ParsedAnswer &parsed)
{
    for (int i = 0; i < parsed.records.size(); ++i) {
        // With manualTextBefore 1 and three records the order is record, text, record, record.
        if (i == parsed.manualTextBefore && !parsed.manualText.isEmpty())
            emit receiveManualPacket(parsed.manualText);
        emit haveNewMessage(parsed.records.at(i));
    }
    // Covers an answer without records, such as a command with an ignored result, whose manual
    // text would otherwise be lost.
    if (parsed.manualTextBefore >= parsed.records.size() && !parsed.manualText.isEmpty())
        emit receiveManualPacket(parsed.manualText);
}

void ConnectionStateMachine::monitoringAnswer(const ParsedAnswer &parsed)
{
    ++statusPollCounter;
    coordStatus = parsed.coordStatus;
    if (commandPending) {
        // The command has not reached the coordinator yet, so its busy bit is set here.
        coordStatus |= 0x01;
    } else if (sweeping && !(coordStatus & 0x01)) {
        // The coordinator is idle: the kind-4 command goes to the next registered device.
        const int next = nextFlagged(pendingCommand.address, F::kDeviceRegistered);
        // With devices 2 and 5 registered, startCommandToSend chose 2. The first idle answer after
        // that picks 5; the next one finds none, leaves the bit clear and lets the sweep end
        // below.
        if (next) {
            pendingCommand.address = quint8(next);
            commandPending = true;
            coordStatus |= 0x01;
        } else {
            pendingCommand.address = kLoopAddressMax;
        }
    }
    emitCoordStatus();
    emitRecords(parsed);
    if (sweeping && !(coordStatus & 0x01)) {
        sweeping = false;
        // The closing report follows the status and the records, and kind 5 sets it apart from the
        // kind-4 command itself.
        commandToSend_t end = pendingCommand;
        end.kind = 5;
        reportCommand(end, 0);
    }
    if (fastWork && ++fastCount > 3)
        fastWork = false;
}

int ConnectionStateMachine::nextFlagged(int after, quint8 flag) const
{
    for (int a = after + 1; a <= kLoopAddressMax; ++a) {
        if (decode.deviceFlags[a] & flag)
            return a;
    }
    return 0;
}

void ConnectionStateMachine::emitCoordStatus()
{
    emit changeCoordStatus(toCoordStatus(coordStatus));
}

// ---- outcomes without an answer

void ConnectionStateMachine::handlePortError()
{
    if (firmwareLoader.loaderState != FirmwareLoader::Idle) {
        firmwareLoader.stop();
        emit resultUpdateFirmware(3, 0);
    }
    // Reports a pending, swept or sent command once, with 0xFE.
    prepareRestartWork();
    // Emits only on a change, so a port that keeps failing is signalled once while the attempts go
    // on.
    setConnectionStatus(StatusError);
    schedule(timings.searchMs);
    if (scanActive) {
        scanActive = false;
        // The last entry was still being tried, so it does not belong in the result.
        if (!scanList.isEmpty())
            scanList.removeLast();
        emit resultUpdateAddressList(3, scanList);
    }
    // The owner has already taken the turn away.
}

void ConnectionStateMachine::handleTimeout()
{
    exchangeActive = false;
    emit receivePacket(QString());
    // A time-out instead of another port error shows that the port works again, so the link goes
    // back to searching.
    if (connectionStatus == StatusError) {
        prepareRestartWork();
        applyStatus(StatusCheck);
    }
    if (state == StateFirmwareRestart) {
        // The first silence tries the other speed and the second swaps back: 57600, 9600, 57600.
        swapBaudRate();
        reopenNext = true;
        if (!restartRetried) {
            restartRetried = true;
            schedule(timings.pollPauseMs);
            emit removeFromWaitList(address);
            return;
        }
        prepareRestartWork();
        if (restartTargetCoordinator) {
            firmwareLoader.stop();
            emit resultUpdateFirmware(3, 1);
            emit removeFromWaitList(address);
            reopenNext = true;
            schedule(timings.searchMs);
        } else {
            // A loop board may restart without answering.
            firmwareLoader.beginTransfer();
            emit resultUpdateFirmware(0, 0);
            schedule(timings.bootFrameMs);
        }
        return;
    }
    if (firmwareLoader.loaderState == FirmwareLoader::Transferring) {
        // Counts 1 to 3 repeat the frame and 4 ends the update, which makes four sendings in all.
        if (++timeoutCount <= 3) {
            schedule(timings.bootFrameMs); // the same frame again
            return;
        }
        prepareRestartWork();
        firmwareLoader.stop();
        emit resultUpdateFirmware(3, 1);
        emit removeFromWaitList(address);
        reopenNext = true;
        schedule(timings.searchMs);
        return;
    }
    if (connectionStatus == StatusNormal) {
        // Five repeats at the same speed follow the first sending; the sixth time-out gives up.
        if (++timeoutCount <= 5) {
            schedule(timings.pollPauseMs); // the same request again
            emit removeFromWaitList(address);
            return;
        }
        if (state == StateCommand) {
            commandFailed();
            return;
        }
        reopenNext = true;
        prepareRestartWork();
        applyStatus(StatusCheck);
        schedule(timings.pollPauseMs);
        emit removeFromWaitList(address);
        return;
    }
    if (state == StateCommand) {
        // The speed changes after each silence, so six sendings make three at each speed.
        if (++timeoutCount >= 6) {
            commandFailed();
            return;
        }
        swapBaudRate();
        reopenNext = true;
        schedule(timings.pollPauseMs);
        emit removeFromWaitList(address);
        return;
    }
    // Searching: every time-out tries the other speed on a reopened port.
    swapBaudRate();
    reopenNext = true;
    // Scan time-outs get this far because startUpdateAddressList sets StatusCheck and scan answers
    // do not set StatusNormal.
    if (scanActive) {
        scanUnanswered();
        return;
    }
    schedule(timings.searchMs);
    emit removeFromWaitList(address);
}

void ConnectionStateMachine::commandFailed()
{
    // Reported before the restart, which is told to stay silent; otherwise the command would be
    // reported again as aborted.
    reportCommand(kResultNoAnswer);
    reopenNext = true;
    prepareRestart(false);
    setConnectionStatus(StatusCheck);
    schedule(timings.pollPauseMs);
    emit removeFromWaitList(address);
}

// ---- commands

void ConnectionStateMachine::reportCommand(quint8 result)
{
    reportCommand(pendingCommand, result);
}

void ConnectionStateMachine::reportCommand(const commandToSend_t &command, quint8 result)
{
    structSendMessageASH_t &r = decode.record;
    r.kind = command.kind;
    r.code = command.code;
    r.param = command.param;
    r.address = command.address;
    // The shared record may still hold data bytes of an earlier answer; a count of 0 keeps them
    // out of this report.
    r.header = 0;
    r.recordAddress = 0;
    r.recordCode = command.code;
    r.recordParam = command.param;
    r.result = result;
    emit haveNewMessage(r);
    // The command is gone, so its busy bit goes too. A replaced command leaves the bit, as another
    // takes its place.
    if (result == kResultAborted || result == kResultNoAnswer) {
        coordStatus &= quint8(~0x01);
        emitCoordStatus();
    }
}

void ConnectionStateMachine::startCommandToSend(commandToSend_t command)
{
    // Refused before pendingCommand is touched, so a command already waiting is unaffected.
    if (command.kind > 4) {
        reportCommand(command, kResultUnknownKind);
        return;
    }
    if (commandPending || sweeping || state == StateCommand) {
        // An answer still to come for it is taken as the restored state's poll.
        if (state == StateCommand)
            state = savedState;
        // Has to come before pendingCommand is overwritten, since the report is built from it.
        reportCommand(kResultReplaced);
    }
    pendingCommand = command;
    pendingCommand.length = quint8(qMin(int(command.length), kCommandDataSize));
    commandPending = true;
    sweeping = false;
    if (pendingCommand.kind == 4) {
        const int first = nextFlagged(0, F::kDeviceRegistered);
        if (first) {
            pendingCommand.address = quint8(first);
            sweeping = true;
        } else {
            // Without registered devices nothing is sent, and the command is reported as done at
            // once.
            commandPending = false;
            pendingCommand.address = kLoopAddressMax;
            emit transmitCommand(0);
            reportCommand(0);
        }
    }
}

// ---- address scan

void ConnectionStateMachine::startUpdateAddressList()
{
    prepareRestartWork();
    applyStatus(StatusCheck);
    schedule(timings.pollPauseMs);
    scanRetried = false;
    scanActive = true;
    reopenNext = true;
    scanList.clear();
    emit resultUpdateAddressList(0, scanList);
    // The last entry is the address being tried and those before it have answered, so the empty
    // list is announced before 1 goes in.
    scanList.append(1);
    emit removeFromWaitList(address);
}

void ConnectionStateMachine::stopUpdateAddressList()
{
    if (!scanActive)
        return;
    prepareRestartWork();
    schedule(timings.pollPauseMs);
    scanActive = false;
    if (!scanList.isEmpty())
        scanList.removeLast();
    emit resultUpdateAddressList(2, scanList);
    emit removeFromWaitList(address);
}

void ConnectionStateMachine::scanFound()
{
    scanRetried = false;
    // Ending here also keeps 255 + 1 from wrapping to 0.
    if (scanList.last() == kLastScanAddress) {
        scanActive = false;
        emit resultUpdateAddressList(2, scanList);
        schedule(timings.pollPauseMs);
        emit removeFromWaitList(address);
        return;
    }
    scanList.append(quint8(scanList.last() + 1));
    emit resultUpdateAddressList(1, scanList);
}

void ConnectionStateMachine::scanUnanswered()
{
    // handleTimeout has already swapped the speed, so each address is tried at both before it is
    // given up.
    if (!scanRetried) {
        scanRetried = true; // a second try at the other speed
        schedule(timings.keepTurnMs);
        return;
    }
    scanRetried = false;
    if (scanList.last() == kLastScanAddress) {
        scanActive = false;
        scanList.removeLast();
        emit resultUpdateAddressList(2, scanList);
        schedule(timings.searchMs);
        emit removeFromWaitList(address);
        return;
    }
    // A silent address is replaced in place: [1, 2] becomes [1, 3], whereas scanFound would make
    // it [1, 2, 3].
    ++scanList.last();
    emit resultUpdateAddressList(1, scanList);
    schedule(timings.keepTurnMs);
}

// ---- firmware

void ConnectionStateMachine::startUpdateFirmware(startUdateFirmware_t data)
{
    // Left set from an earlier update, it would use up the retry of this one.
    restartRetried = false;
    restartTargetCoordinator = data.toCoordinator;
    switch (firmwareLoader.openImage(data.fileName, data.imageKind)) {
    case FirmwareLoader::OpenFileError:
        emit resultUpdateFirmware(3, 2);
        break;
    case FirmwareLoader::OpenRefused:
        emit resultUpdateFirmware(3, 5);
        break;
    default:
        break; // opened: the next turn asks the device into its boot loader
    }
}

void ConnectionStateMachine::stopUpdateFirmware()
{
    // nowTurnID serves an opened or transferring loader before polls and commands, so it has to
    // stop for polling to resume.
    firmwareLoader.stop();
    emit resultUpdateFirmware(3, 3);
    prepareRestartWork();
    sequence = 0;
    schedule(timings.pollPauseMs);
    emit removeFromWaitList(address);
}

void ConnectionStateMachine::handleLoaderData(const QByteArray &chunk)
{
    const int verdict = firmwareLoader.checkAnswer(chunk);
    if (verdict == FirmwareLoader::Incomplete)
        return;
    // Polling after the transfer numbers its requests from 0 again, as it does after a stop.
    sequence = 0;
    switch (verdict) {
    case FirmwareLoader::Complete:
        emit resultUpdateFirmware(2, 0);
        break;
    case FirmwareLoader::ProgramError:
        emit resultUpdateFirmware(3, 4);
        break;
    case FirmwareLoader::NotFitting:
        emit resultUpdateFirmware(3, 5);
        break;
    default:
        break;
    }
    emit receivePacket(verdict == FirmwareLoader::CrcError ? receiveErrorText(firmwareLoader.rxFrame)
                                                           : frameHexText(firmwareLoader.rxFrame));
    exchangeActive = false;
    timeoutCount = 0;
    // Both verdicts keep the update going: the port is held and the next turn asks the loader for
    // a frame.
    if (verdict == FirmwareLoader::Acknowledged || verdict == FirmwareLoader::CrcError) {
        schedule(timings.bootFrameMs);
        emit stopWaitAnswer(address);
        return;
    }
    prepareRestartWork();
    schedule(timings.pollPauseMs);
    emit removeFromWaitList(address);
}
