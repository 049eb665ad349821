#pragma once

#include "schemix/editor/listtablemodel.h"
#include <memory>
#include <vector>

#include "schemix/scheme/propertydescription.h"

namespace cc::gui::kvo {

// The property descriptions of the scheme, shared with it: a field edited
// here changes the scheme's object at once; inserted and removed rows reach
// the scheme when the main window saves.
class PropertiesModel : public ListTableModel<std::shared_ptr<PropertyDescription>>
{
    Q_OBJECT
public:
    enum ColumnIndex {
        PM_ID,
        PM_Comment,
        PM_Type,
        PM_IsControllable,
        PM_IsJoint,
        PM_UseInSurvey,
        PM_IsCoordinatorProperty,
        PM_LogChanges,
    };
    Q_ENUM(ColumnIndex)

    using PropertiesVector = std::vector<std::shared_ptr<PropertyDescription>>;

    explicit PropertiesModel(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // New rows are default descriptions ("NewProperty"); a row past the end appends.
    bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;

    void setProperties(const PropertiesVector &properties);
    PropertiesVector properties() const { return m_entries; }
    // The first row (description) with exactly this id; -1 (empty) when none.
    int rowOfId(const QString &id) const;
    std::shared_ptr<PropertyDescription> property(const QString &id) const;
    // Appends descriptions already held elsewhere (a channel's list of shared ones).
    void appendProperties(const PropertiesVector &properties);

    // "integer", "bcd", "byte_array", "mode_array", else "unknown_type".
    static QString typeText(int type);

signals:
    // After rows were inserted or removed, with the whole list.
    void propertiesVectorChanged(PropertiesVector properties);
    void createColumnAutomaticallyRequest(QString propertyId, bool create);

private:
    void rowsChanged() override;
};

} // namespace cc::gui::kvo
