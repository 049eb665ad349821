/*
 * Stores what a cell shows as values by role and converts text, icon path and colours to and from
 * a variant map. Icons are not written out themselves: their path is, and fromVariant loads the
 * picture again through setIconPath. Nested items given to setOwnedItem are reachable by role and
 * kept alive by shared pointers.
 */
#include "schemix/scheme/gui/nodepropertyitem.h"

#include <QColor>
#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPixmap>
#include <QVariantMap>

Q_LOGGING_CATEGORY(lcNodePropertyItem, "NodePropertyItem")

namespace cc::gui {

namespace {
const QString kText = QStringLiteral("text");
const QString kIconPath = QStringLiteral("icon_path");
const QString kBackground = QStringLiteral("background_color");
const QString kForeground = QStringLiteral("foreground_color");

// A colour text that does not parse leaves the role as it was: writing an
// invalid colour back would turn it into black.
void readColour(NodePropertyItem &item, int role, const QVariant &value)
{
    // Values other than strings are ignored, so the role keeps its brush.
    if (value.userType() != QMetaType::QString)
        return;
    const QColor colour(value.toString());
    if (colour.isValid())
        item.setData(role, QBrush(colour));
}
} // namespace

QIcon loadProgramIcon(const QString &relativePath)
{
    // The path is put under the program's folder in any case, so a Qt resource path such as
    // ":/icons/ok.png" does not work here. The application object must exist for the folder to be
    // known.
    const QString full = QCoreApplication::applicationDirPath() + QLatin1Char('/') + relativePath;
    QPixmap pixmap;
    if (!pixmap.load(full)) {
        qCWarning(lcNodePropertyItem).noquote() << "Cannot load pixmap from" << full;
        return QIcon();
    }
    return QIcon(pixmap);
}

void NodePropertyItem::setIconPath(const QString &path)
{
    setData(kIconPathRole, path);
    // A path that cannot be loaded stays stored, but replaces the icon with a null one.
    if (!path.isEmpty())
        setIcon(loadProgramIcon(path));
}

void NodePropertyItem::setOwnedItem(int role, NodePropertyItem *item)
{
    // The shared pointer takes ownership, so the item must not be owned elsewhere or passed in
    // twice. Setting the role again leaves the earlier item alive in the list.
    m_ownedItems.emplace_back(item);
    setData(role, QVariant::fromValue(item));
}

QBrush NodePropertyItem::brushOf(int role) const
{
    const QVariant value = data(role);
    return value.userType() == QMetaType::QBrush ? value.value<QBrush>() : QBrush();
}

QVariant NodePropertyItem::toVariant() const
{
    QVariantMap map;
    map.insert(kText, text());
    map.insert(kIconPath, iconPath());
    const QVariant background = data(Qt::BackgroundRole);
    // A colour is written when its role is set: opaque red becomes "#ffff0000". Of a patterned
    // brush, the colour alone survives.
    if (background.isValid())
        map.insert(kBackground, qvariant_cast<QBrush>(background).color().name(QColor::HexArgb));
    const QVariant foreground = data(Qt::ForegroundRole);
    if (foreground.isValid())
        map.insert(kForeground, qvariant_cast<QBrush>(foreground).color().name(QColor::HexArgb));
    return map;
}

void NodePropertyItem::fromVariant(const QVariant &variant)
{
    const QVariantMap map = variant.toMap();
    // Text and icon path are set even when the map lacks them, which makes them empty; the colours
    // are touched when their keys are present.
    setText(map.value(kText).toString());
    setIconPath(map.value(kIconPath).toString());
    if (map.contains(kBackground))
        readColour(*this, Qt::BackgroundRole, map.value(kBackground));
    if (map.contains(kForeground))
        readColour(*this, Qt::ForegroundRole, map.value(kForeground));
}

} // namespace cc::gui
