/*
 * Drives a real MainWindow through its start-up modes, its language choice, device answers and
 * closing, and checks what a user would see: labels, LED picture, actions, status rows and
 * prompts. The argument list given to make() picks the mode, and each window works in a fresh
 * temporary folder while ScriptedDialogs stands in for its message boxes. Tests about a connected
 * block use the child mode, the one that has a Transmitter, and feed hand-built protocol frames or
 * state reports straight into the window's slots. Everything from the frame to the label is then
 * checked without a port or a live mailbox.
 */
#include <QAction>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

#include "relvane/data/device_outputs_model.h"
#include "relvane/data/executive_device_info.h"
#include "relvane/link/link_thread.h"
#include "relvane/link/protocol_dnlz_rk_r.h"
#include "relvane/link/transmitter.h"
#include "relvane/scripts/full_info_about_script.h"
#include "relvane/ui/formchoicecoordinator.h"
#include "relvane/ui/formwaiting.h"
#include "relvane/ui/mainwindow.h"
#include "relvane/ui/relvane_services.h"
#include "relvane/ui/tree_devices_widget.h"
#include "testing/support/arguments.h"
#include "testing/support/questionbox.h"
#include "testing/support/scripteddialogs.h"
#include "testing/support/signalwait.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"
#include "relvane/tests/russian_folder.h"

using corvalde::testing::Arguments;
using corvalde::testing::QuestionBoxWatcher;
using corvalde::testing::ScriptedDialogs;
using corvalde::testing::settle;
using corvalde::testing::TempFolder;

namespace {


// Needs a window that has Label_Led: the script editor has none, and the null result of findChild
// would be dereferenced here. The picture is read from a dynamic property holding the resource
// path, so it compares as plain text.
QString ledPicture(MainWindow &w)
{
    return w.findChild<QLabel *>(QStringLiteral("Label_Led"))->property("picture").toString();
}

QString labelText(MainWindow &w, const char *name)
{
    return w.findChild<QLabel *>(QLatin1String(name))->text();
}

// Counts the StyleChange events (each one a re-polish) of a window and its widgets.
class StyleChanges : public QObject
{
public:
    // The filter sits on the application, so it sees events for widgets created later too, not
    // just those present now. root is a plain pointer, so the counter must not outlive the window;
    // declaring it after the window ensures that.
    explicit StyleChanges(QWidget *root) : root(root) { qApp->installEventFilter(this); }
    ~StyleChanges() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    // Runs before the target handles the event. Returning false lets the event go on, so counting
    // does not alter how the window is styled.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::StyleChange && object->isWidgetType()) {
            auto *w = static_cast<QWidget *>(object);
            // isAncestorOf() does not count a widget as its own ancestor, so the root needs a test
            // of its own. Widgets of other windows are left out.
            if (w == root || root->isAncestorOf(w))
                ++count;
        }
        return false;
    }

private:
    QWidget *root;
};

// A parsed answer to the periodic request of the relay block at address 3.
message periodicAnswer()
{
    message m = protocol_DNLZ_RK_R::Request_Periodic_Relay();
    // The two literals join into one hex string, and the byte 05 is split between them. Multi-byte
    // values are low byte first: 34 12 is the serial 0x1234 = 4660, and 05 0a is the version
    // 0x0A05, shown as 10.05.
    m.Append_Answer(QByteArray::fromHex("c2860300050034120" "50a0a16"));
    return protocol_DNLZ_RK_R::Parse_Answer(m);
}

// A parsed answer of the coordinator at address 3 itself to a request of type
// type: its own serial number 12345 and version 1.02.
message coordinatorAnswer(quint32 type)
{
    // Starts from a periodic request to address 3, and its type is replaced before the answer is
    // parsed, so the same answer bytes can be tried against different request types.
    message m = protocol_DNLZ_RK_R::Request_Periodic_Coordinator(3);
    m.Set_Type(type);
    // Same layout as the block's answer: 39 30 is 0x3039 = 12345, and 02 01 is version 1.02. These
    // differ from the block's 4660 and 10.05, so a mix-up would show in the labels.
    QByteArray frame = QByteArray::fromHex("c20603000500393002" "01");
    // The CRC is taken over the unstuffed bytes and appended low byte first. Stuffing comes last
    // so that it covers the CRC bytes as well; stuffing earlier would change the bytes the CRC is
    // computed from.
    const quint16 crc = protocol_DNLZ_RK_R::Crc16(frame);
    frame.append(char(crc & 0xFF)).append(char(crc >> 8));
    m.Append_Answer(protocol_DNLZ_RK_R::Byte_Stuffing(frame));
    return protocol_DNLZ_RK_R::Parse_Answer(m);
}

} // namespace

class TestRelvaneMainWindow : public QObject
{
    Q_OBJECT

    QScopedPointer<TempFolder> folder;
    // Replaces real message boxes while it exists and records what was asked. A test that wants
    // the real box resets it first.
    QScopedPointer<ScriptedDialogs> dialogs;

    // The argument vector lives only until this function returns, so argc and argv are valid just
    // for the constructor call. QScopedPointer cannot be copied, so returning it relies on C++17
    // building the result in place. init() must have created the folder.
    QScopedPointer<MainWindow> make(const QStringList &args)
    {
        Arguments a(args);
        return QScopedPointer<MainWindow>(new MainWindow(folder->path(), a.argc(), a.argv()));
    }
    // Call it before make(): the language is checked as soon as the window is built. A failed
    // QVERIFY returns from this helper only, not from the test that called it.
    void installTranslation()
    {
        QVERIFY(withRussianTranslation(*folder));
    }

private slots:
    // The coordinator choice's checks (14, 16) are answered by the coordinator
    // with its own serial and version: the block stays connected, and its
    // serial, version and script format stay those the block named.
    void coordinatorAnswersKeepTheBlocksIdentity_data()
    {
        QTest::addColumn<quint32>("type");
        QTest::newRow("14 coordinator search") << quint32(14);
        QTest::newRow("16 periodic check") << quint32(16);
    }
    void coordinatorAnswersKeepTheBlocksIdentity()
    {
        QFETCH(quint32, type);
        auto w = make({"Relvane", "ENG", "NoSuchMailbox", "Block"});
        Transmitter *t = w->Get_Transmitter().data();
        const auto label = [&](const char *name) { return w->findChild<QLabel *>(QLatin1String(name))->text(); };
        // The block names itself first, so there is an identity that the coordinator's answer
        // could wrongly overwrite.
        w->sl_Receive_Answer(t, periodicAnswer());
        QCOMPARE(label("Label_Serial"), QStringLiteral("<b>4660</b>"));
        QCOMPARE(label("Label_Version"), QStringLiteral("<b>10.05</b>"));
        QCOMPARE(w->Get_Version_Scripts(), 10);

        const message answer = coordinatorAnswer(type);
        QVERIFY(answer.Is_Parsed());
        QCOMPARE(answer.Get_Data(), QByteArray::fromHex("39300201"));
        // Forces the LED to red, so the green seen after the next answer can only come from that
        // answer.
        w->sl_Update_StatePort(t, Coordinator_Lost);
        QCOMPARE(ledPicture(*w), QStringLiteral(":/icons/red.png"));
        w->sl_Receive_Answer(t, answer);
        QCOMPARE(ledPicture(*w), QStringLiteral(":/icons/green.png"));
        // QCOMPARE wants both sides of the same type, hence the casts here and below. 0x0A05 holds
        // 10 in the high byte and 5 in the low one, the same 10.05 as on the label.
        QCOMPARE(int(w->Get_Address_Device()), 3);
        QCOMPARE(w->Get_Version_Firmware(), quint16(0x0A05));
        QCOMPARE(w->Get_Version_Scripts(), 10);
        // Rules out the coordinator's own numbers; the block's numbers are compared exactly only
        // after its next answer.
        QVERIFY(label("Label_Serial") != QStringLiteral("<b>12345</b>"));
        QVERIFY(label("Label_Version") != QStringLiteral("<b>1.02</b>"));

        // The block's own answer names it again.
        w->sl_Receive_Answer(t, periodicAnswer());
        QCOMPARE(label("Label_Serial"), QStringLiteral("<b>4660</b>"));
        QCOMPARE(label("Label_Version"), QStringLiteral("<b>10.05</b>"));
    }

    // Qt Test runs this before each test and each data row, so no translation file or recorded
    // question carries over to the next.
    void init()
    {
        folder.reset(new TempFolder);
        dialogs.reset(new ScriptedDialogs);
    }
    // Tears down in the reverse order of init(). A test's window is a local variable and is gone
    // by now, so the folder outlives it.
    void cleanup()
    {
        dialogs.reset();
        folder.reset();
    }

    // The number of arguments separates the modes: two give stand-alone, three the script editor,
    // four a child. The child's title has empty quotes because no block has been named yet.
    void modes_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("title");
        QTest::newRow("stand-alone") << QStringList{"Relvane", "ENG"} << int(MainWindow::Mode_Standalone)
                                     << QStringLiteral("Vuvudizuvava of the relay operation (v.3.3) βeta");
        QTest::newRow("script editor") << QStringList{"Relvane", "ENG", "Key"} << int(MainWindow::Mode_Script_Editor)
                                       << QStringLiteral("Editor of scripts of relay (v.3.3) ");
        QTest::newRow("child") << QStringList{"Relvane", "ENG", "NoSuchMailbox", "Block"} << int(MainWindow::Mode_Child)
                               << QStringLiteral("Setting relay operation scripts for \"\" (v.3.3) ");
    }
    void modes()
    {
        QFETCH(QStringList, args);
        QFETCH(int, mode);
        QFETCH(QString, title);
        auto w = make(args);
        QCOMPARE(w->Get_Mode(), mode);
        QCOMPARE(w->windowTitle(), title);
        QVERIFY(!w->Is_Language_Russian());
        // The script editor's logger page and status frames go by deferred deletion.
        QTRY_COMPARE(w->findChild<QWidget *>(QStringLiteral("tabLogger")) != nullptr,
                     mode != MainWindow::Mode_Script_Editor);
        auto action = [&](const char *name) { return w->findChild<QAction *>(QLatin1String(name)); };
        const QStringList editorHidden{"actionFactorySetting", "actionFirmware", "actionRead", "actionReadLog",
                                       "actionSelectCoordinator", "actionSyncTime", "actionWrite", "actionSaveLog"};
        // The editor hides all eight actions, a child hides just the firmware and coordinator
        // choice, and stand-alone hides none.
        for (const QString &name : editorHidden) {
            bool hidden = mode == MainWindow::Mode_Script_Editor;
            if (mode == MainWindow::Mode_Child)
                hidden = name == QLatin1String("actionFirmware") || name == QLatin1String("actionSelectCoordinator");
            QCOMPARE(action(qPrintable(name))->isVisible(), !hidden);
        }
        QCOMPARE(action("actionLoad")->isVisible(), true);
        QCOMPARE(w->findChild<QMenu *>(QStringLiteral("menuSetting")) != nullptr, mode != MainWindow::Mode_Script_Editor);
        QCOMPARE(w->findChild<QLabel *>(QStringLiteral("Label_Led")) != nullptr, mode != MainWindow::Mode_Script_Editor);
        QVERIFY(w->findChild<QListWidget *>(QStringLiteral("List_Status")));
        // Coordinator choice and Transmitter exclude each other: the first exists in stand-alone
        // mode only, the second in child mode only, and the editor has neither.
        QCOMPARE(w->Get_Coordinator_Choice() != nullptr, mode == MainWindow::Mode_Standalone);
        QCOMPARE(w->Get_Transmitter() != nullptr, mode == MainWindow::Mode_Child);
        if (mode == MainWindow::Mode_Child) {
            // The mailbox is missing: the box, then the end with a failure status.
            QTRY_COMPARE(dialogs->asked().size(), 1);
            QCOMPARE(dialogs->asked().first().title, QStringLiteral("Close program"));
            QCOMPARE(dialogs->asked().first().icon, corvalde::Dialogs::Icon::Critical);
        }
    }

    // In child mode the port label shows the fourth argument and the baud rate label the optional
    // fifth, here "2.7", with "---" when it is absent. The labels are read after a state report.
    void childVersionDefault()
    {
        auto w = make({"Relvane", "ENG", "NoSuchMailbox", "Block"});
        w->sl_Update_StatePort(w->Get_Transmitter().data(), Coordinator_Lost);
        QCOMPARE(labelText(*w, "Label_Port"), QStringLiteral("<b>Block</b>"));
        QCOMPARE(labelText(*w, "Label_Baudrate"), QStringLiteral("<b>---</b>"));
        auto five = make({"Relvane", "ENG", "NoSuchMailbox", "Block", "2.7"});
        five->sl_Update_StatePort(five->Get_Transmitter().data(), Coordinator_Lost);
        QCOMPARE(labelText(*five, "Label_Baudrate"), QStringLiteral("<b>2.7</b>"));
    }

    // A report that changes nothing restyles nothing: the window shows it already.
    void unchangedStateReportRestylesNothing_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::newRow("connected") << true;
        QTest::newRow("lost") << false;
    }
    void unchangedStateReportRestylesNothing()
    {
        QFETCH(bool, connected);
        auto w = make({"Relvane", "ENG", "NoSuchMailbox", "Block"});
        Transmitter *t = w->Get_Transmitter().data();
        const message answer = periodicAnswer();
        QVERIFY(answer.Is_Parsed());
        // The connected case needs a real answer first, which gives the block its address 3; the
        // lost case starts from the untouched window.
        if (connected) {
            w->sl_Receive_Answer(t, answer);
            QCOMPARE(int(w->Get_Address_Device()), 3);
        }
        const StatePort state = connected ? Coordinator_Connected : Coordinator_Lost;
        StyleChanges changes(w.data());
        QList<int> counts;
        for (int i = 0; i < 10; ++i) {
            changes.count = 0;
            w->sl_Update_StatePort(t, state);
            counts << changes.count;
        }
        // The first of the ten reports may still change something, so mid(1) drops its count and
        // the other nine must all be 0.
        QCOMPARE(counts.mid(1), QList<int>() << 0 << 0 << 0 << 0 << 0 << 0 << 0 << 0 << 0);
        QCOMPARE(ledPicture(*w), connected ? QStringLiteral(":/icons/green.png") : QStringLiteral(":/icons/red.png"));
        const auto block = w->Get_Model_Devices()->Get_List_Executive_Devices().first();
        QCOMPARE(block->Connected, connected);
        QCOMPARE(block->Frame_Device->styleSheet(), connected ? Style_Device_On : Style_Device_Off);
        QCOMPARE(w->findChild<QAction *>(QStringLiteral("actionRead"))->isEnabled(), connected);

        // A report that does change the state restyles the block's frame.
        changes.count = 0;
        // Goes the opposite way in each case: a connected block is reported lost, and a lost one
        // is brought back by an answer.
        if (connected)
            w->sl_Update_StatePort(t, Coordinator_Lost);
        else
            w->sl_Receive_Answer(t, answer);
        QVERIFY(changes.count > 0);
        QCOMPARE(block->Frame_Device->styleSheet(), connected ? Style_Device_Off : Style_Device_On);
    }

    // The unique name makes sure no existing mailbox matches. The failure is reported from the
    // event loop, so the spy can be attached after construction and then wait; the status is 1,
    // against 0 for a normal close.
    void failedAttachEndsWithFailure()
    {
        auto w = make({"Relvane", "ENG", corvalde::testing::uniqueName(QStringLiteral("gone")), "Block"});
        QSignalSpy exit(w.data(), &MainWindow::sig_Exit_Program);
        QVERIFY(exit.wait(10000));
        QCOMPARE(exit.first().first().toInt(), 1);
        QCOMPARE(dialogs->asked().size(), 1);
    }

    // Russian needs both the translation file and either no language argument or exactly "RU".
    // Lower-case "ru" gives English even with the file present.
    void language_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("withFile");
        QTest::addColumn<bool>("russian");
        QTest::newRow("no argument, file") << QStringList{"Relvane"} << true << true;
        QTest::newRow("RU, file") << QStringList{"Relvane", "RU"} << true << true;
        QTest::newRow("RU, no file") << QStringList{"Relvane", "RU"} << false << false;
        QTest::newRow("no argument, no file") << QStringList{"Relvane"} << false << false;
        QTest::newRow("ru") << QStringList{"Relvane", "ru"} << true << false;
        QTest::newRow("ENG") << QStringList{"Relvane", "ENG"} << true << false;
        QTest::newRow("RU, script editor") << QStringList{"Relvane", "RU", "Key"} << true << true;
    }
    // The rows without a file run after rows that loaded one, so their English texts also show
    // that an earlier translation does not linger.
    void language()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, withFile);
        QFETCH(bool, russian);
        if (withFile)
            installTranslation();
        auto w = make(args);
        QCOMPARE(w->Is_Language_Russian(), russian);
        // Despite the variable's name this is the load action, which is present in the script
        // editor too, so one check serves all rows.
        QAction *read = w->findChild<QAction *>(QStringLiteral("actionLoad"));
        if (russian) {
            QVERIFY2(!w->windowTitle().contains(QLatin1String("relay")), qPrintable(w->windowTitle()));
            QVERIFY(w->windowTitle().contains(QStringLiteral("(v.3.3)")));
            QVERIFY(read->text() != QLatin1String("Load from file"));
            // A separate form is built on the spot to show that the translation reaches beyond the
            // main window.
            QVERIFY(FormWaiting().windowTitle() != QLatin1String("Execution of operation"));
        } else {
            QCOMPARE(read->text(), QStringLiteral("Load from file"));
            QVERIFY(w->windowTitle().contains(QLatin1String("relay")));
            QCOMPARE(FormWaiting().windowTitle(), QStringLiteral("Execution of operation"));
        }
    }

    void statusList()
    {
        auto w = make({"Relvane", "ENG", "Key"});
        QListWidget *list = w->Get_List_Status();
        // This exact text is a command: it empties the list instead of adding a row. An empty text
        // adds nothing either.
        w->sl_Show_Info_In_StatusBar(QStringLiteral("C_L_E_A_R"), 0);
        QCOMPARE(list->count(), 0);
        w->sl_Show_Info_In_StatusBar(QString(), 1);
        QCOMPARE(list->count(), 0);
        w->sl_Show_Info_In_StatusBar(QStringLiteral("first"), 0);
        // A lone row is 45 high; once a second arrives, both rows are 19, so adding a row also
        // resizes those already there.
        QCOMPARE(list->item(0)->sizeHint().height(), 45);
        w->sl_Show_Info_In_StatusBar(QStringLiteral("second"), 1);
        QCOMPARE(list->item(0)->sizeHint().height(), 19);
        QCOMPARE(list->item(1)->sizeHint().height(), 19);
        w->sl_Show_Info_In_StatusBar(QStringLiteral("third"), 2);
        w->sl_Show_Info_In_StatusBar(QStringLiteral("fourth"), 7);
        QCOMPARE(list->count(), 4);
        QCOMPARE(list->item(2)->sizeHint().height(), 19);
        // Listed in row order for the codes 0, 1, 2 and 7 passed above: light green, light red,
        // light yellow, and dark magenta with white text.
        const QList<QColor> backgrounds{QColor(200, 255, 200), QColor(255, 200, 200), QColor(255, 255, 200),
                                        QColor(Qt::darkMagenta)};
        const QList<QColor> texts{Qt::black, Qt::black, Qt::black, Qt::white};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(list->item(i)->background().color(), backgrounds.at(i));
            QCOMPARE(list->item(i)->foreground().color(), texts.at(i));
            QCOMPARE(list->item(i)->textAlignment(), int(Qt::AlignCenter));
        }
        QCOMPARE(list->item(3)->text(), QStringLiteral("fourth"));
        w->sl_Show_Info_In_StatusBar(QStringLiteral("C_L_E_A_R"), 0);
        QCOMPARE(list->count(), 0);
        // After clearing, the next row counts as a lone one again and gets the full height of 45.
        w->sl_Show_Info_In_StatusBar(QStringLiteral("again"), 1);
        QCOMPARE(list->item(0)->sizeHint().height(), 45);
    }

    // The result is the index of the chosen button, so the queued 2 means "C". Nothing is queued
    // for the second question, which yields 0.
    void styledQuestion()
    {
        dialogs->pushChoice(2);
        QCOMPARE(Show_Styled_Question(QStringLiteral("T"), QStringLiteral("Q"), {"A", "B", "C"}), 2);
        QCOMPARE(dialogs->asked().last().kind, QStringLiteral("choice"));
        QCOMPARE(dialogs->asked().last().buttons, QStringList({"A", "B", "C"}));
        QCOMPARE(Show_Styled_Question(QStringLiteral("T"), QStringLiteral("Q"), {"A"}), 0);
    }

    // The real close prompt: exactly the given buttons, left to right, and
    // Escape or the box's own close keeping the window open.
    void closePromptAsShown_data()
    {
        QTest::addColumn<QuestionBoxWatcher::Answer>("answer");
        QTest::newRow("Escape") << QuestionBoxWatcher::Answer::Escape;
        QTest::newRow("closed") << QuestionBoxWatcher::Answer::Close;
    }
    void closePromptAsShown()
    {
        QFETCH(QuestionBoxWatcher::Answer, answer);
        auto w = make({"Relvane", "ENG", "Key"});
        QSignalSpy exit(w.data(), &MainWindow::sig_Exit_Program);
        // An edit is needed for the prompt to appear; closeUnchangedDoesNotAsk() covers the case
        // without one.
        w->Get_Model_Scripts()->Get_Script(1)->Name = QStringLiteral("Edited");
        QVERIFY(w->Is_Configuration_Changed());
        // Removes the scripted dialogs so that the real box opens. The watcher must exist before
        // close(), because the box is answered while close() is still running.
        dialogs.reset();
        QuestionBoxWatcher watcher(answer);
        QVERIFY(!w->close());
        QCOMPARE(watcher.seen().size(), 1);
        QCOMPARE(watcher.seen().first().title, QStringLiteral("Closing of the program"));
        QCOMPARE(watcher.seen().first().buttons, QStringList({"Save\nto file", "Close\nprogram"}));
        // Lets pending events run, so a late exit signal or a second prompt would be caught by the
        // checks that follow.
        settle(100);
        QVERIFY(w->isVisible());
        QVERIFY(exit.isEmpty());
        QCOMPARE(watcher.seen().size(), 1);
    }

    // The signal must come from within close() itself, since no event loop runs before it is
    // counted.
    void closeUnchangedDoesNotAsk()
    {
        auto w = make({"Relvane", "ENG", "Key"});
        QSignalSpy exit(w.data(), &MainWindow::sig_Exit_Program);
        QVERIFY(w->close());
        QCOMPARE(exit.size(), 1);
        QCOMPARE(exit.first().first().toInt(), 0);
        QVERIFY(dialogs->asked().isEmpty());
    }

    // The log menu does not simply follow the flag: it stays enabled when operations are switched
    // off, yet is disabled for variant 1 when they are switched on. The variant is set before the
    // second call, and the checks follow that call.
    void deviceActionsByVariant()
    {
        auto w = make({"Relvane", "ENG"});
        QAction *read = w->findChild<QAction *>(QStringLiteral("actionRead"));
        QMenu *log = w->findChild<QMenu *>(QStringLiteral("menu_2"));
        w->sl_Set_Enable_Operation(false);
        QVERIFY(!read->isEnabled());
        QVERIFY(log->isEnabled());
        w->Get_Model_Devices()->Set_Variant_Device(1);
        w->sl_Set_Enable_Operation(true);
        QVERIFY(read->isEnabled());
        QVERIFY(!log->isEnabled());
        QTabWidget *tabs = w->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
        QVERIFY(!tabs->isTabEnabled(tabs->indexOf(w->findChild<QWidget *>(QStringLiteral("tabLogEvents")))));
    }
};

// The .moc include after this line is needed because the Q_OBJECT class is defined in a .cpp file.
CORVALDE_PROGRAM_TEST_MAIN(TestRelvaneMainWindow, Set_Application_Font)
#include "tst_relvane_mainwindow.moc"
