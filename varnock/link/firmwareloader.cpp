/*
 * Sends a firmware image to a boot loader as a dialogue of start, head, data and end frames.
 * openImage checks the file and counts its frames, beginTransfer rewinds it, and then
 * buildNextFrame and checkAnswer take turns. The two share step and frameSent: an acknowledged
 * answer clears frameSent so that the next frame is built, while otherwise the same frame stays
 * ready for sending again. Once stop has closed the image, a new transfer needs openImage first.
 */
#include "varnock/link/firmwareloader.h"

#include "common/core/bootframe.h"

namespace {

// Fills up with spaces because headers are compared over their full kHeaderSize bytes; text must
// not be longer than that.
QByteArray padded(const char *text)
{
    QByteArray h(text);
    h.append(FirmwareLoader::kHeaderSize - h.size(), ' ');
    return h;
}

} // namespace

QByteArray FirmwareLoader::expectedHeader(quint8 imageKind)
{
    static const QByteArray coordinator = padded("ZOKU-BOOT v.1.00");
    static const QByteArray loopBoard = padded("RELE-ASH-BOOT v.1.01");
    switch (imageKind) {
    case CoordinatorImage:
        return coordinator;
    case LoopBoardImage:
        return loopBoard;
    default:
        return QByteArray();
    }
}

// The state is still Idle here, as openImage sets Opened only at its very end.
int FirmwareLoader::refuse(int result)
{
    image.close();
    return result;
}

int FirmwareLoader::openImage(const QString &fileName, quint8 imageKind)
{
    loaderState = Idle;
    if (image.isOpen())
        image.close();
    image.setFileName(fileName);
    if (!image.open(QIODevice::ReadOnly))
        return OpenFileError;
    hasHeader = false;
    imageHeader.clear();
    const QByteArray first = image.read(kHeaderSize);
    if (first.size() < kHeaderSize)
        return refuse(OpenFileError);
    if (fileName.contains(QLatin1String(".cryptX"), Qt::CaseSensitive)) {
        imageHeader = first;
        hasHeader = true;
        // AnyImage skips this comparison; its header is matched later against what the device
        // reports.
        if ((imageKind == CoordinatorImage || imageKind == LoopBoardImage) && first != expectedHeader(imageKind))
            return refuse(OpenRefused);
    } else if (imageKind != AnyImage) {
        return refuse(OpenRefused);
    }
    // Besides proving that the head is complete, this read moves the file to the first data block,
    // where counting starts. With 300 bytes after the head the reads give 128, 128 and 44, so
    // framesTotal is 4; with 256 the third read is empty and it is 4 again.
    if (!image.seek(dataStart()) || image.read(kHeadBytes).size() < kHeadBytes)
        return refuse(OpenFileError);
    // The head frame, then one frame per 128-byte read; the last, short or
    // empty, read counts too.
    framesTotal = 1;
    for (;;) {
        const QByteArray block = image.read(kBlockSize);
        ++framesTotal;
        if (block.size() < kBlockSize)
            break;
    }
    if (!image.seek(dataStart()))
        return refuse(OpenFileError);
    loaderState = Opened;
    return OpenOk;
}

void FirmwareLoader::beginTransfer()
{
    step = StepStart;
    framesSent = 0;
    percent = 0;
    frameSent = false;
    lastBlockRead = false;
    answerStarted = false;
    if (image.isOpen())
        image.seek(dataStart());
    loaderState = Transferring;
}

void FirmwareLoader::buildNextFrame()
{
    if (loaderState != Transferring)
        return;
    // On a repeat the file must not be read again, or a block would be skipped; txFrame is left as
    // it was.
    if (!frameSent) {
        switch (step) {
        case StepStart:
            txFrame = corvalde::buildBootFrame(quint8(BootCommand::Start));
            framesSent = 0;
            break;
        case StepHead: {
            const QByteArray head = image.read(kHeadBytes);
            if (head.size() < kHeadBytes) {
                stop();
                return;
            }
            txFrame = corvalde::buildBootFrame(quint8(BootCommand::Head), head);
            blockCounter = 0;
            framesSent = 0;
            break;
        }
        case StepData: {
            char buffer[kBlockSize];
            const qint64 n = image.read(buffer, kBlockSize);
            if (n < 0) {
                stop();
                return;
            }
            lastBlockRead = n < kBlockSize;
            // Only the low byte of the counter is sent, so block 255 is followed by 0.
            QByteArray payload(1, char(blockCounter++));
            payload.append(buffer, int(n));
            txFrame = corvalde::buildBootFrame(quint8(BootCommand::Data), payload);
            ++framesSent;
            break;
        }
        default:
            txFrame = corvalde::buildBootFrame(quint8(BootCommand::End));
            break;
        }
    }
    frameSent = true;
    answerStarted = false;
    // Counts data frames only: 3 of 4 gives 75.
    percent = framesTotal ? quint8(framesSent * 100 / framesTotal) : 0;
}

bool FirmwareLoader::identificationFits(const QByteArray &identification) const
{
    if (hasHeader)
        return imageHeader == identification;
    // A loop-board boot loader takes only images with its header.
    return identification != expectedHeader(LoopBoardImage);
}

int FirmwareLoader::checkAnswer(const QByteArray &chunk)
{
    QByteArray bytes = chunk;
    if (!answerStarted) {
        const int start = bytes.indexOf(corvalde::kBootStart);
        if (start < 0)
            return Incomplete;
        // Bytes ahead of the start byte are noise; later chunks are appended whole, up to
        // kFrameCapacity.
        bytes.remove(0, start);
        answerStarted = true;
        rxFrame.clear();
    }
    rxFrame.append(bytes.left(kFrameCapacity - rxFrame.size()));
    const corvalde::BootFrame answer = corvalde::parseBootFrame(rxFrame, corvalde::BootLenReading::Unsigned);
    switch (answer.error) {
    case corvalde::BootParseError::None:
        break;
    case corvalde::BootParseError::BadCrc:
        return CrcError; // frameSent stays set
    default:
        return Incomplete; // too short so far, or a length below 3
    }
    const quint8 status = answer.code;
    switch (step) {
    case StepStart:
        if (status != quint8(BootStatus::Accepted) || answer.payload.size() + 3 < kMinIdentifiedLength) {
            answerStarted = false;
            return Incomplete; // ignored: the link's retries decide
        }
        if (!identificationFits(answer.payload.left(kHeaderSize))) {
            stop();
            return NotFitting;
        }
        step = StepHead;
        frameSent = false;
        return Acknowledged;
    case StepHead:
        if (status != quint8(BootStatus::Accepted)) {
            // Drops the collected bytes, so the next chunk is searched for a start byte again.
            answerStarted = false;
            return Incomplete;
        }
        step = StepData;
        frameSent = false;
        return Acknowledged;
    case StepData:
        if (status == quint8(BootStatus::Complete)) {
            step = StepEnd;
            lastBlockRead = true;
            frameSent = false;
            return Acknowledged;
        }
        // After the short last block only Complete will do; even Accepted ends the transfer as
        // failed.
        if (status == quint8(BootStatus::WriteError) || lastBlockRead) {
            stop();
            return ProgramError;
        }
        if (status != quint8(BootStatus::Accepted))
            return Incomplete;
        frameSent = false;
        return Acknowledged;
    default:
        // Any well-formed answer to the end frame finishes the transfer, whatever its status.
        stop();
        return Complete;
    }
}

void FirmwareLoader::stop()
{
    loaderState = Idle;
    image.close();
}
