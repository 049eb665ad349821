#pragma once

#include <QStyledItemDelegate>

class QListWidget;

// The status messages: each at least its given height, and as tall as its
// text needs at the list's width; a message the panel can show whole (the
// lone first one is given the whole bar) keeps within the panel. A message
// taller than the panel scrolls, and its tooltip holds it whole.
class Status_Item_Delegate : public QStyledItemDelegate
{
public:
    explicit Status_Item_Delegate(QListWidget *list);

    // The height text takes in the status list, wrapped at the list's width.
    static int Text_Height(const QListWidget *list, const QString &text);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

private:
    QListWidget *List;
};
