#pragma once

#include <QBrush>
#include <QHash>
#include <QIcon>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

#include "schemix/scheme/serializer.h"

namespace cc::gui {

// Item-data role holding the path an item's icon was loaded from.
constexpr int kIconPathRole = Qt::UserRole + 24;

// Loads a picture from the program's folder, "/" and the relative path; a null
// icon (and a warning naming the full path) when it cannot be loaded.
QIcon loadProgramIcon(const QString &relativePath);

// What one table cell shows: role -> value (text, icon, background, text colour,
// icon path, and whatever else a generator stores).
class NodePropertyItem : public ISerializable
{
public:
    NodePropertyItem() = default;

    QVariant data(int role) const { return m_data.value(role); }
    void setData(int role, const QVariant &value) { m_data.insert(role, value); }
    void clearData(int role) { m_data.remove(role); }
    bool hasData(int role) const { return m_data.contains(role); }
    // Stores the item as a "cc::gui::NodePropertyItem*" value of role and keeps
    // it alive as long as this item or a copy of it lives.
    void setOwnedItem(int role, NodePropertyItem *item);

    QString text() const { return data(Qt::DisplayRole).toString(); }
    void setText(const QString &text) { setData(Qt::DisplayRole, text); }
    QIcon icon() const { return qvariant_cast<QIcon>(data(Qt::DecorationRole)); }
    void setIcon(const QIcon &icon) { setData(Qt::DecorationRole, icon); }
    QString iconPath() const { return data(kIconPathRole).toString(); }
    // An empty path only clears the stored path; the icon stays.
    void setIconPath(const QString &path);
    // A default brush unless the role holds a brush.
    QBrush background() const { return brushOf(Qt::BackgroundRole); }
    void setBackground(const QBrush &brush) { setData(Qt::BackgroundRole, brush); }
    QBrush foreground() const { return brushOf(Qt::ForegroundRole); }
    void setForeground(const QBrush &brush) { setData(Qt::ForegroundRole, brush); }

    // {"text", "icon_path", "background_color", "foreground_color"}; colours
    // as "#aarrggbb". Reading keeps the roles the object does not mention.
    QVariant toVariant() const override;
    void fromVariant(const QVariant &variant) override;

private:
    QBrush brushOf(int role) const;

    QHash<int, QVariant> m_data;
    std::vector<std::shared_ptr<NodePropertyItem>> m_ownedItems;
};

} // namespace cc::gui

Q_DECLARE_METATYPE(cc::gui::NodePropertyItem *)
