/*
 * Drives the editor's real main window from the outside and checks what it leaves on disk, in its
 * models and in its message boxes. Before each test, init() points the settings at a fresh
 * temporary folder, sets up scripted dialogs and copies the sample profile to profiles/work. A
 * window learns which profile to open from the "last_profile" setting, so that value is stored
 * before the window is constructed. Answers to dialogs are queued in the same way, before the
 * action that asks for them is triggered. The tests then read the files back, often through a
 * second window, to tell saved state from state held in memory.
 */
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QtTest>
#include <memory>

#include "schemix/editor/channelsmodel.h"
#include "schemix/editor/columnsmodel.h"
#include "schemix/editor/commandsmodel.h"
#include "schemix/editor/mainwindow.h"
#include "schemix/editor/propertiesmodel.h"
#include "schemix/editor/terminalsmodel.h"
#include "schemix/scheme/gui/guischeme.h"
#include "schemix/scheme/nodenamestore.h"
#include "testing/support/diskfaults.h"
#include "testing/support/scripteddialogs.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"
#include "testing/support/windowfit.h"

using namespace cc;
using namespace cc::gui;
using namespace cc::gui::kvo;
using corvalde::testing::ScriptedDialogs;
using corvalde::testing::TempFolder;

namespace {
// The data files a new profile is expected to hold; newProfile() adds "icons" and "profile.txt" to
// reach the full listing of ten entries.
const QStringList kDataFiles{"channels.json",     "columns.json",          "commands.json",
                             "default_channels.json", "node_names.json",   "predefined_commands.json",
                             "properties.json",   "terminals.json"};

// Copies only the files directly inside the folder and does not descend into subfolders.
// QFile::copy never overwrites, so an existing target file makes this return false, with the files
// copied before it left in place.
bool copyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (const QFileInfo &entry : QDir(from).entryInfoList(QDir::Files)) {
        if (!QFile::copy(entry.absoluteFilePath(), QDir(to).filePath(entry.fileName())))
            return false;
    }
    return true;
}

// Lists folders as well as files, as paths relative to the given folder, so an unexpected empty
// folder also shows up in a comparison. QDirIterator promises no order, hence the sort: two
// listings can be compared directly, but an expected list must be sorted too.
QStringList filesUnder(const QString &folder)
{
    QStringList names;
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        names << QDir(folder).relativeFilePath(it.next());
    names.sort();
    return names;
}

// The text of the column entry with this id, braces included.
QByteArray columnEntry(const QByteArray &file, const QByteArray &id)
{
    // This is a plain text search, so it depends on the exact spacing of the written JSON, with
    // one space after the colon.
    const int at = file.indexOf("\"id\": \"" + id + '"');
    if (at < 0)
        return QByteArray();
    // The nearest braces on either side of the id are taken as the entry's bounds. That holds only
    // while the entry has no nested object; arrays in square brackets do no harm.
    const int begin = file.lastIndexOf('{', at);
    const int end = file.indexOf('}', at);
    return begin < 0 || end < 0 ? QByteArray() : file.mid(begin, end - begin + 1);
}

// QSettings cannot be copied, so returning it by value relies on C++17 constructing it directly in
// the caller. The organisation and application names must match those in setLastProfile(), or the
// two would use different files.
QSettings ini()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, "Morvane", "Vuvudizuvava Schemix");
}
} // namespace

// QtTest runs the private slots as tests, with init() and cleanup() around each one and around
// each data row. The helpers stay outside the slots section so that they are not run as tests
// themselves.
class TestMainWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempFolder> m_temp;
    // Supplies queued answers to the dialogs and records what was asked and shown. A test with
    // several phases calls clear() so that messages from an earlier phase do not satisfy a later
    // check.
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    // The working copy of the sample, at profiles/work in the temporary folder. Tests may change
    // it freely because init() makes a new one each time.
    QString m_profile;

    QString iniPath() const { return m_temp->filePath("ini"); }

    void setLastProfile(const QString &path)
    {
        QSettings settings(QSettings::IniFormat, QSettings::UserScope, "Morvane", "Vuvudizuvava Schemix");
        settings.setValue("last_profile", path);
        // Writes the value out at once, so the settings file exists before a window starts.
        // settingsNotWrittenAtClose() removes that file and checks that the removal succeeds.
        settings.sync();
    }

    // The setting has to come first because the constructor itself loads the profile. In an
    // assignment such as window = openWindow(path), the new window is built while the old one
    // still exists; call reset() first where that matters.
    std::unique_ptr<MainWindow> openWindow(const QString &profile)
    {
        setLastProfile(profile);
        auto window = std::make_unique<MainWindow>();
        return window;
    }

    // Returns null if no action has this object name. Callers use the result unchecked, so
    // renaming an action in the form means renaming it here as well.
    static QAction *action(MainWindow &window, const char *name)
    {
        return window.findChild<QAction *>(QString::fromLatin1(name));
    }

    // Gives an empty string when no scheme is loaded, so a comparison with a path fails cleanly
    // instead of dereferencing null.
    static QString profilePath(MainWindow &window)
    {
        return window.guiScheme() ? window.guiScheme()->profile()->path() : QString();
    }

    QStringList messages() const { return m_dialogs->messageTexts(); }

private slots:
    void initTestCase() { setSchemixApplicationNames(); }

    void init()
    {
        m_temp = std::make_unique<TempFolder>();
        // setPath() does not affect QSettings objects that already exist, so it has to run before
        // any are created for the test. The two formats get separate folders, which lets
        // startProfile() fill one and leave the other empty.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_temp->filePath("ini"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_temp->filePath("native"));
        m_dialogs = std::make_unique<ScriptedDialogs>();
        m_profile = m_temp->filePath("profiles/work");
        // A failed check in init() makes QtTest skip the test function, so no test runs on a
        // partial copy.
        QVERIFY(copyFolder(corvalde::testing::fixturePath("schemix/profile"), m_profile));
    }

    // Releases things in the reverse order of init(). Windows are local to the tests, so they are
    // already gone by this point, even after a failed check.
    void cleanup()
    {
        m_dialogs.reset();
        m_temp.reset();
    }

    void formTextsAndShortcuts()
    {
        // The folder does not exist, so the window starts without a scheme. The checks on the
        // disabled actions at the end depend on this.
        setLastProfile(m_temp->filePath("nowhere"));
        // The form's own size, on a screen with the room for it (a smaller one shrinks the window to fit).
        const bool roomy = corvalde::testing::setScreenSize(corvalde::testing::kSmallScreen);
        MainWindow window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Schemix v0.20"));
        if (roomy)
            QCOMPARE(window.size(), QSize(1177, 710));
        auto *tabs = window.findChild<QTabWidget *>("editorsTabWidget");
        QStringList titles;
        for (int i = 0; i < tabs->count(); ++i)
            titles << tabs->tabText(i);
        QCOMPARE(titles, (QStringList{"Columns", "Properties", "Channels", "Terminals", "Getters", "Setters"}));
        // A tab's label says nothing about the page behind it, so these two pages are also
        // identified by object name.
        QCOMPARE(tabs->widget(1)->objectName(), QStringLiteral("Properties"));
        QCOMPARE(tabs->widget(2)->objectName(), QStringLiteral("Channels"));

        auto *file = window.findChild<QMenu *>("menuFile");
        QCOMPARE(file->title(), QStringLiteral("Fi&le"));
        QStringList entries;
        // Each entry becomes "text|shortcut", for example "&Open|Ctrl+O". toString() defaults to
        // the portable form, so the expected text is the same on each platform. A separator would
        // appear as a lone "|" and fail the comparison.
        for (QAction *entry : file->actions())
            entries << entry->text() + '|' + entry->shortcut().toString();
        QCOMPARE(entries, (QStringList{"&Open|Ctrl+O", "&Save|Ctrl+S", "Sa&ve as...|Ctrl+Shift+S", "&Clone|Ctrl+C",
                                       "&Exit|Ctrl+Q"}));
        QCOMPARE(action(window, "actionNew")->shortcut(), QKeySequence("Ctrl+N"));
        // actionNew is not among the File menu's entries checked above. A shortcut works only if
        // its action is attached to a widget, so the window itself must hold it.
        QVERIFY(window.actions().contains(action(window, "actionNew")));
        QCOMPARE(window.findChild<QPushButton *>("profileDescriptionButton")->text(),
                 QStringLiteral("Profile description"));

        // Nothing could be opened: nothing to save.
        QVERIFY(!window.guiScheme());
        QVERIFY(!action(window, "actionSave")->isEnabled());
        QVERIFY(!action(window, "actionSaveAs")->isEnabled());
        QVERIFY(!action(window, "actionClone")->isEnabled());
        QVERIFY(action(window, "actionOpen")->isEnabled());
    }

    // The rows follow the order of precedence from the bottom up: the fallback folder when nothing
    // is stored, then the native setting, then the ini setting, which wins when both are present.
    void startProfile_data()
    {
        QTest::addColumn<QString>("native");
        QTest::addColumn<bool>("iniWins");
        QTest::addColumn<QString>("expected"); // relative to the program folder, or "ini"
        QTest::newRow("none") << QString() << false << "profiles/default";
        QTest::newRow("relative native") << "elsewhere/mine" << false << "elsewhere/mine";
        QTest::newRow("ini wins") << "elsewhere/mine" << true << "ini";
    }

    void startProfile()
    {
        QFETCH(QString, native);
        QFETCH(bool, iniWins);
        QFETCH(QString, expected);
        if (!native.isEmpty()) {
            // The store is destroyed at the end of this block, which writes the value out before
            // the window is constructed.
            QSettings store(QSettings::NativeFormat, QSettings::UserScope, "Morvane", "Vuvudizuvava Schemix");
            store.setValue("last_profile", native);
        }
        if (iniWins)
            setLastProfile(m_profile);
        // A relative path is resolved against the program's folder, not the current directory:
        // "elsewhere/mine" becomes <program folder>/elsewhere/mine.
        const QString wanted =
            expected == "ini" ? m_profile : QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(expected);
        // Whether the expected folder exists depends on where the test runs. Both branches still
        // prove which path was chosen: one through the loaded profile, the other through the path
        // named in the error message.
        const bool exists = QFileInfo(wanted).isDir();
        MainWindow window;
        if (exists) {
            QCOMPARE(profilePath(window), wanted);
            QCOMPARE(window.findChild<QLineEdit *>("profileNameEditor")->text(),
                     QFileInfo(wanted).fileName() + " (" + wanted + ")");
        } else {
            QVERIFY(!window.guiScheme());
            QVERIFY2(messages().join('\n').contains("Cannot load scheme from " + QDir::toNativeSeparators(wanted)),
                     qPrintable(messages().join('\n')));
        }
    }

    void newProfile()
    {
        auto window = openWindow(m_profile);
        const QString fresh = m_temp->filePath("profiles/fresh");
        m_dialogs->pushFileName(fresh);
        action(*window, "actionNew")->trigger();
        QCOMPARE(profilePath(*window), fresh);
        QStringList expected = kDataFiles;
        expected << "icons" << "profile.txt";
        // filesUnder() returns sorted names, so the appended entries have to be sorted into place:
        // "icons" ends up between "default_channels.json" and "node_names.json".
        expected.sort();
        QCOMPARE(filesUnder(fresh), expected);
        QCOMPARE(window->editorModels().channelsModel->rowCount(), 0);

        // A folder that holds any profile file is refused and left alone.
        m_dialogs->clear();
        m_dialogs->pushFileName(m_profile);
        const QByteArray before = m_temp->readFile("profiles/work/channels.json");
        action(*window, "actionNew")->trigger();
        // After the refusal the window must still be on the profile it had before, not on the
        // refused folder and not without one.
        QCOMPARE(profilePath(*window), fresh);
        QCOMPARE(m_temp->readFile("profiles/work/channels.json"), before);
        QVERIFY(messages().join('\n').contains("channels.json"));

        // Reopened untouched, the empty files are no data, not damage.
        m_dialogs->clear();
        window = openWindow(fresh);
        QCOMPARE(profilePath(*window), fresh);
        QVERIFY(messages().isEmpty());
        QVERIFY(window->guiScheme()->profile()->damagedFiles().isEmpty());
    }

    void editedEverywhereSavedAndReopened()
    {
        auto window = openWindow(m_profile);
        // The reference is tied to this window. After the reopen the models are fetched again as
        // "again", because these go away with the first window.
        const EditorModels &models = window->editorModels();
        QVERIFY(models.channelsModel->rowCount() > 0);
        QVERIFY(!window->hasUnsavedChanges());

        QVERIFY(models.columnsModel->setData(models.columnsModel->index(0, ColumnsModel::COLM_Header), "Renamed"));
        // The row is looked up by id, so the test does not depend on where the property stands in
        // the sample.
        QVERIFY(models.propertiesModel->setData(models.propertiesModel->index(models.propertiesModel->rowOfId("Input1"), PropertiesModel::PM_Comment), "edited"));
        QVERIFY(models.channelsModel->setData(models.channelsModel->index(0, ChannelsModel::CM_ChannelComment), "chan"));
        QVERIFY(models.channelsModel->setData(models.channelsModel->index(0, ChannelsModel::CM_Name), "Front door"));
        QVERIFY(models.terminalsModel->setData(models.terminalsModel->index(0, TerminalsModel::TM_TerminalName), "Hall"));
        QVERIFY(models.gettersModel->setData(models.gettersModel->index(0, CommandsModel::CommandCode), "7a"));
        QVERIFY(models.settersModel->setData(models.settersModel->index(0, CommandsModel::CommandCode), "7b"));
        m_dialogs->pushText("A described profile");
        window->findChild<QPushButton *>("profileDescriptionButton")->click();
        QVERIFY(window->hasUnsavedChanges());

        action(*window, "actionSave")->trigger();
        QVERIFY2(messages().isEmpty(), qPrintable(messages().join('\n')));
        QVERIFY(!window->hasUnsavedChanges());
        // The first window is destroyed before the second one opens, so the values checked below
        // can only have come from the files.
        window.reset();

        window = openWindow(m_profile);
        const EditorModels &again = window->editorModels();
        QCOMPARE(again.columnsModel->index(0, ColumnsModel::COLM_Header).data().toString(), QStringLiteral("Renamed"));
        QCOMPARE(again.propertiesModel->index(again.propertiesModel->rowOfId("Input1"), PropertiesModel::PM_Comment).data().toString(), QStringLiteral("edited"));
        QCOMPARE(again.channelsModel->index(0, ChannelsModel::CM_ChannelComment).data().toString(), QStringLiteral("chan"));
        QCOMPARE(again.channelsModel->index(0, ChannelsModel::CM_Name).data().toString(), QStringLiteral("Front door"));
        QCOMPARE(again.terminalsModel->index(0, TerminalsModel::TM_TerminalName).data().toString(), QStringLiteral("Hall"));
        QCOMPARE(again.gettersModel->index(0, CommandsModel::CommandCode).data().toString(), QStringLiteral("7a"));
        QCOMPARE(again.settersModel->index(0, CommandsModel::CommandCode).data().toString(), QStringLiteral("7b"));
        QCOMPARE(window->guiScheme()->profile()->description(), QStringLiteral("A described profile"));

        // An emptied description text keeps the description.
        m_dialogs->pushText(QString());
        window->findChild<QPushButton *>("profileDescriptionButton")->click();
        // The recorded text is what the dialog was opened with. It is the stored description,
        // while the queued answer was empty.
        QCOMPARE(m_dialogs->asked().last().kind, QStringLiteral("multiline"));
        QCOMPARE(m_dialogs->asked().last().text, QStringLiteral("A described profile"));
        QCOMPARE(window->guiScheme()->profile()->description(), QStringLiteral("A described profile"));
    }

    void saveHereAndSaveAsCancelled()
    {
        // A profile without the two files the program adds gets them at its first save.
        QVERIFY(QFile::remove(QDir(m_profile).filePath("predefined_commands.json")));
        QVERIFY(QFile::remove(QDir(m_profile).filePath("profile.txt")));
        auto window = openWindow(m_profile);
        // Taken after the window has opened. If merely opening the profile created the two files,
        // they would appear twice in the expected list and the comparison would fail.
        const QStringList before = filesUnder(m_temp->filePath("profiles"));
        QVERIFY(window->saveProfileTo(m_profile));
        QStringList after = before;
        // The listing starts one level above the profile, hence the "work/" prefix.
        after << "work/predefined_commands.json" << "work/profile.txt";
        after.sort();
        QCOMPARE(filesUnder(m_temp->filePath("profiles")), after);

        // Answers the first question only. No folder is queued for the chooser that follows, so it
        // behaves as cancelled.
        m_dialogs->pushButton(QMessageBox::No);
        action(*window, "actionSaveAs")->trigger(); // then the folder chooser is cancelled
        QCOMPARE(m_dialogs->asked().size(), 2);
        QCOMPARE(m_dialogs->asked().at(0).text, QStringLiteral("Do you want to save profile at previous location too?"));
        QCOMPARE(m_dialogs->asked().at(1).title, QStringLiteral("Select Directory"));
        QCOMPARE(profilePath(*window), m_profile);
        QCOMPARE(filesUnder(m_temp->filePath("profiles")), after);
    }

    // The target is relative to the temporary folder, and "said" is a fragment that the refusal
    // message must contain.
    void saveAsRefusals_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("said");
        QTest::newRow("inside the profile") << "profiles/work/sub" << "inside the profile's folder";
        QTest::newRow("a file in the way") << "profiles/other" << "already holds";
    }

    void saveAsRefusals()
    {
        QFETCH(QString, target);
        QFETCH(QString, said);
        // A single profile file is enough to make the folder count as occupied. It is written for
        // both rows, so the check of that folder's contents holds in either case.
        m_temp->writeFile("profiles/other/terminals.json", "[]");
        auto window = openWindow(m_profile);
        QVERIFY(window->editorModels().columnsModel->setData(
            window->editorModels().columnsModel->index(0, ColumnsModel::COLM_Header), "Changed"));
        // Read while the header edit exists only in the model. The file must still match
        // afterwards, because the offer to save at the old location is answered with No.
        const QByteArray columns = m_temp->readFile("profiles/work/columns.json");
        m_dialogs->pushButton(QMessageBox::No);
        m_dialogs->pushFileName(m_temp->filePath(target));
        action(*window, "actionSaveAs")->trigger();
        QVERIFY2(messages().join('\n').contains(said), qPrintable(messages().join('\n')));
        QCOMPARE(profilePath(*window), m_profile);
        // The refusal must come before the target is created, so not even an empty folder may be
        // left behind.
        QVERIFY(!QFileInfo::exists(m_temp->filePath("profiles/work/sub")));
        QCOMPARE(filesUnder(m_temp->filePath("profiles/other")), QStringList{"terminals.json"});
        QCOMPARE(m_temp->readFile("profiles/work/columns.json"), columns);
        QVERIFY(window->hasUnsavedChanges());
    }

    void failedWritesAreReported()
    {
        auto window = openWindow(m_profile);
        const EditorModels &models = window->editorModels();
        QVERIFY(models.channelsModel->setData(models.channelsModel->index(0, ChannelsModel::CM_ChannelComment),
                                              "unsaved"));
        const QByteArray channels = m_temp->readFile("profiles/work/channels.json");
        const QString target = m_temp->filePath("profiles/target");
        bool copied = true;
        bool saved = true;
        {
            // Only the two saves run while this object exists. Their results are kept in variables
            // and checked after the block, where reading files and reporting failures no longer
            // happen under the limit.
            corvalde::testing::WriteLimit limit(64);
            if (!limit.isActive())
                QSKIP("no write limit on this platform");
            // The two calls take different paths: a target folder makes a copy, while an empty
            // path saves the profile where it is. Each has its own error text, checked below in
            // the same order.
            copied = window->saveProfileTo(target);
            saved = window->saveProfileTo(QString());
        }
        QVERIFY(!copied);
        QVERIFY(!saved);
        QCOMPARE(profilePath(*window), m_profile);
        // value() returns an empty string for a missing index, where at() would assert, so a
        // missing message is reported as an ordinary test failure.
        QVERIFY2(messages().value(0).contains("Copy failed"), qPrintable(messages().join('\n')));
        QVERIFY2(messages().value(1).contains("Error while saving"), qPrintable(messages().join('\n')));
        // The edit must reach neither folder and must still count as unsaved, so a later save can
        // write it.
        QVERIFY(!m_temp->readFile("profiles/target/channels.json").contains("unsaved"));
        QCOMPARE(m_temp->readFile("profiles/work/channels.json"), channels);
        QVERIFY(window->hasUnsavedChanges());
    }

    void cloneThenSave()
    {
        auto window = openWindow(m_profile);
        const EditorModels &models = window->editorModels();
        // The edit is made before cloning to show that a clone copies the files on disk and not
        // the models. The edit stays pending and follows the window to the copy.
        QVERIFY(models.channelsModel->setData(models.channelsModel->index(0, ChannelsModel::CM_ChannelComment),
                                              "after clone"));
        const QString copy = m_temp->filePath("profiles/copy");
        m_dialogs->pushButton(QMessageBox::No);
        m_dialogs->pushFileName(copy);
        action(*window, "actionClone")->trigger();
        QCOMPARE(profilePath(*window), copy);
        QCOMPARE(window->findChild<QLineEdit *>("profileNameEditor")->text(), "copy (" + copy + ")");
        QCOMPARE(filesUnder(copy), filesUnder(m_profile));
        QCOMPARE(m_temp->readFile("profiles/copy/channels.json"), m_temp->readFile("profiles/work/channels.json"));
        QVERIFY(!m_temp->readFile("profiles/copy/channels.json").contains("after clone"));

        // The window now belongs to the copy, so Save writes the pending edit there and leaves the
        // original untouched.
        action(*window, "actionSave")->trigger();
        QVERIFY(m_temp->readFile("profiles/copy/channels.json").contains("after clone"));
        QVERIFY(!m_temp->readFile("profiles/work/channels.json").contains("after clone"));
    }

    void namesFollowChannelsAndTerminals()
    {
        auto window = openWindow(m_profile);
        const EditorModels &models = window->editorModels();
        NodeNameStore *names = models.nodeNameStore;
        const NodeNameKey door(NodeType::Channel, "SecurityChannel");
        const NodeNameKey hall(NodeType::Terminal, "SmokeDetector");
        QVERIFY(names->contains(door) && names->contains(hall));

        // Found by the old id before the rename. A rename does not move the row, so the same
        // number serves for the removal below.
        const int row = models.channelsModel->rowOfId("SecurityChannel");
        QVERIFY(models.channelsModel->setData(models.channelsModel->index(row, ChannelsModel::CM_Id), "Door"));
        QVERIFY(!names->contains(door));
        // The display name comes from the sample and must survive the change of id: the entry
        // moves to the new key instead of being created afresh.
        QCOMPARE(names->displayName(NodeNameKey(NodeType::Channel, "Door")), QStringLiteral("Door sensor"));
        // The key with the extra number shares the channel's id, so it has to move with the rename
        // and disappear with the removal as well.
        QVERIFY(names->contains(NodeNameKey(NodeType::Channel, "Door", 1)));
        QVERIFY(models.channelsModel->removeRows(row, 1));
        QVERIFY(!names->contains(NodeNameKey(NodeType::Channel, "Door")));
        QVERIFY(!names->contains(NodeNameKey(NodeType::Channel, "Door", 1)));

        // Row 0 is the terminal behind "hall", which is why that key must be gone after the
        // rename.
        QVERIFY(models.terminalsModel->setData(models.terminalsModel->index(0, TerminalsModel::TM_Id), "Smoke"));
        QVERIFY(names->contains(NodeNameKey(NodeType::Terminal, "Smoke")));
        QVERIFY(!names->contains(hall));
        QVERIFY(models.terminalsModel->removeRows(0, 1));
        QVERIFY(!names->contains(NodeNameKey(NodeType::Terminal, "Smoke")));
    }

    void sharedDeviceIdsAreRefused()
    {
        auto window = openWindow(m_profile);
        ChannelsModel *channels = window->editorModels().channelsModel;
        // Neither new channel is given a device id, so both keep the same default and clash with
        // each other.
        channels->createChannel(channels->rowCount());
        channels->createChannel(channels->rowCount());
        // Gives the last channel an id of its own, leaving the device id as the clash to be
        // reported.
        QVERIFY(channels->setData(channels->index(channels->rowCount() - 1, ChannelsModel::CM_Id), "Second"));
        const QByteArray before = m_temp->readFile("profiles/work/channels.json");
        QVERIFY(!window->saveProfileTo(QString()));
        // The message lists the channels that share a device id, followed by that id. The first
        // channel still has an empty id, shown as a pair of quotes.
        QVERIFY2(messages().join('\n').contains("\"\", Second (ff ff ff)"), qPrintable(messages().join('\n')));
        QCOMPARE(m_temp->readFile("profiles/work/channels.json"), before);
    }

    void openFailureKeepsTheProfile()
    {
        auto window = openWindow(m_profile);
        // Kept to compare identity: after the failed open, the window must hold the same scheme
        // and not one loaded again from the same path.
        const auto scheme = window->guiScheme();
        const int rows = window->editorModels().channelsModel->rowCount();
        m_dialogs->pushFileName(m_temp->filePath("profiles/missing"));
        action(*window, "actionOpen")->trigger();
        QCOMPARE(window->guiScheme(), scheme);
        QCOMPARE(window->editorModels().channelsModel->rowCount(), rows);
        QCOMPARE(profilePath(*window), m_profile);
        QVERIFY(messages().join('\n').contains("Cannot load scheme from"));
    }

    // The sample profile the build lays out is what the program writes: opened
    // and saved with no edit, it keeps every file as it was, and gains none.
    void sampleSavedUnchanged()
    {
        const QString sample = corvalde::testing::fixturePath("schemix/profile");
        auto window = openWindow(m_profile);
        QCOMPARE(profilePath(*window), m_profile);
        QVERIFY(!window->hasUnsavedChanges());
        action(*window, "actionSave")->trigger();
        QVERIFY2(messages().isEmpty(), qPrintable(messages().join('\n')));
        QCOMPARE(filesUnder(m_profile), filesUnder(sample));
        // filesUnder() also returns folders, which cannot be opened as files, so this loop needs a
        // sample without subfolders.
        for (const QString &name : filesUnder(sample)) {
            QFile before(QDir(sample).filePath(name));
            QFile after(QDir(m_profile).filePath(name));
            QVERIFY(before.open(QIODevice::ReadOnly) && after.open(QIODevice::ReadOnly));
            // Compares whole contents byte for byte and names the file on failure, instead of
            // printing two long byte arrays.
            QVERIFY2(after.readAll() == before.readAll(), qPrintable(name + " changed"));
        }
    }

    // A column the editor cannot draw stays in the file as it was, through saves and a reopen.
    void undrawnColumnIsKept()
    {
        const QByteArray before = m_temp->readFile("profiles/work/columns.json");
        const QByteArray entry = columnEntry(before, "OutputModes");
        // Guards the test itself: if the sample lost this entry, the later comparisons would match
        // empty text with empty text and prove nothing.
        QVERIFY(entry.contains("mode_array"));
        // Gives the column's index in the file's array, or -1 if it is absent. Comparing the index
        // catches a save that keeps the entry but moves it, for instance to the end.
        const auto place = [](const QByteArray &file) {
            const QJsonArray columns = QJsonDocument::fromJson(file).array();
            for (int i = 0; i < columns.size(); ++i) {
                if (columns.at(i).toObject().value("id").toString() == "OutputModes")
                    return i;
            }
            return -1;
        };
        const int position = place(before);
        QVERIFY(position >= 0);
        // The second round opens what the first one saved, so a loss that shows only after a save
        // and reload is caught too.
        for (int round = 0; round < 2; ++round) {
            auto window = openWindow(m_profile);
            QCOMPARE(profilePath(*window), m_profile);
            // columnIndex() returns the number of columns for an unknown id, so this equality
            // means that the column is not in the scheme. The cast gives QCOMPARE two operands of
            // the same type.
            QCOMPARE(window->guiScheme()->columnIndex("OutputModes"), int(window->guiScheme()->columns().size()));
            auto *bar = window->findChild<QStatusBar *>();
            QVERIFY(bar);
            // The user is told about the skipped column in the status bar, not in a message box;
            // the check for no messages after saving relies on that.
            QVERIFY2(bar->currentMessage().contains("OutputModes"), qPrintable(bar->currentMessage()));
            action(*window, "actionSave")->trigger();
            QVERIFY2(messages().isEmpty(), qPrintable(messages().join('\n')));
            const QByteArray after = m_temp->readFile("profiles/work/columns.json");
            QCOMPARE(columnEntry(after, "OutputModes"), entry);
            QCOMPARE(place(after), position);
        }
    }

    // The settings file cannot be written at close: one box names it with the reason, and the window closes.
    void settingsNotWrittenAtClose()
    {
        auto window = openWindow(m_profile);
        window->show();
        const QString file = ini().fileName();
        QVERIFY(QFile::remove(file));
        QVERIFY(QDir().mkdir(file)); // a folder in the file's place refuses every save
        // close() must return true even though the settings could not be stored, because the
        // failure is reported but does not hold the window open.
        QVERIFY(window->close());
        QVERIFY(!window->isVisible());
        QCOMPARE(messages().size(), 1);
        const QString head = QStringLiteral("Could not write the settings file %1: ").arg(QDir::toNativeSeparators(file));
        // The text must be longer than the fixed beginning, which shows that a reason follows the
        // path without tying the test to the system's wording.
        QVERIFY2(messages().first().startsWith(head) && messages().first().size() > head.size(),
                 qPrintable(messages().first()));
    }

    void closeAsksAndStoresSettings()
    {
        auto window = openWindow(m_profile);
        window->show();
        const EditorModels &models = window->editorModels();
        QVERIFY(models.propertiesModel->setData(models.propertiesModel->index(models.propertiesModel->rowOfId("Input1"), PropertiesModel::PM_Comment), "x"));

        // One answer is queued per attempt. Cancel must leave the window open with its edit, so
        // the second attempt, through Exit, asks again and receives Discard.
        m_dialogs->pushButton(QMessageBox::Cancel);
        QVERIFY(!window->close());
        QVERIFY(window->isVisible());
        m_dialogs->pushButton(QMessageBox::Discard);
        action(*window, "actionExit")->trigger();
        QVERIFY(!window->isVisible());
        // The search includes the quotes because a bare x could occur inside other words in the
        // file.
        QVERIFY(!m_temp->readFile("profiles/work/properties.json").contains("\"x\""));

        QSettings settings = ini();
        QCOMPARE(settings.value("last_profile").toString(), m_profile);
        // Only the presence of the keys is checked, since geometry and splitter values vary with
        // the screen and platform. The key is passed as the message, so a failure names the
        // missing one.
        for (const char *key : {"main_window/window_geometry", "main_window/window_state", "main_window/maximized",
                                "main_window/pos", "main_window/size", "columns_editor/inner_splitter_state",
                                "columns_editor/main_splitter_state", "channels_editor/window_geometry",
                                "properties_editor/window_geometry"})
            QVERIFY2(settings.contains(key), key);
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its generated moc code has to be included
// here, after the class definition.
CORVALDE_PROGRAM_TEST_MAIN(TestMainWindow, cc::gui::kvo::setSchemixApplicationFont)
#include "tst_schemix_mainwindow.moc"
