#pragma once

#include "schemix/editor/listtablemodel.h"
#include <QPointer>

#include "schemix/scheme/propertylocation.h"

namespace cc::gui::kvo {

class PropertiesModel;

// The input or output locations of one command, as its own copy. Nothing is
// checked: bit ranges, their order and overlaps are stored as entered.
class CommandDataModel : public ListTableModel<PropertyLocation>
{
    Q_OBJECT
public:
    enum ColumnIndex {
        CDM_PropertyId,
        CDM_Byte,
        CDM_FirstBit,
        CDM_LastBit,
    };
    Q_ENUM(ColumnIndex)

    explicit CommandDataModel(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // A property id is looked up in the properties model; an unknown one changes nothing.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void setLocations(const PropertyLocations &locations);
    PropertyLocations locations() const { return m_entries; }
    // A location without property, byte and bits 0, after the last row.
    void appendLocation();
    void setPropertiesModel(PropertiesModel *model) { m_propertiesModel = model; }

private:
    QPointer<PropertiesModel> m_propertiesModel;
};

} // namespace cc::gui::kvo
