#pragma once

#include <QStyledItemDelegate>

namespace cc::gui {

// Edits a colour cell through a colour dialog named "Dialog", starting from
// the cell's background colour.
class ColorDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit ColorDelegate(QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
};

} // namespace cc::gui
