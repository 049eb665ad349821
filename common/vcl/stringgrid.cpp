/*
 * Shows text in a table whose top rows serve as the header, addressed by column first and row
 * second. Cell items are created when text or a colour is first put into them, and reading a cell
 * without an item gives an empty string. clearRows() and appendRow() together keep an empty row at
 * the bottom, and both rely on setRowCountVcl() for the minimum row count.
 */
#include "common/vcl/stringgrid.h"

#include <QHeaderView>

#include "common/ui/screenfit.h"

namespace corvalde::vcl {

StringGrid::StringGrid(int columns, int rows, int fixedRows, QWidget *parent)
    : QTableWidget(qMax(rows, fixedRows + 1), columns, parent), m_fixedRows(fixedRows)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Columns size themselves to their contents, so new text can change the width
    // minimumSizeHint() reports; the layout has to be told to ask again.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
        if (m_showsAllColumns)
            updateGeometry();
    });
}

void StringGrid::setShowsAllColumns(bool on)
{
    m_showsAllColumns = on;
    updateGeometry();
}

QSize StringGrid::minimumSizeHint() const
{
    QSize size = QTableWidget::minimumSizeHint();
    if (!m_showsAllColumns)
        return size;
    size.setWidth(qMax(size.width(), columnsWidth(this)));
    return size;
}

QString StringGrid::cells(int column, int row) const
{
    const QTableWidgetItem *it = item(row, column);
    return it ? it->text() : QString();
}

void StringGrid::setCells(int column, int row, const QString &text)
{
    if (row < 0 || column < 0 || column >= columnCount())
        return;
    // Writing below the last row extends the table, while a negative row or a column out of range
    // is ignored.
    if (row >= rowCount())
        setRowCount(row + 1);
    QTableWidgetItem *it = item(row, column);
    if (!it) {
        it = new QTableWidgetItem;
        // The header look is given when the item is created, so later writes change the text
        // alone.
        if (row < m_fixedRows) {
            it->setFlags(Qt::ItemIsEnabled);
            it->setBackground(palette().button());
            QFont f = font();
            f.setBold(true);
            it->setFont(f);
        }
        setItem(row, column, it);
    }
    it->setText(text);
}

void StringGrid::setRowCountVcl(int rows)
{
    setRowCount(qMax(rows, m_fixedRows + 1));
}

int StringGrid::row() const
{
    const int r = currentRow();
    return r >= m_fixedRows ? r : m_fixedRows;
}

void StringGrid::setRow(int row)
{
    setCurrentCell(row, 0);
}

void StringGrid::clearRows()
{
    for (int r = m_fixedRows; r < rowCount() - 1; ++r) {
        for (int c = 0; c < columnCount(); ++c)
            setCells(c, r, QString());
    }
    // Cuts the table down to one row below the fixed ones; that row survives with its old
    // contents, so its text and colour are reset next.
    setRowCountVcl(m_fixedRows + 1);
    for (int c = 0; c < columnCount(); ++c)
        setCells(c, m_fixedRows, QString());
    setRowColour(m_fixedRows, QColor());
}

void StringGrid::appendRow(const QStringList &cells)
{
    setRowCountVcl(rowCount() + 1);
    // With one fixed row and two rows in all, the count becomes 3 and the text goes into row 1,
    // the former empty row, leaving row 2 empty. Missing entries in cells become empty strings.
    const int r = rowCount() - 2;
    for (int c = 0; c < columnCount(); ++c)
        setCells(c, r, cells.value(c));
    setRowColour(rowCount() - 1, QColor());
}

namespace {
constexpr int kRowColourRole = Qt::UserRole + 1;
}

void StringGrid::setRowColour(int row, const QColor &colour)
{
    if (row < m_fixedRows || row >= rowCount())
        return;
    for (int c = 0; c < columnCount(); ++c) {
        // A colour needs an item to be stored in, so empty cells get one first.
        if (!item(row, c))
            setCells(c, row, QString());
        QTableWidgetItem *it = item(row, c);
        it->setData(kRowColourRole, colour);
        // A selected cell keeps the selection colour; the others show the row's.
        it->setBackground(colour.isValid() ? QBrush(colour) : QBrush());
        it->setForeground(colour.isValid() ? QBrush(Qt::black) : QBrush());
    }
}

QColor StringGrid::rowColour(int row) const
{
    const QTableWidgetItem *it = item(row, 0);
    return it ? it->data(kRowColourRole).value<QColor>() : QColor();
}

} // namespace corvalde::vcl
