/*
 * Declares an editable table over a generator's entries that works on its own copy of the rows, so
 * that changes reach the generator only through submit() or destruction.
 */
#pragma once

#include <memory>
#include <vector>

#include "schemix/editor/propertytablemodel.h"
#include "schemix/scheme/gui/enumeratedgenerator.h"

namespace cc::gui::kvo {

// The node-and-value table of an enumerated column; rows go back to the
// generator on submit and when the model is destroyed.
class EnumeratedPropertyTableModel : public PropertyTableModel
{
    Q_OBJECT
public:
    // The values index the column table in the source file, so a new column needs an entry at the
    // same position there. ColumnCount must stay last, as it serves as the number of columns.
    enum ColumnIndex {
        KeyDeviceId,
        KeyValue,
        ValueText,
        ValueIcon,
        ValueForegroundColor,
        ValueBackgroundColor,
        ValuePreview,
        ColumnCount
    };

    explicit EnumeratedPropertyTableModel(QObject *parent = nullptr);
    ~EnumeratedPropertyTableModel() override;

    void setGenerator(const std::shared_ptr<EnumeratedGenerator> &generator);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;

public slots:
    bool submit() override;

private:
    // Shared ownership keeps the generator alive until the destructor has written the rows back.
    std::shared_ptr<EnumeratedGenerator> m_generator;
    // The working copy; empty without a generator.
    std::vector<EnumeratedEntry> m_rows;
};

} // namespace cc::gui::kvo
