#pragma once

#include <QIntValidator>
#include <QStyledItemDelegate>

namespace cc::gui::kvo {

// A QIntValidator that also accepts an empty text (no bound).
class IntValidator : public QIntValidator
{
public:
    IntValidator(int bottom, int top, QObject *parent = nullptr) : QIntValidator(bottom, top, parent) {}

    State validate(QString &input, int &position) const override;
};

// Edits a range bound as a number -1000 ... 1000, or empty for none.
class RangeBoundDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int kMinimum = -1000;
    static constexpr int kMaximum = 1000;

    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
};

} // namespace cc::gui::kvo
