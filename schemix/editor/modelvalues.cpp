/*
 * Converts edited QVariants into plain C++ types and checks that an index belongs to a flat table.
 * A converter refuses a variant whose type cannot convert, while the byte readers still succeed
 * with a fallback when only the parse fails.
 */
#include "schemix/editor/modelvalues.h"

namespace cc::gui::kvo::model_values {

bool isCell(const QAbstractItemModel *model, const QModelIndex &index)
{
    // The bounds are tested against the current size, so an index kept from before rows were
    // removed is refused.
    return index.isValid() && index.model() == model && !index.parent().isValid()
        && index.row() < model->rowCount() && index.column() < model->columnCount();
}

bool text(const QVariant &value, QString *out)
{
    if (!value.isValid() || !value.canConvert<QString>())
        return false;
    *out = value.toString();
    return true;
}

bool flag(const QVariant &value, bool *out)
{
    if (!value.isValid() || !value.canConvert<bool>())
        return false;
    *out = value.toBool();
    return true;
}

bool hexByte(const QVariant &value, quint8 *out)
{
    QString digits;
    if (!text(value, &digits))
        return false;
    bool ok = false;
    // " 1a " gives 0x1A and "1FF" gives 0xFF.
    const qulonglong number = digits.trimmed().toULongLong(&ok, 16);
    *out = ok ? quint8(number & 0xFF) : 0;
    return true;
}

bool lowByte(const QVariant &value, quint8 *out)
{
    if (!value.isValid() || !value.canConvert<qlonglong>())
        return false;
    bool ok = false;
    // 300 is stored as 44.
    const qlonglong number = value.toLongLong(&ok);
    *out = ok ? quint8(quint64(number) & 0xFF) : 0;
    return true;
}

bool channelClass(const QVariant &value, DeviceType *out)
{
    if (!value.isValid() || !value.canConvert<uint>())
        return false;
    bool ok = false;
    const uint code = value.toUInt(&ok);
    // The range test precedes the cast, so 0x110 cannot pass as 0x10.
    if (!ok || code > 0xFF || channelClassIndex(DeviceType(code)) < 0)
        return false;
    *out = DeviceType(code);
    return true;
}

} // namespace cc::gui::kvo::model_values
