#pragma once

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QString>

// A text log kept as a ring of fixed-width lines in one file of the current
// directory, "<name>_log.txt": it never grows past kRingLines lines, and a
// restarted program continues after the newest line.
//  - Line k starts at byte kLinePitch * k:
//      0..22 stamp "yyyy/MM/dd hh:mm:ss:zzz" | 23 blank | 24..149 text, padded | CR LF
//  - Texts are Windows-1251, one byte a character, padded and cut by bytes.
//  - The newest line is found by its stamp alone (no header, no end marker).
//  - The file is opened binary and read-write, never truncated but by
//    clearLog; every line goes in place with one seek, and each logged text is
//    flushed at once.
//  - A line is written whole or not at all: a write the disk cuts short is
//    taken back to the last whole line, reported once, and the lines go on
//    from there when there is room again.
//  - Lives in the log worker thread.
class LogFile : public QObject
{
    Q_OBJECT
public:
    static constexpr int kLineWidth = 150;  // before CR LF
    static constexpr int kLinePitch = 152;
    static constexpr int kStampWidth = 23;
    static constexpr int kTextWidth = kLineWidth - kStampWidth - 1; // 126
    static constexpr qint64 kRingLines = 100000;

    explicit LogFile(QObject *parent = nullptr);
    ~LogFile() override;

    // "<directory>/<name>_log.txt"; the name loses any path part first
    // ("/dev/ttyUSB0" logs into "ttyUSB0_log.txt").
    QString fileName() const { return file.fileName(); }
    bool isOpen() const { return opened; }
    qint64 nextLineIndex() const { return nextLine; }

    // A character without a Windows-1251 form becomes "?", a line break a blank.
    static QByteArray encodeText(const QString &text);
    static void encodeInto(QByteArray &out, const QString &text);
    // The lines an encoded text becomes: stamp, blank, up to 126 bytes of
    // the text, padded, CR LF.
    static void appendLines(QByteArray &out, const char *stamp, const char *text, int size);

signals:
    void ready();

public slots:
    void startLog(QString name);
    void eventLog(QString event);
    void clearLog();
    void stopLog();
    void closeThread();

private:
    void closeFile();
    // The ring position after the newest stamp of the open file.
    qint64 scanNewest();
    bool openForWriting(QIODevice::OpenMode extra = QIODevice::NotOpen);
    // Writes lines at the ring position; false when not all of it went in.
    bool writeLines();

    bool opened = false;
    QString directory;
    QString name;
    QFile file;
    qint64 nextLine = 0;
    bool writeFailing = false; // reported, and no write has gone through since
    QByteArray encoded; // buffers reused by eventLog
    QByteArray lines;
};
