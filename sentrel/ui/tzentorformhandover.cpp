/*
 * Passes the main form's port, the form itself, its warning window and LaunchRavelin to a
 * RadioHandOver, provided that window exists.
 */
#include "sentrel/forms/radiohandover.h"
#include "sentrel/ui/sentrelforms.h"
#include "sentrel/ui/tmainform.h"
#include "sentrel/ui/tzentorform.h"

void TZentorForm::Button1Click()
{
    SentrelForms *forms = m_mainForm->forms();
    if (!forms || !forms->frmWarning)
        return;
    RadioHandOver(*m_mainForm->Port, m_mainForm, forms->frmWarning, QStringLiteral("Sentrel.exe"))
        .Run(m_mainForm->LaunchRavelin);
}
