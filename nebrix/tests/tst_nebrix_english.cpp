/*
 * Starts the Nebrix main window with an English setting file and compares the texts of its
 * dialogs, message boxes and CSV export with the expected English. TestPlace supplies the folder
 * and the scripted dialogs: answers are queued before the action that needs them, and what was
 * shown is read from asked() afterwards. makeWindow writes the setting before it builds the
 * window, because the language comes from there. Tests that need the log wait until the database
 * model has replaced the view's first model. Dialogs that block are driven by a timer running
 * inside their event loop.
 */
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTextCodec>
#include <QTimer>
#include <QtTest>

#include <memory>

#include "nebrix/ui/filterbynameevent.h"
#include "nebrix/ui/loading.h"
#include "nebrix/ui/mainwindow.h"
#include "nebrix/ui/settingtime.h"
#include "nebrix/ui/waiting.h"
#include "testing/support/scripteddialogs.h"
#include "testing/support/signalwait.h"
#include "testing/support/testmain.h"
#include "window_fixture.h"

using corvalde::testing::waitUntil;
using window_fixture::child;

// Nebrix in English, with the translation built beside it and no device: the
// dialogs and messages that once stayed Russian read English.
class TestNebrixEnglish : public QObject, private window_fixture::TestPlace
{
    Q_OBJECT

    std::unique_ptr<MainWindow> window;

    // The window belongs to the member; the returned pointer is borrowed and ends with cleanup()
    // or with another call.
    MainWindow *makeWindow()
    {
        // No device matches the USB filter, and no port is offered.
        QByteArray setting = window_fixture::settingFile(QString(), "ffff", "ffff");
        // Works on the exact text that settingFile writes. If that text differed, nothing would be
        // replaced and the window would keep the Russian setting.
        setting.replace("Current_Language=\"ru_RU\"", "Current_Language=\"en_EN\"");
        // Has to be in the folder before the window is constructed on the next line.
        folder->writeFile(QStringLiteral("Setting.cfg"), setting);
        window = std::make_unique<MainWindow>(StartArguments(), 1); // the stand-alone window
        return window.get();
    }

    // The window with the table model of its database in the view.
    MainWindow *windowWithModel()
    {
        MainWindow *w = makeWindow();
        QTableView *view = child<QTableView>(w, "tableViewLog");
        QAbstractItemModel *placeholder = view->model();
        // The model arrives some time after construction, so the one found first is remembered and
        // any other non-null model ends the wait. Running out of time stops the program, as a
        // QVERIFY cannot be used in a function that returns a value.
        if (!waitUntil([view, placeholder] { return view->model() && view->model() != placeholder; }, 10000))
            qFatal("no log model");
        return w;
    }

    // Waits for the next message box the window shows.
    bool waitForMessage()
    {
        // Looks at the last dialog only, which may be an older message. Callers therefore clear
        // the record before the action they wait for.
        return waitUntil(
            [this] { return !dialogs->asked().isEmpty() && dialogs->asked().last().kind == QLatin1String("message"); },
            10000);
    }

private slots:
    // Set once, ahead of the first window; the path comes from the build as a macro.
    void initTestCase() { MainWindow::setProgramFolder(QStringLiteral(NEBRIX_PROGRAM_DIR)); }

    void init() { QVERIFY(enterPlace()); }

    void cleanup()
    {
        // The window goes first, while the folder and the scripted dialogs it was made with are
        // still there.
        window.reset();
        leavePlace();
    }

    void firmwareLoading()
    {
        MainWindow *w = makeWindow();
        // The content does not matter: the file has to exist so that the question is reached, and
        // the upload is aborted.
        const QString image = folder->writeFile(QStringLiteral("image.crypt"), QByteArray("\x01\x02\x03", 3));
        child<QLineEdit>(w, "lineEditFirmwareName")->setText(image);
        // Queued ahead of the click, because the question comes up while the click handler is
        // still running.
        dialogs->pushChoice(1); // "Continue"

        QStringList seen;
        QTimer driver;
        // The handler called below blocks until the loading dialog is closed, so the test looks in
        // every 10 ms from within and acts once the dialog is visible.
        driver.setInterval(10);
        connect(&driver, &QTimer::timeout, this, [&] {
            auto *loading = w->findChild<Loading *>();
            if (!loading || !loading->isVisible() || dialogs->asked().isEmpty())
                return;
            // Stopped before the clicks, so that no further tick can collect the texts twice.
            driver.stop();
            auto *abort = child<QPushButton>(loading, "ButtonAbort");
            auto *bar = child<QProgressBar>(loading, "progressBar");
            seen << loading->windowTitle() << abort->text() << bar->format()
                 << child<QLabel>(loading, "labelTamper")->text();
            abort->click(); // stops the upload
            // Read between the two clicks. The same button now says "Cancel", and its next click
            // closes the dialog instead of stopping an upload.
            seen << bar->format() << abort->text() << child<QPushButton>(loading, "ButtonRepeat")->text();
            abort->click(); // closes the dialog
        });
        driver.start();
        w->on_ButtonLoadFirmware_clicked();
        // For the case where the loading dialog never came up and the timer is still running; seen
        // is then empty and the comparison fails.
        driver.stop();

        // The first four texts belong to the running upload, the last three to the aborted one.
        // The format is read raw, so the percent placeholder %p% stands in it unreplaced.
        QCOMPARE(seen, (QStringList{
                           QStringLiteral("Firmware loading"), QStringLiteral("Abort"),
                           QStringLiteral("Programming... %p%"), QStringLiteral("Release the \"TAMPER\" button"),
                           QStringLiteral("Programming aborted"), QStringLiteral("Cancel"), QStringLiteral("Retry")}));
        // One entry in all: aborting and closing must not bring up a message of their own.
        QCOMPARE(dialogs->asked().size(), 1);
        const auto &question = dialogs->asked().at(0);
        QCOMPARE(question.title, QStringLiteral("Firmware loading"));
        QCOMPARE(question.text, QStringLiteral("To load the firmware do the following:\n"
                                               "1) press and hold the 'TAMPER' button on the control board\n"
                                               "2) press the 'Continue' button"));
        QCOMPARE(question.buttons, (QStringList{QStringLiteral("Continue"), QStringLiteral("Cancel")}));
    }

    void firmwareFileMissing()
    {
        MainWindow *w = makeWindow();
        const QString path = folder->filePath(QStringLiteral("none.crypt"));
        child<QLineEdit>(w, "lineEditFirmwareName")->setText(path);
        w->on_ButtonLoadFirmware_clicked();
        // The missing file is reported in place of the question about the TAMPER button, so no
        // answer was queued and a single dialog is recorded.
        QCOMPARE(dialogs->asked().size(), 1);
        QCOMPARE(dialogs->asked().at(0).title, QStringLiteral("Firmware file error"));
        QCOMPARE(dialogs->asked().at(0).text, QStringLiteral("The file ") + path + QStringLiteral(" was not found!"));
    }

    void dialogTexts_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("widget"); // empty: the window title
        QTest::addColumn<QString>("text");
        // The widget column holds object names, so renaming a widget in a form breaks its row
        // here.
        QTest::newRow("clock: title") << "SettingTime" << "" << "Clock setting";
        QTest::newRow("clock: label") << "SettingTime" << "label" << "Setting the device time";
        QTest::newRow("clock: computer time")
            << "SettingTime" << "radioButtonSystem" << "Set the computer date and time:";
        QTest::newRow("clock: correction") << "SettingTime" << "label_2" << "Clock correction";
        QTest::newRow("clock: calculating")
            << "SettingTime" << "label_7" << "Calculating the clock correction. Please wait...";
        QTest::newRow("clock: unit") << "SettingTime" << "label_6" << "ms/day";
        QTest::newRow("clock: correct") << "SettingTime" << "pushButtonCorrection" << "Correct";
        QTest::newRow("filter: title") << "FilterByNameEvent" << "" << "Event filter settings";
        QTest::newRow("filter: events") << "FilterByNameEvent" << "label_32" << "Filter by events";
        QTest::newRow("filter: daily") << "FilterByNameEvent" << "label_33" << "Additional filter by time";
        QTest::newRow("filter: apply") << "FilterByNameEvent" << "pushButtonRunFilter" << "Apply filter";
        QTest::newRow("waiting: title") << "Waiting" << "" << "Waiting";
        QTest::newRow("waiting: status") << "Waiting" << "labelStatus" << "Reading the power board information:";
        QTest::newRow("waiting: abort") << "Waiting" << "pushButtonAbort" << "Abort";
        QTest::newRow("waiting: close") << "Waiting" << "pushButtonClose" << "Done";
    }

    void dialogTexts()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, widget);
        QFETCH(QString, text);
        MainWindow *w = makeWindow();
        // Any name but the first two leads to the Waiting dialog. The casts give the branches one
        // common pointer type.
        QWidget *d = dialog == QLatin1String("SettingTime")         ? static_cast<QWidget *>(w->getSettingTime())
                     : dialog == QLatin1String("FilterByNameEvent") ? static_cast<QWidget *>(w->getFilterDialog())
                                                                    : w->findChild<Waiting *>();
        QVERIFY(d);
        if (widget.isEmpty()) {
            // The dialogs are not shown for this; titles and texts can be read from hidden widgets
            // as well.
            QCOMPARE(d->windowTitle(), text);
        } else if (auto *label = d->findChild<QLabel *>(widget)) {
            QCOMPARE(label->text(), text);
        } else {
            // Reached when no label has the name. QAbstractButton covers the radio button of the
            // clock dialog as well as the push buttons.
            auto *button = d->findChild<QAbstractButton *>(widget);
            QVERIFY2(button, qPrintable(widget));
            QCOMPARE(button->text(), text);
        }
    }

    void filterDescription()
    {
        MainWindow *w = makeWindow();
        FilterByNameEvent *filter = w->getFilterDialog();
        // Both daily times are still at midnight, and equal times are a valid window, so the
        // description can be read without setting them.
        child<QAbstractButton>(filter, "checkBoxActivateTimeFilter")->click();
        QCOMPARE(filter->getFilterDescription(),
                 QStringList{QStringLiteral(" Filter by time: daily from 00:00:00 to 00:00:00")});
    }

    void filterResetMessage()
    {
        MainWindow *w = windowWithModel();
        // Drops whatever was recorded while the window started, so that the wait below ends with
        // the message of the reset.
        dialogs->clear();
        child<QPushButton>(w, "pushButtonResetFilter")->click();
        QVERIFY(waitForMessage());
        QCOMPARE(dialogs->asked().last().title, QStringLiteral("Filter"));
        QCOMPARE(dialogs->asked().last().text, QStringLiteral("The event log filters were switched off successfully"));
        // The Waiting dialog keeps the text of its last task, which allows reading it after the
        // message has come.
        QCOMPARE(child<QLabel>(w->findChild<Waiting *>(), "labelMainText")->text(),
                 QStringLiteral("Resetting the filter.\nPlease wait..."));
        QCOMPARE(child<QLabel>(w, "labelFilterStatus")->text(), QStringLiteral("No data filters are set"));
    }

    void csvExport()
    {
        MainWindow *w = windowWithModel();
        dialogs->clear();
        const QString file = folder->filePath(QStringLiteral("log.csv"));
        // The answer to the save dialog, queued before the export asks for it. The record then
        // holds "save" first and the success message last.
        dialogs->pushFileName(file);
        w->on_pushButtonSaveLog_clicked();
        QVERIFY(waitForMessage());
        QCOMPARE(dialogs->asked().first().kind, QStringLiteral("save"));
        QCOMPARE(dialogs->asked().first().title, QStringLiteral("Saving the event log"));
        QCOMPARE(dialogs->asked().last().title, QStringLiteral("Event log"));
        QCOMPARE(dialogs->asked().last().text, QStringLiteral("The log was saved to the file successfully:\n") + file);

        // The log is written in Windows-1251 and decoded the same way. Splitting at the bare line
        // feed means that a carriage return would stay in the line and make an empty one fail
        // below.
        const QStringList lines = QTextCodec::codecForName("Windows-1251")
                                      ->toUnicode(folder->readFile(QStringLiteral("log.csv")))
                                      .split(QLatin1Char('\n'));
        // The first 23 lines, each up to the value it carries.
        const QStringList labels{
            QStringLiteral("CONFIGURATOR:"),
            QStringLiteral("Name:;;"),
            QString(),
            QStringLiteral("TIME:"),
            QStringLiteral("Computer date/time:;;"),
            QStringLiteral("Device date/time:;;"),
            QString(),
            QStringLiteral("CONTROL BOARD:"),
            QStringLiteral("Device:;;"),
            QStringLiteral("Hardware version:;;"),
            QStringLiteral("Firmware version:;;"),
            QStringLiteral("Serial number:;;"),
            QStringLiteral("Production date:;;"),
            QString(),
            QStringLiteral("LIQUID CONTAINER:"),
            QStringLiteral("Liquid code:;;"),
            QStringLiteral("Full volume:;;"),
            QStringLiteral("Estimated remainder:;;"),
            QStringLiteral("Serial number:;;"),
            QStringLiteral("Production date:;;"),
            QString(),
            QStringLiteral("EVENT LOG:"),
            QStringLiteral("Number of records in the log:;;0"),
        };
        // Makes index 24, used at the end, valid: with 23 labels at least 25 lines are required.
        // The whole file is printed if it is shorter.
        QVERIFY2(lines.size() > labels.size() + 1, qPrintable(lines.join(QLatin1Char('|'))));
        for (int i = 0; i < labels.size(); ++i) {
            // An empty label demands an empty line; startsWith alone would accept any line for it.
            // The other lines may go on with a value after the label.
            const bool ok = labels.at(i).isEmpty() ? lines.at(i).isEmpty() : lines.at(i).startsWith(labels.at(i));
            QVERIFY2(ok, qPrintable(QStringLiteral("line %1: %2").arg(i + 1).arg(lines.at(i))));
        }
        QCOMPARE(lines.at(labels.size() + 1), QStringLiteral("\" \";\"Counter\";\"Date\";\"Time\";\"Event\""));
    }
};

CORVALDE_TEST_MAIN(TestNebrixEnglish)
#include "tst_nebrix_english.moc"
