#pragma once

#include <QAbstractTableModel>
#include <QMetaEnum>

#include "schemix/scheme/commanddescription.h"

namespace cc::gui::kvo {

// One command list of the scheme (the getters or the setters), as its own
// copy; the main window writes it back into the command set when saving.
class CommandsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum ColumnIndex {
        CommandString,
        CommandCode,
        CommandClass,
        InputData,
        OutputData,
    };
    Q_ENUM(ColumnIndex)

    explicit CommandsModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;

    void setCommands(const CommandDescriptions &commands);
    CommandDescriptions commands() const { return m_commands; }
    // An empty command at the row, clamped to 0 .. rowCount.
    void insertCommand(int row);

private:
    QMetaEnum m_columns;
    CommandDescriptions m_commands;
};

} // namespace cc::gui::kvo
