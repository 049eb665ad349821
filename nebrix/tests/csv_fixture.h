/*
 * Builds a fixed log, file header and filter text for comparing an export with known bytes.
 * goldenLog passes its records through row, which derives the numeric and text date fields from
 * one pair of strings so that they agree. linesOf and cp1251 serve the comparison itself: one cuts
 * the written bytes into lines, the other encodes expected text.
 */
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTextCodec>

#include "nebrix/data/eventoftable.h"
#include "nebrix/data/logcsvexport.h"

// The event log and header of the golden export file, shared by the tests of
// the export and of the window that writes it.
namespace csv_fixture {

// Matches rows 1, 3 and 5 of goldenLog, whose codes are 10, 41 and 10.
inline const QString kFilter = QStringLiteral("(Code_Event IN (10, 41))");

// The log of the golden file (testing/fixtures/nebrix/make_eventlog_csv.py).
inline EventOfTable row(quint32 counter, const char *day, const char *time, const char *event, quint16 code)
{
    const QDateTime at = QDateTime::fromString(QLatin1String(day) + QLatin1Char(' ') + QLatin1String(time),
                                               QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    EventOfTable r;
    r.Counter = counter;
    // The parsed date and time are relabelled as UTC, not converted, so the number does not depend
    // on the time zone the test runs in. For 08:15:00 UnixTime comes to 29700.
    r.UnixDateTime = quint32(QDateTime(at.date(), at.time(), Qt::UTC).toSecsSinceEpoch());
    r.UnixDate = r.UnixDateTime / 86400;
    r.UnixTime = r.UnixDateTime % 86400;
    r.DateFormat1 = at.date().toString(QStringLiteral("dd.MM.yyyy"));
    r.DateFormat2 = at.date().toString(QStringLiteral("yyyy-MM-dd"));
    r.Time = QString::fromLatin1(time);
    r.Event = QString::fromUtf8(event);
    r.Code_Event = code;
    return r;
}

inline QList<EventOfTable> goldenLog()
{
    // The semicolon in rows 2 and 4 and the quotes in row 3 are characters that CSV has to quote;
    // rows 4 and 5 lie near the two ends of one day.
    return {
        row(1, "30.11.2026", "08:00:00", "Включение питания", 10),
        row(2, "30.11.2026", "08:15:00", "Состояние; норма", 100),
        row(3, "30.11.2026", "09:30:00", "Пуск \"ручной\"", 41),
        row(4, "01.12.2026", "00:00:01", "Состояние; норма", 100),
        row(5, "01.12.2026", "23:59:59", "Включение питания", 10),
        row(6, "02.12.2026", "12:00:00", "Вскрытие корпуса", 5),
    };
}

inline LogFileHeader goldenHeader()
{
    LogFileHeader h;
    h.title = QStringLiteral("Nebrix - конфигуратор дымогенератора");
    h.computerTime = QStringLiteral("15.12.2026 10:20:30");
    h.deviceTime = QStringLiteral("15.12.2026 10:20:31");
    h.deviceName = QStringLiteral("Гром-2");
    h.hardwareVersion = QStringLiteral("531");
    h.firmwareVersion = QStringLiteral("0206");
    h.controlSerialNumber = QStringLiteral("123456");
    h.controlProductDate = QStringLiteral("01.02.2026");
    h.liquidCode = QStringLiteral("7");
    h.fullVolume = QStringLiteral("1500 мл.");
    h.remainder = QStringLiteral("1375 мл.");
    h.consumableSerialNumber = QStringLiteral("654321");
    h.consumableProductDate = QStringLiteral("03.04.2026");
    return h;
}

// The numbered lines of the file: the empty lines after the blocks are not counted.
inline QList<QByteArray> linesOf(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    // Only '\n' is cut away; a '\r' before it would stay in the line.
    for (const QByteArray &line : bytes.split('\n'))
        if (!line.isEmpty())
            lines << line;
    return lines;
}

inline QByteArray cp1251(const QString &s)
{
    return QTextCodec::codecForName("Windows-1251")->fromUnicode(s);
}

} // namespace csv_fixture
