#pragma once

#include <QItemDelegate>

// Item delegate of the two script lists: a selected row is filled with the row's own
// background (Qt::BackgroundRole) inside a light-blue, black, light-blue frame, its
// text in the row's text colour (Qt::ForegroundRole), bold; every row is 19 pixels high.
class Delegate_For_ListScript : public QItemDelegate
{
public:
    static constexpr int Row_Height = 19;

    explicit Delegate_For_ListScript(QObject *parent = nullptr);
    ~Delegate_For_ListScript() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
