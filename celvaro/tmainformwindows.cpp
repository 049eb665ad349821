// The main window's two buttons that bring up the radio loops window and the zones window.
#include <QTreeWidget>

#include "celvaro/celvaroforms.h"
#include "celvaro/communicatorvariants.h"
#include "celvaro/tformzones.h"
#include "celvaro/tmainform.h"
#include "celvaro/tzentorform.h"
#include "common/ui/screenfit.h"

namespace {
constexpr quint8 kModeRadioExpander = 0x20; // bit 5: the panel's radio-expander type
}

void TMainForm::Button1Click()
{
    if (!m_forms || !m_forms->ZentorForm)
        return;
    TZentorForm *zentor = m_forms->ZentorForm;
    // The communicator's window has no expander type to choose: the bit only leaves the record.
    ModeByte &= quint8(~kModeRadioExpander);
    LaunchRavelin = 1;
    QTreeWidget *tree = zentor->TrVwGroupSHS;
    if (tree->topLevelItemCount() > 0)
        tree->topLevelItem(0)->setExpanded(true);
    const int index = CommunicatorVariants::WithoutRadio(DeviceIdent.modelCode()) ? 2 : 1;
    if (QTreeWidgetItem *node = zentor->node(index)) {
        if (tree->currentItem() == node)
            zentor->TrVwGroupSHSChange(node);
        else
            tree->setCurrentItem(node);
    }
    if (!zentor->isVisible())
        corvalde::centreOver(zentor, this);
    zentor->show();
    zentor->raise();
    zentor->activateWindow();
}

void TMainForm::Button2Click()
{
    if (!m_forms || !m_forms->FormZones)
        return;
    m_forms->FormZones->LoadIndicatorZones();
    m_forms->FormZones->show();
    m_forms->FormZones->raise();
    m_forms->FormZones->activateWindow();
}
