// The bridge of the fog-generator model: Nebrix as a child on the packet
// mailbox, answered from the device cache or turned into loop commands.
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTimer>

#include "common/core/childprocess.h"
#include "common/core/crc16.h"
#include "common/core/processstart.h"
#include "common/core/workerthread.h"
#include "common/ipc/sharedmemory.h"
#include "varnock/models/greltt2class.h"
#include "varnock/models/modetoollink.h"

Q_LOGGING_CATEGORY(lcGreltT2, "GreltT2class")

namespace {
// Nebrix's folder beside Varnock and its Windows file name.
const char kChildFolder[] = "Vuvudizuvava Grelt-T2";
const char kChildProgram[] = "Nebrix.exe";

constexpr quint8 kFrameMark = 0xFA;
constexpr int kNoLength = 0xFFFE;
constexpr quint8 kStatusDone = 0;
constexpr quint8 kStatusNoTime = 1;
constexpr int kTimeSize = 4;
constexpr int kTimeAndCorrectionSize = 8;
constexpr int kCorrectionSize = 2;
constexpr int kDipChangedBit = 0x04; // status byte 8

// Requests of the child.
enum Request : quint8 {
    // A reply uses the same frame layout but carries a status where the request has its code, so
    // it does not name the request it answers.
    kBoardInfo = 0x11, kTime = 0x12, kSetTime = 0x13, kContainerInfo = 0x16, kDip = 0x17, kReadBlock = 0x18,
    kWriteBlock = 0x19, kTimeForDrift = 0x1C, kSetTimeAndCorrection = 0x1D, kRefreshTime = 0x20,
    kRefreshDip = 0x21, kStatus = 0x22, kSetCorrection = 0x23, kReadThroughDevice = 0x24
};

// Takes both letter cases. The -1 is what makes receivedData drop the whole message when a
// character is not a hex digit.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Low byte first whatever the host's byte order: 0x01020304 becomes 04 03 02 01.
QByteArray u32(quint32 value)
{
    QByteArray bytes;
    for (int i = 0; i < 4; ++i)
        bytes.append(char(value >> (8 * i)));
    return bytes;
}

// Reverse of u32. The caller must have checked that four bytes exist from at onwards.
quint32 u32At(const QByteArray &bytes, int at)
{
    quint32 value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | quint8(bytes.at(at + i));
    return value;
}
} // namespace

QByteArray GreltT2class::replyFrame(quint8 status, const QByteArray &data)
{
    // Counts the status, the data and the two CRC bytes, but not the mark or the length field
    // itself. Four data bytes give a length of 7 in a frame of 10 bytes.
    const int length = 1 + data.size() + 2;
    QByteArray frame;
    frame.append(char(kFrameMark));
    frame.append(char(length & 0xFF));
    frame.append(char(length >> 8));
    frame.append(char(status));
    frame.append(data);
    // Starts at index 1, so the CRC covers the length, status and data but leaves out the mark.
    // receivedData checks requests over the same span.
    corvalde::appendCrc16(frame, corvalde::crc16(frame, 1, frame.size()));
    return frame;
}

// Overwrites packet, so a request must have been copied out of it before it is answered. The
// longest reply built here, the configuration block, makes a frame of 1030 bytes and fits the
// 1200-byte buffer.
void GreltT2class::reply(quint8 status, const QByteArray &data)
{
    const QByteArray frame = replyFrame(status, data);
    // Built in the packet buffer, as the child's request was.
    const int n = qMin(frame.size(), kPacketSize);
    std::copy(frame.constBegin(), frame.constBegin() + n, packet.begin());
    emit transmitData(QByteArray(reinterpret_cast<const char *>(packet.data()), n).toHex());
}

// Unpacks the five compact bytes into one header byte per field; configurationWrite packs them
// again, so the two mappings must change together. Bytes 0x08 to 0x0B are not set here: they keep
// what the last accepted write put into configHeader, or zero.
QByteArray GreltT2class::configurationBlock()
{
    const auto c = [this](int i) { return quint8(compact.at(i)); };
    configHeader.replace(0, 4, "GLT2");
    configHeader.replace(4, 4, u32(c(0)));
    // With compact[1] = 0xA5, bit 7 puts 1 at 0x0C, the low four bits put 5 at 0x10, and bits 4, 5
    // and 6 put 0, 1 and 0 at 0x11 to 0x13.
    configHeader[0x0C] = char(c(1) >> 7 & 1);
    configHeader[0x0D] = char(c(3) & 0x0F);
    configHeader[0x0E] = char(c(4) >> 4);
    configHeader[0x0F] = char((configUnavailable ? 0x01 : 0) | (timetableUnavailable ? 0x02 : 0));
    configHeader[0x10] = char(c(1) & 0x0F);
    configHeader[0x11] = char(c(1) >> 4 & 1);
    configHeader[0x12] = char(c(1) >> 5 & 1);
    configHeader[0x13] = char(c(1) >> 6 & 1);
    configHeader[0x14] = char(c(4) & 0x0F);
    configHeader[0x15] = char(c(2));
    QByteArray block(kBlockSize, '\0');
    block.replace(0, kHeaderSize, configHeader);
    // 47 entries of 8 bytes take 376 bytes from offset 640, so they end at 1016, clear of the CRC
    // at 1022. Replacing equal lengths keeps the block at 1024 bytes.
    block.replace(kTimetableAt, timetableDevice.size(), timetableDevice);
    const quint16 crc = corvalde::crc16(block, 0, kBlockSize - 2);
    block[kBlockSize - 2] = char(crc & 0xFF);
    block[kBlockSize - 1] = char(crc >> 8);
    return block;
}

// Not a plain getter: it clears correctionRead, so each call must go with one status reply, or the
// child misses bit 0x04.
quint8 GreltT2class::bridgeStatus()
{
    quint8 status = busy ? 0x01 : 0;
    if (const deviceRecord_t *record = recordOf(bridged)) {
        if (record->status[8] & kDipChangedBit)
            status |= 0x02;
    }
    if (correctionRead)
        status |= 0x04;
    correctionRead = false;
    if (runTimeUnavailable)
        status |= 0x08;
    if (correctionUnavailable)
        status |= 0x10;
    if (runTimeRead)
        status |= 0x20;
    return status;
}

void GreltT2class::updateConfigurator()
{
    // An existing mailbox means a bridge is already up or starting, so a repeated call does not
    // start a second child.
    if (mailbox || bridged == 0)
        return;
    // Created without a parent, because Qt cannot move an object that has one to another thread.
    // Until it is stored in mailbox, the error path has to delete it here, as stopBridge would not
    // find it.
    auto *box = new corvalde::SharedMemory;
    const int error = box->create(kMailboxSize, QString());
    if (error != corvalde::SharedMemory::kNoError) {
        delete box;
        failStart(QStringLiteral("нет общей памяти (%1)").arg(error));
        return;
    }
    mailbox = box;
    key = box->key();
    const QString path = QDir(programFolder).filePath(
        QLatin1String(kChildFolder) + QLatin1Char('/')
        + corvalde::ProcessStart::programFileName(QLatin1String(kChildProgram)));
    if (!QFileInfo(path).isFile()) {
        failStart(QStringLiteral("нет файла %1").arg(QDir::toNativeSeparators(path)));
        return;
    }
    // Started in the GUI thread: Nebrix ends with Varnock, also a killed one.
    auto *child = new corvalde::ChildProcess(this);
    process = child;
    // Nothing is read from the child: its output goes where Varnock's goes.
    child->setProcessChannelMode(QProcess::ForwardedChannels);
    // Connected before start, so that a failure reported during the start is heard too.
    connect(child, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            &GreltT2class::proccesFinished);
    connect(child, &QProcess::started, this, &GreltT2class::childStarted);
    connect(child, &QProcess::errorOccurred, this, [this, child](QProcess::ProcessError error) {
        // Other process errors are left to the finished signal. The comparison with process
        // ignores a child that stopBridge has already let go.
        if (error == QProcess::FailedToStart && child == process)
            failStart(child->errorString());
    });
    // The child is the timer's context, so the check is dropped if the child is deleted first. A
    // child that is already running by then is left alone.
    QTimer::singleShot(startWaitMs, child, [this, child] {
        if (child == process && child->state() == QProcess::Starting)
            failStart(QStringLiteral("не запустился"));
    });
    // The segment exists before the child starts, so the key passed to it already names a real
    // mailbox.
    child->start(path, {QStringLiteral("ASH"), key, QString::number(bridged)}, QIODevice::ReadWrite);
}

void GreltT2class::childStarted()
{
    if (!mailbox || !process || mailboxThread)
        return;
    corvalde::SharedMemory *box = mailbox;
    mailboxThread = std::make_unique<corvalde::WorkerThread>(box, QStringLiteral("GreltT2 mailbox"));
    // Both connections are made before startReceive is queued, so the first request of the child
    // has a receiver.
    connect(box, &corvalde::SharedMemory::receivedData, this, &GreltT2class::receivedData);
    connect(this, &GreltT2class::transmitData, box, &corvalde::SharedMemory::transmitData);
    // The thread runs already: its start cannot be heard any more.
    QMetaObject::invokeMethod(box, &corvalde::SharedMemory::startReceive, Qt::QueuedConnection);
}

// The event is sent before stopBridge, which sets bridged to 0 and would lose the address for the
// text.
void GreltT2class::failStart(const QString &reason)
{
    const uchar address = bridged;
    qCDebug(lcGreltT2) << "cannot start" << kChildProgram << "for" << address << reason;
    emit setNewEvent(addressText(address) + QStringLiteral(". Не удалось запустить Nebrix: ") + reason);
    stopBridge();
}

void GreltT2class::proccesFinished(int, QProcess::ExitStatus)
{
    // Ended by the signal it is asked or killed with, Nebrix has not crashed.
    if (process && !corvalde::ChildProcess::endedAsAsked(*process))
        qCDebug(lcGreltT2) << kChildProgram << "crashed:" << process->errorString();
    stopBridge();
}

// Common end for a failed start, a finished child and a bridge error. Each part checks whether
// there is something to undo, so it also works on a half-started bridge, and a second call only
// repeats the resets.
void GreltT2class::stopBridge()
{
    if (bridged != 0)
        emit disableInterface(bridged, false);
    bridged = 0;
    entryNumber = 0;
    // The thread's end deletes the mailbox, and with it the segment; the wait is bounded.
    if (mailboxThread) {
        if (mailbox)
            disconnect(this, nullptr, mailbox.data(), nullptr);
        mailboxThread.reset();
    } else {
        // No thread has taken over the mailbox yet, so it is still deleted here; deleting a null
        // pointer does nothing.
        delete mailbox.data();
    }
    mailbox = nullptr;
    key.clear();
    if (QProcess *child = process) {
        // Cleared and disconnected before the release, so the end of this child cannot reach
        // proccesFinished and stop a bridge started in the meantime.
        process = nullptr;
        disconnect(child, nullptr, this, nullptr);
        corvalde::ChildProcess::release(child, stopWaitMs);
    }
}

void GreltT2class::receivedData(QByteArray data)
{
    // A message of an earlier child's mailbox may still be on its way.
    if (bridged == 0 || !mailbox || (sender() && sender() != mailbox.data()))
        return;
    // Two hex characters make a byte; an odd last character is ignored.
    const int n = data.size() / 2;
    if (n > kPacketSize) {
        qCDebug(lcGreltT2) << "a text of" << data.size() << "characters is longer than the packet buffer; dropped";
        return;
    }
    for (int i = 0; i < n; ++i) {
        const int high = hexValue(data.at(2 * i));
        const int low = hexValue(data.at(2 * i + 1));
        if (high < 0 || low < 0)
            return;
        packet[size_t(i)] = quint8(high << 4 | low);
    }
    // A deep copy: reply writes its frame into packet while payload and the log text are still
    // needed.
    const QByteArray bytes(reinterpret_cast<const char *>(packet.data()), n);
    const QByteArray hex = bytes.toHex();
    if (n <= 2 || packet[0] != kFrameMark)
        return;
    // The length counts the command, the payload and the CRC, so it must be at least 3, and the
    // mark and length field add 3 to the frame. A time write with 4 payload bytes has length 7 and
    // needs 10 bytes; anything after them is ignored.
    const int length = packet[1] | packet[2] << 8;
    if (length <= 2 || length == kNoLength || n < length + 3)
        return;
    // Run over the data and its own CRC, the sum comes to 0 when the frame is intact.
    if (corvalde::crc16(bytes, 1, length + 3) != 0)
        return;
    const quint8 command = packet[3];
    const QByteArray payload = bytes.mid(4, length - 3);
    const auto debug = [&hex](const char *text) { qCDebug(lcGreltT2).noquote() << text + QString::fromLatin1(hex); };

    switch (command) {
    case kBoardInfo:
        reply(kStatusDone, boardUnavailable ? QByteArray() : board);
        break;
    case kTime:
    case kTimeForDrift:
        if (timeUnavailable)
            reply(kStatusNoTime);
        else
            reply(kStatusDone, u32(quint32(deviceTime + (unixTime() - pcTimeOfRead))));
        break;
    case kSetTime:
        if (payload.size() < kTimeSize) {
            // Here and in the other requests that need the loop, a busy bridge starts nothing and
            // sends no reply. The child can see the busy state in bit 0x01 of the status request.
            debug("Time write error length: ");
        } else if (!busy) {
            timeToWrite = payload.left(kTimeSize);
            request(kWriteTime);
            reply(kStatusDone);
        }
        break;
    case kContainerInfo:
        reply(kStatusDone, containerUnavailable ? QByteArray() : container);
        break;
    case kDip:
        reply(kStatusDone, QByteArray(1, char(dip)));
        break;
    case kReadBlock:
        reply(kStatusDone, configurationBlock());
        // Taking the block drops bit 0x20 from later status replies until runTimeRead is set
        // again.
        runTimeRead = false;
        break;
    case kWriteBlock:
        configurationWrite(payload);
        break;
    case kSetTimeAndCorrection:
        if (payload.size() < kTimeAndCorrectionSize) {
            debug("Time n Corr write error length: ");
        } else if (!busy) {
            // The correction follows the four time bytes of the payload.
            correction = payload.mid(4, kCorrectionSize);
            request(kWriteCorrection);
            reply(kStatusDone);
        }
        break;
    case kRefreshTime:
    case kRefreshDip:
        if (!busy) {
            request(command == kRefreshTime ? kReadTime : kReadDip);
            reply(kStatusDone);
        }
        break;
    case kStatus: {
        const quint8 status = bridgeStatus();
        // One status byte, then the correction, then the run time block; the child has to split
        // them by position.
        reply(kStatusDone, QByteArray(1, char(status)) + correction + runTime);
        break;
    }
    case kSetCorrection:
        if (payload.size() < kCorrectionSize) {
            debug("Time write error length: ");
        } else if (!busy) {
            correction = payload.left(kCorrectionSize);
            request(kWriteCorrection);
            reply(kStatusDone);
        }
        break;
    case kReadThroughDevice:
        if (!busy) {
            // Set before the request, since the step decides how the read sequence goes on once
            // the answer comes.
            step = 5;
            request(kReadConfig);
            reply(kStatusDone);
        }
        break;
    default:
        debug("Unknown: ");
        break;
    }
}

// Takes a block laid out as configurationBlock builds it. Everything is checked before any member
// changes, so a rejected block, or one that comes while busy, leaves the cache as it was and gets
// no reply.
void GreltT2class::configurationWrite(const QByteArray &payload)
{
    const QByteArray hex = payload.toHex();
    const auto debug = [&hex](const char *text) { qCDebug(lcGreltT2).noquote() << text + QString::fromLatin1(hex); };
    if (payload.size() < kBlockSize) {
        debug("Config write error length: ");
        return;
    }
    const QByteArray block = payload.left(kBlockSize);
    if (corvalde::crc16(block) != 0) {
        debug("Config write error CRC: ");
        return;
    }
    // Bytes 4 to 7 must repeat the cached compact[0], widened to 32 bits. Without a configuration
    // read there is nothing to compare with, and the value is taken from the block further down.
    if (!block.startsWith("GLT2") || (!configUnavailable && u32At(block, 4) != quint8(compact.at(0)))) {
        debug("Config write error sign: ");
        return;
    }
    if (busy)
        return;
    configHeader.replace(0x08, 0x0E, block.mid(0x08, 0x0E));
    timetableIncoming = block.mid(kTimetableAt, kEntries * kEntrySize);
    pendingEntries.clear();
    for (int e = 0; e < kEntries; ++e) {
        const int at = e * kEntrySize;
        const bool differs = timetableIncoming.mid(at, kEntrySize) != timetableDevice.mid(at, kEntrySize);
        if (differs)
            timetableDevice.replace(at, kEntrySize, timetableIncoming.mid(at, kEntrySize));
        // With no timetable read from the device, all 47 entries are queued, even those equal to
        // the cache. Otherwise a change in the bytes at 664 to 671 queues entry 3 alone.
        if (differs || timetableUnavailable)
            pendingEntries.append(e);
    }
    if (configUnavailable)
        compact[0] = block.at(4);

    const auto h = [this](int at) { return quint8(configHeader.at(at)); };
    const auto c = [this](int i) { return quint8(compact.at(i)); };
    // Must be worked out before compact[1] to compact[4] are rebuilt below, or the new fields
    // would be compared with themselves.
    const bool fieldsDiffer = h(0x0C) != (c(1) >> 7 & 1) || h(0x0D) != (c(3) & 0x0F) || h(0x0E) != (c(4) >> 4)
                              || h(0x10) != (c(1) & 0x0F) || h(0x11) != (c(1) >> 4 & 1)
                              || h(0x12) != (c(1) >> 5 & 1) || h(0x13) != (c(1) >> 6 & 1)
                              || h(0x14) != (c(4) & 0x0F) || h(0x15) != c(2);
    // Entries go first, one request at a time: the first is taken off the list and the rest wait
    // in pendingEntries. If nothing differs and the configuration is known, no command is sent.
    if (!pendingEntries.isEmpty()) {
        step = 3;
        entryNumber = pendingEntries.takeFirst();
        request(kWriteEntry);
    } else if (configUnavailable || fieldsDiffer) {
        step = 4;
        request(kWriteConfig);
    }
    compact[1] = char((h(0x10) & 0x0F) | (h(0x11) & 1) << 4 | (h(0x12) & 1) << 5 | (h(0x13) & 1) << 6
                      | (h(0x0C) & 1) << 7);
    compact[2] = char(h(0x15));
    // The block does not carry the high four bits, so they are kept from the cache: 0x7A with a
    // new field of 3 becomes 0x73.
    compact[3] = char((c(3) & 0xF0) | (h(0x0D) & 0x0F));
    compact[4] = char((h(0x0E) & 0x0F) << 4 | (h(0x14) & 0x0F));
    // Tells the child the block was accepted, not that the device has stored it; it is also sent
    // when there was nothing to write.
    reply(kStatusDone);
}
