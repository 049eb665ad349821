#pragma once

#include <QStringList>
#include <climits>
#include <memory>
#include <vector>

#include "schemix/editor/propertytablemodel.h"
#include "schemix/scheme/gui/nodepropertyitem.h"
#include "schemix/scheme/gui/rangedintegergenerator.h"

namespace cc::gui::kvo {

// The value-range table of a ranged column. The generator keeps one item per
// bound value, so only distinct ranges that share no bound read back as they
// were entered: submit refuses the table (and stores nothing) otherwise.
class RangedPropertyTableModel : public PropertyTableModel
{
    Q_OBJECT
public:
    enum ColumnIndex { CI_LowerBound, CI_UpperBound, CI_Background, CI_Foreground, CI_Icon, CI_Preview, CI_Count };

    static constexpr int kNoLowerBound = INT_MIN;
    static constexpr int kNoUpperBound = INT_MAX;

    struct Row
    {
        int lower = 0;
        int upper = 0;
        NodePropertyItem item;
    };

    explicit RangedPropertyTableModel(QObject *parent = nullptr);

    void setGenerator(const std::shared_ptr<RangedIntegerGenerator> &generator);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    // False, with the rows named by submitErrors, when a row would not read
    // back as entered.
    bool submit() override;
    QStringList submitErrors() const { return m_errors; }

private:
    QStringList rowProblems() const;

    std::shared_ptr<RangedIntegerGenerator> m_generator;
    std::vector<Row> m_rows;
    QStringList m_errors;
};

} // namespace cc::gui::kvo
