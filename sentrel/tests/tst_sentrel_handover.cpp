/*
 * Tests how the line is handed to another program: the panel is switched to pass-through, the port
 * is released, the chosen program is run to its end, and a prompt asks for the panel to be
 * restarted. A stub installed under the program names records its start, its port and its end,
 * while the simulated adapter records what reached the panel. Failures fall into two groups: a
 * port that will not open stops everything, whereas a program that will not start still leads to
 * the prompt, as the panel has already been switched.
 */
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>

#include <memory>

#include "common/serial/serialports.h"
#include "common/core/suitefolder.h"
#include "sentrel/exchange/adapterexchange.h"
#include "sentrel/exchange/comport.h"
#include "sentrel/forms/panelport.h"
#include "sentrel/forms/radiohandover.h"
#include "sentrel/forms/tfrmwarning.h"
#include "sentrel/tests/adaptertestkit.h"
#include "sentrel/tests/windowtestkit.h"
#include "sentrel/tests/handovertestkit.h"
#include "common/vcl/radiogroup.h"
#include "sentrel/ui/sentrelforms.h"
#include "sentrel/ui/tmainform.h"
#include "sentrel/ui/tzentorform.h"
#include "testing/sim/adapter/adaptersim.h"
#include "testing/support/scripteddialogs.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"

using corvalde::sim::AdapterSim;
using corvalde::testing::ScriptedDialogs;
using corvalde::testing::TempFolder;

namespace {

// Compared in full, so the line breaks and the padding spaces are part of the expected text.
const QString kPrompt = QStringLiteral("\n\n               ПЕРЕЗАПУСТИТЕ ПРИБОР\n(Кнопка Reset находится на плате прибора)");
const QString kMemoLine = QStringLiteral("Настройка радиошлейфов");

// Counts whole lines equal to the given one; a longer line that merely contains the text does not
// count.
int memoCount(const TMainForm &form, const QString &line)
{
    return form.MemoDescription->toPlainText().split(QLatin1Char('\n')).count(line);
}

} // namespace

// Runs the hand-over against real forms. The suite folder, the current folder and the port
// variable are settings of the whole process, so init sets them and cleanup puts them back or
// clears them for each row.
class TestSentrelHandOver : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempFolder> folder;
    std::unique_ptr<StubSuite> stub;
    std::unique_ptr<SimHost> host;
    std::unique_ptr<ScriptedDialogs> dialogs;
    std::unique_ptr<TMainForm> form;
    // The form is also its parent and would delete it, so it has to be reset or released here
    // before the form goes.
    std::unique_ptr<TfrmWarning> prompt;
    RecordingClock clock;
    QString startFolder;

    SentrelSetup setup() { return windowTestSetup(*folder, &clock); }
    QString simPort() const { return host->sim->portPath(); }
    // Makes a new hand-over object for each call. The last argument is the program name that
    // appears in the message asking for administrator rights.
    bool handOver(bool launchRavelin)
    {
        return RadioHandOver(*form->Port, form.get(), prompt.get(), QStringLiteral("Sentrel.exe")).Run(launchRavelin);
    }

private slots:
    // The order matters: the suite folder, the simulator and the port variable have to be in place
    // before the form is built, as the form is expected to come up with the simulator's port
    // already chosen.
    void init()
    {
        startFolder = QDir::currentPath();
        folder = std::make_unique<TempFolder>();
        stub = std::make_unique<StubSuite>();
        corvalde::setSuiteFolder(stub->suite.path());
        // The started program runs in our current folder.
        QVERIFY(QDir::setCurrent(stub->work.path()));
        host = std::make_unique<SimHost>();
        QString error;
        QVERIFY2(host->start(&error), qPrintable(error));
        qputenv(corvalde::kExtraPortsVariable, simPort().toLocal8Bit());
        stub->setPort(simPort());
        dialogs = std::make_unique<ScriptedDialogs>();
        clock.waits.clear();
        form = std::make_unique<TMainForm>(setup());
        prompt = std::make_unique<TfrmWarning>(form.get());
        // Checks this precondition at once, since with another port the tests would not talk to
        // the simulator at all.
        QCOMPARE(form->Port->ComPort->port(), simPort());
    }
    // Releasing the prompt leaves its deletion to the form; resetting the form with the pointer
    // still held would delete it twice.
    void cleanup()
    {
        prompt.release(); // a child of the form
        form.reset();
        dialogs.reset();
        host.reset();
        // Leaves the stub's work folder before the stub is destroyed, so that the process does not
        // stand in a folder that is being removed.
        QDir::setCurrent(startFolder);
        corvalde::setSuiteFolder(QString());
        stub.reset();
        folder.reset();
        // The simulator's port no longer exists, so a later form must not be offered it.
        qunsetenv(corvalde::kExtraPortsVariable);
    }

    // Program and adapter vary together: the flag selects the program, and the adapter type sets
    // the wake letters and waits, six of 100 ms or two of 500 ms.
    void handsTheLineToTheChosenProgram_data()
    {
        QTest::addColumn<bool>("launchRavelin");
        QTest::addColumn<QString>("adapter");
        QTest::addColumn<QString>("started");
        QTest::addColumn<QByteArray>("commands");
        QTest::addColumn<QVector<int>>("waits");
        QTest::newRow("ravelin, serial adapter")
            << true << QStringLiteral("УС-ППК") << QStringLiteral("configurator.exe") << QByteArray("HHHHHHX")
            << QVector<int>{100, 100, 100, 100, 100, 100, 3000, 1000};
        QTest::newRow("tollend, usb adapter") << false << QStringLiteral("УСБ-ППК") << QStringLiteral("Tollend.exe")
                                              << QByteArray("HHX") << QVector<int>{500, 500, 3000, 1000};
    }
    void handsTheLineToTheChosenProgram()
    {
        QFETCH(bool, launchRavelin);
        QFETCH(QString, adapter);
        QFETCH(QString, started);
        QFETCH(QByteArray, commands);
        QFETCH(QVector<int>, waits);
        // Both programs are installed, so which of them starts is decided by the flag and not by
        // what happens to be there.
        QVERIFY(stub->install(QStringLiteral("configurator.exe")));
        QVERIFY(stub->install(QStringLiteral("Tollend.exe")));
        qputenv("CORVALDE_STUB_DELAY_MS", "400");
        qputenv("CORVALDE_STUB_SEND", "ping");
        form->Port->Exchange->setProgrammingAdapterType(adapter);
        // Drops anything recorded while the form was built, as the waits are compared as a whole
        // list below.
        clock.waits.clear();
        // Has to exist before the hand-over starts, because the modal prompt comes up inside Run
        // and holds it until someone answers.
        PromptAnswerer answerer(prompt.get());

        QElapsedTimer elapsed;
        elapsed.start();
        QVERIFY(handOver(launchRavelin));
        // The program was awaited to its end before the prompt came up.
        QVERIFY2(elapsed.elapsed() >= 400, qPrintable(QString::number(elapsed.elapsed())));
        const QStringList record = stub->record();
        // "opened" proves that the port had been released before the program started, and "sent 4"
        // is the length of "ping".
        QCOMPARE(record, (QStringList{QStringLiteral("start ") + corvalde::ProcessStart::programFileName(started),
                                      QStringLiteral("cwd ") + stub->work.path(), QStringLiteral("args 0"),
                                      QStringLiteral("port ") + simPort(), QStringLiteral("opened"),
                                      QStringLiteral("sent 4"), QStringLiteral("end")}));
        QTRY_COMPARE(host->commands(), commands);
        QCOMPARE(clock.waits, waits);
        // The stub reached the panel through the pass-through on the port we let go.
        QTRY_COMPARE(host->get<QByteArray>([this] { return host->sim->passThroughBytes(); }), QByteArray("ping"));
        QVERIFY(!form->Port->ComPort->isOpen());
        QCOMPARE(memoCount(*form, kMemoLine), 1);
        QCOMPARE(answerer.texts, QStringList{kPrompt});
        QCOMPARE(answerer.modal, QList<bool>{true});
        QVERIFY(dialogs->asked().isEmpty());

        // One memo line per press.
        QVERIFY(handOver(launchRavelin));
        QCOMPARE(memoCount(*form, kMemoLine), 2);
        QCOMPARE(answerer.texts.size(), 2);
    }

    // The external loops window's "Связывание радиодатчиков", by the expander type chosen there.
    void radioBindingButtonStartsByExpanderType_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("started");
        QTest::newRow("Zentor-ГУФ") << 1 << QStringLiteral("Tollend.exe");
        QTest::newRow("Brivon-ДНЛЗ") << 0 << QStringLiteral("configurator.exe");
        QTest::newRow("no item") << -1 << QStringLiteral("configurator.exe");
    }
    // Presses the real button in a complete set of forms, checking that the radio group's choice
    // reaches the hand-over through MainForm's LaunchRavelin.
    void radioBindingButtonStartsByExpanderType()
    {
        QFETCH(int, item);
        QFETCH(QString, started);
        QVERIFY(stub->install(QStringLiteral("configurator.exe")));
        QVERIFY(stub->install(QStringLiteral("Tollend.exe")));
        qputenv("CORVALDE_STUB_DELAY_MS", "200");
        // The fixture's own forms make way for the set built here. The prompt goes first, as the
        // form would otherwise delete it while the pointer still held it. cleanup copes with both
        // being null.
        prompt.reset();
        form.reset();
        SentrelForms forms(setup());
        TZentorForm *zentor = forms.ZentorForm;
        // From the other item, so that the group's reaction runs.
        zentor->RadioGroupRadioExt->setItemIndex(item == 1 ? 0 : 1);
        // For item -1 the group starts at item 1, the Tollend choice, so the test also shows that
        // having no item turns the flag back to the configurator.
        zentor->RadioGroupRadioExt->setItemIndex(item);
        if (item < 0)
            zentor->RadioGroupRadioExtClick(); // the group shows no item once its reaction has run
        QCOMPARE(forms.MainForm->LaunchRavelin, item != 1);
        clock.waits.clear();
        PromptAnswerer answerer(forms.frmWarning);
        zentor->Button1->click();
        // The positions follow the order of the stub's record: 0 is the start line, 2 the
        // arguments and 4 the opened port.
        const QStringList record = stub->record();
        QCOMPARE(record.value(0), QStringLiteral("start ") + corvalde::ProcessStart::programFileName(started));
        QCOMPARE(record.value(2), QStringLiteral("args 0"));
        QCOMPARE(record.value(4), QStringLiteral("opened"));
        QCOMPARE(record.last(), QStringLiteral("end"));
        QTRY_COMPARE(host->commands(), QByteArray("HHHHHHX"));
        // The splash's own waits may follow while the prompt is up.
        QCOMPARE(clock.waits.mid(6, 2), (QVector<int>{3000, 1000}));
        QCOMPARE(memoCount(*forms.MainForm, kMemoLine), 1);
        QCOMPARE(answerer.texts, QStringList{kPrompt});
        QVERIFY(!forms.MainForm->Port->ComPort->isOpen());
        QVERIFY(dialogs->asked().isEmpty());
    }

    // Separates a file that is absent from one that is present without the right to run, for each
    // program. In the row with the missing configurator Tollend is installed, which shows that it
    // is not started in its place.
    void startFailuresStillAskForTheRestart_data()
    {
        QTest::addColumn<bool>("launchRavelin");
        QTest::addColumn<QString>("installed"); // empty: nothing installed
        QTest::addColumn<bool>("executable");
        QTest::addColumn<QString>("message");
        QTest::newRow("tollend missing") << false << QString() << true
                                         << QStringLiteral("Ошибка - файл Tollend.exe не найден");
        QTest::newRow("configurator missing") << true << QStringLiteral("Tollend.exe") << true
                                              << QStringLiteral("Ошибка - файл configurator.exe не найден");
        QTest::newRow("configurator may not run")
            << true << QStringLiteral("configurator.exe") << false
            << QStringLiteral("Ошибка - Требуется запуск ПО Sentrel.exe от имени Администратора");
        QTest::newRow("tollend may not run") << false << QStringLiteral("Tollend.exe") << false
                                             << QStringLiteral("Ошибка - Требуется запуск ПО Sentrel.exe от имени Администратора");
    }
    void startFailuresStillAskForTheRestart()
    {
        QFETCH(bool, launchRavelin);
        QFETCH(QString, installed);
        QFETCH(bool, executable);
        QFETCH(QString, message);
        if (!installed.isEmpty())
            QVERIFY(stub->install(installed, executable));
        PromptAnswerer answerer(prompt.get());
        // The hand-over returns true although no program ran: the result tells that the panel was
        // switched, not that the start succeeded.
        QVERIFY(handOver(launchRavelin));
        QCOMPARE(dialogs->messageTexts(), QStringList{message});
        QCOMPARE(answerer.texts, QStringList{kPrompt});
        QVERIFY(stub->record().isEmpty());
        // The panel was switched all the same.
        QTRY_VERIFY(host->commands().endsWith('X'));
        QVERIFY(!form->Port->ComPort->isOpen());
    }

    // A start failure that is neither a missing file nor a missing permission has to be passed on
    // with the system's own description.
    void otherStartFailureGivesTheSystemText()
    {
        // Executable, but not a program the system can run.
        const QString path = RadioHandOver::ProgramPath(QStringLiteral("configurator.exe"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("\x01\x02 not a program\n");
        file.close();
        // The execute bits are added to the existing ones; without them the test would end in the
        // administrator message instead.
        QVERIFY(QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeUser));
        PromptAnswerer answerer(prompt.get());
        QVERIFY(handOver(true));
        const QStringList messages = dialogs->messageTexts();
        QCOMPARE(messages.size(), 1);
        // The prefix with its space is seven characters long, so a size above 7 means that some
        // text follows it. The text itself depends on the system and is not compared.
        QVERIFY2(messages.at(0).startsWith(QStringLiteral("Ошибка ")) && messages.at(0).size() > 7, qPrintable(messages.at(0)));
        QVERIFY(!messages.at(0).contains(QStringLiteral("не найден")));
        QVERIFY(!messages.at(0).contains(QStringLiteral("Администратора")));
        QCOMPARE(answerer.texts, QStringList{kPrompt});
    }

    // A program that exits quickly and with code 3 is treated like one that ran normally: no
    // message, and the prompt as usual.
    void programThatEndsAtOnceStillGivesThePrompt()
    {
        QVERIFY(stub->install(QStringLiteral("Tollend.exe")));
        qputenv("CORVALDE_STUB_EXIT", "3"); // the exit code is not looked at
        PromptAnswerer answerer(prompt.get());
        QVERIFY(handOver(false));
        QVERIFY(stub->record().contains(QStringLiteral("end")));
        QVERIFY(dialogs->asked().isEmpty());
        QCOMPARE(answerer.texts, QStringList{kPrompt});
    }

    // The one case where the hand-over returns false. The port's own error text is shown, and
    // neither the program nor the prompt may follow.
    void portThatWillNotOpenStopsBeforeAnythingIsSent()
    {
        // The program is available, so the empty record below can only mean that it was not
        // started.
        QVERIFY(stub->install(QStringLiteral("configurator.exe")));
        form->Port->ComPort->setPort(corvalde::testing::missingPort(QStringLiteral("corvalde-no-such-port")));
        PromptAnswerer answerer(prompt.get());
        QVERIFY(!handOver(true));
        const QStringList messages = dialogs->messageTexts();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.at(0), form->Port->ComPort->lastError());
        QCOMPARE(memoCount(*form, kMemoLine), 0);
        QVERIFY(clock.waits.isEmpty());
        // Allows time for a late prompt or command to appear before their absence is checked.
        QTest::qWait(50);
        QVERIFY(answerer.texts.isEmpty());
        QVERIFY(host->commands().isEmpty());
        QVERIFY(stub->record().isEmpty());
    }
};

CORVALDE_PROGRAM_TEST_MAIN(TestSentrelHandOver, ApplySentrelFont)
#include "tst_sentrel_handover.moc"
