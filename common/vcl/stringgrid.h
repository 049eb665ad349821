#pragma once

#include <QColor>
#include <QStringList>
#include <QTableWidget>

namespace corvalde::vcl {

// A VCL string grid: the fixed header rows are ordinary rows of the table
// (Qt's own headers are hidden), so cell (column c, row r) is item(r, c) and
// row 0 is the header. Cells are read-only for the user.
class StringGrid : public QTableWidget
{
    Q_OBJECT
public:
    StringGrid(int columns, int rows, int fixedRows = 1, QWidget *parent = nullptr);

    int fixedRows() const { return m_fixedRows; }
    QString cells(int column, int row) const;
    void setCells(int column, int row, const QString &text);
    // Never fewer rows than the fixed ones and one more.
    void setRowCountVcl(int rows);
    // The selected row (VCL Row); the first row below the header when nothing is selected.
    int row() const;
    void setRow(int row);

    // Empties the data rows and leaves the fixed rows and one empty row.
    void clearRows();
    // Adds a row and fills the one above the new empty last row, so that one
    // empty row stays at the bottom.
    void appendRow(const QStringList &cells);
    // The colour a row is painted in (VCL keeps it as the object of column 0);
    // an invalid colour paints the row the grid's normal way.
    void setRowColour(int row, const QColor &colour);
    QColor rowColour(int row) const;

    // The grid asks for the room all its columns take, so that none of them
    // has to be scrolled to where the window can give it.
    void setShowsAllColumns(bool on);
    QSize minimumSizeHint() const override;

private:
    int m_fixedRows;
    bool m_showsAllColumns = false;
};

} // namespace corvalde::vcl
