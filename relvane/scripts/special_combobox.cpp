/*
 * Keeps a combo box whose choices are known by an int value, not by their row. Adding an item
 * stores its value and two colours in the item's data roles; setCurrentValue searches the values,
 * currentValue reads the current one back, and paintEvent draws the closed box from the same
 * colours. A value that no item holds goes to the fallback item, provided addFallbackItem was
 * called beforehand. showPopup lets Qt open the list, then limits its height and places it itself.
 */
#include "relvane/scripts/special_combobox.h"

#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QListView>
#include <QPainter>
#include <QScreen>
#include <QStyleOptionComboBox>

namespace {
// On failure out keeps what it held, so a caller can put its default there first; a null QVariant
// fails too.
bool Int_Of(const QVariant &data, int &out)
{
    bool ok = false;
    const int value = data.toInt(&ok);
    if (ok)
        out = value;
    return ok;
}
} // namespace

Special_ComboBox::Special_ComboBox(QWidget *parent)
    : QComboBox(parent)
{
    // Reaches every frame inside the box: the popup container and its list view.
    setStyleSheet(QStringLiteral("QFrame { selection-background-color: rgba(0, 0, 0, 50); selection-color: black; border:2px solid black; }"));
    view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setIconSize(QSize(20, 20));
    // Must follow the view() call above: Qt builds the popup and its list on first use, and before
    // that there would be no child to find.
    Popup_List = findChild<QListView *>();
}

Special_ComboBox::~Special_ComboBox() = default;

void Special_ComboBox::addItemWithValue(const QString &text, int value, const QString &icon,
                                        const QColor &background, const QColor &foreground)
{
    addItem(icon.isEmpty() ? QIcon() : QIcon(icon), text, value);
    const int index = count() - 1;
    setItemData(index, background, Qt::BackgroundRole);
    setItemData(index, foreground, Qt::ForegroundRole);
}

void Special_ComboBox::addFallbackItem(const QString &icon, const QColor &background, const QColor &foreground)
{
    addItemWithValue(QStringLiteral("???"), Fallback_Value, icon, background, foreground);
    // Kept as a plain row number, so ordinary items may be added after it, but inserting or
    // removing a row above it would make it point at another item.
    Fallback_Index = count() - 1;
    setItemHidden(Fallback_Index, true);
}

void Special_ComboBox::setItemHidden(int index, bool hidden)
{
    if (index < count() && Popup_List)
        Popup_List->setRowHidden(index, hidden);
}

int Special_ComboBox::currentValue() const
{
    int value = No_Value;
    if (currentIndex() < 0 || !Int_Of(currentData(Value_Role), value))
        return No_Value;
    return value;
}

// Of several items with the same value the first wins. With no fallback item the current item
// stays as it was and only the result tells of the miss.
bool Special_ComboBox::setCurrentValue(int value)
{
    for (int k = 0; k < count(); ++k) {
        int held = 0;
        if (Int_Of(itemData(k, Value_Role), held) && held == value) {
            setCurrentIndex(k);
            return true;
        }
    }
    if (Fallback_Index >= 0 && Fallback_Index < count()) {
        // At least two hex digits, padded with zeros: 10 shows as "0x0a", 418 as "0x1a2".
        // currentValue() then gives Fallback_Value, not the value shown.
        setItemText(Fallback_Index, QStringLiteral("0x%1").arg(value, 2, 16, QLatin1Char('0')));
        setCurrentIndex(Fallback_Index);
    }
    return false;
}

bool Special_ComboBox::containsValue(int value) const
{
    for (int k = 0; k < count(); ++k) {
        int held = 0;
        if (Int_Of(itemData(k, Value_Role), held) && held == value)
            return true;
    }
    return false;
}

bool Special_ComboBox::event(QEvent *event)
{
    // An option changes only by a deliberate choice in the popup.
    if (event->type() == QEvent::Wheel || event->type() == QEvent::KeyPress) {
        // Accepted as well as swallowed, so a wheel turn over the box does not scroll a parent
        // instead.
        event->accept();
        return true;
    }
    return QComboBox::event(event);
}

void Special_ComboBox::showPopup()
{
    const int global_y = mapToGlobal(QPoint(0, 0)).y();
    const QList<QScreen *> screens = QGuiApplication::screens();
    const int screen_height = screens.isEmpty() ? 0 : screens.first()->geometry().height();
    QComboBox::showPopup();
    auto *frame = findChild<QFrame *>();
    if (!frame)
        return;
    // Limited before the height is read below, so that the position is worked out from the final
    // size.
    frame->setMaximumHeight(Max_Popup_Height);
    const int below = global_y + height();
    // Below the box if the list fits, else above it: a box at 900, 30 high, with a 370 list on a
    // 1080 screen gives 930 + 370 = 1300, so the list goes to 900 - 370 = 530.
    const int y = below + frame->height() <= screen_height ? below : global_y - frame->height();
    frame->move(frame->x(), y);
}

void Special_ComboBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const int w = width();
    const int h = height();

    const QVariant background = currentData(Qt::BackgroundRole);
    if (!background.isNull())
        option.palette.setBrush(QPalette::All, QPalette::Button, QBrush(background.value<QColor>()));
    // Comes after the item's own colour so that grey replaces it while the box is disabled; the
    // text colour below follows the same order.
    if (!isEnabled())
        option.palette.setBrush(QPalette::All, QPalette::Button, QBrush(QColor(215, 215, 215)));
    style()->drawComplexControl(QStyle::CC_ComboBox, &option, &painter, this);
    if (currentIndex() < 0)
        return;

    // With an icon the text moves right: at a height of 30 the icon is 24 wide from x = 5, and the
    // text starts at 37. A disabled box shows no icon, so its text stays at 7.
    int text_x = 7;
    const QIcon icon = itemIcon(currentIndex());
    if (!icon.isNull() && isEnabled()) {
        const QPixmap pixmap = icon.pixmap(QSize(100, 100), QIcon::Normal, QIcon::Off);
        painter.drawPixmap(QRect(5, 3, h - 6, h - 6), pixmap);
        text_x = h + 7;
    }
    const QVariant foreground = currentData(Qt::ForegroundRole);
    if (!foreground.isNull())
        option.palette.setBrush(QPalette::All, QPalette::WindowText, QBrush(foreground.value<QColor>()));
    if (!isEnabled())
        option.palette.setBrush(QPalette::All, QPalette::WindowText, QBrush(QColor(120, 120, 120)));
    style()->drawItemText(&painter, QRect(QPoint(text_x, 0), QPoint(w - 1, h - 1)), Qt::AlignLeft | Qt::AlignVCenter,
                          option.palette, true, currentText(), QPalette::WindowText);
}
