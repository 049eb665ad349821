#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>

#include "relvane/link/message.h"

// Cuts one firmware image into boot-loader frames and parses the loader's answers.
class protocol_boot : public QObject
{
    Q_OBJECT
public:
    static constexpr quint32 kBootBaudrate = 57600;
    static constexpr quint8 kDefaultBlockSize = 128;
    static constexpr quint8 kMaxBlockSize = 251; // LEN is one byte

    explicit protocol_boot(QObject *parent = nullptr);

    // Prepares the opening frames (commands 2 and 3). An image of two bytes or
    // fewer is refused: the list keeps what it held and false is returned.
    bool Set_Image(const QByteArray &image);
    // Replaces the list by header, data blocks and command 1. A block size
    // outside 1..251 or no image refuses the transfer: false, empty list.
    bool Make_Image_Frames(quint8 blockSize);
    message Take_Next_Frame();
    bool Has_Frames() const { return !frames.isEmpty(); }
    int Frames_Left() const { return frames.size(); }

    static message Parse_Answer(message mess);
    // Block size named in the raw answer to command 3, or 128 when it names none.
    static int Block_Size_From_Answer(const QByteArray &answer);

private:
    static message Command_Frame(quint8 command);
    message Header_Frame();
    message Data_Frame(quint8 block, quint8 blockSize);
    static message Record(const QByteArray &frame, qint32 bootCommand);
    static quint16 Crc16(const QByteArray &frame);

    QByteArray image;
    QList<message> frames;
    qint32 position = 0;
};
