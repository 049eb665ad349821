#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Streams a firmware image into a boot loader that answers on a coordinator's
// link; the loader never touches the port.
//  - The link state machine asks it for the next boot frame on each turn and
//    hands it every chunk of answer bytes.
//  - Boot frames (common/core/bootframe.h), sent without stuffing or end byte:
//      start FA 03 02 CRC | head FA 05 04 b0 b1 CRC | data FA n+4 05 k d1..dn CRC
//      (k from 0, n = 0..128) | end FA 03 01 CRC
//  - Answers: FA L status [L-3 bytes] CRC; the start answer names the boot
//    loader in bytes 3..34.
//  - "*.crypt" images are sent as stored; "*.cryptX" images begin with a
//    32-byte header naming the boot loader they are for, which is checked,
//    not sent.
class FirmwareLoader
{
public:
    enum LoaderState : quint8 { Idle = 0, Opened = 1, Transferring = 2 };
    enum Step : quint8 { StepStart = 0, StepHead = 1, StepData = 2, StepEnd = 3 };
    enum OpenResult : int { OpenOk = 0, OpenFileError = 1, OpenRefused = 2 };
    enum Verdict : int {
        Complete = 0,
        Acknowledged = 1, // build the next frame
        Incomplete = 2,   // or ignored: keep waiting
        CrcError = 3,     // the same frame goes again
        ProgramError = 4,
        NotFitting = 5,
    };
    // Image kinds of startUdateFirmware_t.
    enum ImageKind : quint8 { AnyImage = 0, CoordinatorImage = 1, LoopBoardImage = 2 };

    enum class BootCommand : quint8 { End = 1, Start = 2, Head = 4, Data = 5 };
    enum class BootStatus : quint8 { Accepted = 0, WriteError = 1, Complete = 2 };

    static constexpr int kHeaderSize = 32;
    static constexpr int kHeadBytes = 2;
    static constexpr int kBlockSize = 128;
    static constexpr int kFrameCapacity = 200;
    // The smallest L of a start answer that carries the identification.
    static constexpr int kMinIdentifiedLength = 35;

    // The headers ".cryptX" images of kinds 1 and 2 must carry.
    static QByteArray expectedHeader(quint8 imageKind);

    FirmwareLoader() = default;

    int openImage(const QString &fileName, quint8 imageKind);
    void beginTransfer();
    // While transferring: fills txFrame and percent; a failed read stops the loader.
    void buildNextFrame();
    int checkAnswer(const QByteArray &chunk);
    void stop();

    quint8 loaderState = Idle;
    quint8 percent = 0;
    QByteArray txFrame;   // boot frame to send next
    QByteArray rxFrame;   // answer being assembled, at most kFrameCapacity bytes
    quint8 step = StepStart;
    bool frameSent = false;
    bool lastBlockRead = false;
    bool answerStarted = false;
    quint8 blockCounter = 0;
    quint16 framesSent = 0;
    quint16 framesTotal = 0;
    QByteArray imageHeader;
    bool hasHeader = false;

private:
    int refuse(int result);
    qint64 dataStart() const { return hasHeader ? kHeaderSize : 0; }
    bool identificationFits(const QByteArray &identification) const;

    QFile image;
};
