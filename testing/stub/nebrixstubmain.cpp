// Stands for Nebrix as Varnock starts it ("ASH", the mailbox key, the loop
// address): attaches to the packet mailbox by its second argument and sends
// fog-generator request frames built from its own table, as the test asks.
// Steered through a folder named in the environment, which a started
// program inherits:
//   CORVALDE_NEBRIX_STUB_DIR   the folder; without it the stand-in ends at once
// It appends to <folder>/record.txt, one line each:
//   args <arguments separated by blanks>
//   attached <segment bytes> | attach-failed <error>   (commands already in the file are skipped)
//   sent <hex>                  a request text written to the mailbox
//   reply <hex>                 a text of Varnock's taken from the mailbox
// and carries out each new line of <folder>/commands.txt, in order:
//   request <name> [<payload hex>]   FA, LEN, the command, the payload, CRC;
//                                    names: board time settime container dip
//                                    readconfig writeconfig drifttime
//                                    settimecorr refreshtime refreshdip
//                                    status setcorr readdevice unknown
//   raw <text>                       the text as it stands
//   writeback <entry> <8 bytes hex> [badcrc]
//                                    the last configuration block it got, with
//                                    that timetable entry (entry -1: unchanged),
//                                    sent back as a configuration write
//   fill                             fills the segment with 'x' and no zero
//   crash <request name>             sends the request and ends at once, without detaching
//   quit <code>                      detaches and ends with the code
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTimer>

#include <cstdlib>

#include "common/core/crc16.h"
#include "testing/sim/packetmailbox/packetmailboxpeer.h"

using corvalde::sim::PacketMailboxPeer;

namespace {

constexpr int kPollMs = 10;
constexpr int kLifetimeMs = 120000; // a stand-in forgotten by a failed test goes by itself
constexpr int kBlockSize = 1024;
constexpr int kTimetableAt = 0x280;
constexpr int kEntrySize = 8;

const QHash<QByteArray, quint8> &requestCodes()
{
    static const QHash<QByteArray, quint8> codes = {
        {"board", 0x11},       {"time", 0x12},        {"settime", 0x13},     {"unknown", 0x14},
        {"container", 0x16},   {"dip", 0x17},         {"readconfig", 0x18},  {"writeconfig", 0x19},
        {"drifttime", 0x1C},   {"settimecorr", 0x1D}, {"refreshtime", 0x20}, {"refreshdip", 0x21},
        {"status", 0x22},      {"setcorr", 0x23},     {"readdevice", 0x24},
    };
    return codes;
}

QByteArray requestFrame(quint8 code, const QByteArray &payload)
{
    const int length = 1 + payload.size() + 2;
    QByteArray frame;
    frame.append(char(0xFA)).append(char(length & 0xFF)).append(char(length >> 8)).append(char(code));
    frame.append(payload);
    corvalde::appendCrc16(frame, corvalde::crc16(frame, 1, frame.size()));
    return frame;
}

class Stand : public QObject
{
public:
    Stand(const QString &folder) : m_folder(folder)
    {
        connect(&m_peer, &PacketMailboxPeer::textReceived, this, [this](const QByteArray &text, quint32) {
            record("reply " + text);
            const QByteArray frame = QByteArray::fromHex(text);
            // FA, LEN, status 0, the 1024-byte block, CRC.
            if (frame.size() == 3 + 1 + kBlockSize + 2 && quint8(frame.at(3)) == 0)
                m_block = frame.mid(4, kBlockSize);
        });
        connect(&m_timer, &QTimer::timeout, this, &Stand::readCommands);
    }

    bool start(const QStringList &args)
    {
        record("args " + args.join(QLatin1Char(' ')).toUtf8());
        QString error;
        if (args.size() < 2 || !m_peer.attach(args.at(1), &error)) {
            record("attach-failed " + error.toUtf8());
            return false;
        }
        // Commands meant for an earlier start are not this one's.
        QFile commands(QDir(m_folder).filePath(QStringLiteral("commands.txt")));
        if (commands.open(QIODevice::ReadOnly))
            m_done = commands.readAll().lastIndexOf('\n') + 1;
        record("attached " + QByteArray::number(m_peer.size()));
        m_timer.start(kPollMs);
        return true;
    }

private:
    void record(const QByteArray &line)
    {
        QFile file(QDir(m_folder).filePath(QStringLiteral("record.txt")));
        if (file.open(QIODevice::WriteOnly | QIODevice::Append))
            file.write(line + '\n');
    }

    void send(const QByteArray &text)
    {
        if (m_peer.send(text))
            record("sent " + text);
        else
            record("refused " + text);
    }

    void readCommands()
    {
        QFile file(QDir(m_folder).filePath(QStringLiteral("commands.txt")));
        if (!file.open(QIODevice::ReadOnly))
            return;
        const QByteArray all = file.readAll();
        const int end = all.lastIndexOf('\n') + 1;
        if (end <= m_done)
            return;
        const QList<QByteArray> lines = all.mid(m_done, end - m_done).split('\n');
        m_done = end;
        for (const QByteArray &line : lines) {
            if (!line.trimmed().isEmpty())
                obey(line.trimmed());
        }
    }

    void obey(const QByteArray &line)
    {
        const QList<QByteArray> words = line.split(' ');
        const QByteArray &verb = words.at(0);
        if (verb == "request" && words.size() >= 2 && requestCodes().contains(words.at(1))) {
            send(requestFrame(requestCodes().value(words.at(1)), QByteArray::fromHex(words.value(2))).toHex());
        } else if (verb == "raw" && words.size() >= 2) {
            send(words.at(1));
        } else if (verb == "writeback" && words.size() >= 3 && m_block.size() == kBlockSize) {
            QByteArray block = m_block;
            const int entry = words.at(1).toInt();
            if (entry >= 0 && entry < 47)
                block.replace(kTimetableAt + kEntrySize * entry, kEntrySize,
                              QByteArray::fromHex(words.at(2)).leftJustified(kEntrySize, '\0', true));
            quint16 crc = corvalde::crc16(block, 0, kBlockSize - 2);
            if (words.value(3) == "badcrc")
                crc ^= 0x5555;
            block[kBlockSize - 2] = char(crc & 0xFF);
            block[kBlockSize - 1] = char(crc >> 8);
            send(requestFrame(0x19, block).toHex());
        } else if (verb == "fill") {
            record(m_peer.fillWithoutZero('x') ? "filled" : "cannot-fill");
        } else if (verb == "crash" && words.size() >= 2 && requestCodes().contains(words.at(1))) {
            send(requestFrame(requestCodes().value(words.at(1)), QByteArray()).toHex());
            std::_Exit(4);
        } else if (verb == "quit") {
            m_peer.close();
            QCoreApplication::exit(words.value(1).toInt());
        } else {
            record("unknown " + line);
        }
    }

    QString m_folder;
    PacketMailboxPeer m_peer;
    QTimer m_timer;
    QByteArray m_block;
    int m_done = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString folder = qEnvironmentVariable("CORVALDE_NEBRIX_STUB_DIR");
    if (folder.isEmpty())
        return 2;
    Stand stand(folder);
    if (!stand.start(app.arguments().mid(1)))
        return 1;
    QTimer::singleShot(kLifetimeMs, &app, [] { QCoreApplication::exit(3); });
    return app.exec();
}
