#pragma once

#include <QStyledItemDelegate>

namespace cc::gui {

// A drop-down of the five channel classes; the chosen class code
// (a cc::DeviceType) is written.
class ChannelClassComboBoxDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit ChannelClassComboBoxDelegate(QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

public slots:
    void onComboItemClicked();
};

} // namespace cc::gui
