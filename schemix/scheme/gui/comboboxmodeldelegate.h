#pragma once

#include <QStyledItemDelegate>

class QAbstractItemModel;

namespace cc::gui {

// A drop-down over the rows of another model (not owned); the chosen row's
// data for the data role is written.
class ComboBoxModelDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit ComboBoxModelDelegate(QObject *parent = nullptr);

    QAbstractItemModel *model() const { return m_model; }
    void setModel(QAbstractItemModel *model) { m_model = model; }
    int dataRole() const { return m_dataRole; }
    void setDataRole(int role) { m_dataRole = role; }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

public slots:
    void onComboItemClicked();

private:
    QAbstractItemModel *m_model = nullptr;
    int m_dataRole = Qt::DisplayRole;
};

} // namespace cc::gui
