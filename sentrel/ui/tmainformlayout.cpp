// The main window's model-dependent layout, the panel type dialog's opening
// and the external loops window's opening.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include "common/vcl/radiogroup.h"
#include "common/vcl/vcl.h"
#include "sentrel/forms/paneldevicesettings.h"
#include "sentrel/forms/panelmodes.h"
#include "sentrel/forms/panelnetworkpages.h"
#include "sentrel/ui/modellayout.h"
#include "sentrel/ui/sentrelforms.h"
#include "sentrel/ui/tmainform.h"
#include "sentrel/ui/tselectppkoform.h"
#include "sentrel/ui/tzentorform.h"

namespace {

constexpr int kModeRadioExpander = 5; // mode-byte bit: 1 "Zentor-ГУФ"

// Finds the tab by its widget, so callers need not know its position. The page is disabled along
// with its tab.
void showPage(QTabWidget *pages, QWidget *page, bool on)
{
    pages->setTabVisible(pages->indexOf(page), on);
    page->setEnabled(on);
}

} // namespace

// Passes silently when there is no external loops window.
void TMainForm::selectRadioExpander(int item)
{
    if (m_forms && m_forms->ZentorForm)
        m_forms->ZentorForm->RadioGroupRadioExt->setItemIndex(item);
}

// Applies one set of layout settings. Each part has a value that leaves the window as it stands,
// so a caller may pass a set that changes a single part, as the panel type dialog does for the GSM
// pages.
void TMainForm::ApplyLayout(const ModelLayout::Settings &s)
{
    using namespace ModelLayout;
    // The expander comes first: its reaction writes LaunchRavelin and the mode byte.
    switch (s.extender) {
    // This case and the next also set LaunchRavelin themselves, so it is right even when no
    // external loops window exists to react; the RadioItem cases leave it to the reaction.
    case Extender::First:
        LaunchRavelin = true;
        selectRadioExpander(0);
        break;
    case Extender::Second:
        LaunchRavelin = false;
        selectRadioExpander(1);
        break;
    case Extender::RadioItem0:
        selectRadioExpander(0);
        break;
    case Extender::RadioItem1:
        selectRadioExpander(1);
        break;
    case Extender::Keep:
        break;
    }
    PanelNetworkPages &pages = *Network;
    if (s.gsm != Pages::Keep) {
        const bool on = s.gsm == Pages::Shown;
        showPage(pages.PageControl1, pages.GSM1, on);
        showPage(pages.PageControl1, pages.GSM2, on);
        // Hiding the pages overwrites their fields with "0"; showing them again does not bring the
        // old text back.
        if (!on) {
            for (QLineEdit *e :
                 {pages.EditAPN, pages.EditAPN2, pages.EditUSER, pages.EditUSER2, pages.EditPASS, pages.EditPASS2})
                e->setText(QStringLiteral("0"));
            for (const auto *row : {&pages.Edit2PCN2IP, &pages.Edit2PCN1IP, &pages.EditPCN2IP, &pages.EditPCN1IP}) {
                for (QLineEdit *e : *row)
                    e->setText(QStringLiteral("0"));
            }
        }
    }
    // Zero leaves the pages alone, and the pages of loops 1 to 4 are not touched. With 6 loops,
    // pages 5 and 6 are shown and 7 and 8 hidden.
    if (s.loops != 0) {
        for (int n = 5; n <= 8; ++n)
            showPage(PageControl2, TabSheet[size_t(n - 1)], n <= s.loops);
    }
    if (s.sim == Sim::UpperLower) {
        pages.Label55->setText(QStringLiteral("SIM карта в верхний слот"));
        pages.Label54->setText(QStringLiteral("SIM карта в нижний слот"));
    } else if (s.sim == Sim::LeftRight) {
        pages.Label55->setText(QStringLiteral("SIM карта в левый слот"));
        pages.Label54->setText(QStringLiteral("SIM карта в правый слот"));
    }
    if (s.ethernet != Pages::Keep) {
        const bool on = s.ethernet == Pages::Shown;
        pages.PageControl1->setTabVisible(pages.PageControl1->indexOf(pages.Ethernet), on);
        // The ping box follows the Ethernet page, and hiding that page resets its address fields
        // to "0" as with GSM.
        Modes->chbNoPing->setVisible(on);
        if (!on) {
            for (const auto *row : {&pages.EditPCN, &pages.EditGATE, &pages.EditUNIT}) {
                for (QLineEdit *e : *row)
                    e->setText(QStringLiteral("0"));
            }
        }
    }
    // Only ever shown from here; a false value leaves the group's visibility unchanged.
    if (s.readerChoice)
        Device->rgTchWgd->setVisible(true);
}

void TMainForm::ApplyModelLayout()
{
    // A model code with no layout of its own changes nothing, and the window is just redrawn.
    if (const auto settings = ModelLayout::OfModel(DeviceIdent.modelCode()))
        ApplyLayout(*settings);
    repaint();
}

void TMainForm::MainMenuTypeDeviceClick()
{
    // Tested before the window is disabled, since a disabled main window with no dialog to show
    // would leave the user stuck.
    if (!m_forms || !m_forms->SelectPPKOForm)
        return;
    repaint();
    setEnabled(false);
    // Comes after the main window is disabled: in Qt disabling a widget also disables its
    // children, so a dialog that is a child window has to be enabled again by itself.
    m_forms->SelectPPKOForm->setEnabled(true);
    m_forms->SelectPPKOForm->show();
}

void TMainForm::Button1Click()
{
    if (!m_forms || !m_forms->ZentorForm)
        return;
    TZentorForm *z = m_forms->ZentorForm;
    // Bit 5 of the mode byte picks the item: 0x20 gives 1, 0x1F gives 0. It is set before the rows
    // are rebuilt and the window shown.
    z->RadioGroupRadioExt->setItemIndex((ModeByte >> kModeRadioExpander) & 1u ? 1 : 0);
    z->RebuildAddressRows();
    z->show();
}
