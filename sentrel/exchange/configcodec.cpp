/*
 * Converts the common and network part of a settings record between its bytes and the texts of the
 * form. Encoding works on a copy, refuses the first bad value with a message, and replaces the
 * caller's record at the very end. Decoding reads the same offsets back, but also normalises the
 * station addresses inside the caller's record. Both compare the record length with the layout
 * first, because the helpers rely on fixed offsets lying inside the record. SIM profile addresses
 * are stored as padded text, Ethernet addresses as four raw bytes.
 */
#include "sentrel/exchange/configcodec.h"

#include <QStringList>

#include <cstring>

namespace sentrel {

using namespace record;

namespace {

void zeroBytes(QByteArray &record, int offset, int count)
{
    std::memset(record.data() + offset, 0, size_t(count));
}

QString profileTab(bool profileA)
{
    return profileA ? QStringLiteral("GSM2") : QStringLiteral("GSM1");
}

// Reads one decimal octet, ignoring surrounding blanks. Empty text counts as 0 where emptyIsZero
// is set: the Ethernet edits allow it, the station addresses of the SIM profiles refuse it. On
// failure *octet is left untouched; error may be null.
bool octetFromText(const QString &text, bool emptyIsZero, const QString &field, quint8 *octet, QString *error)
{
    const QString t = text.trimmed();
    if (t.isEmpty() && emptyIsZero) {
        *octet = 0;
        return true;
    }
    bool ok = false;
    const int v = t.toInt(&ok, 10);
    if (!ok || v < 0 || v > 255) {
        // The two-string arg() fills both places in one pass, so a "%1" typed into the edit is
        // shown as typed and not replaced.
        if (error)
            *error = QStringLiteral("Неверное значение в поле %1: \"%2\" (допустимо от 0 до 255)").arg(field, text);
        return false;
    }
    *octet = quint8(v);
    return true;
}

// Station address text: "192.168.001.010" and a zero byte.
bool encodeStation(QByteArray &record, int offset, const std::array<QString, 4> &octets, const QString &field,
                   QString *error)
{
    QByteArray text;
    for (int k = 0; k < 4; ++k) {
        quint8 v = 0;
        if (!octetFromText(octets[size_t(k)], false, field, &v, error))
            return false;
        if (k > 0)
            text.append('.');
        // Pads to three digits: 7 becomes 1007, whose last three characters are "007". With the
        // dots the text is exactly 15 characters, so the 16-byte field keeps a zero at its end.
        text.append(QByteArray::number(1000 + v).right(3));
    }
    zeroBytes(record, offset, kStationFieldSize);
    std::memcpy(record.data() + offset, text.constData(), size_t(text.size()));
    return true;
}

bool encodeQuoted(QByteArray &record, int offset, int fieldSize, int maxLength, const QString &text,
                  const QString &field, QString *error)
{
    // The limit is two less than the field size, which leaves room for both quotes: 30 characters
    // plus 2 fill the 32-byte APN field, 14 plus 2 the 16-byte user and password fields. A text of
    // full length therefore has no zero behind it.
    if (text.size() > maxLength) {
        if (error)
            *error = QStringLiteral("Поле %1: не более %2 символов").arg(field).arg(maxLength);
        return false;
    }
    zeroBytes(record, offset, fieldSize);
    char *p = record.data() + offset;
    *p++ = '"';
    for (const QChar c : text)
        *p++ = char(c.unicode() & 0xff); // the panel keeps one byte per character
    *p = '"';
    return true;
}

QString decodeQuoted(const QByteArray &record, int offset, int fieldSize)
{
    QString text;
    for (int i = 0; i < fieldSize; ++i) {
        const char c = record.at(offset + i);
        // Quotes and zeros are dropped wherever they stand, and the scan covers the whole field,
        // since a full-length text has no terminator to stop at.
        if (c != '"' && c != '\0')
            text.append(QChar(quint8(c)));
    }
    return text;
}

std::array<QString, 4> decodeStation(QByteArray &record, int offset)
{
    for (int i = 0; i < kStationFieldSize - 1; ++i) {
        char &c = record.data()[offset + i];
        if (c < '0' || c > '9')
            c = '0';
    }
    std::array<QString, 4> octets;
    for (int k = 0; k < 4; ++k) {
        const QByteArray digits = record.mid(offset + 4 * k, 3);
        octets[size_t(k)] = QString::number(digits.toInt());
    }
    return octets;
}

bool encodeProfile(QByteArray &record, int base, const SimProfileValues &p, bool profileA, QString *error)
{
    const QString tab = profileTab(profileA);
    // The && chain stops at the first refused field, so error holds one message; fields already
    // written are lost with the caller's working copy.
    return encodeQuoted(record, base + kApn, kApnFieldSize, kApnMaxLength, p.apn, QStringLiteral("APN (%1)").arg(tab), error)
           && encodeQuoted(record, base + kUser, kUserFieldSize, kUserMaxLength, p.user,
                           QStringLiteral("Пользователь (%1)").arg(tab), error)
           && encodeQuoted(record, base + kPassword, kUserFieldSize, kUserMaxLength, p.password,
                           QStringLiteral("Пароль (%1)").arg(tab), error)
           && encodeStation(record, base + kStation1, p.station1, QStringLiteral("(1) IP адрес ПЦН (%1)").arg(tab), error)
           && encodeStation(record, base + kStation2, p.station2, QStringLiteral("(2) IP адрес ПЦН (%1)").arg(tab), error);
}

SimProfileValues decodeProfile(QByteArray &record, int base)
{
    SimProfileValues p;
    p.apn = decodeQuoted(record, base + kApn, kApnFieldSize);
    p.user = decodeQuoted(record, base + kUser, kUserFieldSize);
    p.password = decodeQuoted(record, base + kPassword, kUserFieldSize);
    p.station1 = decodeStation(record, base + kStation1);
    p.station2 = decodeStation(record, base + kStation2);
    return p;
}

bool encodeEthernet(QByteArray &record, int offset, const std::array<QString, 4> &edits, const QString &field,
                    QString *error)
{
    // Edit by edit: an empty edit is 0 rather than shifting the later octets forward.
    quint8 octets[4];
    for (int k = 0; k < 4; ++k) {
        if (!octetFromText(edits[size_t(k)], true, field, &octets[k], error))
            return false;
    }
    std::memcpy(record.data() + offset, octets, 4);
    return true;
}

} // namespace

void ClearNetworkFields(ConfigFormValues &values)
{
    for (SimProfileValues *p : {&values.profileA, &values.profileB}) {
        p->apn.clear();
        p->user.clear();
        p->password.clear();
    }
    for (QString &s : values.profileA.station1)
        s.clear();
    for (QString &s : values.profileA.station2)
        s.clear();
    values.serial.clear();
}

bool CheckInputFields(ConfigFormValues &values, bool autonomousMode)
{
    // Autonomous mode writes byte 56 alone: the network edits are neither
    // checked nor touched, so the panel's own network settings survive a
    // round through autonomous mode.
    if (autonomousMode)
        return true;
    const SimProfileValues &a = values.profileA;
    const SimProfileValues &b = values.profileB;
    if (values.serial.isEmpty() || a.apn.isEmpty() || a.user.isEmpty() || a.password.isEmpty() || b.apn.isEmpty()
        || b.user.isEmpty() || b.password.isEmpty())
        return false;
    for (const QString &s : a.station1)
        if (s.isEmpty())
            return false;
    for (const QString &s : a.station2)
        if (s.isEmpty())
            return false;
    return true;
}

QVector<quint8> ParseIpAddress(const QString &text)
{
    QVector<quint8> octets;
    const QStringList groups = text.split(QLatin1Char('.'));
    for (const QString &g : groups) {
        if (g.isEmpty())
            continue;
        // A group that is not a number counts as 0, so "10.300.x" gives 10, 44 and 0. The number
        // of groups is not checked, so callers can get more or fewer than four octets.
        octets.append(quint8(g.toInt() & 0xff));
    }
    return octets;
}

bool EncodeConfigFromForm(QByteArray &record, const ConfigFormValues &values, quint8 modeByte, bool autonomousMode,
                          const RecordLayout &layout, QString *error)
{
    if (record.size() != layout.length) {
        if (error)
            *error = QStringLiteral("Неверная длина записи настроек: %1").arg(record.size());
        return false;
    }
    QByteArray r = record;
    r[kModeByte] = char(modeByte);
    // Either the caller's flag or one of two bits in the mode byte ends the encoding here: byte 56
    // alone has changed, and the form's other values are not looked at.
    if (autonomousMode || (modeByte & (kModeNoSimCard | kModeAutonomous))) {
        record = r;
        return true;
    }

    char &reader = r.data()[layout.readerInterfaceOffset];
    reader = char(values.readerInterface == 1 ? (quint8(reader) | 0x01) : (quint8(reader) & 0xfe));

    bool ok = false;
    const qint32 serial = values.serial.trimmed().toInt(&ok, 10);
    if (!ok) {
        if (error)
            *error = QStringLiteral("Неверный серийный номер: \"%1\"").arg(values.serial);
        return false;
    }
    // Unsigned, so that the shifts pick plain bytes for a negative number too: 258 is stored as 00
    // 00 01 02, and -1 as FF FF FF FF, which the decoder's cast to qint32 turns back into -1.
    const quint32 u = quint32(serial);
    r[kSerialNumber] = char(u >> 24);
    r[kSerialNumber + 1] = char(u >> 16);
    r[kSerialNumber + 2] = char(u >> 8);
    r[kSerialNumber + 3] = char(u);

    for (int base : {kProfileA, kProfileB}) {
        zeroBytes(r, base + kStation1, kStationFieldSize);
        zeroBytes(r, base + kStation2, kStationFieldSize);
    }
    if (!encodeProfile(r, kProfileA, values.profileA, true, error)
        || !encodeProfile(r, kProfileB, values.profileB, false, error))
        return false;

    if (!encodeEthernet(r, kEthernetStation, values.stationAddress, QStringLiteral("IP адрес ПЦН"), error)
        || !encodeEthernet(r, kEthernetGateway, values.gateway, QStringLiteral("Шлюз"), error)
        || !encodeEthernet(r, kEthernetPanel, values.panelAddress, QStringLiteral("IP адрес прибора"), error))
        return false;

    record = r;
    return true;
}

ConfigFormValues DecodeConfigToForm(QByteArray &record, const RecordLayout &layout)
{
    ConfigFormValues v;
    // A record of the wrong length yields default values, with dhcp false, and is not modified.
    if (record.size() != layout.length)
        return v;
    const auto byte = [&record](int i) { return quint8(record.at(i)); };
    const quint32 serial = (quint32(byte(kSerialNumber)) << 24) | (quint32(byte(kSerialNumber + 1)) << 16)
                           | (quint32(byte(kSerialNumber + 2)) << 8) | quint32(byte(kSerialNumber + 3));
    v.serial = QString::number(qint32(serial));
    v.readerInterface = byte(layout.readerInterfaceOffset) & 0x01;
    v.profileA = decodeProfile(record, kProfileA);
    v.profileB = decodeProfile(record, kProfileB);
    for (int k = 0; k < 4; ++k) {
        v.stationAddress[size_t(k)] = QString::number(byte(kEthernetStation + k));
        v.gateway[size_t(k)] = QString::number(byte(kEthernetGateway + k));
        v.panelAddress[size_t(k)] = QString::number(byte(kEthernetPanel + k));
    }
    v.dhcp = true;
    // One octet other than "0" in the gateway or panel address is enough to clear dhcp; the
    // station address has no say.
    for (int k = 0; k < 4; ++k) {
        if (v.gateway[size_t(k)] != QLatin1String("0") || v.panelAddress[size_t(k)] != QLatin1String("0"))
            v.dhcp = false;
    }
    return v;
}

} // namespace sentrel
