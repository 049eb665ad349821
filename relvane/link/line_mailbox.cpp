#include "relvane/link/line_mailbox.h"

#include "common/hextext.h"

bool Line_Mailbox::Attach(const QString &key)
{
    return segment.attach(key, Memory_Size);
}

void Line_Mailbox::Detach()
{
    segment.detach();
}

Line_Mailbox::Line_Kind Line_Mailbox::Take_Line(QByteArray *line, int lockTimeoutMs)
{
    // Our own request line stays until the engine takes it.
    const auto take = [](const QByteArray &l) { return !l.startsWith("2: "); };
    switch (segment.take(line, take, lockTimeoutMs)) {
    case corvalde::SegmentResult::Ok:
        break;
    case corvalde::SegmentResult::Unterminated:
        return Line_Kind::Unterminated;
    default:
        return Line_Kind::None;
    }
    if (line->startsWith("1: "))
        return Line_Kind::Answer;
    if (line->startsWith("0: "))
        return Line_Kind::Command;
    return Line_Kind::Unknown;
}

QByteArray Line_Mailbox::Request_Line(const QByteArray &request)
{
    return "2: " + corvalde::toHexText(request).toLatin1();
}

corvalde::SegmentResult Line_Mailbox::Write_Line(const QByteArray &line, int lockTimeoutMs)
{
    return segment.write(line, lockTimeoutMs);
}
