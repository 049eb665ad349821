/*
 * Handles leaving the panel type dialog, by the OK route or the close box. Both first let
 * leaveWithoutFamily reset the main window's type if nothing is chosen, then give input back to
 * the main window and hide the dialog.
 */
#include "sentrel/forms/paneltypeform.h"

#include <QCloseEvent>
#include <QLabel>

#include "common/vcl/radiogroup.h"
#include "common/vcl/vcl.h"
#include "sentrel/forms/panelmainform.h"

PanelTypeForm::PanelTypeForm(PanelMainForm *mainForm, QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint),
      m_mainWindow(mainForm)
{
    setObjectName(QStringLiteral("SelectPPKOForm"));
    setWindowTitle(QStringLiteral("Выбор типа ППКО"));
    lblSelectPPKO = corvalde::vcl::named(new QLabel(QStringLiteral("Выберите"), this), QStringLiteral("lblSelectPPKO"));
    QFont f = lblSelectPPKO->font();
    f.setBold(true);
    f.setItalic(true);
    f.setUnderline(true);
    lblSelectPPKO->setFont(f);
}

void PanelTypeForm::leaveWithoutFamily()
{
    // A negative index means no family is chosen. The derived class must have created
    // rdgSelectPPKO by now, as this constructor leaves it null.
    if (rdgSelectPPKO->itemIndex() >= 0)
        return;
    m_mainWindow->LabelTipPPKO->setText(QStringLiteral("Тип прибора не определен"));
    m_mainWindow->DeviceIdent.values[1] = 0;
}

void PanelTypeForm::leaveToMainForm()
{
    leaveWithoutFamily();
    m_mainWindow->show();
    m_mainWindow->setEnabled(true);
    setEnabled(false);
    hide();
}

void PanelTypeForm::closeEvent(QCloseEvent *event)
{
    // Hides the dialog itself; the base handler then accepts the event.
    FormClose();
    QWidget::closeEvent(event);
}

void PanelTypeForm::FormClose()
{
    leaveWithoutFamily();
    m_mainWindow->setEnabled(true);
    setEnabled(false);
    hide();
    m_mainWindow->show();
}
