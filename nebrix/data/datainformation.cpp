/*
 * Translates between the device's raw bytes and the texts and values shown to the user. Answers
 * about the control board and the consumable become lists of five texts, while a configuration
 * block is decoded into readRecord, which the timetable getters read. In the other direction
 * setConfigurationToWrite and then setTimeTableToWrite fill writeRecord, and packConfiguration
 * turns it into a sealed block. The option lists built in the constructor link codes to texts both
 * ways, and ashMode selects between two byte layouts throughout.
 */
#include "nebrix/data/datainformation.h"

#include <QLoggingCategory>
#include <QtEndian>

#include "common/core/crc16.h"

Q_LOGGING_CATEGORY(lcDataInformation, "DataInformation")

namespace {

// Stands for a field the answer was too short to give, and for a code that is in none of the
// option lists.
const QString kNoValue = QStringLiteral("----------");

// Like u32At, reads little-endian and checks no bounds, so callers test the size first. The
// timetable slots in the same block are big-endian and go through BlockOfTimeTable instead.
quint16 u16At(const QByteArray &b, int pos)
{
    return qFromLittleEndian<quint16>(b.constData() + pos);
}

quint32 u32At(const QByteArray &b, int pos)
{
    return qFromLittleEndian<quint32>(b.constData() + pos);
}

// A signed byte in decimal, at least two digits.
QStringList noValues()
{
    return {kNoValue, kNoValue, kNoValue, kNoValue, kNoValue};
}

// The byte is taken as signed: 0x05 gives "05", 0xFB gives "-5".
QString twoDigits(char byte)
{
    return QStringLiteral("%1").arg(int(qint8(byte)), 2, 10, QLatin1Char('0'));
}

} // namespace

DataInformation::DataInformation(bool ashMode, QObject *parent)
    : QObject(parent), ashMode(ashMode), timeSource([] { return QDateTime::currentDateTime(); })
{
    static const char *const kVolumes[] = {
        "50%1 / 100%1",          "50-100%1 / 100-200%1",  "100-150%1 / 200-300%1", "150-200%1 / 300-400%1",
        "200-250%1 / 400-500%1", "250-300%1 / 500-600%1", "300%1 / 600%1",
    };
    // arg replaces both %1 marks of a volume text at once, so i = 2 yields code 3 with "100-150м³
    // / 200-300м³".
    const QString unit = QObject::tr("м³");
    for (int i = 0; i < 7; ++i)
        durationList.append({quint8(i + 1), QString::fromLatin1(kVolumes[i]).arg(unit)});
    // Must stay the last duration: packDefaultConfiguration takes durationList.last() and pairs it
    // with a custom value. The first entries of the other lists serve as defaults too, so their
    // order matters as well.
    durationList.append({8, QObject::tr("Пользовательский")});

    outputList.append({1, QObject::tr("Постоянный")});
    outputList.append({2, QObject::tr("Прерывистый (0.5 Гц)")});

    launchStateList.append({0, QObject::tr("        ПУСК ЗАПРЕЩЕН")});
    launchStateList.append({1, QObject::tr("        ПУСК ЗАПРЕЩЕН\n(Корректировка запрета)")});
    launchStateList.append({2, QObject::tr("        ПУСК РАЗРЕШЕН")});

    relayList.append({0, QObject::tr("Выключено")});
    relayList.append({1, QObject::tr("Включено")});
    relayList.append({2, QObject::tr("Прерывистый (0.5 Гц)")});

    for (quint16 code : {457, 512, 531})
        deviceList.append({code, QObject::tr("Grelt-Т2")});
}

QStringList DataInformation::textsOf(const QList<OptionOfList> &list)
{
    QStringList texts;
    for (const OptionOfList &o : list)
        texts.append(o.text);
    return texts;
}

int DataInformation::codeOf(const QList<OptionOfList> &list, const QString &text)
{
    // -1 marks a text that is not in the list; putCode relies on its being negative. Texts within
    // one list must differ, since the last match wins.
    int code = -1;
    for (const OptionOfList &o : list)
        if (o.text == text)
            code = o.code;
    return code;
}

QString DataInformation::textOf(const QList<OptionOfList> &list, quint8 code)
{
    QString text = kNoValue;
    for (const OptionOfList &o : list)
        if (o.code == code)
            text = o.text;
    return text;
}

QString DataInformation::getVolumeText(quint8 code) const
{
    for (const OptionOfList &o : durationList)
        if (o.code == code)
            return o.text;
    return QStringLiteral("???");
}

QString DataInformation::getDeviceName(quint16 code) const
{
    for (const DeviceOfList &d : deviceList)
        if (d.code == code)
            return d.name;
    return QStringLiteral("???");
}

QDateTime DataInformation::timeFromBytes(const QByteArray &bytes)
{
    if (bytes.size() != 4)
        return QDateTime();
    // The seconds are read as UTC because the device holds local wall-clock time labelled so (see
    // blankBlock); converting to local time would shift it by the zone offset.
    return QDateTime::fromSecsSinceEpoch(u32At(bytes, 0), Qt::UTC);
}

QStringList DataInformation::parseControlBoard(const QByteArray &answer) const
{
    // The answer is decoded in steps of 4, 8 and 12 bytes; a shorter one keeps the dashes in the
    // fields it does not reach.
    QStringList texts = noValues();
    if (answer.size() < 4)
        return texts;
    const quint32 serial = u32At(answer, 0);
    // Serial numbers 0 to 3 are shown as not set.
    texts[0] = serial < 4 ? QObject::tr("Не задан") : QString::number(serial);
    if (answer.size() < 8)
        return texts;
    texts[1] = timeFromBytes(answer.mid(4, 4)).toString(QStringLiteral("dd.MM.yyyy"));
    if (answer.size() < 12)
        return texts;
    quint16 hardware;
    // The two layouts order bytes 8 to 11 differently: with ashMode the hardware code is in 8-9
    // and a plain number in 10-11, otherwise the hardware code is in 9-10 with single bytes on
    // either side. Bytes 8 = 1 and 11 = 5 then read "0105".
    if (ashMode) {
        texts[2] = QString::number(u16At(answer, 10));
        hardware = u16At(answer, 8);
    } else {
        texts[2] = twoDigits(answer.at(8)) + twoDigits(answer.at(11));
        hardware = u16At(answer, 9);
    }
    texts[3] = QString::number(hardware);
    texts[4] = getDeviceName(hardware);
    return texts;
}

QStringList DataInformation::parseConsumable(const QByteArray &answer) const
{
    QStringList texts = noValues();
    if (answer.size() < 4)
        return texts;
    texts[0] = QString::number(u32At(answer, 0));
    if (answer.size() < 8)
        return texts;
    texts[1] = timeFromBytes(answer.mid(4, 4)).toString(QStringLiteral("dd.MM.yyyy"));
    if (answer.size() < 11)
        return texts;
    // The size is stored in units of 50 ml: a byte of 20 means 1000 ml, and with 250 used 750
    // remain; with 1200 used the result is 0.
    const int full = quint8(answer.at(10)) * 50; // ml
    const int used = u16At(answer, 8);
    // More used than the container holds leaves nothing, not a wrapped 16-bit count.
    const int remainder = qMax(full - used, 0);
    const QString ml = QObject::tr("мл.");
    texts[2] = QString::number(remainder) + QLatin1Char(' ') + ml;
    texts[3] = QString::number(full) + QLatin1Char(' ') + ml;
    if (answer.size() < 12)
        return texts;
    // Signed, so 0xFF reads as -1.
    texts[4] = QString::number(int(qint8(answer.at(11))));
    return texts;
}

void DataInformation::setConfigurationToWrite(const QString &durationText, int customDuration,
                                              const QString &outputModeText, const QString &relay1ModeText,
                                              const QString &relay2ModeText, int minAlarmTime, bool timeTableEnabled,
                                              bool turbo, bool eco, bool mute)
{
    // The whole record is replaced, its timetable included, so this has to be called before the
    // entries are added with setTimeTableToWrite.
    writeRecord = ConfigurationOfDevice();
    writeRecord.durationText = durationText;
    // Only the low eight bits are kept: 300 would become 44.
    writeRecord.customDuration = quint8(customDuration);
    writeRecord.outputModeText = outputModeText;
    writeRecord.relay1ModeText = relay1ModeText;
    writeRecord.relay2ModeText = relay2ModeText;
    writeRecord.minAlarmTime = quint8(minAlarmTime);
    writeRecord.timeTableEnabled = timeTableEnabled;
    writeRecord.turbo = turbo;
    writeRecord.eco = eco;
    writeRecord.mute = mute;
}

void DataInformation::setTimeTableToWrite(bool clearFirst, int status, const QDate &beginDate, const QDate &endDate,
                                          const QTime &beginTime, const QTime &endTime, const QList<bool> &days)
{
    // Entries pile up over several calls; the first of a new table passes clearFirst as true.
    if (clearFirst)
        writeRecord.timeTable.clear();
    BlockOfTimeTable entry;
    entry.beginDate = beginDate;
    entry.endDate = endDate;
    entry.beginTime = beginTime;
    entry.endTime = endTime;
    // A list shorter than seven leaves the remaining days off; extra items are ignored.
    for (int k = 0; k < 7 && k < days.size(); ++k)
        entry.days[k] = days.at(k);
    entry.status = status;
    // Both bans' corrections and permissions hold on every day of their range.
    if (status != 0)
        entry.days = QList<bool>{true, true, true, true, true, true, true};
    writeRecord.timeTable.append(entry);
}

QByteArray DataInformation::blankBlock() const
{
    // The 0xFF fill makes every timetable slot that is not written later read back as empty, and
    // leaves bytes without a setting at 0xFF.
    QByteArray block(kBlockSize, char(0xFF));
    block.replace(0x000, 4, "GLT2");
    qToLittleEndian(quint32(1), block.data() + 0x004);
    // The clock is asked once, so date and time cannot come from either side of midnight.
    const QDateTime now = timeSource();
    // Local wall-clock time is relabelled as UTC without conversion: 14:30 here is stored as 14:30
    // UTC, and parseConfiguration shows 14:30 again in any time zone.
    const QDateTime asUtc(now.date(), now.time(), Qt::UTC);
    qToLittleEndian(quint32(asUtc.toSecsSinceEpoch()), block.data() + 0x008);
    return block;
}

void DataInformation::putCode(QByteArray &block, int offset, const QList<OptionOfList> &list, const QString &text)
{
    const int code = codeOf(list, text);
    // An unknown text leaves the byte at the 0xFF of blankBlock; no list has that code, so it
    // reads back as dashes.
    if (code >= 0)
        block[offset] = char(code);
}

void DataInformation::seal(QByteArray &block)
{
    const quint16 crc = corvalde::crc16(block, 0, kCrcOffset);
    // Low byte first: a checksum of 0x1234 is stored as 0x34, 0x12.
    block[kCrcOffset] = char(crc & 0xFF);
    block[kCrcOffset + 1] = char(crc >> 8);
}

QByteArray DataInformation::packConfiguration() const
{
    QByteArray block = blankBlock();
    const ConfigurationOfDevice &w = writeRecord;
    if (ashMode) {
        block[0x00C] = char(w.timeTableEnabled ? 1 : 0);
        block[0x00D] = char(w.minAlarmTime);
        // Byte 0x014 has two meanings: the mode of relay 1 with ashMode, the output mode without
        // it. Each branch therefore writes it from its own list.
        putCode(block, 0x014, relayList, w.relay1ModeText);
        putCode(block, 0x00E, relayList, w.relay2ModeText);
    }
    putCode(block, 0x010, durationList, w.durationText);
    block[0x011] = char(w.turbo ? 1 : 0);
    block[0x012] = char(w.eco ? 1 : 0);
    block[0x013] = char(w.mute ? 1 : 0);
    if (!ashMode)
        putCode(block, 0x014, outputList, w.outputModeText);
    block[0x015] = char(w.customDuration);
    // The window refuses more than 47 rows; a longer list would run into the CRC.
    for (int i = 0; i < w.timeTable.size() && i < kTimeTableEntries; ++i)
        block.replace(kTimeTableOffset + BlockOfTimeTable::kSize * i, BlockOfTimeTable::kSize, w.timeTable.at(i).encode());
    // Has to be the last step, since a later change to a covered byte would no longer match the
    // checksum. The slots above are replaced by pieces of equal length, which keeps every offset
    // in place.
    seal(block);
    return block;
}

QByteArray DataInformation::packDefaultConfiguration() const
{
    // Nothing of writeRecord goes in here, and the timetable stays empty through the 0xFF fill.
    QByteArray block = blankBlock();
    if (ashMode) {
        block[0x00C] = 1;
        block[0x00D] = 1;
        block[0x014] = char(relayList.first().code);
        block[0x00E] = char(relayList.first().code);
    }
    // The last duration is the custom one, code 8, so the 160 written to 0x015 below is the value
    // that belongs to it.
    block[0x010] = char(durationList.last().code);
    block[0x011] = 0;
    block[0x012] = 0;
    block[0x013] = 0;
    block[0x015] = char(160);
    if (!ashMode)
        block[0x014] = char(outputList.first().code);
    seal(block);
    return block;
}

void DataInformation::parseConfiguration(const QByteArray &block)
{
    // Cleared before the size check, so a block that is too short leaves default values and not
    // those of the previous read.
    readRecord = ConfigurationOfDevice();
    if (block.size() < kBlockSize)
        return;
    ConfigurationOfDevice &r = readRecord;
    const auto byte = [&block](int offset) { return quint8(block.at(offset)); };
    // The signature is only recorded; decoding goes on whatever it says.
    r.signatureValid = block.startsWith("GLT2");
    r.versionText = QString::number(u32At(block, 0x004));
    r.writeTimeText = QDateTime::fromSecsSinceEpoch(u32At(block, 0x008), Qt::UTC)
                          .toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    r.durationText = textOf(durationList, byte(0x010));
    r.turbo = byte(0x011) != 0;
    r.eco = byte(0x012) != 0;
    r.mute = byte(0x013) != 0;
    // With ashMode this byte belongs to relay 1, so the text here is merely the same code looked
    // up in another list.
    r.outputModeText = textOf(outputList, byte(0x014));
    r.customDuration = byte(0x015);
    if (ashMode) {
        r.timeTableEnabled = byte(0x00C) != 0;
        r.minAlarmTime = byte(0x00D);
        r.relay1ModeText = textOf(relayList, byte(0x014));
        r.relay2ModeText = textOf(relayList, byte(0x00E));
        r.configurationNotWritten = byte(0x00F) & 0x01;
        r.timeTableNotWritten = byte(0x00F) & 0x02;
        // The flag means the stored settings do not count, so the values just decoded are
        // overwritten with fixed ones. They are not those of packDefaultConfiguration: the
        // duration is the first in the list, not the custom one, and the custom value is 1, not
        // 160.
        if (r.configurationNotWritten) {
            r.durationText = durationList.first().text;
            r.customDuration = 1;
            r.minAlarmTime = 1;
            r.timeTableEnabled = true;
            r.turbo = r.eco = r.mute = false;
            r.outputModeText = outputList.first().text;
            r.relay1ModeText = relayList.first().text;
            r.relay2ModeText = relayList.first().text;
        }
        // Independent of the flag above: settings may be valid while the timetable is not, and
        // then the list stays empty.
        if (r.timeTableNotWritten)
            return;
    }
    for (int i = 0; i < kTimeTableEntries; ++i) {
        const QByteArray slot = block.mid(kTimeTableOffset + BlockOfTimeTable::kSize * i, BlockOfTimeTable::kSize);
        // An empty slot is skipped and does not end the table, so an index in timeTable can be
        // lower than the slot number in the block.
        if (BlockOfTimeTable::isEmptySlot(slot))
            continue;
        const BlockOfTimeTable entry = BlockOfTimeTable::decode(slot);
        // Status 3 means that both state bits are set, which is none of the defined states; the
        // entry is dropped and the rest are still read.
        if (entry.status == 3) {
            qCDebug(lcDataInformation).noquote()
                << QStringLiteral("██████████ Warning : Day not Added on Block TimeTable (status = %1)").arg(entry.status);
            continue;
        }
        r.timeTable.append(entry);
    }
}

// The index counts the entries kept by parseConfiguration, not the ones waiting in writeRecord.
// One that validEntry refuses yields a null value here and in the getters that follow.
QDate DataInformation::getTimeTableBeginDate(int i) const
{
    return validEntry(i) ? readRecord.timeTable.at(i).beginDate : QDate();
}

QDate DataInformation::getTimeTableEndDate(int i) const
{
    return validEntry(i) ? readRecord.timeTable.at(i).endDate : QDate();
}

QTime DataInformation::getTimeTableBeginTime(int i) const
{
    return validEntry(i) ? readRecord.timeTable.at(i).beginTime : QTime();
}

QTime DataInformation::getTimeTableEndTime(int i) const
{
    return validEntry(i) ? readRecord.timeTable.at(i).endTime : QTime();
}

QList<bool> DataInformation::getTimeTableDays(int i) const
{
    return validEntry(i) ? readRecord.timeTable.at(i).days : QList<bool>();
}

int DataInformation::getTimeTableStatus(int i) const
{
    // -1 tells a refused index from status 0, which is a real state.
    return validEntry(i) ? readRecord.timeTable.at(i).status : -1;
}
