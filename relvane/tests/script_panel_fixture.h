#pragma once

#include <QDir>
#include <QLabel>
#include <QScopedPointer>
#include <QSharedPointer>

#include "relvane/data/device_outputs_model.h"
#include "relvane/scripts/full_info_about_script.h"
#include "relvane/scripts/script_widget.h"
#include "testing/support/tempfolder.h"

// The device and script models in a folder of their own, and a script panel on them
// as the main window sets it up. Tests call Make_Models from init and Drop_All from
// cleanup.
class Script_Panel_Fixture
{
protected:
    QScopedPointer<corvalde::testing::TempFolder> tmp;
    QSharedPointer<Device_Outputs_Model> devices;
    QSharedPointer<Full_Info_About_Script> scripts;
    QScopedPointer<QLabel> title;
    QScopedPointer<Script_Widget> panel;

    void Make_Models()
    {
        tmp.reset(new corvalde::testing::TempFolder);
        devices.reset(new Device_Outputs_Model(false, QDir(tmp->path()).filePath(QStringLiteral("Setting_ZOD"))));
        scripts.reset(new Full_Info_About_Script(devices));
    }
    void Drop_All()
    {
        panel.reset();
        title.reset();
        scripts.reset();
        devices.reset();
        tmp.reset();
    }

    // With its title label, the format version set and script 0 current unless told otherwise.
    void Make_Panel(bool select = true, int version = Full_Info_About_Script::Version_10)
    {
        panel.reset(new Script_Widget(nullptr, scripts, devices));
        title.reset(new QLabel);
        panel->Set_Title_Label(title.data());
        panel->Set_Version_Scripts(version);
        if (select)
            panel->sl_Set_Current_Script(scripts->Get_Script(0));
    }

    template <class T = QWidget>
    T *w(const char *name)
    {
        T *found = panel->findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no widget %s", name);
        return found;
    }
};
