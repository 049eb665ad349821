#include "common/vcl/stringgrid.h"

#include <QHeaderView>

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
    if (row >= rowCount())
        setRowCount(row + 1);
    QTableWidgetItem *it = item(row, column);
    if (!it) {
        it = new QTableWidgetItem;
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

} // namespace corvalde::vcl
