#pragma once

#include <QSqlDatabase>
#include <QSqlTableModel>

// The table of events as the main window shows it: every cell centred but the event text.
class ModelForTableView : public QSqlTableModel
{
public:
    static constexpr int kEventColumn = 7;

    // db: the connection of the thread the model lives in.
    explicit ModelForTableView(const QSqlDatabase &db = QSqlDatabase());
    ~ModelForTableView() override;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // The base model's display text of the cell, for the export.
    QVariant displayData(const QModelIndex &index) const;
};
