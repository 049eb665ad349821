/*
 * Edits the entries of a JointItemsGenerator, which pair a node with two property ids, as rows of
 * a table. setGenerator() copies the entries into m_rows, edits change only these rows, and
 * submit() or the destructor hands them back as a whole. Rows are kept in a vector rather than
 * keyed by node, so several rows may name the same node while editing; this is settled on submit.
 */
#include "schemix/editor/jointpropertytablemodel.h"

namespace cc::gui::kvo {

namespace {
// Sizes the header table and bounds the column checks, which is why the switches below can treat
// default as column 2.
constexpr int kColumnCount = 3;

const PropertyTableColumn kJointColumns[kColumnCount] = {
    {QT_TRANSLATE_NOOP("JointPropertyTableModel", "Device"), PreferredDelegateType::NodeChoice},
    {QT_TRANSLATE_NOOP("JointPropertyTableModel", "First property"), PreferredDelegateType::PropertyChoice},
    {QT_TRANSLATE_NOOP("JointPropertyTableModel", "Second property"), PreferredDelegateType::PropertyChoice},
};
} // namespace

JointPropertyTableModel::JointPropertyTableModel(QObject *parent) : PropertyTableModel(parent) {}

JointPropertyTableModel::~JointPropertyTableModel()
{
    // Runs before the members are destroyed, so the rows and the generator can still be used.
    submit();
}

void JointPropertyTableModel::setGenerator(const std::shared_ptr<JointItemsGenerator> &generator)
{
    beginResetModel();
    m_generator = generator;
    // Rows not submitted before this point are lost, and a null generator leaves the table empty.
    m_rows.clear();
    if (generator) {
        for (const auto &entry : generator->entries())
            m_rows.push_back({entry.first, entry.second});
    }
    endResetModel();
}

int JointPropertyTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int JointPropertyTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant JointPropertyTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= kColumnCount
        || role != Qt::DisplayRole)
        return QVariant();
    const Row &row = m_rows[std::size_t(index.row())];
    switch (index.column()) {
    case 0:
        return QVariant::fromValue(row.node);
    case 1:
        return row.entry.firstPropertyId;
    default:
        return row.entry.secondPropertyId;
    }
}

bool JointPropertyTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= kColumnCount)
        return false;
    // Removing is an edit with an empty variant: a property column gets an empty id, and column 0
    // falls back to a default NodeId.
    if (role == RemovePropertyRole)
        return setData(index, QVariant(), Qt::EditRole);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return false;
    Row &row = m_rows[std::size_t(index.row())];
    switch (index.column()) {
    case 0:
        row.node = value.canConvert<NodeId>() ? value.value<NodeId>() : NodeId();
        break;
    case 1:
        row.entry.firstPropertyId = value.toString();
        break;
    default:
        row.entry.secondPropertyId = value.toString();
        break;
    }
    emit dataChanged(index, index);
    return true;
}

QVariant JointPropertyTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return columnHeader("JointPropertyTableModel", kJointColumns, kColumnCount, section, orientation, role);
}

bool JointPropertyTableModel::insertRows(int row, int count, const QModelIndex &)
{
    // A negative row is refused before insertInto() sees it.
    return row >= 0 && insertInto(m_rows, row, count);
}

bool JointPropertyTableModel::removeRows(int row, int count, const QModelIndex &)
{
    return removeFrom(m_rows, row, count);
}

bool JointPropertyTableModel::submit()
{
    if (!m_generator)
        return true;
    JointItemsEntries entries;
    // With two rows for node A, the generator receives only the upper one, while the table goes on
    // showing both until setGenerator() reloads it.
    for (const Row &row : m_rows)
        entries.emplace(row.node, row.entry); // the first row of a node stays
    m_generator->setEntries(entries);
    return true;
}

} // namespace cc::gui::kvo
