#pragma once

#include <QIcon>
#include <QList>
#include <QStyledItemDelegate>
#include <QVariant>

namespace cc::gui {

// One entry of a fixed drop-down list; data is what the model gets.
struct ComboBoxItem
{
    QString text;
    QIcon icon;
    QVariant data;
};

using ComboBoxItems = QList<ComboBoxItem>;

// A drop-down of fixed entries that opens at once and commits on the first
// choice. With two entries and toggleOnDoubleClick a double-click flips the
// cell between them instead.
class ComboBoxDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit ComboBoxDelegate(QObject *parent = nullptr);

    ComboBoxItems items() const { return m_items; }
    void setItems(const ComboBoxItems &items) { m_items = items; }
    // The item-data role of the chosen entry that is written (0x100 at first).
    int dataRole() const { return m_dataRole; }
    void setDataRole(int role) { m_dataRole = role; }
    bool toggleOnDoubleClick() const { return m_toggleOnDoubleClick; }
    void setToggleOnDoubleClick(bool on) { m_toggleOnDoubleClick = on; }
    // A word the creator may keep with the delegate; the delegate does not read it.
    int options() const { return m_options; }
    void setOptions(int options) { m_options = options; }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

public slots:
    void onComboItemClicked();

private:
    ComboBoxItems m_items;
    int m_dataRole = Qt::UserRole;
    bool m_toggleOnDoubleClick = false;
    int m_options = 0;
};

// "True" (true) and "False" (false), toggled by a double-click.
ComboBoxDelegate *createBooleanComboBoxDelegate(QObject *parent = nullptr);

} // namespace cc::gui
