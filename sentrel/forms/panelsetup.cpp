/*
 * Completes a PanelSetup with the real system's services, leaving pieces already set as they are.
 */
#include "sentrel/forms/panelsetup.h"

#include <QCoreApplication>

#include "common/core/inifile.h"
#include "common/serial/serialports.h"
#include "common/vcl/portsettingsdialog.h"
#include "common/core/clock.h"

PanelSetup PanelSetup::withDefaults() const
{
    // The caller's own setup keeps its gaps, so pass on the returned copy.
    PanelSetup s = *this;
    // The default path needs the QCoreApplication object to exist already.
    if (s.IniFileName.isEmpty())
        s.IniFileName = corvalde::IniFile::besideProgram(QCoreApplication::applicationFilePath());
    if (!s.SystemPorts)
        s.SystemPorts = corvalde::systemPortNames;
    if (!s.Clock)
        s.Clock = corvalde::Clock::system();
    if (!s.OpenDocument)
        s.OpenDocument = corvalde::openDocument;
    if (!s.PortSettingsDialog)
        s.PortSettingsDialog = corvalde::vcl::PortSettingsDialog::execute;
    if (!s.Terminate)
        s.Terminate = [] { QCoreApplication::quit(); };
    return s;
}
