/*
 * Tests two dialogs of the coordinator window. The status tests build their own
 * AdditionalStatusDialog or CoordWidget and call it directly. For the registration tests init()
 * starts a simulated coordinator and joins the window's dialog to the command layer with queued
 * connections, so a click travels through ConnectionClass to the simulator and the answer returns
 * as list updates through the event loop. Those tests therefore wait for what the dialog or the
 * simulator shows, not for a call to return. rig, window and dialog are shared by the helpers,
 * made before each registration test and dropped after it.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>

#include "testing/support/clippedtexts.h"
#include "testing/support/signalwait.h"
#include "testing/support/testmain.h"
#include "testing/support/windowfit.h"
#include "varnock/models/modelclass.h"
#include "varnock/tests/coordinatorrig.h"
#include "varnock/ui/additionalstatusdialog.h"
#include "varnock/ui/coordwidget.h"
#include "varnock/ui/registrationdialog.h"
#include "varnock/ui/varnockresources.h"

using corvalde::testing::clippedTexts;
using corvalde::testing::waitUntil;

namespace {
constexpr int kWaitMs = 15000; // a loaded machine; every wait ends as soon as its condition holds

// Index of the first request with that command code that is no poll, -1 when there is none.
int commandIndex(const QList<QByteArray> &requests, quint8 code)
{
    // Byte 5 is the command code and byte 6 its parameter, so a request needs at least seven bytes
    // here. Polls are skipped because one with the same code could otherwise be found before the
    // command a test looks for.
    for (int i = 0; i < requests.size(); ++i) {
        const QByteArray &r = requests.at(i);
        if (quint8(r.at(5)) == code && quint8(r.at(6)) != corvalde::sim::LoopCoordinatorSim::kPollParam)
            return i;
    }
    return -1;
}
} // namespace

// The coordinator window's two dialogs: the additional status fed through its
// slots, the registration dialog wired to the command layer against the
// simulated coordinator.
class TestVarnockDialogs : public QObject
{
    Q_OBJECT

    std::unique_ptr<CoordinatorRig> rig;
    // Declared after rig, so even without cleanup() the window would be destroyed before the rig
    // its dialog is connected to.
    std::unique_ptr<CoordWidget> window;
    // A guarded pointer, set in init(): it turns null when the dialog is destroyed. The helpers
    // below dereference it unchecked, so they work only in tests that init() prepares.
    QPointer<RegistrationDialog> dialog;

    // Finds a widget of the dialog by its object name. The result is null when the name or the
    // type does not match, and the callers use it without a check, so renaming a widget in the
    // dialog crashes the test rather than failing it.
    template <typename T>
    T *child(const char *name) const
    {
        return dialog->findChild<T *>(QString::fromLatin1(name));
    }
    // Goes through the table view on every call, so it follows the model the view holds at that
    // moment. The cast gives null if that model is not a QStandardItemModel.
    QStandardItemModel *list() const
    {
        return qobject_cast<QStandardItemModel *>(child<QTableView>("regListTable")->model());
    }
    // Compares the text of the ID column with the decimal number, so the search does not depend on
    // the order in which devices were listed. A result is good until a row is removed; after that,
    // search again.
    int rowOf(quint32 id) const
    {
        for (int row = 0; row < list()->rowCount(); ++row) {
            if (list()->index(row, RegistrationDialog::IdColumn).data().toString() == QString::number(id))
                return row;
        }
        return -1;
    }
    // The cell must already hold an item: item() returns null for one that was not set.
    QColor colorOf(int row, int column) const
    {
        return list()->item(row, column)->background().color();
    }
    // Calls the slot by name through the meta-object system. Dialog and test share a thread, so
    // the slot has finished when this returns. A failing QVERIFY leaves only this helper; the
    // calling test runs on, though it is marked as failed.
    void doubleClick(int row)
    {
        QVERIFY(QMetaObject::invokeMethod(dialog, "doubleClickedRegList", Q_ARG(QModelIndex, list()->index(row, 0))));
    }

private slots:
    void initTestCase()
    {
        registerLinkRecords();
        // Set once, before a window is created, because the checks for cut texts and for the
        // window's fit depend on the room the screen gives.
        QVERIFY(corvalde::testing::setScreenSize(corvalde::testing::kSmallScreen));
    }

    // ---- Additional status

    void additionalStatusCount_data()
    {
        // A count from 1 to 15 shows that many labels. The rows 0 and 20 lie outside that range
        // and expect all fifteen.
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("visible");
        QTest::newRow("3") << 3 << 3;
        QTest::newRow("5") << 5 << 5;
        QTest::newRow("0") << 0 << 15;
        QTest::newRow("20") << 20 << 15;
    }
    void additionalStatusCount()
    {
        QFETCH(int, count);
        QFETCH(int, visible);
        AdditionalStatusDialog d;
        // Needed before the check below: isVisible() is false for a child of a hidden window, so
        // without it the labels that should be seen would fail.
        d.show();
        d.setCountAdditionalStatus(uchar(count));
        for (int n = 1; n <= 15; ++n) {
            auto *label = d.findChild<QLabel *>(QStringLiteral("StatusLabel_%1").arg(n));
            QVERIFY(label);
            QVERIFY(label->text().isEmpty());
            QCOMPARE(label->isVisible(), n <= visible);
        }
    }

    void additionalStatusText_data()
    {
        // The rows fix where a long text breaks. Up to 16 characters stay on one line. In a longer
        // one a blank at index 1 to 16 is replaced by the line break; without such a blank the
        // break is inserted after 17 characters and nothing is dropped. So a blank at 17 stays and
        // opens the second line, and one at 0 does not count, since breaking there would leave an
        // empty first line.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("16") << QStringLiteral("Неисправность АБ") << QStringLiteral("Неисправность АБ");
        QTest::newRow("blank at 10") << QStringLiteral("abcdefghij klmnopqrs") << QStringLiteral("abcdefghij\nklmnopqrs");
        QTest::newRow("blank at 16") << QStringLiteral("abcdefghijklmnop qrs") << QStringLiteral("abcdefghijklmnop\nqrs");
        QTest::newRow("no blank") << QStringLiteral("abcdefghijklmnopqrst") << QStringLiteral("abcdefghijklmnopq\nrst");
        QTest::newRow("blank at 0 only") << QStringLiteral(" bcdefghijklmnopqrst") << QStringLiteral(" bcdefghijklmnopq\nrst");
        QTest::newRow("blank at 17") << QStringLiteral("abcdefghijklmnopq rs") << QStringLiteral("abcdefghijklmnopq\n rs");
    }
    void additionalStatusText()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        AdditionalStatusDialog d;
        // The slot counts from 0 and the label names from 1, so index 4 lands in StatusLabel_5.
        // The colour must reach the style sheet with its alpha as a number from 0 to 255.
        d.setAdditionalStatus(4, text, QColor(255, 128, 0, 255));
        auto *label = d.findChild<QLabel *>(QStringLiteral("StatusLabel_5"));
        QCOMPARE(label->text(), shown);
        QCOMPARE(label->styleSheet(), QStringLiteral("background-color: rgba(255,128,0,255)"));
    }

    void additionalStatusIndex()
    {
        AdditionalStatusDialog d;
        // Index 14 is the last label, StatusLabel_15. Index 15 is one past it and must be ignored,
        // neither failing nor wrapping round to another label.
        d.setAdditionalStatus(14, QStringLiteral("Норма"), Qt::green);
        d.setAdditionalStatus(15, QStringLiteral("Тревога"), Qt::red);
        QStringList texts;
        for (QLabel *l : d.findChildren<QLabel *>())
            texts.append(l->text());
        // The unused labels are empty. Removing them leaves the texts that were really set, so one
        // written to a wrong label in place of the right one would not show here, but a second
        // text would.
        texts.removeAll(QString());
        QCOMPARE(texts, QStringList{QStringLiteral("Норма")});
    }

    void additionalStatusOfAnotherDevice()
    {
        CoordWidget w(QStringLiteral("Координатор 1"), 1);
        QPointer<AdditionalStatusDialog> d = w.additionalStatusDialog();
        w.showAdditionalStatus(5, QStringLiteral("Адрес 5"), 0);
        // Fills all fifteen labels. The longest text, "Канал 15 норма", has 14 characters and so
        // stays on one line, which the check below then finds uncut or not.
        for (int i = 0; i < 15; ++i)
            d->setAdditionalStatus(uchar(i), QStringLiteral("Канал %1 норма").arg(i + 1), QColor(0, 255, 0, 100));
        QVERIFY(d->isVisible());
        const QStringList clipped = clippedTexts(d);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));

        // Opening the same dialog for another device must clear texts and colours; otherwise
        // address 9 would show the states of address 5 until its own arrive.
        w.showAdditionalStatus(9, QStringLiteral("Адрес 9"), 2);
        QCOMPARE(d->windowTitle(), QStringLiteral("Адрес 9"));
        for (QLabel *l : d->findChildren<QLabel *>()) {
            QVERIFY(l->text().isEmpty());
            QVERIFY(l->styleSheet().isEmpty());
        }
    }

    // ---- Registration

    void init()
    {
        // The rig is built by test name: a new test that uses dialog, list() or rig must have a
        // name starting with "registration", or these pointers stay null.
        if (!QByteArray(QTest::currentTestFunction()).startsWith("registration"))
            return;
        rig = std::make_unique<CoordinatorRig>();
        // Waiting: one without address (mode 1), one with an address it is not
        // registered at (mode 2), one registered at 5 already (mode 3).
        rig->sim.waitingDevices.append(QByteArray::fromHex("ff04e803000001010116 40 01"));
        // How a record reads in the list: d0070000, low byte first, is ID 2000; 1a00 becomes
        // version "001a"; 01 16 becomes the date "01.22", as 0x16 is 22; the last byte 05 has bits
        // 0 and 2 set and becomes the channels "10100000", lowest bit first.
        rig->sim.waitingDevices.append(QByteArray::fromHex("2a04d0070000 1a00 01 16 e0 05"));
        rig->sim.waitingDevices.append(QByteArray::fromHex("2a03e903000005020b164001"));
        QVERIFY(rig->start());
        window = std::make_unique<CoordWidget>(QStringLiteral("Координатор 1"), CoordinatorRig::kCoordinator);
        dialog = window->registrationDialog();
        // Queued, so a receiver runs from the event loop after the sender has returned. A test can
        // click and look at the dialog's own reaction before the command layer has done anything.
        const auto q = Qt::QueuedConnection;
        ConnectionClass *c = rig->connection.get();
        connect(c, &ConnectionClass::openRegistrationDialog, window.get(), &CoordWidget::prepareOpenRegistrationDialog, q);
        connect(c, &ConnectionClass::updateRegistrationList, dialog, &RegistrationDialog::updateRegistrationList, q);
        connect(c, &ConnectionClass::stopUpdateRegistrationList, dialog,
                &RegistrationDialog::haveStopUpdateRegistrationList, q);
        connect(dialog, &RegistrationDialog::startUpdateRegistrationList, c,
                &ConnectionClass::prepareStartUpdateRegistrationList, q);
        connect(dialog, &RegistrationDialog::stopUpdateRegistrationList, c, &ConnectionClass::prepareStopIsPressed, q);
        // Closing the dialog by rejecting it leads to the same slot as the stop button, so a
        // running listing does not go on behind a closed dialog.
        connect(dialog, &QDialog::rejected, c, &ConnectionClass::prepareStopIsPressed, q);
        connect(dialog, &RegistrationDialog::startRegistration, c, &ConnectionClass::prepareStartRegistration, q);
        connect(dialog, &RegistrationDialog::startIDindDetection, c, &ConnectionClass::prepareStartIDindDetection, q);
        // The simulator's own two devices must be known first; the dialog is then asked for at
        // address 7, which neither of them holds. The request passes through the connection and a
        // queued signal, hence the second wait.
        QVERIFY(waitUntil([&] { return rig->work->devices().size() == 2; }, kWaitMs));
        QVERIFY(QMetaObject::invokeMethod(rig->work.get(), "prepareOpenRegistrationDialog", Q_ARG(uchar, 7)));
        QVERIFY(waitUntil([&] { return dialog->isVisible(); }, kWaitMs));
    }
    void cleanup()
    {
        // The window goes first because its dialog is connected to objects the rig owns. For the
        // status tests both pointers are null and the resets do nothing.
        window.reset();
        rig.reset();
    }

    void registrationOpened()
    {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Координатор 1. Регистрация адреса 7"));
        QCOMPARE(dialog->windowModality(), Qt::ApplicationModal);
        auto *models = child<QComboBox>("modelBox");
        QCOMPARE(models->itemText(0), QStringLiteral("Любая"));
        QVERIFY(models->count() > 2);
        // A reset needs a device to aim at, so the box is off while no ID is given.
        QVERIFY(!child<QCheckBox>("resetDeviceBox")->isEnabled());
        QCOMPARE(list()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("ID"));
        QCOMPARE(list()->headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(), QStringLiteral("Серийный номер"));
        auto *table = child<QTableView>("regListTable");
        // The first column has a set width; the loop below asks of every column that it be wider
        // than its header text.
        QCOMPARE(table->columnWidth(0), 120);
        for (int c = 0; c < RegistrationDialog::ColumnCount; ++c) {
            const QString header = list()->headerData(c, Qt::Horizontal).toString();
            QVERIFY2(table->columnWidth(c) > table->horizontalHeader()->fontMetrics().horizontalAdvance(header),
                     qPrintable(header));
        }

        // Any model, no ID.
        QSignalSpy started(dialog.data(), &RegistrationDialog::startRegistration);
        // The signal is emitted within click(), so the spy holds it at once and no wait is needed.
        child<QPushButton>("startButton")->click();
        QCOMPARE(started.size(), 1);
        const auto set = started.at(0).at(0).value<registrationSet_t>();
        QCOMPARE(set.mode, quint8(0));
        QCOMPARE(set.address, quint8(7));
        QCOMPARE(set.id, 0u);
        // 0xFF stands for the entry "Любая", and mode 0 together with ID 0 says that no particular
        // device is asked for.
        QCOMPARE(set.model, quint8(0xFF));
        QVERIFY(!dialog->isVisible());
    }

    void registrationList()
    {
        auto *refresh = child<QPushButton>("regListButton");
        auto *start = child<QPushButton>("startButton");
        refresh->click();
        // One button both starts and stops the listing, and its text tells which comes next. While
        // the listing runs, start and table are off so that no registration can begin in the
        // middle of it; the text changing back marks the end.
        QCOMPARE(refresh->text(), QStringLiteral("Остановить"));
        QVERIFY(!start->isEnabled());
        QVERIFY(!child<QTableView>("regListTable")->isEnabled());
        QVERIFY(waitUntil([&] { return refresh->text() == QStringLiteral("Обновить"); }, kWaitMs));
        QVERIFY(start->isEnabled());
        const QList<QByteArray> &requests = rig->sim.decodedRequests();
        const int asked = commandIndex(requests, 99);
        QVERIFY(asked >= 0);
        QCOMPARE(requests.at(asked).mid(7, 1), QByteArray::fromHex("fc"));

        QCOMPARE(list()->rowCount(), 3);
        // The variables are named after the row colours: modes 1, 2 and 3 give white, yellow and
        // red. These row numbers hold until the registration below removes a row.
        const int white = rowOf(1000), yellow = rowOf(2000), red = rowOf(1001);
        QVERIFY(white >= 0 && yellow >= 0 && red >= 0);
        QCOMPARE(colorOf(white, 0), QColor(255, 255, 255, 255));
        QCOMPARE(colorOf(yellow, 1), QColor(255, 255, 0, 100));
        QCOMPARE(colorOf(red, 1), QColor(255, 0, 0, 150));
        QCOMPARE(list()->item(yellow, RegistrationDialog::VersionColumn)->text(), QStringLiteral("001a"));
        QCOMPARE(list()->item(yellow, RegistrationDialog::DateColumn)->text(), QStringLiteral("01.22"));
        QCOMPARE(list()->item(yellow, RegistrationDialog::ChannelsColumn)->text(), QStringLiteral("10100000"));
        // A grey cell marks a feature the device lacks; a present one keeps the row's colour. The
        // white device has 0x40 in its feature byte, which lights just the light column of these
        // three, while the yellow one with 0xe0 has sound too.
        QCOMPARE(colorOf(white, RegistrationDialog::IsolatorColumn), QColor(Qt::gray));
        QCOMPARE(colorOf(white, RegistrationDialog::LightColumn), QColor(255, 255, 255, 255));
        QCOMPARE(colorOf(white, RegistrationDialog::SoundColumn), QColor(Qt::gray));
        QCOMPARE(colorOf(yellow, RegistrationDialog::SoundColumn), QColor(255, 255, 0, 100));

        dialog->resize(dialog->sizeHint());
        const QStringList clipped = clippedTexts(dialog);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));

        // A red row is not taken.
        doubleClick(red);
        QVERIFY(child<QLineEdit>("idLine")->text().isEmpty());
        // A yellow row fills the ID, asks for the reset and picks the model.
        doubleClick(yellow);
        QCOMPARE(child<QLineEdit>("idLine")->text(), QStringLiteral("2000"));
        QVERIFY(child<QCheckBox>("resetDeviceBox")->isEnabled());
        QVERIFY(child<QCheckBox>("resetDeviceBox")->isChecked());
        // The text of column 0 must equal an entry of the model box, for that is how the two are
        // compared here; an index above 0 rules out "Любая".
        QCOMPARE(child<QComboBox>("modelBox")->currentText(), list()->item(yellow, 0)->text());
        QVERIFY(child<QComboBox>("modelBox")->currentIndex() > 0);

        // The white row registered: the command layer reports it gone (mode 0).
        doubleClick(white);
        // The tick the yellow row left must go, or the mode below would also carry kResetDevice.
        QVERIFY(!child<QCheckBox>("resetDeviceBox")->isChecked());
        QSignalSpy started(dialog.data(), &RegistrationDialog::startRegistration);
        start->click();
        QCOMPARE(started.size(), 1);
        const auto set = started.at(0).at(0).value<registrationSet_t>();
        QCOMPARE(set.mode, RegistrationDialog::kUseId);
        QCOMPARE(set.id, 1000u);
        QCOMPARE(set.address, quint8(7));
        QVERIFY(set.model != 0xFF);
        // The row vanishes when the queued update with mode 0 arrives, some time after the click.
        // The simulator's entry for address 7 is waited for separately, so the test does not rely
        // on which comes first.
        QVERIFY(waitUntil([&] { return rowOf(1000) < 0; }, kWaitMs));
        QCOMPARE(list()->rowCount(), 2);
        QVERIFY(waitUntil([&] { return rig->sim.devices.contains(7); }, kWaitMs));
    }

    // The dialog's width is fixed at what its columns need, at least 650; with
    // the devices listed, on a laptop's screen, nothing in it is cut.
    void registrationWidthFixed()
    {
        QVERIFY(dialog->minimumWidth() >= 650);
        QCOMPARE(dialog->maximumWidth(), dialog->minimumWidth());
        QCOMPARE(dialog->width(), dialog->minimumWidth());
        auto *refresh = child<QPushButton>("regListButton");
        refresh->click();
        QVERIFY(waitUntil([&] { return refresh->text() == QStringLiteral("Обновить"); }, kWaitMs));
        QCOMPARE(list()->rowCount(), 3);
        const QStringList faults = corvalde::testing::shownWindowFaults(dialog);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        // Checked again with rows in the table: filling the list must not change the width.
        QCOMPARE(dialog->width(), dialog->minimumWidth());
    }

    // Feeds the list by calling the dialog's slots itself, without a refresh, so it holds exactly
    // the devices given here.
    void registrationIndication()
    {
        deviceInformation_t lit;
        lit.id = 3000;
        lit.features = 0x40;
        deviceInformation_t dark;
        dark.id = 3001;
        dialog->updateRegistrationList(1, lit);
        dialog->updateRegistrationList(2, dark);
        dialog->updateRegistrationList(1, lit); // listed already
        QCOMPARE(list()->rowCount(), 2);
        // The records leave the model at its default, and code 0 has no known name, so the number
        // is shown in brackets.
        QCOMPARE(list()->item(0, 0)->text(), QStringLiteral("Неизвестное(0)"));
        auto *table = child<QTableView>("regListTable");
        auto *menu = dialog->findChild<QMenu *>(QStringLiteral("regListMenu"));
        QSignalSpy indication(dialog.data(), &RegistrationDialog::startIDindDetection);

        table->setCurrentIndex(list()->index(rowOf(3000), 0));
        // Both menu requests use the same point; the current row alone differs, and it decides
        // what the menu offers. Device 3000 has 0x40 in its features and gets two entries, on and
        // off; device 3001 has no features set and gets none.
        QVERIFY(QMetaObject::invokeMethod(dialog, "regListMenuRequested", Q_ARG(QPoint, QPoint(3, 3))));
        QCOMPARE(menu->actions().size(), 2);
        menu->actions().at(0)->trigger();
        menu->actions().at(1)->trigger();
        QCOMPARE(indication.size(), 2);
        QCOMPARE(indication.at(0).at(0).toUInt(), 3000u);
        QCOMPARE(indication.at(0).at(1).toBool(), true);
        QCOMPARE(indication.at(1).at(1).toBool(), false);
        menu->hide();

        table->setCurrentIndex(list()->index(rowOf(3001), 0));
        QVERIFY(QMetaObject::invokeMethod(dialog, "regListMenuRequested", Q_ARG(QPoint, QPoint(3, 3))));
        QVERIFY(menu->actions().isEmpty());
        menu->hide();

        // Mode 0 takes the device off the list by its ID. Repeating it for one already gone must
        // leave the other row alone.
        dialog->updateRegistrationList(0, lit);
        dialog->updateRegistrationList(0, lit); // gone already
        QCOMPARE(list()->rowCount(), 1);
        dialog->clearRegistrationList();
        QCOMPARE(list()->rowCount(), 0);
    }

    void registrationStopped()
    {
        auto *refresh = child<QPushButton>("regListButton");
        QSignalSpy stopped(dialog.data(), &RegistrationDialog::stopUpdateRegistrationList);
        // No event loop runs between the two clicks, so the command layer has not seen the first
        // one yet. The dialog must restore its button and table by itself, without an answer from
        // the coordinator.
        refresh->click();
        refresh->click();
        QCOMPARE(stopped.size(), 1);
        QCOMPARE(refresh->text(), QStringLiteral("Обновить"));
        QVERIFY(child<QPushButton>("startButton")->isEnabled());
        QVERIFY(child<QTableView>("regListTable")->isEnabled());
    }

    void registrationIdTooLarge()
    {
        auto *id = child<QLineEdit>("idLine");
        auto *start = child<QPushButton>("startButton");
        QSignalSpy started(dialog.data(), &RegistrationDialog::startRegistration);
        // 4294967296 is 2^32, one more than a 32-bit ID can hold; cut to 32 bits it would become
        // 0, which means no ID.
        QTest::keyClicks(id, QStringLiteral("4294967296"));
        QVERIFY(!start->isEnabled());
        QCOMPARE(id->styleSheet(), QStringLiteral("background-color: rgba(255,0,0,80)"));
        // accept() is called directly because it can be reached without the disabled button; it
        // has to check the ID itself and emit nothing.
        dialog->accept();
        QCOMPARE(started.size(), 0);

        // The largest ID that fits. The warning colour must go and the button come back as soon as
        // the text is valid.
        id->setText(QStringLiteral("4294967295"));
        QVERIFY(start->isEnabled());
        QVERIFY(id->styleSheet().isEmpty());
        child<QCheckBox>("resetDeviceBox")->setChecked(true);
        start->click();
        QCOMPARE(started.size(), 1);
        const auto set = started.at(0).at(0).value<registrationSet_t>();
        QCOMPARE(set.id, 4294967295u);
        // The mode is a set of flags: giving an ID and ticking the reset box are joined by OR.
        QCOMPARE(set.mode, quint8(RegistrationDialog::kUseId | RegistrationDialog::kResetDevice));
    }
};

// The checks for cut texts and column widths depend on the font, so the tests run with the
// program's own.
CORVALDE_PROGRAM_TEST_MAIN(TestVarnockDialogs, setVarnockApplicationFont)
#include "tst_varnock_dialogs.moc"
