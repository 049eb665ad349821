/*
 * Declares the editable copy of a byte-string column's code-to-text map: rows are loaded by
 * setGenerator, changed through the usual item model calls and reach the generator when submit
 * runs.
 */
#pragma once

#include <memory>
#include <vector>

#include "schemix/editor/propertytablemodel.h"
#include "schemix/scheme/gui/bytearraygenerator.h"

namespace cc::gui::kvo {

// The code-to-text table of a byte-string column.
class StringOfBytesPropertyTableModel : public PropertyTableModel
{
    Q_OBJECT
public:
    struct Row
    {
        // A single byte, so 0 ... 255; a new row starts at 0.
        quint8 code = 0;
        QString text;
    };

    explicit StringOfBytesPropertyTableModel(QObject *parent = nullptr);

    void setGenerator(const std::shared_ptr<ByteArrayGenerator> &generator);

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
    // Shared with whoever set it; when null, submit stores nothing and still reports success.
    std::shared_ptr<ByteArrayGenerator> m_generator;
    // Unsubmitted edits live here alone and are dropped by a further setGenerator.
    std::vector<Row> m_rows;
};

} // namespace cc::gui::kvo
