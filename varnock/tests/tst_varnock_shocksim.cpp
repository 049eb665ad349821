#include <QAction>
#include <QPushButton>
#include <QSignalSpy>

#include "testing/support/signalwait.h"
#include "testing/support/testmain.h"
#include "varnock/models/modelclass.h"
#include "varnock/tests/coordinatorrig.h"
#include "varnock/ui/coordwidget.h"
#include "varnock/ui/greltasettingsdialog.h"
#include "varnock/ui/varnockresources.h"

using corvalde::testing::waitUntil;

namespace {
constexpr int kWaitMs = 15000; // a loaded machine; every wait ends as soon as its condition holds
constexpr quint8 kShock = 9;

// The data of the last device command with this code, empty when none was sent.
QByteArray lastCommandData(const QList<QByteArray> &requests, quint8 code)
{
    for (int i = requests.size() - 1; i >= 0; --i) {
        const QByteArray &r = requests.at(i);
        if (quint8(r.at(5)) == code && quint8(r.at(6)) != corvalde::sim::LoopCoordinatorSim::kPollParam)
            return r.mid(7, quint8(r.at(4)) - 2);
    }
    return QByteArray();
}
} // namespace

// A shock detector's detailed settings, read and written against the loop simulator.
class TestVarnockShockSim : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerLinkRecords(); }

    void readOpensDialogAndSaveWrites()
    {
        CoordinatorRig rig;
        // Address 9, model 3, ID 1001, version 0130, made 01.22, no options, channel 1.
        rig.sim.devices.insert(kShock, QByteArray::fromHex("0903e90300003001011600 01"));
        rig.sim.shockSettings.insert(kShock, QByteArray::fromHex("1f0a045e"));
        QVERIFY(rig.start());
        // The whole list (the detector beside the loop's own devices): the
        // registrations come one by one, and a busy test may see them at once.
        QVERIFY(waitUntil([&] { return rig.work->devices().size() == rig.sim.devices.size(); }, kWaitMs));

        CoordWidget window(QStringLiteral("Координатор 1"), CoordinatorRig::kCoordinator);
        GreltASettingsDialog *dialog = window.greltASettingsDialog();
        ModelWork *work = rig.work.get();
        const auto q = Qt::QueuedConnection;
        connect(work, &ModelWork::openGreltASettingsDialog, &window, &CoordWidget::openGreltASettingsDialog, q);
        connect(work, &ModelWork::closeGreltASettingsDialog, dialog, &QWidget::close, q);
        connect(dialog, &GreltASettingsDialog::doneGreltASettingsDialog, work, &ModelWork::doneGreltASettingsDialog, q);
        connect(dialog, &QDialog::finished, work, &ModelWork::rejectGreltASettingsDialog, q);

        // PCC, material Дерево, step 2.
        QSignalSpy events(work, &ModelWork::setNewEvent);
        rig.sim.queueDeviceStatus(kShock, QByteArray::fromHex("00000000a4") + QByteArray(10, '\0'));
        const auto reported = [&] {
            for (const QList<QVariant> &e : events) {
                if (e.at(0).toString().startsWith(QStringLiteral("Адрес 9. Grelt-А(3): ")))
                    return true;
            }
            return false;
        };
        QVERIFY(waitUntil(reported, kWaitMs));

        ModelClass *model = work->modelObject(3);
        QVERIFY(model);
        QList<addMenuRequested_t> menus; // the model's own, then the common one
        connect(model, &ModelClass::addActionsSettingsMenu, this, [&](addMenuRequested_t m) { menus.append(m); });
        model->settingsMenuRequested(kShock);
        bool chosen = false;
        QVERIFY(!menus.isEmpty());
        for (const auto &entry : menus.first().actions) {
            if (entry.action && entry.action->text() == QStringLiteral("Чувств. ПК")) {
                entry.action->trigger();
                chosen = true;
            }
        }
        QVERIFY(chosen);
        QVERIFY(waitUntil([&] { return dialog->isVisible(); }, kWaitMs));
        QCOMPARE(lastCommandData(rig.sim.decodedRequests(), 81), QByteArray(1, char(kShock)));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Адрес 9. Настройка чувствительности"));

        dialog->findChild<QPushButton *>(QStringLiteral("resetButton"))->click();
        dialog->findChild<QPushButton *>(QStringLiteral("saveButton"))->click();
        QVERIFY(waitUntil([&] { return !lastCommandData(rig.sim.decodedRequests(), 80).isEmpty(); }, kWaitMs));
        QCOMPARE(lastCommandData(rig.sim.decodedRequests(), 80), QByteArray::fromHex("091000000005"));
        QVERIFY(waitUntil([&] { return !dialog->isVisible(); }, kWaitMs));
        QCOMPARE(rig.sim.shockSettings.value(kShock), QByteArray::fromHex("00000005"));
    }
};

CORVALDE_PROGRAM_TEST_MAIN(TestVarnockShockSim, setVarnockApplicationFont)
#include "tst_varnock_shocksim.moc"
