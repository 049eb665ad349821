/*
 * Parses, edits, prints and hashes three-byte device ids, and maps channel classes between code,
 * index and text. The first byte holds the class in its high nibble and the version in its low
 * one; the second holds the subtype in its high nibble. The two parsers differ in strictness: the
 * QString constructor turns an unreadable part into 0, while fromPlainHex refuses the whole text
 * and leaves the target untouched.
 */
#include "schemix/scheme/deviceid.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>

namespace cc {

namespace {
// The position is the class nibble: entry 2, Executive, has code 0x20. A new entry needs
// kClassCount raised too.
constexpr const char *kClassTexts[] = {
    QT_TRANSLATE_NOOP("Channel class", "System"),
    QT_TRANSLATE_NOOP("Channel class", "Security"),
    QT_TRANSLATE_NOOP("Channel class", "Executive"),
    QT_TRANSLATE_NOOP("Channel class", "Interface"),
    QT_TRANSLATE_NOOP("Channel class", "Analog"),
};
constexpr int kClassCount = 5;

quint8 hexPart(const QStringRef &part)
{
    bool ok = false;
    const uint v = part.toUInt(&ok, 16);
    return ok ? quint8(v & 0xFF) : 0;
}
} // namespace

qint64 plainHexValue(const char *data, int size)
{
    // At most eight digits keep the value within 32 bits, so -1 stays free to mean unreadable
    // text.
    if (size < 1 || size > 8)
        return -1;
    qint64 v = 0;
    for (int i = 0; i < size; ++i) {
        const char c = data[i];
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            return -1;
        v = v * 16 + digit;
    }
    return v;
}

bool DeviceId::fromPlainHex(const char *data, int size, DeviceId *id)
{
    const char *end = data + size;
    const char *first = std::find(data, end, ' ');
    const char *second = first == end ? end : std::find(first + 1, end, ' ');
    // Demands exactly two spaces. Empty parts, as in "1  2", fail below, where plainHexValue gets
    // size 0.
    if (second == end || std::find(second + 1, end, ' ') != end)
        return false;
    const qint64 b0 = plainHexValue(data, int(first - data));
    const qint64 b1 = plainHexValue(first + 1, int(second - first - 1));
    const qint64 b2 = plainHexValue(second + 1, int(end - second - 1));
    if (b0 < 0 || b1 < 0 || b2 < 0)
        return false;
    *id = DeviceId(quint8(b0 & 0xFF), quint8(b1 & 0xFF), quint8(b2 & 0xFF));
    return true;
}

DeviceId::DeviceId(const QString &text)
{
    // Empty parts are kept so that a doubled space counts as one part more and the text is
    // rejected.
    const QVector<QStringRef> parts = text.splitRef(QLatin1Char(' '), Qt::KeepEmptyParts);
    if (parts.size() != 3)
        return;
    m_b0 = hexPart(parts.at(0));
    m_b1 = hexPart(parts.at(1));
    m_b2 = hexPart(parts.at(2));
}

DeviceType DeviceId::channelClass() const
{
    const int nibble = m_b0 >> 4;
    // 0x23 gives nibble 2 and so 0x20; nibbles from 5 up name no class.
    return nibble <= 4 ? DeviceType(nibble << 4) : kNoChannelClass;
}

void DeviceId::setChannelClass(DeviceType code)
{
    // The code must have a clear low nibble, or its bits would mix into the version: 0x13 with
    // code 0x20 becomes 0x23.
    m_b0 = quint8((m_b0 & 0x0F) | code);
}

void DeviceId::setVersion(quint8 v)
{
    m_b0 = quint8((m_b0 & 0xF0) | (v & 0x0F));
}

void DeviceId::setSubtype(quint8 s)
{
    // Only the low four bits of s survive: with m_b1 at 0x25, s = 3 gives 0x35.
    m_b1 = quint8(((s << 4) & 0xFF) | (m_b1 & 0x0F));
}

QString DeviceId::toString() const
{
    // Parts are not padded: bytes 0x0a, 0x00, 0x1f print as "a 0 1f".
    return QStringLiteral("%1 %2 %3").arg(uint(m_b0), 0, 16).arg(uint(m_b1), 0, 16).arg(uint(m_b2), 0, 16);
}

quint32 fnv1a32(quint32 key)
{
    quint32 h = 0x811C9DC5u;
    for (int i = 0; i < 4; ++i) {
        // Takes the low byte first by shifting, so the result doesn't depend on the machine's byte
        // order.
        h ^= (key >> (8 * i)) & 0xFFu;
        h *= 0x01000193u;
    }
    return h;
}

quint32 deviceIdHash(const DeviceId &id)
{
    const quint32 k = (((quint32(id.b0()) << 2) | id.b1()) << 2) | id.b2();
    return fnv1a32(k);
}

DeviceType channelClassFromIndex(int index)
{
    return index >= 0 && index < kClassCount ? DeviceType(index << 4) : kNoChannelClass;
}

int channelClassIndex(DeviceType code)
{
    // 0x30 gives 3, while 0x35 and 0x50 give -1.
    return (code & 0x0F) == 0 && (code >> 4) < kClassCount ? code >> 4 : -1;
}

QString channelClassText(DeviceType code)
{
    const int index = channelClassIndex(code);
    if (index < 0)
        return QCoreApplication::translate("Channel class", "Unknown");
    return QCoreApplication::translate("Channel class", kClassTexts[index]);
}

DeviceType channelClassFromText(const QString &text)
{
    for (int i = 0; i < kClassCount; ++i) {
        // Compares with the untranslated texts: "analog" matches entry 4 and gives 0x40.
        if (text.compare(QLatin1String(kClassTexts[i]), Qt::CaseInsensitive) == 0)
            return channelClassFromIndex(i);
    }
    return kNoChannelClass;
}

} // namespace cc
