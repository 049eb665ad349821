#pragma once

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTest>
#include <QTextCodec>

#include <functional>
#include <memory>

#include "common/serial/serialports.h"
#include "common/core/suitefolder.h"
#include "sentrel/forms/panelmainform.h"
#include "sentrel/forms/panelport.h"
#include "sentrel/forms/panelsetup.h"
#include "sentrel/tests/adaptertestkit.h"
#include "sentrel/tests/lostportkit.h"
#include "testing/sim/adapter/adaptersim.h"
#include "testing/support/scripteddialogs.h"
#include "testing/support/tempfolder.h"

// What a test of either configurator's main window stands on: a folder of
// its own holding the program's ini file, the adapter simulator in a thread of
// its own and offered through CORVALDE_EXTRA_PORTS, scripted dialogs, and a
// clock that records every wait and keeps step with the simulator on the
// port of the form made last. The program's setup counts its ends and
// answers the document and port dialogs.
//
// A test object derives from QObject and this, calls startFixture in its init
// and stopFixture in its cleanup.
template <class Form> class PanelWindowFixture
{
protected:
    // iniName: the program's ini file in the test's folder ("Sentrel.ini").
    explicit PanelWindowFixture(QString iniName) : m_iniName(std::move(iniName)) {}
    virtual ~PanelWindowFixture() = default;

    std::unique_ptr<corvalde::testing::TempFolder> folder;
    std::unique_ptr<SimHost> host;
    std::unique_ptr<corvalde::testing::ScriptedDialogs> dialogs;
    RecordingClock clock;
    std::unique_ptr<LineSync> sync;
    QStringList systemPorts; // the system's ports the program is told of
    int terminated = 0;      // the program's ends

    // A fresh folder and dialogs, the simulator started with what load puts
    // in it, the clock's waits and the ends counted anew.
    void startFixture(const std::function<void(corvalde::sim::AdapterSim *)> &load)
    {
        folder = std::make_unique<corvalde::testing::TempFolder>();
        host = std::make_unique<SimHost>();
        QString error;
        QVERIFY2(host->start(&error), qPrintable(error));
        host->configure(load);
        dialogs = std::make_unique<corvalde::testing::ScriptedDialogs>();
        clock.waits.clear();
        systemPorts.clear();
        terminated = 0;
        qputenv(corvalde::kExtraPortsVariable, simPort().toLocal8Bit());
    }
    void stopFixture()
    {
        sync.reset();
        dialogs.reset();
        host.reset();
        folder.reset();
        qunsetenv(corvalde::kExtraPortsVariable);
        corvalde::setSuiteFolder(QString());
    }

    virtual PanelSetup setup()
    {
        PanelSetup s;
        s.IniFileName = iniPath();
        s.SystemPorts = [this] { return systemPorts; };
        s.Clock = &clock;
        s.Terminate = [this] { ++terminated; };
        s.OpenDocument = [](const QString &) { return corvalde::DocumentOpenResult::Opened; };
        s.PortSettingsDialog = [](QWidget *, corvalde::SerialLine *, const QStringList &) { return false; };
        return s;
    }
    std::unique_ptr<Form> makeForm()
    {
        auto form = std::make_unique<Form>(setup());
        follow(*form);
        return form;
    }
    // The clock's shortened waits last until the simulator has answered this form's port.
    void follow(PanelMainForm &form) { sync = std::make_unique<LineSync>(host.get(), form.Port->ComPort, clock); }

    QString simPort() const { return host->sim->portPath(); }
    QString iniPath() const { return folder->filePath(m_iniName); }
    // The ini file as the programs write it, in Windows-1251; empty where there is none.
    QString iniText() const
    {
        QFile file(iniPath());
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        return QTextCodec::codecForName("Windows-1251")->toUnicode(file.readAll());
    }

    // A settings file that cannot be written at close: one box naming it and
    // the reason, and the program ends. Rows: addSettingsCloseRows.
    void checkSettingsNotWrittenAtClose()
    {
        QFETCH(bool, byMenu);
        QVERIFY(QDir().mkdir(iniPath())); // a folder in the file's place refuses every save
        auto form = makeForm();
        ::checkSettingsNotWrittenAtClose(*form, *dialogs, iniPath(), byMenu);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(terminated, 1);
    }
    // The simulator closes its end of the line in the middle of a read. Rows: addLostReadRows.
    void checkPortLostDuringRead()
    {
        QFETCH(LostAt, at);
        auto form = makeForm();
        checkLostRead(*form, *host, *dialogs, at, folder->path());
    }

private:
    QString m_iniName;
};
