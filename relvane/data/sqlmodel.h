#pragma once

#include <QHash>
#include <QSqlTableModel>
#include <QString>
#include <QVariantList>
#include <QVector>

// Table model of the event log: every column but the details centred, the event
// number as the row header. A filter may carry "?" placeholders whose values are
// bound when the model selects, so that no value ever becomes SQL text.
//
// A select reads every row at once (no read is left open that would keep the
// writer waiting) and keeps the rows itself, compactly: numbers in place, each
// distinct text once, shared by the rows that show it. Values read and shown
// are the driver's own. The table is shown, never edited through the model:
// record(row) and pending edits are not served.
class SqlModel : public QSqlTableModel
{
public:
    static constexpr int Column_Number = 0;
    static constexpr int Column_Information = 17;

    explicit SqlModel(QObject *parent = nullptr, const QSqlDatabase &db = QSqlDatabase());
    ~SqlModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // clause: a WHERE clause without the keyword, written by the program, with one
    // "?" per value. Selects at once.
    bool Set_Bound_Filter(const QString &clause, const QVariantList &values);
    QVariantList Get_Bound_Values() const { return Bound_Values; }

    // Runs the statement itself and takes the result only when it succeeded. A
    // failed QSqlTableModel::select (the file locked by another process) reads the
    // table's record again while the lock still holds, gets none, and refuses
    // every later select: the model would forget its table for good.
    bool select() override;
    void clear() override;

private:
    struct Rows
    {
        int count = 0;
        int columns = 0;
        QVector<bool> textColumn;  // by column: the table declares it a text
        QVector<int> slot;         // by column: its place among numbers or texts
        int numberColumns = 0;
        int textColumns = 0;
        QVector<qint32> numbers;   // row by row, the number columns
        QVector<QString> texts;    // row by row, the text columns
        QHash<qint64, QVariant> others; // by cell (row * columns + column): what fits neither
    };
    // False, with the query's error, when the rows cannot all be read.
    static bool Read_Rows(QSqlQuery &query, Rows *rows);

    QVariantList Bound_Values;
    bool Setting_Filter = false;
    Rows Table_Rows;
};
