/*
 * Edits a ByteArrayGenerator's map of byte codes to texts as a two-column table, with codes shown
 * in hexadecimal. setGenerator copies the map into m_rows, cell edits change those rows, and
 * submit builds a new map from them and hands it to the generator. Rows may repeat a code while
 * they are edited; the map built by submit holds it once.
 */
#include "schemix/editor/stringofbytespropertytablemodel.h"

namespace cc::gui::kvo {

namespace {
constexpr int kColumnCount = 2;
}

StringOfBytesPropertyTableModel::StringOfBytesPropertyTableModel(QObject *parent) : PropertyTableModel(parent) {}

void StringOfBytesPropertyTableModel::setGenerator(const std::shared_ptr<ByteArrayGenerator> &generator)
{
    beginResetModel();
    m_generator = generator;
    m_rows.clear();
    if (generator) {
        const ByteCodeTexts texts = generator->codeTexts();
        for (auto it = texts.cbegin(); it != texts.cend(); ++it)
            m_rows.push_back({it.key(), it.value()});
    }
    endResetModel();
}

int StringOfBytesPropertyTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int StringOfBytesPropertyTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant StringOfBytesPropertyTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= kColumnCount
        || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    const Row &row = m_rows[std::size_t(index.row())];
    // Base 16 without prefix or padding: 10 shows as a, 255 as ff.
    return index.column() == 0 ? QString::number(row.code, 16) : row.text;
}

bool StringOfBytesPropertyTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= kColumnCount
        || (role != Qt::DisplayRole && role != Qt::EditRole))
        return false;
    Row &row = m_rows[std::size_t(index.row())];
    if (index.column() == 0) {
        bool ok = false;
        const uint code = value.toString().trimmed().toUInt(&ok, 16);
        // The text 1f gives 31. A larger number keeps its low eight bits, so 1ff becomes ff, and
        // text that is not hexadecimal gives 0.
        row.code = ok ? quint8(code & 0xFF) : 0;
    } else {
        row.text = value.toString();
    }
    return true;
}

QVariant StringOfBytesPropertyTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kColumnCount)
        return section == 0 ? tr("Code") : tr("Text");
    return PropertyTableModel::headerData(section, orientation, role);
}

bool StringOfBytesPropertyTableModel::insertRows(int row, int count, const QModelIndex &)
{
    // New rows start with code 0 and no text, so several left unedited become a single entry on
    // submit.
    return insertInto(m_rows, row, count);
}

bool StringOfBytesPropertyTableModel::removeRows(int row, int count, const QModelIndex &)
{
    return removeFrom(m_rows, row, count);
}

bool StringOfBytesPropertyTableModel::submit()
{
    if (!m_generator)
        return true;
    ByteCodeTexts texts;
    for (const Row &row : m_rows)
        texts.insert(row.code, row.text); // a later row of the same code wins
    // The map is handed over as a whole, so codes whose rows were removed are not passed on.
    m_generator->setCodeTexts(texts);
    return true;
}

} // namespace cc::gui::kvo
