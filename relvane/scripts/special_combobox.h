#pragma once

#include <QColor>
#include <QComboBox>
#include <QString>

class QListView;

// Option selector of the script editor. Every item carries an int value (Qt::UserRole),
// its own background (Qt::BackgroundRole) and text colour (Qt::ForegroundRole) and an
// icon; the closed box is drawn in the current item's colours. The wheel and the keys
// never change the item. A hidden fallback item shows a value that no item holds.
class Special_ComboBox : public QComboBox
{
    Q_OBJECT

public:
    static constexpr int Value_Role = Qt::UserRole;
    static constexpr int Fallback_Value = 0xFFFF;
    // currentValue() when there is no current item or its value is not an int.
    static constexpr int No_Value = 2147483647;
    static constexpr int Default_Max_Popup_Height = 370;

    explicit Special_ComboBox(QWidget *parent = nullptr);
    ~Special_ComboBox() override;

    void addItemWithValue(const QString &text, int value, const QString &icon, const QColor &background,
                          const QColor &foreground);
    void addFallbackItem(const QString &icon, const QColor &background, const QColor &foreground);
    void setItemHidden(int index, bool hidden);
    void setMaxPopupHeight(int height) { Max_Popup_Height = height; }

    int currentValue() const;
    // False when no item holds the value: the fallback item then shows it as "0x%1".
    bool setCurrentValue(int value);
    bool containsValue(int value) const;

    QListView *popupList() const { return Popup_List; }
    int fallbackIndex() const { return Fallback_Index; }

    bool event(QEvent *event) override;
    void showPopup() override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QListView *Popup_List = nullptr;
    int Fallback_Index = -1;
    int Max_Popup_Height = Default_Max_Popup_Height;
};
