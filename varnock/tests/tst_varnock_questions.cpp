/*
 * Makes the program ask four questions, answers each with Escape or with the title bar's close,
 * and checks the box and that the refusal has no effect. One data-driven test sets up a main
 * window or a device model, triggers the question and reads what a watcher saw. The checks
 * afterwards depend on the caller: the window stays open, no command is sent, or only the command
 * of a later entry is sent. The scripted dialogs of the harness must be switched off after the
 * menu is prepared and before the question is triggered.
 */
#include <QtTest>

#include <memory>

#include "common/core/inifile.h"
#include "common/serial/serialports.h"
#include "testing/support/questionbox.h"
#include "testing/support/signalwait.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"
#include "varnock/models/greltt2class.h"
#include "varnock/models/lvaclass.h"
#include "varnock/tests/modelharness.h"
#include "varnock/ui/monitorwidget.h"
#include "varnock/ui/varnockresources.h"

using corvalde::testing::QuestionBoxWatcher;
using corvalde::testing::TempFolder;
using corvalde::testing::waitUntil;

namespace {
constexpr quint8 kFog = 12;
constexpr quint8 kDevice = 9;

// A status of 15 zero bytes except byte 7, which decides the menu: with 0x00 the entry to switch
// the remote start on is offered, with 0x80 the one to switch it off.
QByteArray fogStatus(quint8 byte7)
{
    QByteArray s(15, '\0');
    s[7] = char(byte7);
    return s;
}
} // namespace

// Every question the program asks, as the real box shows it: the buttons of
// the question and no other, in their order, and Escape or the title bar's
// close answering "Нет".
class TestVarnockQuestions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerLinkRecords(); }

    // Two rows for each of the four callers, one for each way of dismissing the box: eight in all.
    // The lists are parallel, so entry i of each describes the same question.
    void asked_data()
    {
        QTest::addColumn<QString>("caller");
        QTest::addColumn<QuestionBoxWatcher::Answer>("answer");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pointSize");
        const QStringList callers{QStringLiteral("quit"), QStringLiteral("deletion"), QStringLiteral("remote start"),
                                  QStringLiteral("board restart")};
        const QStringList titles{QStringLiteral("Конфигуратор Morvane-ZEZ V2.19"), QStringLiteral("Удаление адреса"),
                                 QStringLiteral("Адрес 12. Включение дистанционного пуска"),
                                 QStringLiteral("Адрес 12. Перезагрузка платы управления")};
        const QStringList texts{QStringLiteral("Завершить работу?"),
                                QStringLiteral("Вы уверены, что хотите удалить это устройство?"),
                                QStringLiteral("Вы уверены, что хотите включить дистанционный пуск?"),
                                QStringLiteral("Вы уверены, что хотите перезагрузить плату управления?")};
        // A plain array indexed by the caller's position, with no range check; a new caller needs
        // an entry here as well as in the titles and texts.
        const int points[] = {12, 12, 10, 10};
        for (int i = 0; i < callers.size(); ++i) {
            QTest::addRow("%s, Escape", qPrintable(callers.at(i)))
                << callers.at(i) << QuestionBoxWatcher::Answer::Escape << titles.at(i) << texts.at(i) << points[i];
            QTest::addRow("%s, closed", qPrintable(callers.at(i)))
                << callers.at(i) << QuestionBoxWatcher::Answer::Close << titles.at(i) << texts.at(i) << points[i];
        }
    }

    void asked()
    {
        QFETCH(QString, caller);
        QFETCH(QuestionBoxWatcher::Answer, answer);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(int, pointSize);
        TempFolder folder;
        const QString previous = QDir::currentPath();
        // The settings file below is named without a path, so the current directory is moved to a
        // temporary folder to keep the test away from real settings.
        QVERIFY(QDir::setCurrent(folder.path()));
        // QVERIFY and QCOMPARE return from the function on failure, so the restoring sits in a
        // guard. The guard is declared after the folder and therefore runs first, leaving the
        // directory before it is removed.
        const auto back = qScopeGuard([&] {
            QDir::setCurrent(previous);
            qunsetenv(corvalde::kExtraPortsVariable);
        });

        // Declaration order matters: the harness holds a pointer to the model and is destroyed
        // before it, and all three go before the guard restores the directory.
        std::unique_ptr<MonitorWidget> window;
        std::unique_ptr<ModelClass> model;
        std::unique_ptr<ModelHarness> harness;
        if (caller == QLatin1String("quit")) {
            // A port of its own that nobody answers on, never one of the machine's.
            const QString port = folder.filePath(QStringLiteral("no-port"));
            qputenv(corvalde::kExtraPortsVariable, port.toLocal8Bit());
            // Written before the window is constructed, so that the setting is already in place
            // when the window starts.
            QVERIFY(corvalde::IniFile(QStringLiteral("MonitorSettings.ini"))
                        .writeString(QStringLiteral("Config"), QStringLiteral("Port"), port));
            window = std::make_unique<MonitorWidget>();
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        } else if (caller == QLatin1String("deletion")) {
            model = std::make_unique<LvAclass>();
            harness = std::make_unique<ModelHarness>(model.get());
            harness->registerDevice(ModelHarness::device(kDevice, 2));
            harness->settingsMenu(kDevice);
        } else {
            model = std::make_unique<GreltT2class>();
            harness = std::make_unique<ModelHarness>(model.get());
            harness->registerDevice(ModelHarness::device(kFog, 6, 1100, 0x0201, 5, 23, 0x00, 0x00));
            // The status goes in before the menu is built, as the entries depend on it. Byte 7 at
            // 0x00 brings up the entry that switches the remote start on.
            harness->feedStatus(kFog, fogStatus(0x00));
            harness->settingsMenu(kFog);
        }
        // The boxes themselves, not the harness's scripted answers.
        corvalde::Dialogs::setInstance(nullptr);
        // Has to exist before the question is triggered: the triggering call returns only when the
        // box has been answered, so nothing after it could answer.
        QuestionBoxWatcher watcher(answer);
        if (window)
            window->close();
        else if (caller == QLatin1String("deletion"))
            QVERIFY(harness->choose(QStringLiteral("Удаление адреса 9")));
        else
            QVERIFY(harness->choose(caller == QLatin1String("remote start")
                                        ? QStringLiteral("Включение дистанционного пуска")
                                        : QStringLiteral("Перезагрузка платы управления")));

        // No wait is needed, because the box has come and gone inside the call above. Exactly one
        // means that refusing does not lead to a second question.
        QCOMPARE(watcher.seen().size(), 1);
        const QuestionBoxWatcher::Seen seen = watcher.seen().first();
        QCOMPARE(seen.title, title);
        QCOMPARE(seen.text, text);
        QCOMPARE(seen.buttons, (QStringList{QStringLiteral("Да"), QStringLiteral("Нет")}));
        QCOMPARE(seen.pointSize, pointSize);
        // The two questions of the device at address 12 are not held to a particular default
        // button.
        if (caller == QLatin1String("quit") || caller == QLatin1String("deletion"))
            QCOMPARE(seen.defaultButton, QStringLiteral("Да"));

        // Answered "Нет": nothing happens.
        if (window) {
            // "Да" would have closed it.
            QVERIFY(window->isVisible());
            // The quit case has no harness, so the command checks below cannot apply to it.
            return;
        }
        if (caller == QLatin1String("deletion")) {
            // The absence of a command cannot be waited for, so the event loop runs for 100 ms to
            // let a wrongly queued one appear.
            corvalde::testing::settle(100);
            QVERIFY(harness->commands.isEmpty());
            return;
        }
        // A remote start off, sent at once, marks the end of what the entry sent.
        harness->feedStatus(kFog, fogStatus(0x80));
        // The menu is rebuilt from the new status; with 0x80 it offers the switch-off entry, whose
        // command needs no confirmation.
        harness->settingsMenu(kFog);
        QVERIFY(harness->choose(QStringLiteral("Выключение дистанционного пуска")));
        QVERIFY(waitUntil([&] { return !harness->commands.isEmpty(); }, 2000));
        corvalde::testing::settle(50);
        // One command in total proves that the refused entry sent none: a command from it would
        // have raised the count to 2.
        QCOMPARE(harness->commands.size(), 1);
        QCOMPARE(int(harness->commands.first().command.code), 81);
    }
};

CORVALDE_PROGRAM_TEST_MAIN(TestVarnockQuestions, setVarnockApplicationFont)
#include "tst_varnock_questions.moc"
