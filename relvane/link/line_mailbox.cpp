/*
 * Treats the shared segment as a mailbox for one line. Take_Line() removes a line unless it is a
 * request, then sorts it by its prefix; Request_Line() only builds the text, which reaches the
 * segment through Write_Line().
 */
#include "relvane/link/line_mailbox.h"

#include "common/ipc/mailboxline.h"

namespace lines = corvalde::mailboxline;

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
    const auto take = [](const QByteArray &l) { return !lines::isRequest(l); };
    switch (segment.take(line, take, lockTimeoutMs)) {
    case corvalde::SegmentResult::Ok:
        break;
    case corvalde::SegmentResult::Unterminated:
        return Line_Kind::Unterminated;
    default:
        return Line_Kind::None;
    }
    // The line has already left the segment here, so the caller must use *line now or lose it.
    if (lines::isAnswer(*line))
        return Line_Kind::Answer;
    if (lines::isCommand(*line))
        return Line_Kind::Command;
    return Line_Kind::Unknown;
}

QByteArray Line_Mailbox::Request_Line(const QByteArray &request)
{
    return lines::requestLine(request);
}

corvalde::SegmentResult Line_Mailbox::Write_Line(const QByteArray &line, int lockTimeoutMs)
{
    return segment.write(line, lockTimeoutMs);
}
