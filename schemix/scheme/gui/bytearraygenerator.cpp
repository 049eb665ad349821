/*
 * Turns a byte string into the text of a display item, one piece of text per code. itemForValue
 * picks the layout from the device id: packed nibbles, renumbered codes, bracketed symbols, or
 * formatBytes for the remaining devices. Apart from the symbol layout, these go through codeText,
 * so the table must first be filled by setCodeTexts or fromVariant; until then codes appear as hex
 * placeholders.
 */
#include "schemix/scheme/gui/bytearraygenerator.h"

#include <QVariantMap>

#include "schemix/scheme/gui/nodepropertyitem.h"

namespace cc::gui {

namespace {
using ByteVector = std::vector<unsigned char>;

bool isByteVector(const QVariant &value)
{
    return value.userType() == qMetaTypeId<ByteVector>();
}

ByteVector byteVectorOf(const QVariant &value)
{
    // Another type yields an empty vector, so the fixed layouts of itemForValue show an empty text
    // for it.
    return isByteVector(value) ? value.value<ByteVector>() : ByteVector();
}

bool isNumber(const QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::Bool:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

// The keys of that device kind: digits, "i", "#" and two pictograms; bit 0x80
// doubles the brackets.
QString symbolOf(quint8 byte)
{
    // The bracket bit is masked off before the lookup: 0x8A gives key 10 and ends as "((i))".
    const quint8 key = byte & 0x7F;
    QString symbol;
    if (key <= 9)
        symbol = QString::number(key);
    else if (key == 10)
        symbol = QStringLiteral("i");
    else if (key == 11)
        symbol = QStringLiteral("#");
    else if (key == 12)
        symbol = QStringLiteral("\u25B2");
    else if (key == 13)
        symbol = QStringLiteral("\u25B2\u2302");
    // Keys 14 to 127 have no symbol. The whole byte is shown then, bit 0x80 included, so 0x8E
    // reads "(0x8e)".
    if (symbol.isEmpty())
        return QStringLiteral("(0x") + QString::number(byte, 16) + QStringLiteral(")");
    return (byte & 0x80) ? QStringLiteral("((") + symbol + QStringLiteral("))")
                         : QStringLiteral("(") + symbol + QStringLiteral(")");
}

// That device kind numbers codes 11 to 13 in another order than the code table.
quint8 swappedCode(quint8 byte)
{
    switch (byte) {
    case 13: return 11;
    case 12: return 10;
    case 11: return 12;
    default: return byte;
    }
}
} // namespace

QString ByteArrayGenerator::codeText(quint8 code) const
{
    // A code missing from the hash yields an empty string and so shares the path of a stored empty
    // text: 0x1F reads "?1f?".
    const QString text = m_codeTexts.value(code);
    if (!text.isEmpty())
        return text;
    return QStringLiteral("?") + QString::number(code, 16) + QStringLiteral("?");
}

QString ByteArrayGenerator::formatBytes(const QVariant &value) const
{
    if (!value.isValid())
        return QString();
    QString text;
    if (isByteVector(value)) {
        for (unsigned char byte : value.value<ByteVector>())
            text += codeText(byte) + QLatin1Char(' ');
        return text;
    }
    // Numbers convert to QByteArray too, but as decimal digits: 5 would become the character '5'
    // and be looked up as 0x35. They are kept out here and read as a single code below.
    if (!isNumber(value) && value.canConvert<QByteArray>()) {
        for (char byte : value.toByteArray())
            text += codeText(quint8(byte)) + QLatin1Char(' ');
        return text;
    }
    return codeText(value.value<uchar>());
}

QVariant ByteArrayGenerator::toVariant() const
{
    QVariantMap map;
    // Keys are unpadded hex, the form fromVariant parses: code 10 is stored under "a".
    for (auto it = m_codeTexts.cbegin(); it != m_codeTexts.cend(); ++it)
        map.insert(QString::number(it.key(), 16), it.value());
    return map;
}

void ByteArrayGenerator::fromVariant(const QVariant &data)
{
    m_codeTexts.clear();
    const QVariantMap map = data.toMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        bool ok = false;
        const uint code = it.key().toUInt(&ok, 16);
        // A key that is not hex lands on code 0 and a larger one keeps its low byte, so "10a"
        // becomes 0x0A. When two keys meet on one code, the later one in map order replaces the
        // earlier.
        m_codeTexts.insert(ok ? quint8(code & 0xFF) : 0, it.value().toString());
    }
}

NodePropertyItem *ByteArrayGenerator::itemForValue(const NodeId &node, const QVariant &value, const QVariant &) const
{
    const DeviceId id = node.deviceId();
    QString text;
    if ((id.b0() == 0x34 || id.b0() == 0x33) && id.b1() == 0x34 && id.b2() == 0x10) {
        // one key per nibble, low first; 0xF fills an unused nibble
        for (unsigned char byte : byteVectorOf(value)) {
            // 0x21 gives the texts of 1 and 2, and 0xF3 just that of 3. A low nibble of 0xF skips
            // the byte without looking at its high nibble.
            const quint8 low = byte & 0x0F;
            if (low == 0x0F)
                continue;
            text += codeText(low) + QLatin1Char(' ');
            const quint8 high = byte >> 4;
            if (high != 0x0F)
                text += codeText(high) + QLatin1Char(' ');
        }
    } else if (id == DeviceId(0x32, 0x34, 0x10)) {
        for (unsigned char byte : byteVectorOf(value))
            text += codeText(swappedCode(byte)) + QLatin1Char(' ');
    } else if (id == DeviceId(0x35, 0x35, 0x10)) {
        for (unsigned char byte : byteVectorOf(value))
            text += symbolOf(byte) + QLatin1Char(' ');
    } else {
        text = formatBytes(value);
    }
    auto *item = new NodePropertyItem;
    item->setText(text);
    return item;
}

} // namespace cc::gui
