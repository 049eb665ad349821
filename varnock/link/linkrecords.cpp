/*
 * Converts between coordinator byte records and values the program can use or show, and makes the
 * records known to Qt's meta-type system. Clock fields pass through a pair of BCD helpers, one for
 * each direction. Script address and model masks are read and changed through range-checked bit
 * accessors, which the default relay configuration also uses to fill its scripts. The text
 * functions only format values. The registration has to run before a queued signal carries one of
 * the types.
 */
#include "varnock/link/linkrecords.h"

namespace {
// Holds for 0..99, one decimal digit per nibble: 59 becomes 0x59.
quint8 toBcd(int value)
{
    return quint8((value / 10) << 4 | (value % 10));
}

// -1 for a nibble above 9.
int fromBcd(quint8 value)
{
    const int high = value >> 4;
    const int low = value & 0x0F;
    return high > 9 || low > 9 ? -1 : high * 10 + low;
}

// Address 250 lands in byte 31, the last of addressMask, so this check also keeps the index inside
// the array.
bool addressInRange(int address)
{
    return address >= 1 && address <= kLoopAddressMax;
}

// 64 models fill the 8 mask bytes exactly; 0xFF, "any model" in a registration, is refused here.
bool modelInRange(int model)
{
    return model >= 0 && model < 64;
}
} // namespace

dateTimeRele_t dateTimeRele_t::fromDateTime(const QDateTime &time)
{
    const QDate d = time.date();
    const QTime t = time.time();
    dateTimeRele_t r;
    r.second = toBcd(t.second());
    r.minute = toBcd(t.minute());
    r.hour = toBcd(t.hour());
    r.day = toBcd(d.day());
    // The remainder turns only Sunday's 7 into 0; Monday to Saturday keep 1..6.
    r.weekday = quint8(d.dayOfWeek() % 7); // Qt: Monday 1 .. Sunday 7
    r.month = toBcd(d.month());
    // The century is dropped and toDateTime adds 2000, so only 2000..2099 survive the round trip.
    r.year = toBcd(d.year() % 100);
    return r;
}

QDateTime dateTimeRele_t::toDateTime() const
{
    const int y = fromBcd(year);
    const int mo = fromBcd(month);
    const int d = fromBcd(day);
    const int h = fromBcd(hour);
    const int mi = fromBcd(minute);
    const int s = fromBcd(second);
    // Needed before the date check: a year of -1 would otherwise pass as 1999. The weekday byte is
    // not consulted.
    if (y < 0 || mo < 0 || d < 0 || h < 0 || mi < 0 || s < 0)
        return QDateTime();
    const QDate date(2000 + y, mo, d);
    const QTime clock(h, mi, s);
    if (!date.isValid() || !clock.isValid())
        return QDateTime();
    return QDateTime(date, clock);
}

bool eventScriptInfo_t::hasAddress(int address) const
{
    if (!addressInRange(address))
        return false;
    // Address 10 is bit 1 of byte 1, mask 0x02.
    return addressMask[(address - 1) / 8] & (1 << ((address - 1) % 8));
}

void eventScriptInfo_t::setAddress(int address, bool on)
{
    if (!addressInRange(address))
        return;
    const quint8 bit = quint8(1 << ((address - 1) % 8));
    quint8 &byte = addressMask[(address - 1) / 8];
    byte = on ? quint8(byte | bit) : quint8(byte & ~bit);
}

bool eventScriptInfo_t::hasModel(int model) const
{
    if (!modelInRange(model))
        return false;
    return modelMask[model / 8] & (1 << (model % 8));
}

void eventScriptInfo_t::setModel(int model, bool on)
{
    if (!modelInRange(model))
        return;
    const quint8 bit = quint8(1 << (model % 8));
    quint8 &byte = modelMask[model / 8];
    byte = on ? quint8(byte | bit) : quint8(byte & ~bit);
}

// Slots not listed in the table keep event 0 and stay empty.
relayConfiguration_t relayConfiguration_t::factoryDefaults()
{
    struct Default
    {
        int output;
        int script;
        quint8 event;
        QList<int> models;
    };
    const QList<int> alarm{3, 16, 21};
    const QList<int> alarmAndCoordinator{0, 3, 16, 21};
    const QList<Default> defaults{
        {0, 0, 42, alarm}, {1, 0, 43, {3}},  {2, 0, 3, alarm},  {2, 1, 5, alarmAndCoordinator},
        {3, 0, 1, alarmAndCoordinator},      {4, 0, 51, alarm}, {5, 0, 52, {3}},
        {6, 0, 4, alarm},  {6, 1, 14, alarmAndCoordinator},
    };
    relayConfiguration_t c;
    // Output 7 gets no script, only the inverted bit.
    c.outputConfig[7] = 0x01;
    for (const Default &d : defaults) {
        eventScriptInfo_t &s = c.scripts[d.output][d.script];
        s.event = d.event;
        // Sets bytes 0..30 to 0xFF and byte 31 to 0x03, as 250 = 31 * 8 + 2.
        for (int a = 1; a <= kLoopAddressMax; ++a)
            s.setAddress(a);
        for (int m : d.models)
            s.setModel(m);
    }
    return c;
}

QString manufactureDateText(quint8 month, quint8 year)
{
    if (month < 1 || month > 12 || year > 99)
        return QStringLiteral("XX.XX");
    return QStringLiteral("%1.%2").arg(month, 2, 10, QLatin1Char('0')).arg(year, 2, 10, QLatin1Char('0'));
}

QString voltageText(quint8 tenths)
{
    // Integer arithmetic keeps the tenth exact: 5 gives "0,5 V".
    return QStringLiteral("%1,%2 V").arg(tenths / 10).arg(tenths % 10);
}

QString versionText(quint16 version)
{
    return QStringLiteral("%1").arg(version, 4, 16, QLatin1Char('0')).toUpper();
}

void registerLinkRecords()
{
    qRegisterMetaType<sendMessageInfo_t>("sendMessageInfo_t");
    qRegisterMetaType<answerMessageInfo_t>("answerMessageInfo_t");
    qRegisterMetaType<commandToSend_t>("commandToSend_t");
    qRegisterMetaType<structSendMessageASH_t>("structSendMessageASH_t");
    qRegisterMetaType<coordinatorInfo_t>("coordinatorInfo_t");
    qRegisterMetaType<coordStatus_t>("coordStatus_t");
    qRegisterMetaType<fullStatusDevice_t>("fullStatusDevice_t");
    qRegisterMetaType<flagsCoordDisable_t>("flagsCoordDisable_t");
    qRegisterMetaType<deviceInformation_t>("deviceInformation_t");
    qRegisterMetaType<reportPowerRele_t>("reportPowerRele_t");
    qRegisterMetaType<dateTimeRele_t>("dateTimeRele_t");
    qRegisterMetaType<eventScriptInfo_t>("eventScriptInfo_t");
    qRegisterMetaType<logReleEvent_t>("logReleEvent_t");
    qRegisterMetaType<startUdateFirmware_t>("startUdateFirmware_t");
    qRegisterMetaType<infoRegistrationDialog_t>("infoRegistrationDialog_t");
    qRegisterMetaType<registrationSet_t>("registrationSet_t");
    qRegisterMetaType<addMenuRequested_t>("addMenuRequested_t");
    qRegisterMetaType<dataDeviceDialog_t>("dataDeviceDialog_t");
    qRegisterMetaType<greltASettingsData_t>("greltASettingsData_t");
    // Queued connections look argument types up by name, so the one list type is registered under
    // both spellings.
    qRegisterMetaType<QList<quint8>>("QList<quint8>");
    qRegisterMetaType<QList<quint8>>("QList<uchar>");
    qRegisterMetaType<QPointer<QStandardItemModel>>("QPointer<QStandardItemModel>");
}
