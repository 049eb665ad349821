#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <QMetaType>
#include <memory>
#include <utility>
#include <vector>

#include "schemix/scheme/gui/propertyitemgenerator.h"
#include "schemix/scheme/gui/guischeme.h"
#include "schemix/scheme/gui/systemmodelcolumn.h"

namespace cc {
class SchemeProfile;
}
namespace cc::gui {
class GuiScheme;
}

namespace cc::gui::kvo {

// What the remove-icon commands write into an icon cell (Qt declares pairs itself).
using TextIconPair = std::pair<QString, QIcon>;

// The GUI columns of the open scheme; the column objects are the scheme's own.
class ColumnsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum ColumnIndex { COLM_Header, COLM_ColumnType, COLM_Property, COLM_Tooltip, COLM_Icon, COLM_ColumnData };
    Q_ENUM(ColumnIndex)

    explicit ColumnsModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Edit role only; false when nothing is stored.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;

    void setColumns(const GuiScheme &scheme);
    const SystemModelColumns &columnList() const { return m_columns; }
    // Right after row (at 0 for a negative row, at the end past the list).
    bool createColumn(int row);
    SystemModelColumnPtr columnAt(const QModelIndex &index) const;
    void setProfile(const std::shared_ptr<SchemeProfile> &profile) { m_profile = profile; }

signals:
    void representationTypeChanged(QModelIndex index);

private:
    SystemModelColumns m_columns;
    std::shared_ptr<SchemeProfile> m_profile;
};

// "std::shared_ptr<cc::gui::PropertyItemGenerator>" and the text-and-icon pair.
void registerColumnsMetaTypes();

} // namespace cc::gui::kvo

Q_DECLARE_METATYPE(cc::gui::PropertyItemGeneratorPtr)
