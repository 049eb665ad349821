/*
 * Declares a Qt table model that edits a joint column's entries as rows held in the model itself,
 * beside the shared generator they came from and go back to.
 */
#pragma once

#include <memory>
#include <vector>

#include "schemix/editor/propertytablemodel.h"
#include "schemix/scheme/gui/jointitemsgenerator.h"

namespace cc::gui::kvo {

// The node-to-property-pair table of a joint column; rows go back to the
// generator on submit and when the model is destroyed.
class JointPropertyTableModel : public PropertyTableModel
{
    Q_OBJECT
public:
    struct Row
    {
        NodeId node;
        JointItemsEntry entry;
    };

    explicit JointPropertyTableModel(QObject *parent = nullptr);
    ~JointPropertyTableModel() override;

    void setGenerator(const std::shared_ptr<JointItemsGenerator> &generator);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    bool submit() override;

private:
    // Shared ownership keeps the generator alive while the model holds it, so the write-back from
    // the destructor still has a target.
    std::shared_ptr<JointItemsGenerator> m_generator;
    // The vector keeps row order and by itself does not rule out two rows with the same node.
    std::vector<Row> m_rows;
};

} // namespace cc::gui::kvo
