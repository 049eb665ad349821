#pragma once

#include <QByteArray>
#include <QString>

#include "common/ipc/sharedsegment.h"

// Relvane's end of the engine's mailbox: a segment the engine creates, holding
// one zero-terminated text line at a time. The engine writes "0: " commands
// and "1: " answers; Relvane writes "2: " requests, as hex pairs separated by
// blanks. Either side writes only into an empty segment and takes what the
// other wrote.
class Line_Mailbox
{
public:
    // The mailbox's size; a smaller segment is used only as far as it goes.
    static constexpr int Memory_Size = 1024;

    enum class Line_Kind {
        None,         // empty, our own request not yet taken, or the lock busy
        Command,      // "0: " taken
        Answer,       // "1: " taken
        Unterminated, // no zero in the segment: cleared
        Unknown,      // a line nobody writes: taken and dropped, else it would block both sides
    };

    // Attach only: the engine creates the segment and removes it at the end.
    bool Attach(const QString &key);
    void Detach();
    bool Is_Attached() const { return segment.isAttached(); }
    QString Error_String() const { return segment.errorString(); }
    // The longest line that fits, without its zero.
    int Capacity() const { return segment.capacity(); }

    // Takes the engine's line, if there is one; *line is the whole line.
    Line_Kind Take_Line(QByteArray *line, int lockTimeoutMs);
    // "2: " and the request as hex text.
    static QByteArray Request_Line(const QByteArray &request);
    corvalde::SegmentResult Write_Line(const QByteArray &line, int lockTimeoutMs);

private:
    corvalde::SharedSegment segment;
};
