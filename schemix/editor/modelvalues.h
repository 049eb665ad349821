#pragma once

#include <QAbstractItemModel>
#include <QVariant>

#include "schemix/scheme/deviceid.h"

// How the editor models read edited values. Each returns false, leaving *out
// alone, when the variant is empty or of a type that does not convert at all;
// a text that does not parse gives the fallback named.
namespace cc::gui::kvo::model_values {

// A cell of this flat table (checked without Qt's warning for an invalid index).
bool isCell(const QAbstractItemModel *model, const QModelIndex &index);

bool text(const QVariant &value, QString *out);
bool flag(const QVariant &value, bool *out);
// An unsigned hexadecimal text, its low 8 bits; 0 when it does not parse.
bool hexByte(const QVariant &value, quint8 *out);
// An unsigned number, its low 8 bits; 0 when it does not parse.
bool lowByte(const QVariant &value, quint8 *out);
// One of the five class codes; any other value is refused.
bool channelClass(const QVariant &value, DeviceType *out);

} // namespace cc::gui::kvo::model_values
