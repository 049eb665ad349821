/*
 * Opens the real main window, lets it raise its real message boxes and file dialog, and checks
 * their texts, their buttons and that cancelling a question leaves the window as it was. Such a
 * box blocks the test inside its own event loop, so whatever answers it, QuestionBoxWatcher or a
 * polling timer, has to be set up before the click that opens it. The scripted dialogs are dropped
 * with dialogs.reset() only once the window is ready.
 */
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <vector>

#include "nebrix/ui/mainwindow.h"
#include "nebrix/ui/timetablerow.h"
#include "nebrix/ui/widgets/circlespinbox.h"
#include "testing/support/questionbox.h"
#include "testing/support/signalwait.h"
#include "testing/support/testmain.h"
#include "window_fixture.h"

using corvalde::testing::QuestionBoxWatcher;
using window_fixture::child;

namespace {

// An argument vector that outlives the window.
struct Arguments
{
    // The pointers aim into the bytes held by storage, so storage must not change afterwards.
    // Following the rule for main, a null ends the vector but is not counted: argc() is 1 and
    // argv()[1] is null.
    Arguments()
    {
        storage.push_back(QByteArray("Nebrix"));
        pointers.push_back(storage.back().data());
        pointers.push_back(nullptr);
    }
    int argc() const { return int(storage.size()); }
    char **argv() { return pointers.data(); }

    std::vector<QByteArray> storage;
    std::vector<char *> pointers;
};

const QList<bool> kWorkdays{true, true, true, true, true, false, false};

// Finds the action by the text shown in the menu, where a language is written in its own tongue,
// and gives null if there is none.
QAction *languageAction(QWidget *w, const QString &text)
{
    for (QAction *a : child<QMenu>(w, "menuSelectLanguage")->actions()) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

// Looks for the class by name through its meta-object, so its header is not needed. A hit after a
// cancelled question means that an operation was started all the same.
bool operationShown()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->inherits("Waiting") && w->isVisible())
            return true;
    }
    return false;
}

} // namespace

// The boxes the stand-alone window opens, as the user meets them: each
// question with exactly its buttons, Escape and the title bar's close
// answering its cancel, and Qt's own dialogs in the window's language.
class TestNebrixStandardBoxes : public QObject, private window_fixture::TestPlace
{
    Q_OBJECT

    std::unique_ptr<MainWindow> makeWindow()
    {
        auto w = std::make_unique<MainWindow>(StartArguments::fromCommandLine(arguments.argc(), arguments.argv()), 1);
        w->show();
        return w;
    }

    Arguments arguments;

private slots:
    void initTestCase()
    {
        // Qt's own file dialog, as on a desktop without a platform dialog.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    }

    void init()
    {
        QVERIFY(enterPlace());
        MainWindow::setProgramFolder(QStringLiteral(NEBRIX_PROGRAM_DIR));
    }

    void cleanup() { leavePlace(); }

    void questions_data()
    {
        QTest::addColumn<QString>("caller");
        QTest::addColumn<QuestionBoxWatcher::Answer>("answer");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("buttons");
        const QStringList yesNo{QStringLiteral("Да"), QStringLiteral("Нет")};
        const struct
        {
            const char *caller;
            const char *title;
            QStringList buttons;
        } rows[] = {
            {"close", "Закрытие программы",
             {QStringLiteral("Записать и закрыть программу"), QStringLiteral("Закрыть программу без записи"),
              QStringLiteral("Отмена")}},
            {"language", "Смена языка программы", yesNo},
            {"factory reset", "Заводские настройки", yesNo},
            {"read configuration", "Предупреждение", yesNo},
            {"read timetable", "Предупреждение", yesNo},
            {"delete row", "Предупреждение", yesNo},
            {"clear timetable", "Предупреждение", yesNo},
        };
        // Seven callers with two ways of dismissing each make 14 rows. In the boxes with only yes
        // and no, both ways have to count as no.
        for (const auto &r : rows) {
            for (auto answer : {QuestionBoxWatcher::Answer::Escape, QuestionBoxWatcher::Answer::Close})
                QTest::addRow("%s, %s", r.caller, answer == QuestionBoxWatcher::Answer::Escape ? "Escape" : "closed")
                    << QString::fromLatin1(r.caller) << answer << QString::fromUtf8(r.title) << r.buttons;
        }
    }

    void questions()
    {
        QFETCH(QString, caller);
        QFETCH(QuestionBoxWatcher::Answer, answer);
        QFETCH(QString, title);
        QFETCH(QStringList, buttons);
        auto w = makeWindow();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // Two rows, so that deleting one or clearing all would show in the count checked at the
        // end.
        for (int i = 0; i < 2; ++i)
            w->addTimeTableRow(0, QDate(2021, 1, 1 + i), QDate(2021, 2, 1), QTime(8, 0), QTime(9, 0), kWorkdays);
        w->renumberTimeTableRows();
        if (caller == QLatin1String("close"))
            w->getDurationSpinBox()->setValue(w->getDurationSpinBox()->value() + 5);
        dialogs.reset(); // the real boxes

        // Must exist before the box opens: the calls below do not return until it has been
        // answered.
        QuestionBoxWatcher watcher(answer);
        // close() gives false when the user cancels. Some buttons get their clicked() signal
        // emitted directly, because click() does nothing on a disabled button, while the emitted
        // signal reaches the handler in any state.
        if (caller == QLatin1String("close"))
            QVERIFY(!w->close());
        else if (caller == QLatin1String("language"))
            languageAction(w.get(), QStringLiteral("English"))->trigger();
        else if (caller == QLatin1String("factory reset"))
            emit child<QPushButton>(w.get(), "pushButtonDefault")->clicked();
        else if (caller == QLatin1String("read configuration"))
            emit child<QPushButton>(w.get(), "pushButtonReadConfig")->clicked();
        else if (caller == QLatin1String("read timetable"))
            emit child<QPushButton>(w.get(), "pushButtonReadTimeTable")->clicked();
        else if (caller == QLatin1String("delete row"))
            w->getTimeTableRows().at(1)->deleteButton->click();
        else
            child<QPushButton>(w.get(), "pushButtonClearTT")->click();

        QCOMPARE(watcher.seen().size(), 1);
        QCOMPARE(watcher.seen().first().title, title);
        QCOMPARE(watcher.seen().first().buttons, buttons);
        // The cancel: nothing changes.
        corvalde::testing::settle(100);
        // Triggering a checkable action moves its mark at once, so the checks on the language menu
        // also show that a cancelled change was put back.
        QVERIFY(w->isVisible());
        QCOMPARE(w->getExitCode(), 0);
        QCOMPARE(w->getTimeTableRows().size(), 2);
        QVERIFY(languageAction(w.get(), QStringLiteral("Русский"))->isChecked());
        QVERIFY(!languageAction(w.get(), QStringLiteral("English"))->isChecked());
        QVERIFY(!operationShown());
        QCOMPARE(watcher.seen().size(), 1);
    }

    void fileDialogInWindowLanguage_data()
    {
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<bool>("russian");
        QTest::newRow("Русский") << QByteArray("ru_RU") << true;
        QTest::newRow("English") << QByteArray("en_EN") << false;
    }

    void fileDialogInWindowLanguage()
    {
        QFETCH(QByteArray, code);
        QFETCH(bool, russian);
        QByteArray setting = window_fixture::settingFile();
        setting.replace("Current_Language=\"ru_RU\"", "Current_Language=\"" + code + "\"");
        QFile file(QStringLiteral("Setting.cfg"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(setting);
        // Closed before the window is made, so that the chosen language is on disk when the
        // settings are read.
        file.close();
        auto w = makeWindow();
        dialogs.reset(); // the real dialog

        QString accept;
        QString lookIn;
        QTimer poll;
        poll.setInterval(10);
        // Runs inside the dialog's own event loop while click() below is still waiting. A tick
        // without a visible file dialog does nothing; one that finds it notes the texts and
        // rejects it, which lets click() return with no file chosen.
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            if (auto *box = dialog->findChild<QDialogButtonBox *>()) {
                if (QPushButton *b = box->button(QDialogButtonBox::Open))
                    accept = b->text();
            }
            if (auto *label = dialog->findChild<QLabel *>(QStringLiteral("lookInLabel")))
                lookIn = label->text();
            dialog->reject();
        });
        poll.start();
        child<QPushButton>(w.get(), "ButtonSelectFirmware")->click();
        poll.stop();
        accept.remove(QLatin1Char('&'));
        if (russian) {
            // Without a loaded translation translate() would give back the English word too and
            // the comparison below would pass, so the English words are ruled out first. An empty
            // text would mean that no Open button was found.
            QVERIFY2(accept != QLatin1String("Open") && accept != QLatin1String("Save") && !accept.isEmpty(),
                     qPrintable(accept));
            QCOMPARE(accept, QCoreApplication::translate("QFileDialog", "&Open").remove(QLatin1Char('&')));
            QVERIFY2(lookIn != QLatin1String("Look in:"), qPrintable(lookIn));
        } else {
            QCOMPARE(accept, QStringLiteral("Open"));
            QCOMPARE(lookIn, QStringLiteral("Look in:"));
        }
    }
};

CORVALDE_PROGRAM_TEST_MAIN(TestNebrixStandardBoxes, setNebrixApplicationFont)
#include "tst_nebrix_standardboxes.moc"
