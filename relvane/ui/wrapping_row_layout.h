#pragma once

#include <QLayout>
#include <QList>

class QWidget;

// A row of controls, some at its left and the others at its right with the
// room between them; where the row is narrower than all of them side by side,
// the right ones go to a line of their own below, still at the right.
class Wrapping_Row_Layout : public QLayout
{
public:
    explicit Wrapping_Row_Layout(QWidget *parent = nullptr);
    ~Wrapping_Row_Layout() override;

    void Add_Left(QWidget *widget);
    void Add_Right(QWidget *widget);

    // Items added without a side go to the right.
    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;

private:
    struct Group
    {
        int width = 0;
        int height = 0;
    };
    Group Measure(int first, int last) const;
    int Spacing() const;
    bool Fits_One_Line(int width) const;
    // All side by side, or as narrow as the wider group alone.
    QSize Extent(bool oneLine) const;
    // Lays the items out in rect (or only measures); the height they take.
    int Arrange(const QRect &rect, bool apply) const;

    QList<QLayoutItem *> Items;
    int Left_Count = 0;
};
