// The main window's start of the indication-unit test.
#include <QCheckBox>

#include "celvaro/tmainform.h"
#include "celvaro/ttstbviform.h"
#include "common/ui/screenfit.h"
#include "common/vcl/vcl.h"
#include "sentrel/exchange/comport.h"
#include "sentrel/forms/panelport.h"

void TMainForm::submnuTestBVIClick()
{
    // A fresh window, and so a fresh log, counter and indication state, for every run.
    auto *form = new TTstBviForm(Port->ComPort, m_setup.Clock, this);
    form->BindRun();
    for (size_t i = 0; i < chbAdrBvi.size(); ++i)
        form->PanelBVI[i]->setVisible(chbAdrBvi[i]->isChecked());
    corvalde::fitToScreen(form);
    Port->setLossShownElsewhere(true); // the run ends with its own text for it
    form->exec();
    Port->setLossShownElsewhere(false);
    form->UnbindRun();
    const QString error = form->RunError();
    if (Port->ComPort->isOpen())
        Port->ComPort->close();
    delete form;
    if (!error.isEmpty())
        corvalde::vcl::messageBox(error, QStringLiteral("Celvaro"), corvalde::Dialogs::Icon::Critical, this);
}
