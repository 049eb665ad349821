#include "varnock/link/logfile.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTextCodec>
#include <QTime>

#include <array>
#include <cstdio>
#include <cstring>

Q_LOGGING_CATEGORY(lcLogFile, "LogFile")

namespace {

constexpr char kPad = ' ';
constexpr int kScanChunkLines = 4096;

// Unicode to Windows-1251, built once from Qt's codec; '?' for the rest.
const std::array<char, 0x10000> &cp1251Table()
{
    static const std::array<char, 0x10000> table = [] {
        std::array<char, 0x10000> t;
        t.fill('?');
        for (int b = 0; b < 0x80; ++b)
            t[size_t(b)] = char(b);
        if (QTextCodec *codec = QTextCodec::codecForName("windows-1251")) {
            for (int b = 0x80; b < 0x100; ++b) {
                const char byte = char(b);
                const QString u = codec->toUnicode(&byte, 1);
                if (u.size() == 1 && u.at(0) != QChar::ReplacementCharacter)
                    t[u.at(0).unicode()] = byte;
            }
        }
        return t;
    }();
    return table;
}

int digits(const char *p, int n)
{
    int v = 0;
    for (int i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return -1;
        v = v * 10 + (p[i] - '0');
    }
    return v;
}

// The stamp at the start of a line as one ordered number, or -1 when the
// first 23 bytes are no valid "yyyy/MM/dd hh:mm:ss:zzz" (a NUL, a short or
// damaged line).
qint64 stampKey(const char *p, int size)
{
    if (size < LogFile::kStampWidth)
        return -1;
    if (p[4] != '/' || p[7] != '/' || p[10] != ' ' || p[13] != ':' || p[16] != ':' || p[19] != ':')
        return -1;
    const int y = digits(p, 4), mo = digits(p + 5, 2), d = digits(p + 8, 2);
    const int h = digits(p + 11, 2), mi = digits(p + 14, 2), s = digits(p + 17, 2), ms = digits(p + 20, 3);
    if (y < 0 || mo < 0 || d < 0 || h < 0 || mi < 0 || s < 0 || ms < 0)
        return -1;
    if (!QDate::isValid(y, mo, d) || !QTime::isValid(h, mi, s, ms))
        return -1;
    return ((((((qint64(y) * 100 + mo) * 100 + d) * 100 + h) * 100 + mi) * 100 + s) * 1000) + ms;
}

// The local time of the second is worked out once a second; the
// milliseconds are added to it.
void currentStamp(char *stamp)
{
    static qint64 cachedSecond = -1;
    static char cached[LogFile::kStampWidth + 1];
    const qint64 ms = QDateTime::currentMSecsSinceEpoch();
    const qint64 second = ms / 1000;
    if (second != cachedSecond) {
        const QDateTime local = QDateTime::fromMSecsSinceEpoch(second * 1000);
        const QDate d = local.date();
        const QTime t = local.time();
        std::snprintf(cached, sizeof cached, "%04d/%02d/%02d %02d:%02d:%02d:000", d.year(), d.month(), d.day(),
                      t.hour(), t.minute(), t.second());
        cachedSecond = second;
    }
    std::memcpy(stamp, cached, LogFile::kStampWidth);
    const int milli = int(ms % 1000);
    stamp[20] = char('0' + milli / 100);
    stamp[21] = char('0' + milli / 10 % 10);
    stamp[22] = char('0' + milli % 10);
}

} // namespace

LogFile::LogFile(QObject *parent) : QObject(parent), directory(QDir::currentPath()), file(this)
{
    // Reserved: resize(0) then keeps the room from text to text.
    encoded.reserve(kLinePitch * 4);
    lines.reserve(kLinePitch * 4);
}

LogFile::~LogFile()
{
    if (opened)
        closeFile();
}

QByteArray LogFile::encodeText(const QString &text)
{
    QByteArray out;
    encodeInto(out, text);
    return out;
}

void LogFile::encodeInto(QByteArray &out, const QString &text)
{
    const auto &table = cp1251Table();
    out.resize(text.size());
    char *o = out.data();
    const QChar *c = text.constData();
    const QChar *end = c + text.size();
    for (; c < end; ++c) {
        const ushort u = c->unicode();
        if (u == '\r' || u == '\n') {
            *o++ = kPad;
        } else if (c->isHighSurrogate() && c + 1 < end && c[1].isLowSurrogate()) {
            *o++ = '?'; // one character, two code units
            ++c;
        } else {
            *o++ = table[u];
        }
    }
    out.resize(int(o - out.constData()));
}

void LogFile::appendLines(QByteArray &out, const char *stamp, const char *text, int size)
{
    int at = out.size();
    const int count = (size + kTextWidth - 1) / kTextWidth;
    out.resize(at + count * kLinePitch);
    char *o = out.data() + at;
    for (int from = 0; from < size; from += kTextWidth, o += kLinePitch) {
        const int n = qMin(kTextWidth, size - from);
        std::memcpy(o, stamp, kStampWidth);
        o[kStampWidth] = kPad;
        std::memcpy(o + kStampWidth + 1, text + from, size_t(n));
        std::memset(o + kStampWidth + 1 + n, kPad, size_t(kTextWidth - n));
        o[kLineWidth] = '\r';
        o[kLineWidth + 1] = '\n';
    }
}

bool LogFile::openForWriting(QIODevice::OpenMode extra)
{
    // ReadWrite: creates a missing file and never truncates (WriteOnly would).
    return file.open(QIODevice::ReadWrite | QIODevice::Unbuffered | extra);
}

void LogFile::startLog(QString logName)
{
    logName = QFileInfo(logName).fileName();
    if (opened && logName == name)
        return;
    if (opened)
        closeFile();
    else if (file.isOpen())
        file.close();
    name = logName;
    nextLine = 0;
    writeFailing = false; // another file: its own failure is reported again
    file.setFileName(directory + QLatin1Char('/') + name + QStringLiteral("_log.txt"));
    if (!openForWriting())
        return; // stays closed; every eventLog is dropped until a startLog succeeds
    nextLine = scanNewest();
    if (nextLine >= kRingLines)
        nextLine = 0; // the newest was the last line of a full ring
    if (!file.seek(kLinePitch * nextLine)) {
        file.close();
        return;
    }
    opened = true;
    emit ready();
}

qint64 LogFile::scanNewest()
{
    // A record is a slot of the ring, whatever its bytes: a damaged or foreign
    // line still takes its place, so the next line lands on the pitch.
    qint64 newest = stampKey("1900/01/01 00:00:00:000", kStampWidth);
    qint64 newestPosition = 0;
    qint64 index = 0;
    file.seek(0);
    QByteArray chunk;
    for (;;) {
        chunk = file.read(qint64(kLinePitch) * kScanChunkLines);
        if (chunk.isEmpty())
            break;
        const char *p = chunk.constData();
        for (int at = 0; at < chunk.size(); at += kLinePitch, ++index) {
            const qint64 key = stampKey(p + at, qMin(kLinePitch, chunk.size() - at));
            if (key > newest) { // an equal stamp does not replace the newest
                newest = key;
                newestPosition = index + 1;
            }
        }
        if (chunk.size() < kLinePitch * kScanChunkLines)
            break;
    }
    return newestPosition;
}

void LogFile::eventLog(QString event)
{
    if (!opened)
        return;
    encodeInto(encoded, event);
    if (encoded.isEmpty())
        return;
    char stamp[kStampWidth];
    currentStamp(stamp);
    const qint64 count = (encoded.size() + kTextWidth - 1) / kTextWidth;
    // The lines up to the end of the ring, then the rest from its start.
    const qint64 first = qMin(count, kRingLines - nextLine);
    const int firstBytes = int(qMin(qint64(encoded.size()), first * kTextWidth));
    lines.resize(0);
    appendLines(lines, stamp, encoded.constData(), firstBytes);
    if (!writeLines())
        return; // no room: the rest of the text is left out too
    if (nextLine >= kRingLines) {
        nextLine = 0;
        file.seek(0);
        if (first < count) {
            lines.resize(0);
            appendLines(lines, stamp, encoded.constData() + firstBytes, encoded.size() - firstBytes);
            writeLines();
        }
    }
}

bool LogFile::writeLines()
{
    // Unbuffered: each text reaches the file at once, so a crash loses none of it.
    const qint64 at = kLinePitch * nextLine;
    const qint64 written = file.write(lines);
    const qint64 whole = qMax(written, qint64(0)) / kLinePitch;
    nextLine += whole;
    if (written == lines.size()) {
        if (writeFailing) {
            writeFailing = false;
            qCInfo(lcLogFile).noquote() << "Writing" << file.fileName() << "again";
        }
        return true;
    }
    // A full disk (or a size limit) took part of a slot: the file goes back to
    // its last whole slot, and the next line is written there again.
    const qint64 end = at + whole * kLinePitch;
    const qint64 size = file.size();
    if (size > end && size < end + kLinePitch)
        file.resize(end);
    file.seek(end);
    if (!writeFailing) {
        // Once, not once a line, until a write goes through again.
        writeFailing = true;
        const QString reason = written < 0 ? file.errorString()
                                           : QStringLiteral("%1 of %2 bytes written").arg(written).arg(lines.size());
        qCWarning(lcLogFile).noquote() << "Cannot write" << file.fileName() << "(" + reason + ");"
                                       << "lines are left out until there is room";
    }
    return false;
}

void LogFile::clearLog()
{
    if (!opened)
        return;
    closeFile();
    nextLine = 0;
    if (!openForWriting(QIODevice::Truncate))
        return;
    opened = true;
    emit ready();
}

void LogFile::stopLog()
{
    if (opened)
        closeFile();
}

void LogFile::closeThread()
{
    if (opened)
        closeFile();
}

void LogFile::closeFile()
{
    opened = false;
    file.flush();
    file.close();
}
