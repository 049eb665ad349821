/*
 * Drives a stand-alone main window through typed key sequences, direct slot calls and scripted
 * dialogs, then checks its tabs, log rows, labels and stored settings. Each test gets its own
 * folder; makeWindow writes Setting.cfg there and sets the port variable before it builds the
 * window. The upload test also starts a simulated device first, because the window needs its port
 * path. Dialog answers are queued before the slot that asks for them is called. Work that finishes
 * later, in the database, the log's model or on the port, is awaited by polling with a time limit.
 */
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlRecord>
#include <QTabWidget>
#include <QtTest>

#include <memory>

#include "nebrix/data/modelfortableview.h"
#include "nebrix/tests/db_fixture.h"
#include "nebrix/ui/loading.h"
#include "nebrix/ui/mainwindow.h"
#include "nebrix/ui/waiting.h"
#include "testing/sim/fog/foggeneratorsim.h"
#include "testing/support/scripteddialogs.h"
#include "testing/support/signalwait.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"
#include "window_fixture.h"

using corvalde::sim::FogGeneratorSim;
using corvalde::testing::ScriptedDialogs;
using corvalde::testing::TempFolder;
using corvalde::testing::waitUntil;
using window_fixture::child;

namespace {

const QString kFileError = QStringLiteral("Ошибка файла прошивки");

// The bytes begin 05 12 1F and repeat after 256, since 13 and 256 share no factor. Neighbouring
// 128-byte stretches differ, so a lost or shifted piece shows up when the loaded image is
// compared.
QByteArray image(int size)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 13 + 5) & 0xFF);
    return b;
}

// A byte is used directly as a Qt key code. That works for capital letters and digits, whose key
// codes equal their ASCII values; a small letter would not give the key of that letter.
void typeKeys(QWidget *w, const QByteArray &keys)
{
    for (const char c : keys)
        QTest::keyClick(w, Qt::Key(c));
}

// The dialog is searched for among the application's top-level widgets, as the tests hold no
// pointer to it. A hidden one does not count, and nullptr means none is showing.
Loading *openLoading()
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        auto *l = qobject_cast<Loading *>(top);
        if (l && l->isVisible())
            return l;
    }
    return nullptr;
}

} // namespace

// The stand-alone window's service key sequences and its firmware frame.
class TestNebrixMainWindowService : public QObject, private window_fixture::TestPlace
{
    Q_OBJECT

    std::unique_ptr<FogGeneratorSim> sim;
    // Declared after the simulator, so that member destruction also takes the window down first,
    // as cleanup does.
    std::unique_ptr<MainWindow> window;

    // With no port given, the number fields of the setting file get "ffff" instead of "0" and the
    // port variable is empty. A firmware path is put in by replacing the empty Firmware entry, so
    // it has an effect only while settingFile writes that entry exactly so.
    MainWindow *makeWindow(const QString &port = QString(), const QByteArray &firmware = QByteArray())
    {
        QByteArray setting = window_fixture::settingFile(port, port.isEmpty() ? "ffff" : "0",
                                                         port.isEmpty() ? "ffff" : "0");
        if (!firmware.isEmpty())
            setting.replace("Firmware=\"\"", "Firmware=\"" + firmware + "\"");
        // File and variable must be ready before the constructor runs: the path field is already
        // filled from Setting.cfg when the constructor returns.
        folder->writeFile(QStringLiteral("Setting.cfg"), setting);
        qputenv("CORVALDE_EXTRA_PORTS", port.toUtf8());
        window = std::make_unique<MainWindow>(StartArguments(), 1); // the stand-alone window
        return window.get();
    }

    // Without a dialog the result is an empty string, so a comparison fails with a readable
    // message instead of last() being called on an empty list.
    QString lastText() const { return dialogs->asked().isEmpty() ? QString() : dialogs->asked().last().text; }
    QString lastTitle() const { return dialogs->asked().isEmpty() ? QString() : dialogs->asked().last().title; }
    QLineEdit *pathField() const { return child<QLineEdit>(window.get(), "lineEditFirmwareName"); }
    QString rowCountText() const { return child<QLabel>(window.get(), "labelRowCountTable")->text(); }

    // The event codes of the rows the log's model holds, read in its thread.
    QList<int> shownCodes() const
    {
        QList<int> out;
        ModelForTableView *m = window->getLogModel();
        // The call blocks until the lambda has run, which is why it may write to the local list by
        // reference. The model must live in another thread than the caller, or the blocking call
        // would deadlock.
        QMetaObject::invokeMethod(
            m,
            [&out, m] {
                const int column = m->fieldIndex(QStringLiteral("Code_Event"));
                for (int r = 0; r < m->rowCount(); ++r)
                    out << m->record(r).value(column).toInt();
            },
            Qt::BlockingQueuedConnection);
        // Sorting makes the result independent of the order in which the model lists its rows; the
        // expected lists are written in ascending order.
        std::sort(out.begin(), out.end());
        return out;
    }

private slots:
    void init()
    {
        QVERIFY(enterPlace());
    }

    void cleanup()
    {
        // The window goes before the simulator so that it does not outlive the device it is
        // connected to, and the folder is left last, when neither is using it.
        window.reset();
        sim.reset();
        leavePlace();
    }

    void loggerSequenceToggles()
    {
        MainWindow *w = makeWindow();
        auto *tabs = child<QTabWidget>(w, "tabWidget");
        QCOMPARE(tabs->count(), 3);
        typeKeys(w, MainWindow::kLoggerSequence);
        QCOMPARE(tabs->count(), 4);
        QCOMPARE(tabs->tabText(3), QStringLiteral("Логгер пакетов"));
        QCOMPARE(tabs->widget(3), child<QWidget>(w, "tab_4"));
        typeKeys(w, MainWindow::kLoggerSequence);
        QCOMPARE(tabs->count(), 3);
    }

    void wrongKeyRestarts()
    {
        MainWindow *w = makeWindow();
        auto *tabs = child<QTabWidget>(w, "tabWidget");
        const QByteArray keys = MainWindow::kLoggerSequence;
        // Three correct keys, a wrong one, then the remainder: if the wrong key were merely
        // skipped, the sequence would complete here and a fourth tab would appear. The full
        // sequence afterwards shows that matching starts again from its first key.
        typeKeys(w, keys.left(3));
        QTest::keyClick(w, Qt::Key_Z);
        typeKeys(w, keys.mid(3));
        QCOMPARE(tabs->count(), 3);
        typeKeys(w, keys);
        QCOMPARE(tabs->count(), 4);
    }

    // Codes 96 to 107 are the service events the log hides unless all are shown.
    void showAllSequenceToggles()
    {
        MainWindow *w = makeWindow();
        ModelForTableView *firstModel = w->getLogModel();
        // The window replaces its log model some time after construction. Waiting for the pointer
        // to change keeps the later steps from working with the first model.
        QVERIFY(waitUntil([w, firstModel] { return w->getLogModel() != firstModel; }, 10000));
        // 95 and 108 lie just outside the hidden range, 96 and 107 are its two ends and 100 is
        // inside, so a limit that is off by one changes the row count.
        const QList<int> all = {10, 95, 96, 100, 107, 108};
        QList<EventOfTable> rows;
        for (int i = 0; i < all.size(); ++i)
            rows << makeRow(quint32(i + 1), quint16(all.at(i)));
        // The rows go in through the signal of Waiting, and the insertion finishes later. The
        // database file is therefore polled until it holds all six rows before the filter is
        // reset.
        emit w->findChild<Waiting *>()->sig_insertDataToTable(rows);
        const QString file = DataBase(1).filePath();
        QVERIFY(waitUntil([&] {
            return readColumn(file, QStringLiteral("SELECT COUNT(*) FROM EventLog")).value(0).toInt()
                == all.size();
        }));
        const QList<int> ordinary = {10, 95, 108};
        w->on_pushButtonResetFilter_clicked();
        QTRY_COMPARE_WITH_TIMEOUT(rowCountText(), QStringLiteral("Количество строк в журнале - 3"), 5000);
        QCOMPARE(shownCodes(), ordinary);

        // isHidden reads the label's own flag. isVisible would also be false when merely its page
        // or the window is not shown, and would prove nothing here.
        auto *notice = child<QLabel>(w, "labelWarningAllEvents");
        // On the event-log page, which need not be the one shown.
        QVERIFY(notice->isHidden());
        typeKeys(w, MainWindow::kShowAllSequence);
        QVERIFY(!notice->isHidden());
        QTRY_COMPARE_WITH_TIMEOUT(rowCountText(), QStringLiteral("Количество строк в журнале - 6"), 5000);
        QCOMPARE(shownCodes(), all);
        // The row count can be right while Waiting is still at work, so the second sequence is
        // held back until it is idle.
        QTRY_VERIFY_WITH_TIMEOUT(!w->findChild<Waiting *>()->isBusy(), 5000);
        typeKeys(w, MainWindow::kShowAllSequence);
        QVERIFY(notice->isHidden());
        QTRY_COMPARE_WITH_TIMEOUT(rowCountText(), QStringLiteral("Количество строк в журнале - 3"), 5000);
        QCOMPARE(shownCodes(), ordinary);
        QCOMPARE(child<QTabWidget>(w, "tabWidget")->count(), 3);
    }

    void filterConsumesNothing()
    {
        // The filter is called directly with handmade events. False means that the event goes on
        // to its widget: the port box still receives the press that also asks for a fresh port
        // list.
        MainWindow *w = makeWindow();
        QKeyEvent release(QEvent::KeyRelease, Qt::Key(MainWindow::kLoggerSequence.at(0)), Qt::NoModifier);
        QVERIFY(!w->eventFilter(w, &release));
        QSignalSpy search(w, &MainWindow::sig_refreshPortList);
        auto *ports = child<QComboBox>(w, "comboBoxPorts");
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QVERIFY(!w->eventFilter(ports, &press));
        QCOMPARE(search.count(), 1);
    }

    void fileChecks_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("relative");
        QTest::newRow("2 bytes, absolute") << 2 << false;
        QTest::newRow("2 bytes, relative") << 2 << true;
        // Size -1 means that no file is written.
        QTest::newRow("missing") << -1 << false;
    }
    void fileChecks()
    {
        QFETCH(int, size);
        QFETCH(bool, relative);
        MainWindow *w = makeWindow();
        const QString name = QStringLiteral("short.crypt");
        if (size >= 0)
            folder->writeFile(name, image(size));
        const QString path = relative ? name : QDir(folder->path()).filePath(name);
        pathField()->setText(path);
        // The button depends on the path text and not on the file: it is enabled even for the
        // missing one, and the checks run on the click.
        QVERIFY(child<QPushButton>(w, "ButtonLoadFirmware")->isEnabled());
        w->on_ButtonLoadFirmware_clicked();
        QCOMPARE(lastTitle(), kFileError);
        if (size < 0) {
            QCOMPARE(lastText(), QStringLiteral("Файл ") + path + QStringLiteral(" не найден!"));
        } else {
            // Both short-file rows expect the same full name, so a relative path is resolved
            // against the current directory, which has to be the test's folder.
            const QString named = QDir::currentPath() + QLatin1Char('/') + name;
            QCOMPARE(lastText(),
                     QStringLiteral("Файл ") + named + QStringLiteral(" содержит недостаточное количество данных!"));
        }
        QVERIFY(!openLoading());
        QVERIFY(w->settings().firmware.isEmpty());
    }

    void cancelledChooserChangesNothing()
    {
        MainWindow *w = makeWindow();
        // An empty file name is what a cancelled chooser returns.
        dialogs->pushFileName(QString());
        w->on_ButtonSelectFirmware_clicked();
        QCOMPARE(dialogs->asked().size(), 1);
        QCOMPARE(dialogs->asked().first().kind, QStringLiteral("open"));
        QCOMPARE(dialogs->asked().first().title, QStringLiteral("Выбор ПО"));
        QVERIFY(pathField()->text().isEmpty());
        QVERIFY(!child<QPushButton>(w, "ButtonLoadFirmware")->isEnabled());
    }

    // The image reaches the device's boot loader byte for byte; the window's
    // polls stay away meanwhile; the path is kept whatever the outcome.
    void loadsIntoDevice_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("chosen");
        QTest::newRow("3 bytes by Загрузка") << 3 << false;
        QTest::newRow("1000 bytes by Выбор") << 1000 << true;
    }
    void loadsIntoDevice()
    {
        QFETCH(int, size);
        QFETCH(bool, chosen);
        sim = std::make_unique<FogGeneratorSim>();
        QString error;
        QVERIFY2(sim->start(&error), qPrintable(error));
        QByteArray loaded;
        connect(sim.get(), &FogGeneratorSim::imageComplete, this, [&loaded](const QByteArray &b) { loaded = b; });
        MainWindow *w = makeWindow(sim->portPath());
        w->show();
        QTRY_COMPARE_WITH_TIMEOUT(child<QLabel>(w, "labelStatePort")->text(), QStringLiteral("Прибор подключен"),
                                  8000);
        const QByteArray bytes = image(size);
        const QString path = folder->writeFile(QStringLiteral("grelt.crypt"), bytes);
        dialogs->pushChoice(1); // the instruction box: go on
        if (chosen)
            dialogs->pushFileName(path);
        else
            pathField()->setText(path);
        // Stays -1 until the slot has returned, so the wait below can tell "not finished" from "no
        // polls seen".
        int pollsDuring = -1;
        int requestsBefore = 0;
        // The dialog runs modally inside the slot: it is looked for from within.
        bool sawDialog = false;
        // The 0 ms timer fires first and stays inside the slot while the dialog is open. The
        // dialog's own event loop then fires this 200 ms timer, which finds the dialog if the
        // upload is still running.
        QTimer::singleShot(200, w, [&] { sawDialog = openLoading() != nullptr; });
        QTimer::singleShot(0, w, [&] {
            requestsBefore = sim->requests().size();
            if (chosen)
                w->on_ButtonSelectFirmware_clicked();
            else
                w->on_ButtonLoadFirmware_clicked();
            int polls = 0;
            for (const QByteArray &r : sim->requests().mid(requestsBefore)) {
                // A poll is a 6-byte frame with its command in byte 3: 0x12 reads the clock, 0x17
                // the DIP. Requests sent before the click are left out by the mid call.
                if (r.size() == 6 && (quint8(r.at(3)) == 0x12 || quint8(r.at(3)) == 0x17))
                    ++polls;
            }
            pollsDuring = polls;
        });
        QTRY_COMPARE_WITH_TIMEOUT(loaded, bytes, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(pollsDuring >= 0, 10000);
        QVERIFY(sawDialog);
        // At most the poll already queued when the dialog opened.
        QVERIFY2(pollsDuring <= 2, qPrintable(QString::number(pollsDuring)));
        QCOMPARE(w->settings().firmware, path);
        QCOMPARE(pathField()->text(), path);
        if (chosen)
            QCOMPARE(pathField()->toolTip(), path);
    }

    void pathKeptAndDroppedWhenGone()
    {
        const QString path = folder->writeFile(QStringLiteral("kept.crypt"), image(10));
        MainWindow *w = makeWindow(QString(), path.toUtf8());
        QCOMPARE(pathField()->text(), path);
        QVERIFY(child<QPushButton>(w, "ButtonLoadFirmware")->isEnabled());
        QVERIFY(w->close());
        window.reset();
        window_fixture::clearPendingQuit();
        // The file is read after the window has been closed and destroyed, when the path must have
        // been saved.
        QVERIFY(folder->readFile(QStringLiteral("Setting.cfg")).contains("Firmware=\"" + path.toUtf8() + "\""));
        QVERIFY(QFile::remove(path));
        // Built directly because makeWindow would write a new Setting.cfg and lose the stored
        // path. That path now names a deleted file, so the field has to start empty.
        window = std::make_unique<MainWindow>(StartArguments(), 1); // the stand-alone window
        QVERIFY(pathField()->text().isEmpty());
        QVERIFY(!child<QPushButton>(window.get(), "ButtonLoadFirmware")->isEnabled());
    }
};

// The .moc include below is needed because a class with Q_OBJECT is defined in this .cpp.
CORVALDE_PROGRAM_TEST_MAIN(TestNebrixMainWindowService, setNebrixApplicationFont)
#include "tst_nebrix_mainwindow_service.moc"
