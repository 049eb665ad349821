#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>

#include <memory>

#include "nebrix/data/eventoftable.h"

class DataInformation;

// Turns the parts of the device's event log into rows. A record is 16 bytes:
//   0 counter u32, 4 time u32, 8 parameter u32, 12 event code u16, 14 CRC-16
// (little-endian). The CRC covers the record's offset in the log stream (u32
// little-endian) and bytes 0-13, so a record is valid only at its own place.
// Sixteen 0xFF bytes are an empty slot.
class LogListData : public QObject
{
    Q_OBJECT
public:
    static constexpr int kRecordSize = 16;
    static constexpr int kBatchRows = 2000;

    explicit LogListData(QObject *parent = nullptr);
    ~LogListData() override;

    // Before a new reading: no rows, error count and offset 0.
    void clear();
    // Consumes the part 16 bytes at a time; a shorter remainder stays in part.
    void parseEvents(QByteArray &part);
    bool isEmpty() const { return rows.isEmpty(); }
    // The oldest rows waiting, at most 2000.
    QList<EventOfTable> takeRows();
    quint32 errorCount() const { return errors; }

    QString getEventName(quint16 code) const;
    // The name followed by the decoded parameter.
    QString getEventText(quint16 code, quint32 parameter) const;

private:
    QString deviceText(quint32 p) const;
    void debugLine(const QString &text) const;

    QList<EventOfTable> rows;
    quint32 errors = 0;
    quint32 offset = 0;
    std::unique_ptr<DataInformation> deviceNames;
};
