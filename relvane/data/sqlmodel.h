#pragma once

#include <QSqlTableModel>
#include <QVariantList>

// Table model of the event log: every column but the details centred, the event
// number as the row header. A filter may carry "?" placeholders whose values are
// bound when the model selects, so that no value ever becomes SQL text.
class SqlModel : public QSqlTableModel
{
public:
    static constexpr int Column_Number = 0;
    static constexpr int Column_Information = 17;

    explicit SqlModel(QObject *parent = nullptr, const QSqlDatabase &db = QSqlDatabase());
    ~SqlModel() override;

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

private:
    QVariantList Bound_Values;
    bool Setting_Filter = false;
};
