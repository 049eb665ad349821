#pragma once

#include "schemix/editor/listtablemodel.h"

#include "schemix/scheme/commanddescription.h"

namespace cc::gui::kvo {

// One command list of the scheme (the getters or the setters), as its own
// copy; the main window writes it back into the command set when saving.
class CommandsModel : public ListTableModel<CommandDescription>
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

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void setCommands(const CommandDescriptions &commands);
    CommandDescriptions commands() const { return m_entries; }
    // An empty command at the row, clamped to 0 .. rowCount.
    void insertCommand(int row);
};

} // namespace cc::gui::kvo
