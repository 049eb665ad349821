#pragma once

#include <QPointer>

#include "schemix/editor/schemebaseeditor.h"

class QAbstractTableModel;
class QAction;
class QPushButton;
class QTableView;

namespace cc::gui::kvo {

// Shows one representation table with its add, delete and clearing actions.
class TableModelPropertySchemix : public SchemeBaseEditor
{
    Q_OBJECT
public:
    explicit TableModelPropertySchemix(QWidget *parent = nullptr);

    void setModel(QAbstractTableModel *model);
    QAbstractTableModel *model() const { return m_model; }
    QTableView *tableView() const { return m_tableView; }

    bool submitModelData() override;
    // The rows a failed submit named, when its model tells them.
    QStringList submitErrors() const;
    // What the context menu offers for a cell: the clearing action of its
    // column's kind, or nothing.
    QList<QAction *> contextActions(const QModelIndex &index) const;

signals:
    void savePropertiesData();

public slots:
    void onCustomContextMenuRequest(const QPoint &position);

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    void clearSelected(int role);

    QTableView *m_tableView;
    QPushButton *m_addButton;
    QPushButton *m_deleteButton;
    QAction *m_resetColorAction;
    QAction *m_removeIconAction;
    QAction *m_removePropertyAction;
    QPointer<QAbstractTableModel> m_model;
};

// The text of the box a failed table submit shows.
QString tableSubmitErrorText(const QStringList &rows);

} // namespace cc::gui::kvo
