/*
 * Presents a list of commands as a table and writes edits straight into the stored
 * CommandDescription. The code and class cells take entered values, while the input and output
 * cells carry whole PropertyLocations lists in a variant, which is how CommandsEditor reads and
 * returns them. Only the edit role writes, and a refused value leaves the command unchanged and
 * sends no signal.
 */
#include "schemix/editor/commandsmodel.h"

#include "schemix/editor/editorroles.h"
#include "schemix/editor/modelvalues.h"

namespace cc::gui::kvo {

CommandsModel::CommandsModel(QObject *parent) : ListTableModel(staticMetaObject, parent) {}

QVariant CommandsModel::data(const QModelIndex &index, int role) const
{
    if (!isCell(index))
        return QVariant();
    const CommandDescription &command = entryAt(index);
    // This role answers for the whole command, so the column does not matter.
    if (role == DescriptionRole)
        return command.text();
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    switch (index.column()) {
    // Both columns show the code in lowercase hexadecimal without a prefix: 26 gives "1a".
    case CommandString:
    case CommandCode: return QString::number(command.code(), 16);
    case CommandClass: return channelClassText(command.channelClass());
    case InputData: return QVariant::fromValue(command.input());
    case OutputData: return QVariant::fromValue(command.output());
    default: return QVariant();
    }
}

bool CommandsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !isCell(index))
        return false;
    CommandDescription &command = entryAt(index);
    quint8 code = 0;
    DeviceType channelClass = 0;
    switch (index.column()) {
    case CommandCode:
        if (!model_values::hexByte(value, &code))
            return false;
        command.setCode(code);
        break;
    case CommandClass:
        if (!model_values::channelClass(value, &channelClass))
            return false;
        command.setChannelClass(channelClass);
        break;
    case InputData:
    case OutputData:
        // The exact type is required because QVariant::value() returns an empty list for a value
        // it can't convert, which would wipe the stored locations without notice.
        if (value.userType() != qMetaTypeId<PropertyLocations>())
            return false;
        if (index.column() == InputData)
            command.setInput(value.value<PropertyLocations>());
        else
            command.setOutput(value.value<PropertyLocations>());
        break;
    default:
        return false;
    }
    emit dataChanged(index, index);
    // CommandString can't be edited itself but shows the same code, so its cell has to be
    // announced as changed too or views would keep the old text.
    if (index.column() == CommandCode) {
        const QModelIndex shown = this->index(index.row(), CommandString);
        emit dataChanged(shown, shown);
    }
    return true;
}

QVariant CommandsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        switch (section) {
        case CommandString: return tr("Command");
        case CommandCode: return tr("Code");
        case CommandClass: return tr("Class");
        case InputData: return tr("Input data");
        case OutputData: return tr("Output data");
        default: break;
        }
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

void CommandsModel::setCommands(const CommandDescriptions &commands)
{
    resetEntries(commands);
}

void CommandsModel::insertCommand(int row)
{
    insertEntries(row, {CommandDescription()});
}

} // namespace cc::gui::kvo
