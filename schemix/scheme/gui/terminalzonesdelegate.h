#pragma once

#include <QStyledItemDelegate>

namespace cc::gui {

// Edits a channel's characteristic byte through the zones dialog (named
// "EditorDialog"); System-class rows get the plain editor. Shows the byte in hex.
class TerminalZonesDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit TerminalZonesDelegate(QObject *parent = nullptr);

    // The role under which the model gives the row's cc::DeviceId.
    int deviceIdRole() const { return m_deviceIdRole; }
    void setDeviceIdRole(int role) { m_deviceIdRole = role; }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    QString displayText(const QVariant &value, const QLocale &locale) const override;

private:
    bool isSystemRow(const QModelIndex &index) const;

    int m_deviceIdRole = Qt::UserRole + 2;
};

} // namespace cc::gui
