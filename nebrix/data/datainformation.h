#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPair>
#include <QStringList>

#include <functional>

#include "nebrix/data/configurationofdevice.h"
#include "nebrix/data/optionoflist.h"

// The fog generator's settings vocabulary and its 1024-byte configuration
// block. Layout (little-endian unless stated; bytes not written stay 0xFF):
//   0x000  4  "GLT2"             0x010  1  duration option (1-8)
//   0x004  4  version, u32 1     0x011  3  Turbo, Eco, Mute (0 off)
//   0x008  4  time of writing    0x014  1  stand-alone: output mode; loop device: relay 1
//   0x00C  1  loop: timetable on 0x015  1  custom duration, seconds
//   0x00D  1  loop: min. alarm s 0x020 32  eight time slots, not interpreted
//   0x00E  1  loop: relay 2      0x280 376 47 timetable entries of 8 bytes
//   0x00F  1  loop: flags (bit 0 configuration, bit 1 timetable not written), never written here
//   0x3FE  2  CRC-16 over 0x000-0x3FD, low byte first
// Times are the PC's local date and time counted as if they were UTC.
// ashMode picks the bytes written and decoded: the loop device (ASH) or the
// stand-alone device.
class DataInformation : public QObject
{
    Q_OBJECT
public:
    static constexpr int kBlockSize = 1024;
    static constexpr int kTimeTableOffset = 0x280;
    static constexpr int kTimeTableEntries = 47;
    static constexpr int kCrcOffset = 0x3FE;

    explicit DataInformation(bool ashMode, QObject *parent = nullptr);

    QStringList getDurationTexts() const { return textsOf(durationList); }
    QStringList getOutputModeTexts() const { return textsOf(outputList); }
    QStringList getRelayModeTexts() const { return textsOf(relayList); }
    QStringList getLaunchStateTexts() const { return textsOf(launchStateList); }
    QString getVolumeText(quint8 code) const;
    QString getDeviceName(quint16 code) const;

    // Five texts each; "----------" where the answer does not reach.
    // Control board: serial number, production date, firmware, hardware version, device name.
    QStringList parseControlBoard(const QByteArray &answer) const;
    // Container: serial number, production date, remainder, full volume, liquid code.
    QStringList parseConsumable(const QByteArray &answer) const;
    // Four bytes of device time (u32 seconds) as a UTC date-time; null for another length.
    static QDateTime timeFromBytes(const QByteArray &bytes);

    void setConfigurationToWrite(const QString &durationText, int customDuration, const QString &outputModeText,
                                 const QString &relay1ModeText, const QString &relay2ModeText, int minAlarmTime,
                                 bool timeTableEnabled, bool turbo, bool eco, bool mute);
    void setTimeTableToWrite(bool clearFirst, int status, const QDate &beginDate, const QDate &endDate,
                             const QTime &beginTime, const QTime &endTime, const QList<bool> &days);
    QByteArray packConfiguration() const;
    QByteArray packDefaultConfiguration() const;
    // A block shorter than 1024 bytes is not read: the record stays reset.
    void parseConfiguration(const QByteArray &block);

    bool isSignatureValid() const { return readRecord.signatureValid; }
    QString getBlockVersion() const { return readRecord.versionText; }
    QString getWriteTimeText() const { return readRecord.writeTimeText; }
    QString getDurationText() const { return readRecord.durationText; }
    quint8 getDurationValue() const { return readRecord.customDuration; }
    bool isTurbo() const { return readRecord.turbo; }
    bool isEco() const { return readRecord.eco; }
    bool isMute() const { return readRecord.mute; }
    QString getOutputModeText() const { return readRecord.outputModeText; }
    bool isTimeTableEnabled() const { return readRecord.timeTableEnabled; }
    QString getRelay1ModeText() const { return readRecord.relay1ModeText; }
    QString getRelay2ModeText() const { return readRecord.relay2ModeText; }
    quint8 getMinAlarmTime() const { return readRecord.minAlarmTime; }
    // (configuration not written, timetable not written)
    QPair<bool, bool> getNotWrittenFlags() const
    {
        return qMakePair(readRecord.configurationNotWritten, readRecord.timeTableNotWritten);
    }

    // Entries of the decoded timetable, counted from 0; out of range: null, empty or -1.
    QDate getTimeTableBeginDate(int i) const;
    QDate getTimeTableEndDate(int i) const;
    QTime getTimeTableBeginTime(int i) const;
    QTime getTimeTableEndTime(int i) const;
    QList<bool> getTimeTableDays(int i) const;
    int getTimeTableStatus(int i) const;

    // Where the time of writing comes from; the PC's clock unless set.
    void setTimeSource(const std::function<QDateTime()> &now) { timeSource = now; }

private:
    static QStringList textsOf(const QList<OptionOfList> &list);
    // Code of the last option with exactly this text; -1 for none.
    static int codeOf(const QList<OptionOfList> &list, const QString &text);
    static QString textOf(const QList<OptionOfList> &list, quint8 code);
    QByteArray blankBlock() const;
    static void putCode(QByteArray &block, int offset, const QList<OptionOfList> &list, const QString &text);
    static void seal(QByteArray &block);
    bool validEntry(int i) const { return i >= 0 && i < readRecord.timeTable.size(); }

    QList<OptionOfList> durationList;
    QList<OptionOfList> outputList;
    QList<OptionOfList> launchStateList;
    QList<OptionOfList> relayList;
    QList<DeviceOfList> deviceList;
    ConfigurationOfDevice readRecord;
    ConfigurationOfDevice writeRecord;
    bool ashMode;
    std::function<QDateTime()> timeSource;
};
