// The dialogs seam: scripted answers, the file chooser's suffix from its
// filter, the widget save dialog as a user types into it, and the box that
// closes itself.
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>

#include "common/ui/dialogs.h"
#include "testing/support/savedialog.h"
#include "testing/support/scripteddialogs.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"

using namespace corvalde;

// Drives the dialogs through Dialogs::instance() in two ways. With a ScriptedDialogs alive,
// answers come from its queue and each request is recorded. Without one, real Qt widgets open, and
// a helper prepared before the blocking call, a SaveDialogWatcher or a timer, acts while the
// dialog is up. The suffix rule is checked first as a plain function, then through the save
// dialog.
class TestCommonUiDialogs : public QObject
{
    Q_OBJECT
private slots:
    void scriptedDialogs()
    {
        testing::ScriptedDialogs scripted;
        // One button is queued for two messages, so the second message shows what an empty queue
        // answers.
        scripted.pushButton(QMessageBox::Yes);
        scripted.pushFileName(QStringLiteral("/tmp/x.db"));
        QCOMPARE(Dialogs::instance().message(nullptr, Dialogs::Icon::Question, QStringLiteral("T"),
                                             QStringLiteral("Sure?"), QMessageBox::Yes | QMessageBox::No),
                 QMessageBox::Yes);
        QCOMPARE(Dialogs::instance().openFileName(nullptr, QStringLiteral("Open"), QString(), QString()),
                 QStringLiteral("/tmp/x.db"));
        // No button is left in the queue: the answer is No, although Yes was offered too.
        QCOMPARE(Dialogs::instance().message(nullptr, Dialogs::Icon::Question, QStringLiteral("T"),
                                             QStringLiteral("Again?"), QMessageBox::Yes | QMessageBox::No),
                 QMessageBox::No);
        // The message without a scripted answer is recorded as well, in order; the file chooser's
        // title is not among the texts.
        QCOMPARE(scripted.messageTexts(), QStringList({QStringLiteral("Sure?"), QStringLiteral("Again?")}));
    }

    // QTest runs filterSuffix() once for each row here. An empty "selected" means that the user
    // picked no filter.
    void filterSuffix_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("filters");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("named");
        const QString textOrAll = QStringLiteral("Text (*.txt);;All (*)");
        const QString config = QStringLiteral("Config-Files (*.config *.cfg)");
        QTest::newRow("no suffix") << "/d/newcomerlog" << "*.db" << "" << "/d/newcomerlog.db";
        QTest::newRow("its suffix") << "/d/log.db" << "*.db" << "" << "/d/log.db";
        QTest::newRow("its suffix in capitals") << "/d/LOG.DB" << "*.db" << "" << "/d/LOG.DB";
        // A foreign suffix is kept and the filter's one added after it, so log.txt becomes
        // log.txt.db and not log.db.
        QTest::newRow("another suffix") << "/d/log.txt" << "*.db" << "" << "/d/log.txt.db";
        // Only a dot in the last part of the path counts: the one in "d.old" doesn't make "log" a
        // name with a suffix.
        QTest::newRow("a dotted folder") << "/d.old/log" << "*.db" << "" << "/d.old/log.db";
        QTest::newRow("named filter: its first suffix") << "/d/x" << config << "" << "/d/x.config";
        QTest::newRow("named filter: its second suffix") << "/d/x.cfg" << config << "" << "/d/x.cfg";
        QTest::newRow("any name") << "/d/x" << "*" << "" << "/d/x";
        QTest::newRow("any name with a dot") << "/d/x" << "*.*" << "" << "/d/x";
        QTest::newRow("no filter") << "/d/x" << "" << "" << "/d/x";
        // A pattern with a wildcard in its suffix gives nothing that could be added, so the name
        // stays as typed.
        QTest::newRow("no plain suffix") << "/d/x" << "Text (*.tx?)" << "" << "/d/x";
        QTest::newRow("first filter, none selected") << "/d/x" << textOrAll << "" << "/d/x.txt";
        QTest::newRow("first filter selected") << "/d/x" << textOrAll << "Text (*.txt)" << "/d/x.txt";
        QTest::newRow("any-name filter selected") << "/d/x" << textOrAll << "All (*)" << "/d/x";
        QTest::newRow("unknown selection: the first") << "/d/x" << textOrAll << "Pictures (*.png)" << "/d/x.txt";
        QTest::newRow("second filter selected")
            << "/d/x" << "Text (*.txt);;Logs (*.log *.old)" << "Logs (*.log *.old)" << "/d/x.log";
        // A line break parts filters just as ";;" does.
        QTest::newRow("filters on lines") << "/d/x" << "Logs (*.log)\nAll (*)" << "" << "/d/x.log";
        // One "*" among the patterns lets any name through, even after *.png, so nothing is added.
        QTest::newRow("any-name pattern in the filter") << "/d/x" << "Images (*.png *)" << "" << "/d/x";
        // A form's filter as vcl::qtFileFilter hands it to the dialogs.
        QTest::newRow("filter of a VCL form")
            << "/d/keys" << "Configuration files (*.cfg) (*.cfg);;All files (*.*) (*.*)" << "" << "/d/keys.cfg";
    }
    void filterSuffix()
    {
        QFETCH(QString, typed);
        QFETCH(QString, filters);
        QFETCH(QString, selected);
        QFETCH(QString, named);
        QCOMPARE(withFilterSuffix(typed, filters, selected), named);
    }

    // The widget dialogs' save dialog, typed into and accepted as a user does.
    void saveDialogAddsTheFilterSuffix_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("there"); // a file in the folder before
        QTest::addColumn<QString>("saved");
        QTest::newRow("no suffix") << "newcomerlog" << "*.db" << "" << "newcomerlog.db";
        // The name typed is not the file written, so nothing is asked.
        QTest::newRow("no suffix, that name there") << "newcomerlog" << "*.db" << "newcomerlog" << "newcomerlog.db";
        QTest::newRow("its suffix") << "fresh.db" << "*.db" << "" << "fresh.db";
        QTest::newRow("first of two filters") << "notes" << "Text (*.txt);;All (*)" << "" << "notes.txt";
        QTest::newRow("any name") << "notes" << "*" << "" << "notes";
    }
    void saveDialogAddsTheFilterSuffix()
    {
        QFETCH(QString, typed);
        QFETCH(QString, filter);
        QFETCH(QString, there);
        QFETCH(QString, saved);
        // The watcher needs Qt's own widget dialog, not the platform's. The attribute holds for
        // the whole application and is not reset here.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        testing::TempFolder folder;
        if (!there.isEmpty())
            QVERIFY(!folder.writeFile(there, "other").isEmpty());
        // Must exist before saveFileName(), which returns only once the dialog is done; the typing
        // happens during that call.
        testing::SaveDialogWatcher watcher(typed);
        const QString path = Dialogs::instance().saveFileName(nullptr, QStringLiteral("Save log of events"),
                                                              folder.path(), filter);
        // Shows that the watcher did reach the dialog, so the checks below don't judge a run in
        // which nothing was typed.
        QVERIFY(watcher.typed());
        // Canonical paths, because a temporary folder may be reached through a symbolic link and
        // be spelled in two ways.
        QCOMPARE(QFileInfo(watcher.folder()).canonicalFilePath(), QFileInfo(folder.path()).canonicalFilePath());
        QCOMPARE(path, folder.filePath(saved));
        QCOMPARE(watcher.questions(), QStringList());
    }

    // A file of the name with the suffix added is replaced only when the user says so.
    void saveDialogAsksBeforeReplacing_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("replaced");
        // The button travels as an int column and is cast back to a StandardButton for the
        // watcher.
        QTest::newRow("no") << int(QMessageBox::No) << false;
        QTest::newRow("yes") << int(QMessageBox::Yes) << true;
    }
    void saveDialogAsksBeforeReplacing()
    {
        QFETCH(int, answer);
        QFETCH(bool, replaced);
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        testing::TempFolder folder;
        const QString existing = folder.writeFile(QStringLiteral("newcomerlog.db"), "kept");
        testing::SaveDialogWatcher watcher(QStringLiteral("newcomerlog"), QMessageBox::StandardButton(answer));
        const QString path = Dialogs::instance().saveFileName(nullptr, QStringLiteral("Save log of events"),
                                                              folder.path(), QStringLiteral("*.db"));
        // Just one question, and it names the file with its suffix although only "newcomerlog" was
        // typed: the check for an existing file comes after the suffix is added.
        QCOMPARE(watcher.questions(),
                 QStringList{QStringLiteral("newcomerlog.db already exists.\nDo you want to replace it?")});
        // Not replaced: the dialog stays open for another name (the user then cancels).
        QCOMPARE(path, replaced ? existing : QString());
        // Holds for "yes" too: the dialog only returns a path, and writing to it is left to the
        // caller.
        QCOMPARE(folder.readFile(QStringLiteral("newcomerlog.db")), QByteArray("kept"));
    }

    void timedMessageClosesItself()
    {
        {
            // Lives only in this block, since the second half needs the real box.
            testing::ScriptedDialogs scripted;
            // Nothing is queued, yet the answer is Ok, the same as from a box that runs out of
            // time.
            QCOMPARE(Dialogs::instance().timedMessage(nullptr, Dialogs::Icon::Information, QStringLiteral("T"),
                                                      QStringLiteral("Done"), 2000),
                     QMessageBox::Ok);
            QCOMPARE(scripted.messageTexts(), QStringList{QStringLiteral("Done")});
            QCOMPARE(scripted.asked().first().closeAfterMs, 2000);
            QCOMPARE(scripted.asked().first().icon, Dialogs::Icon::Information);
        }
        // The widget box: open, and gone by itself after its time.
        bool seen = false;
        // Set before the call, because it fires in the event loop that timedMessage() runs while
        // the box is open: 50 ms is well within the box's 300.
        QTimer::singleShot(50, [&seen] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<QMessageBox *>(w);
                if (box && box->isVisible() && box->text() == QLatin1String("Closes"))
                    seen = true;
            }
        });
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(Dialogs::instance().timedMessage(nullptr, Dialogs::Icon::Information, QStringLiteral("T"),
                                                  QStringLiteral("Closes"), 300),
                 QMessageBox::Ok);
        // The result and the elapsed time alone would also fit a plain wait that showed no box.
        QVERIFY(seen);
        // Leaves 50 ms below the box's 300 for a timer that fires a little early; the upper bound
        // of 5000 is wide so that a slow machine still passes.
        QVERIFY(clock.elapsed() >= 250);
        QVERIFY(clock.elapsed() < 5000);
    }
};

CORVALDE_TEST_MAIN(TestCommonUiDialogs)
#include "tst_common_ui_dialogs.moc"
