#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QObject>
#include <QString>

#include <initializer_list>

#include "common/ui/dialogs.h"

class QLineEdit;
class QWidget;

// What the VCL programs (Sentrel, Celvaro, Tollend) expect of their toolkit,
// on Qt Widgets. VCL runs a check box's OnClick whenever its state changes,
// by the user or by code, and a combo box's OnChange for the user only.
namespace corvalde::vcl {

// OnClick of a check box: runs on every change of the tick, also one made by code.
template <typename Receiver, typename Slot>
QMetaObject::Connection onClick(QCheckBox *box, Receiver *receiver, Slot slot)
{
    return QObject::connect(box, &QCheckBox::toggled, receiver, [receiver, slot](bool) { (receiver->*slot)(); });
}

// OnChange of a combo box: runs for a choice of the user only.
template <typename Receiver, typename Slot>
QMetaObject::Connection onChange(QComboBox *combo, Receiver *receiver, Slot slot)
{
    return QObject::connect(combo, QOverload<int>::of(&QComboBox::activated), receiver,
                            [receiver, slot](int) { (receiver->*slot)(); });
}

// Form building: a control takes the name the handlers and tests find it by.
template <typename T> T *named(T *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}
// An edit that takes digits only, at most maxDigits of them.
QLineEdit *digitsEdit(QWidget *parent, const QString &name, int maxDigits);
// Makes edit at least as wide as its widest digit count times needs, with the
// room the edit keeps beside its text and its cursor: a VCL edit of a fixed
// width holds its longest entry whole.
void fitDigits(QLineEdit *edit, int count);
// VCL sets Visible and Enabled apart; most rules set both.
void showEnabled(QWidget *widget, bool on);
// VCL sets a form's controls close together: every layout under form with
// these margins and spacing.
void setCloseLayouts(QWidget *form, int margin, int spacing);
// Places widgets that take turns in one spot, sized for the largest of them.
QWidget *sharedPlace(QWidget *parent, std::initializer_list<QWidget *> widgets);

// The integer every VCL control carries for its program's own use (one-shot markers).
int tag(const QObject *control);
void setTag(QObject *control, int value);

// A VCL file-dialog filter ("Firmware file (.bin)|*.bin|All files|*") as Qt writes it.
QString qtFileFilter(const QString &vclFilter);

// ShowMessage: a plain box with the program's title and one OK button.
void showMessage(const QString &text, QWidget *parent = nullptr);
// MessageBox with a title and an icon, OK only.
void messageBox(const QString &text, const QString &title, Dialogs::Icon icon, QWidget *parent = nullptr);

} // namespace corvalde::vcl
