/*
 * Turns a firmware image into a queue of frames. Set_Image() queues the two opening frames; the
 * answer to command 3 gives the block size through Block_Size_From_Answer(), and
 * Make_Image_Frames() then queues the rest, all fetched in order with Take_Next_Frame().
 * Header_Frame() and Data_Frame() share position, so they must be called in image order.
 */
#include "relvane/link/protocol_boot.h"

#include "common/core/bootframe.h"
#include "common/core/crc16.h"

protocol_boot::protocol_boot(QObject *parent) : QObject(parent) {}

quint16 protocol_boot::Crc16(const QByteArray &frame)
{
    return corvalde::crc16(frame, 1, frame.size());
}

message protocol_boot::Record(const QByteArray &frame, qint32 bootCommand)
{
    message m;
    m.Set_Request(frame);
    m.Set_Boot_Command(bootCommand);
    m.Set_Baudrate(kBootBaudrate);
    return m;
}

bool protocol_boot::Set_Image(const QByteArray &newImage)
{
    image.clear();
    if (newImage.size() <= 2)
        return false;
    image = newImage;
    position = 0;
    frames.clear();
    frames.append(Command_Frame(2));
    frames.append(Command_Frame(3));
    return true;
}

message protocol_boot::Command_Frame(quint8 command)
{
    return Record(corvalde::buildBootFrame(command), command);
}

message protocol_boot::Header_Frame()
{
    // The first two image bytes travel alone as the header, so block 0 starts at image offset 2.
    const QByteArray header = image.mid(position, 2);
    position += 2;
    return Record(corvalde::buildBootFrame(4, header), 4);
}

message protocol_boot::Data_Frame(quint8 block, quint8 blockSize)
{
    // With 300 bytes and blocks of 128, the blocks start at 2, 130 and 258 and carry 128, 128 and
    // 42 bytes; the short one becomes command 6. With 258 bytes the second block is still full, so
    // a third frame follows with a block number and no image bytes.
    const int n = position + blockSize < image.size() ? blockSize : image.size() - position;
    const QByteArray payload = QByteArray(1, char(block)) + image.mid(position, n);
    position += n;
    return Record(corvalde::buildBootFrame(5, payload), n == blockSize ? 5 : 6);
}

bool protocol_boot::Make_Image_Frames(quint8 blockSize)
{
    // Emptied before the checks: opening frames not yet taken are dropped too.
    frames.clear();
    // A size of 0 would never reach the end of the image, one above 251 would
    // overflow the length byte: refuse the transfer instead.
    if (blockSize < 1 || blockSize > kMaxBlockSize || image.size() <= 2)
        return false;
    position = 0;
    frames.append(Header_Frame());
    // The number is a single byte and starts again at 0 after block 255.
    quint8 block = 0;
    while (frames.last().Get_Boot_Command() != 6)
        frames.append(Data_Frame(block++, blockSize));
    frames.append(Command_Frame(1));
    return true;
}

message protocol_boot::Take_Next_Frame()
{
    // An empty record means that nothing is left; the caller can test it with Is_Empty().
    if (frames.isEmpty())
        return message();
    return frames.takeFirst();
}

message protocol_boot::Parse_Answer(message m)
{
    // This boot loader's LEN is a signed byte: 0x80 and above are no length.
    const corvalde::BootFrame f = corvalde::parseBootFrame(m.Get_Answer(), corvalde::BootLenReading::Signed);
    // On a parse error only this field changes; status and data keep what the record came with.
    m.Set_Parse_Error(int(f.error));
    if (f.error != corvalde::BootParseError::None)
        return m;
    switch (f.code) {
    case 0: m.Set_Status(0); break;
    case 1: m.Set_Status(2); break; // write error
    case 2: m.Set_Status(1); break; // firmware complete
    default: m.Set_Status(14); break;
    }
    m.Set_Data(f.payload);
    return m;
}

int protocol_boot::Block_Size_From_Answer(const QByteArray &answer)
{
    // More than five bytes are required before bytes 2 and 3 are read. The result may be 0 to 255;
    // Make_Image_Frames() refuses what lies outside its range.
    if (answer.size() > 5 && quint8(answer.at(2)) == 3)
        return quint8(answer.at(3));
    return kDefaultBlockSize;
}
