/*
 * Gives the representation tables their shared behaviour: editable cell flags, headers built from
 * a static column list, and cell colours taken from an item or, failing that, from the style. A
 * table's headerData passes its column list to columnHeader, which puts the delegate type into a
 * QVariant under the user role; preferredDelegateTypeOf turns that value back into the type for
 * whoever reads the header.
 */
#include "schemix/editor/propertytablemodel.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPalette>
#include <QStyle>

#include "schemix/scheme/gui/nodepropertyitem.h"

namespace cc::gui::kvo {

PreferredDelegateType preferredDelegateTypeOf(const QVariant &value)
{
    if (value.userType() == qMetaTypeId<PreferredDelegateType>())
        return value.value<PreferredDelegateType>();
    bool ok = false;
    const int code = value.toInt(&ok);
    // An unset or non-numeric value fails the conversion and a code such as 6 fails the range
    // test, so no number outside the enum gets cast.
    if (!ok || code < 0 || code > int(PreferredDelegateType::RangeBound))
        return PreferredDelegateType::Plain;
    return PreferredDelegateType(code);
}

void registerPropertyTableMetaTypes()
{
    qRegisterMetaType<PreferredDelegateType>("cc::gui::kvo::PreferredDelegateType");
}

Qt::ItemFlags PropertyTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
}

QVariant PropertyTableModel::columnHeader(const char *context, const PropertyTableColumn *columns, int count,
                                          int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section >= 0 && section < count) {
        if (role == Qt::DisplayRole)
            return QCoreApplication::translate(context, columns[section].title);
        if (role == Qt::UserRole)
            return QVariant::fromValue(columns[section].delegate);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

QBrush PropertyTableModel::brushOrPalette(const NodePropertyItem &item, int role)
{
    // The item may store a brush or a bare colour; the colour is wrapped so that callers get a
    // brush either way.
    if (item.hasData(role))
        return item.data(role).userType() == QMetaType::QBrush ? item.data(role).value<QBrush>()
                                                                : QBrush(item.data(role).value<QColor>());
    const QPalette palette = QApplication::style() ? QApplication::style()->standardPalette() : QPalette();
    return QBrush(palette.color(role == Qt::ForegroundRole ? QPalette::Text : QPalette::Base));
}

void PropertyTableModel::setItemIconPath(NodePropertyItem &item, const QString &path)
{
    item.setIconPath(path);
    if (path.isEmpty())
        item.clearData(Qt::DecorationRole);
}

} // namespace cc::gui::kvo
