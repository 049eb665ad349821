#pragma once

#include <QObject>
#include <QString>

#include <array>

#include "sentrel/exchange/phonetable.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QWidget;

struct PanelRecord;

namespace corvalde::vcl {
class StringGrid;
}

// The phone page of a configurator's main window, shown in autonomous mode in
// the network pages' place: the list of the record's phones and the entry
// view, adding and deleting a number. Its messages open over the window.
class PanelPhonePanel : public QObject
{
public:
    PanelPhonePanel(PanelRecord &record, const sentrel::PhoneTableEdition &edition, QWidget *window);

    // Makes the list and the entry view on the window; loopsCaption names the
    // entry's box group.
    void build(const QString &loopsCaption);
    void connectHandlers();
    void writeGridHeaders();

    QGroupBox *GroupBox24 = nullptr;
    corvalde::vcl::StringGrid *StringGrid2 = nullptr;
    QPushButton *Button6 = nullptr;
    QPushButton *Button9 = nullptr;
    QGroupBox *GroupBox21 = nullptr;
    QLineEdit *NewPhoneEdit = nullptr;
    std::array<QCheckBox *, 32> PhoneCheckBox{}; // PhoneCheckBox[0] is PhoneCheckBox1
    QCheckBox *CheckBox2 = nullptr; // "Тревожные (Т)"
    QCheckBox *CheckBox3 = nullptr; // "Сервисные (S)"
    QCheckBox *CheckBox4 = nullptr; // "Охранные (A)"
    QPushButton *Button7 = nullptr;
    QPushButton *Button8 = nullptr;

    void FillPhonesGrid();
    // Open the entry view, add, close it, delete the selected number.
    void Button6Click();
    void Button7Click();
    void Button8Click();
    void Button9Click();

private:
    PanelRecord &m_record;
    sentrel::PhoneTableEdition m_edition;
    QWidget *m_window;
};
