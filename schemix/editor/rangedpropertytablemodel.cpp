/*
 * Edits the value ranges of a RangedIntegerGenerator as rows of two bounds, colours and an icon.
 * setGenerator copies the generator's entries into m_rows, where edits stay until submit checks
 * them and writes them back. The generator hands out separate bound entries, two to a range;
 * reading pairs them up again, and rowProblems refuses rows that would break this pairing. Without
 * a generator the table shows no rows and submit succeeds with nothing to store.
 */
#include "schemix/editor/rangedpropertytablemodel.h"

#include <QColor>
#include <algorithm>

namespace cc::gui::kvo {

namespace {
const QString kSample = QStringLiteral("-32");

// Indexed by section, so the order must match ColumnIndex and there must be CI_Count entries;
// columnHeader reads up to that count.
const PropertyTableColumn kColumns[] = {
    {QT_TRANSLATE_NOOP("RangedPropertyTableModel", "Lower bound"), PreferredDelegateType::RangeBound},
    {QT_TRANSLATE_NOOP("RangedPropertyTableModel", "Upper bound"), PreferredDelegateType::RangeBound},
    {QT_TRANSLATE_NOOP("RangedPropertyTableModel", "Background"), PreferredDelegateType::Color},
    {QT_TRANSLATE_NOOP("RangedPropertyTableModel", "Foreground"), PreferredDelegateType::Color},
    {QT_TRANSLATE_NOOP("RangedPropertyTableModel", "Icon"), PreferredDelegateType::IconFile},
    {QT_TRANSLATE_NOOP("RangedPropertyTableModel", "Preview"), PreferredDelegateType::Plain},
};

// Null, empty and non-numeric values mean no bound.
int boundOf(const QVariant &value, int none)
{
    if (value.isNull())
        return none;
    bool ok = false;
    // A text of " 12 " gives 12; "abc" gives none, and so does 3000000000, which does not fit an
    // int.
    const int bound = value.toString().trimmed().toInt(&ok);
    return ok ? bound : none;
}

QString boundText(int bound)
{
    if (bound == RangedPropertyTableModel::kNoLowerBound || bound == RangedPropertyTableModel::kNoUpperBound)
        return QString();
    return QString::number(bound);
}
} // namespace

RangedPropertyTableModel::RangedPropertyTableModel(QObject *parent) : PropertyTableModel(parent) {}

void RangedPropertyTableModel::setGenerator(const std::shared_ptr<RangedIntegerGenerator> &generator)
{
    beginResetModel();
    m_generator = generator;
    m_rows.clear();
    m_errors.clear();
    if (generator) {
        const RangedItems &items = generator->items();
        // Takes the entries two at a time: bounds -5, 3, 10 and 20 give the rows -5 ... 3 and 10
        // ... 20. The inner increment moves to the upper entry, the loop's own to the next pair.
        for (auto it = items.cbegin(); it != items.cend(); ++it) {
            const auto first = it;
            if (++it == items.cend()) {
                // A lone last bound (a hand-edited file): shown, so that it is not lost unseen.
                m_rows.push_back({first->first, first->first, first->second});
                // The iterator is already at the end, and the loop's increment would step past it.
                break;
            }
            // The item comes from the upper entry; of the lower one just the bound is used.
            m_rows.push_back({first->first, it->first, it->second});
        }
    }
    endResetModel();
}

int RangedPropertyTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_generator ? 0 : int(m_rows.size());
}

int RangedPropertyTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : CI_Count;
}

QVariant RangedPropertyTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= CI_Count)
        return QVariant();
    const Row &row = m_rows[std::size_t(index.row())];
    const bool shown = role == Qt::DisplayRole || role == Qt::EditRole;
    switch (index.column()) {
    case CI_LowerBound:
        return shown ? QVariant(boundText(row.lower)) : QVariant();
    case CI_UpperBound:
        return shown ? QVariant(boundText(row.upper)) : QVariant();
    case CI_Background:
        return role == Qt::BackgroundRole ? QVariant(brushOrPalette(row.item, Qt::BackgroundRole)) : QVariant();
    case CI_Foreground:
        if (shown)
            return kSample;
        return role == Qt::ForegroundRole ? QVariant(brushOrPalette(row.item, Qt::ForegroundRole)) : QVariant();
    case CI_Icon:
        return role == Qt::DecorationRole ? row.item.data(Qt::DecorationRole) : QVariant();
    case CI_Preview:
        if (shown)
            return kSample;
        if (role == Qt::DecorationRole)
            return row.item.data(Qt::DecorationRole);
        if (role == Qt::BackgroundRole || role == Qt::ForegroundRole)
            return brushOrPalette(row.item, role);
        return QVariant();
    }
    return QVariant();
}

bool RangedPropertyTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= CI_Count)
        return false;
    Row &row = m_rows[std::size_t(index.row())];
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        switch (index.column()) {
        case CI_LowerBound:
            row.lower = boundOf(value, kNoLowerBound);
            break;
        case CI_UpperBound:
            row.upper = boundOf(value, kNoUpperBound);
            break;
        case CI_Background:
        case CI_Foreground: {
            const QColor colour = value.value<QColor>();
            // An invalid colour, as from an unset value, changes nothing; stored colours are
            // removed with ResetColorRole instead.
            if (!colour.isValid())
                return false;
            row.item.setData(index.column() == CI_Background ? Qt::BackgroundRole : Qt::ForegroundRole,
                             QBrush(colour, Qt::SolidPattern));
            break;
        }
        case CI_Icon:
            setItemIconPath(row.item, value.toString());
            break;
        default:
            return false;
        }
    } else if (role == ResetColorRole) {
        if (index.column() == CI_Foreground)
            row.item.clearData(Qt::ForegroundRole);
        else if (index.column() == CI_Background)
            row.item.clearData(Qt::BackgroundRole);
        else
            return false;
    } else if (role == RemoveIconRole) {
        // Works from any column of the row: the empty path goes to the icon cell, where
        // setItemIconPath drops the icon too.
        return setData(this->index(index.row(), CI_Icon), QString(), Qt::EditRole);
    } else {
        return false;
    }
    return true;
}

QVariant RangedPropertyTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return columnHeader("RangedPropertyTableModel", kColumns, CI_Count, section, orientation, role);
}

// The arguments are ignored: one row goes at the end. It starts as 0 ... 0, which rowProblems
// reports until its bounds differ.
bool RangedPropertyTableModel::insertRows(int, int, const QModelIndex &)
{
    const int row = int(m_rows.size());
    beginInsertRows(QModelIndex(), row, row);
    m_rows.push_back(Row());
    endInsertRows();
    return true;
}

bool RangedPropertyTableModel::removeRows(int row, int count, const QModelIndex &)
{
    return removeFrom(m_rows, row, count);
}

QStringList RangedPropertyTableModel::rowProblems() const
{
    QStringList problems;
    std::vector<int> order(m_rows.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    // Bounds entered the wrong way round are compared as a proper range, so 20 ... 10 counts as 10
    // ... 20.
    const auto lowerOf = [this](int i) { return std::min(m_rows[std::size_t(i)].lower, m_rows[std::size_t(i)].upper); };
    const auto upperOf = [this](int i) { return std::max(m_rows[std::size_t(i)].lower, m_rows[std::size_t(i)].upper); };
    // Once sorted, comparing neighbours is enough to find whether any rows clash. The rows 40 ...
    // 50, 15 ... 30 and 10 ... 20 are visited as 10, 15, 40: 20 >= 15 marks the first pair, 30 >=
    // 40 is false and the 40 row passes.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return lowerOf(a) < lowerOf(b); });
    std::vector<bool> bad(m_rows.size(), false);
    for (std::size_t i = 0; i < order.size(); ++i) {
        // Equal bounds would need two entries under the same value.
        if (lowerOf(order[i]) == upperOf(order[i]))
            bad[std::size_t(order[i])] = true;
        // Sorted by lower bound: a row must end before the next one starts.
        if (i > 0 && upperOf(order[i - 1]) >= lowerOf(order[i])) {
            // Touching counts as a clash: 1 ... 5 and 5 ... 9 share the bound 5, whereas 1 ... 5
            // and 6 ... 9 pass.
            bad[std::size_t(order[i - 1])] = true;
            bad[std::size_t(order[i])] = true;
        }
    }
    for (std::size_t i = 0; i < bad.size(); ++i) {
        if (bad[i]) {
            const Row &row = m_rows[i];
            problems << tr("Row %1: %2 ... %3").arg(i + 1).arg(boundText(row.lower), boundText(row.upper));
        }
    }
    return problems;
}

bool RangedPropertyTableModel::submit()
{
    if (!m_generator)
        return true;
    // The check comes before clearRanges, so a refused table leaves the generator's ranges as they
    // were.
    m_errors = rowProblems();
    if (!m_errors.isEmpty())
        return false;
    m_generator->clearRanges();
    for (const Row &row : m_rows)
        m_generator->addRange(ValueRange(row.lower, row.upper), row.item);
    return true;
}

} // namespace cc::gui::kvo
