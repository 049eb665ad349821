#include "schemix/editor/commandsmodel.h"

#include "schemix/editor/editorroles.h"
#include "schemix/editor/modelvalues.h"
#include "schemix/editor/editormetatypes.h"

namespace cc::gui::kvo {

CommandsModel::CommandsModel(QObject *parent)
    : QAbstractTableModel(parent),
      m_columns(staticMetaObject.enumerator(staticMetaObject.indexOfEnumerator("ColumnIndex")))
{
    registerEditorMetaTypes();
}

int CommandsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_commands.size());
}

int CommandsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns.keyCount();
}

QVariant CommandsModel::data(const QModelIndex &index, int role) const
{
    if (!model_values::isCell(this, index))
        return QVariant();
    const CommandDescription &command = m_commands[std::size_t(index.row())];
    if (role == DescriptionRole)
        return command.text();
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    switch (index.column()) {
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
    if (role != Qt::EditRole
        || !model_values::isCell(this, index))
        return false;
    CommandDescription &command = m_commands[std::size_t(index.row())];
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

Qt::ItemFlags CommandsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
}

bool CommandsModel::removeRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || row >= rowCount() || count < 1)
        return false;
    count = qMin(count, rowCount() - row);
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    m_commands.erase(m_commands.begin() + row, m_commands.begin() + row + count);
    endRemoveRows();
    return true;
}

void CommandsModel::setCommands(const CommandDescriptions &commands)
{
    beginResetModel();
    m_commands = commands;
    endResetModel();
}

void CommandsModel::insertCommand(int row)
{
    row = qBound(0, row, rowCount());
    beginInsertRows(QModelIndex(), row, row);
    m_commands.insert(m_commands.begin() + row, CommandDescription());
    endInsertRows();
}

} // namespace cc::gui::kvo
