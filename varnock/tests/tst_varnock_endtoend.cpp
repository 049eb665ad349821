#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QtTest>

#include <memory>

#include "common/core/processstart.h"
#include "common/serial/serialports.h"
#include "testing/sim/loop/loopcoordinatorsim.h"
#include "testing/support/processrunner.h"
#include "testing/support/scripteddialogs.h"
#include "testing/support/signalwait.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"
#include "varnock/link/modelwork.h"
#include "varnock/models/greltt2class.h"
#include "varnock/models/modetoollink.h"
#include "varnock/models/sonvethaclass.h"
#include "varnock/tests/modelharness.h"
#include "varnock/ui/coordwidget.h"
#include "varnock/ui/monitorwidget.h"
#include "varnock/ui/zflsettingsdialog.h"
#include "varnock/ui/varnockresources.h"

using corvalde::sim::LoopCoordinatorSim;
using corvalde::testing::TempFolder;
using corvalde::testing::waitUntil;

namespace {
constexpr int kWaitMs = 20000; // a loaded machine; every wait ends as soon as its condition holds
constexpr quint8 kFire = 3;
constexpr quint8 kShock = 5; // the simulator's own
constexpr quint8 kBlock = 9;
constexpr quint8 kFog = 12;
constexpr quint8 kSounder = 17; // the simulator's own

LinkTimings shortTimings()
{
    LinkTimings t;
    t.startMs = 10;
    t.searchMs = 100;
    t.answerTimeoutMs = 2000; // the simulator answers from the test's busy thread; no step here waits for a time-out
    return t;
}

// Code and data of the device commands the simulator took for the address.
QList<QByteArray> deviceCommands(const LoopCoordinatorSim &sim, quint8 address, int firstCode, int lastCode)
{
    QList<QByteArray> commands;
    for (const QByteArray &plain : sim.decodedRequests()) {
        const int length = quint8(plain.at(4));
        const int code = quint8(plain.at(5));
        if (plain.size() < 8 || code < firstCode || code > lastCode || quint8(plain.at(7)) != address)
            continue;
        commands.append(plain.mid(5, 1) + plain.mid(8, length - 3));
    }
    return commands;
}

bool copyProgram(const QString &built, const QString &target)
{
    return QDir().mkpath(QFileInfo(target).path()) && QFile::copy(built, target)
           && QFile::setPermissions(target, QFile::permissions(built));
}
} // namespace

// Varnock's main window on a simulated loop with a detector of each kind, a
// sounder, an output block and a fog generator; Drevick and Nebrix are the
// stand-ins, in the program folder as Varnock expects them.
class TestVarnockEndToEnd : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempFolder> temp;
    std::unique_ptr<TempFolder> programs;
    QString previousDirectory;
    QByteArray previousPorts;
    std::unique_ptr<LoopCoordinatorSim> sim;
    std::unique_ptr<corvalde::testing::ScriptedDialogs> dialogs;
    std::unique_ptr<MonitorWidget> window;

    ModelWork *work() const
    {
        const auto &connections = window->coordConnections();
        return connections.isEmpty() ? nullptr : connections.first().modelWork.data();
    }
    QString cell(const char *table, int row, int column) const
    {
        const auto *view = window->panel()->findChild<QTableView *>(QString::fromLatin1(table));
        if (!view || !view->model() || row >= view->model()->rowCount())
            return QString();
        return view->model()->index(row, column).data().toString();
    }

    // Opens the settings table's context menu on the device's row, as a right
    // click does, and chooses the entry; false when it does not come.
    bool chooseFromPanel(quint8 address, const QString &text)
    {
        auto *view = window->panel()->findChild<QTableView *>(QStringLiteral("settingsTable"));
        auto *menu = window->panel()->findChild<QMenu *>(QStringLiteral("contextMenu"));
        if (!view || !menu || !view->model())
            return false;
        view->setCurrentIndex(view->model()->index(address - 1, 0));
        emit view->customContextMenuRequested(view->visualRect(view->currentIndex()).center());
        QAction *chosen = nullptr;
        waitUntil([&] {
            for (QAction *action : menu->actions()) {
                if (action->text() == text)
                    chosen = action;
            }
            return chosen != nullptr;
        }, kWaitMs);
        menu->hide();
        if (chosen)
            chosen->trigger();
        return chosen != nullptr;
    }

private slots:
    void initTestCase() { registerLinkRecords(); }

    void init()
    {
        temp = std::make_unique<TempFolder>();
        programs = std::make_unique<TempFolder>();
        previousDirectory = QDir::currentPath();
        QVERIFY(QDir::setCurrent(temp->path()));
        sim = std::make_unique<LoopCoordinatorSim>();
        // A fire detector at 3, an output block at 9 and a fog generator at 12,
        // beside the simulator's shock detector at 5 and sounder at 17.
        sim->devices.insert(kFire, QByteArray::fromHex("0301b80b00000301 0218 40 01"));
        sim->devices.insert(kBlock, QByteArray::fromHex("0913d3040000 0101 0116 00 0f"));
        sim->devices.insert(kFog, QByteArray::fromHex("0c064c040000 0102 0517 00 00"));
        sim->fogGenerators.insert(kFog, corvalde::sim::LoopFogGenerator());
        sim->outputConfig.insert(kBlock, QByteArray::fromHex("191ec505ff00010260"));
        QVERIFY(sim->start());
        previousPorts = qgetenv(corvalde::kExtraPortsVariable);
        qputenv(corvalde::kExtraPortsVariable, sim->portPath().toLocal8Bit());
        qputenv("CORVALDE_NEBRIX_STUB_DIR", QFile::encodeName(temp->path()));
        dialogs = std::make_unique<corvalde::testing::ScriptedDialogs>();
        if (!corvalde::systemPortNames().isEmpty()) {
            QFile ini(QStringLiteral("MonitorSettings.ini"));
            QVERIFY(ini.open(QIODevice::WriteOnly));
            ini.write("[Config]\nPort=" + sim->portPath().toUtf8() + "\n");
        }

        const QString nebrix = programs->filePath(QStringLiteral("Vuvudizuvava Grelt-T2/")
                                                  + corvalde::ProcessStart::programFileName(QStringLiteral("Nebrix.exe")));
        QVERIFY(copyProgram(corvalde::testing::builtProgram(QStringLiteral("corvalde-nebrix-stub")), nebrix));
        const QString drevick = programs->filePath(corvalde::ProcessStart::programFileName(QStringLiteral("Drevick.exe")));
        QVERIFY(copyProgram(corvalde::testing::builtProgram(QStringLiteral("corvalde-drevick-stub")), drevick));
        qputenv("CORVALDE_STUB_OUTPUT", "Debug Check_Arguments: Debug _model_device_OK 3 12 255 255");
        qputenv("CORVALDE_STUB_STAY", "0");

        window = std::make_unique<MonitorWidget>(nullptr, shortTimings());
        window->show();
        QVERIFY(waitUntil([&] { return work() && work()->devices().size() == 5; }, kWaitMs));
    }
    void cleanup()
    {
        window.reset();
        dialogs.reset();
        sim.reset();
        if (previousPorts.isNull())
            qunsetenv(corvalde::kExtraPortsVariable);
        else
            qputenv(corvalde::kExtraPortsVariable, previousPorts);
        QDir::setCurrent(previousDirectory);
        programs.reset();
        temp.reset();
    }

    void everyDeviceIsMonitoredAndServed()
    {
        // Every device shows its rows.
        const struct
        {
            quint8 address;
            const char *name;
        } rows[] = {{kFire, "ФЕ-А(1)"}, {kShock, "Grelt-А(3)"}, {kBlock, "ЗФЛ-А(19)"}, {kFog, "Grelt-Т-2(6)"},
                    {kSounder, "Sonveth-А(17)"}};
        for (const auto &r : rows) {
            const QString name = QString::fromUtf8(r.name);
            QVERIFY2(waitUntil([&] { return cell("settingsTable", r.address - 1, 0) == name; }, kWaitMs), r.name);
            QVERIFY2(waitUntil([&] { return cell("monitorTable", r.address - 1, 0) == name; }, kWaitMs), r.name);
        }
        // The link's own state refresh goes out before any command: a command
        // sent before it would be overwritten by it, and it reads the states
        // the simulator holds.
        QVERIFY(waitUntil([&] { return sim->stateRefreshes(1) >= 1; }, kWaitMs));
        // A status of the fog generator shows in its cells.
        QByteArray status(15, '\0');
        status[6] = char(0x80); // pump on
        sim->queueDeviceStatus(kFog, status);
        QVERIFY(waitUntil([&] { return cell("monitorTable", kFog - 1, 9) == QStringLiteral("Насос: вкл."); }, kWaitMs));

        // The sounder's modes, set through the Drevick stand-in.
        auto *sounder = qobject_cast<SonvethAclass *>(work()->modelObject(17));
        QVERIFY(sounder);
        sounder->modeTool()->programFolder = programs->path();
        QVERIFY(chooseFromPanel(kSounder, QStringLiteral("Установить режим работы")));
        QVERIFY(waitUntil([&] { return sim->outputModes.contains(kSounder); }, kWaitMs));
        QCOMPARE(deviceCommands(*sim, kSounder, 81, 81), QList<QByteArray>{QByteArray::fromHex("51030c")});

        // The output block's dialog, opened through the panel, reads the block and writes one channel.
        QVERIFY(chooseFromPanel(kBlock, QStringLiteral("Конфигурирование")));
        ZflSettingsDialog *dialog = window->panel()->zflSettingsDialog();
        QVERIFY(waitUntil([&] { return dialog->isVisible(); }, kWaitMs));
        auto *time = dialog->findChild<QSpinBox *>(QStringLiteral("timeSpinBox_4"));
        QCOMPARE(time->value(), 2);
        time->setValue(9);
        dialog->findChild<QPushButton *>(QStringLiteral("setButton"))->click();
        // Channels 2 and 3 held modes the dialog does not offer: it writes its defaults for them.
        QVERIFY2(waitUntil([&] { return sim->outputConfig.value(kBlock) == QByteArray::fromHex("191ec005c000010960"); },
                           kWaitMs),
                 sim->outputConfig.value(kBlock).toHex().constData());

        // The fog generator is bridged to the Nebrix stand-in.
        auto *fog = qobject_cast<GreltT2class *>(work()->modelObject(6));
        QVERIFY(fog);
        fog->programFolder = programs->path();
        QVERIFY(chooseFromPanel(kFog, QStringLiteral("Открыть конфигуратор")));
        const auto record = [&] { return temp->readFile(QStringLiteral("record.txt")); };
        QVERIFY2(waitUntil([&] { return record().contains("\nattached "); }, kWaitMs), record().constData());
        QVERIFY(record().startsWith("args ASH Memory_"));
        QCOMPARE(deviceCommands(*sim, kFog, 80, 95).size(), 2 + 47 + 6);
        QFile commands(temp->filePath(QStringLiteral("commands.txt")));
        QVERIFY(commands.open(QIODevice::WriteOnly | QIODevice::Append));
        commands.write("request dip\nrequest readconfig\n");
        commands.close();
        QVERIFY(waitUntil([&] { return record().count("\nreply ") == 2; }, kWaitMs));
        // The fog generator's DIP switches (T1 and TURBO) and its block of version 1.
        QVERIFY(record().contains("\nreply fa040000" "09"));
        QVERIFY(record().contains("\nreply fa030400474c5432" "01000000"));
        QCOMPARE(fog->bridgedAddress(), kFog);
    }
};

CORVALDE_PROGRAM_TEST_MAIN(TestVarnockEndToEnd, setVarnockApplicationFont)
#include "tst_varnock_endtoend.moc"
