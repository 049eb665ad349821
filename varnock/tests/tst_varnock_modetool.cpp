/*
 * Chooses the mode-setting menu action of two device models and follows the child program it
 * starts, from the launch to the end of its process object. In most tests that program is a stub
 * copied under the name Drevick, which takes its output, delay and lifetime from environment
 * variables and leaves a record file that the tests poll. The harness collects the commands,
 * settings texts and events of the model, so both ends of the exchange can be compared. The
 * model's program folder and the variables have to be set before the action is chosen, because the
 * child is launched during that call. The later tests watch the process object through a QPointer,
 * since a stop returns before the tool has ended.
 */
#include <QFile>
#include <QProcess>
#include <QtTest>

#include "common/core/processstart.h"
#include "testing/support/processrunner.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"
#include "varnock/models/modetoollink.h"
#include "varnock/models/sonvethaclass.h"
#include "varnock/models/zflaclass.h"
#include "varnock/tests/modelharness.h"

using corvalde::testing::builtProgram;
using corvalde::testing::TempFolder;

namespace {

// Ends in a space, so numbers appended by a data row stay a word of their own: "..._device_OK 3 12
// 255 255".
const char kDiagnostics[] = "Debug Check_Arguments: Debug _length_arguments_OK Debug _header_arguments_OK "
                            "Debug _model_device_OK ";

QString setModeText() { return QStringLiteral("Установить режим работы"); }

// Puts the program under the name "Drevick" into the folder.
bool installAsDrevick(const QString &program, const TempFolder &folder)
{
    const QString target = folder.filePath(corvalde::ProcessStart::programFileName(QStringLiteral("Drevick.exe")));
    // Permissions are set only after a successful copy, and are those of the source program, so
    // the copy can be run as well. QFile::copy does not overwrite: a second program needs a folder
    // of its own.
    return QFile::copy(program, target) && QFile::setPermissions(target, QFile::permissions(program));
}

} // namespace

// Qt Test runs init and cleanup around each data row too, so every row gets an empty record and
// counts of its lines start from zero.
class TestModeTool : public QObject
{
    Q_OBJECT
private:
    // Owned by hand: made in init, deleted in cleanup, which also clears the pointer so no test
    // sees the folder of the one before.
    TempFolder *folder = nullptr;
    QString record;

    // The child inherits these variables when it is launched, so a call after the action was
    // chosen would not reach a tool already running. Nothing is started here.
    template <class Model>
    void prepare(Model &model, const QByteArray &output, bool stay = false, int delayMs = 0)
    {
        model.modeTool()->programFolder = folder->path();
        qputenv("CORVALDE_STUB_OUTPUT", output);
        qputenv("CORVALDE_STUB_STAY", stay ? "1" : "0");
        qputenv("CORVALDE_STUB_DELAY_MS", QByteArray::number(delayMs));
    }
    QStringList recordLines() const
    {
        QFile file(record);
        // Until the stub has written its record the list is empty rather than an error, which lets
        // the QTRY checks poll it from the moment of the launch.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private slots:
    void init()
    {
        folder = new TempFolder;
        QVERIFY(installAsDrevick(builtProgram(QStringLiteral("corvalde-drevick-stub")), *folder));
        record = folder->filePath(QStringLiteral("record.txt"));
        qputenv("CORVALDE_STUB_RECORD", record.toLocal8Bit());
    }
    void cleanup()
    {
        delete folder;
        folder = nullptr;
    }

    // An empty data column means that no command and no settings text may come, and the text
    // column is then not compared. Otherwise data holds the exact bytes of the command: "3 12 255
    // 255" becomes 03 0c, without the trailing pair of 255.
    void answer_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("address");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("text");
        const QByteArray diagnostics(kDiagnostics);
        QTest::newRow("sounder, one read") << 17 << 5 << diagnostics + "3 12 255 255" << QByteArray::fromHex("030c")
                                           << "Адрес 5. Установить режим работы: Звук-Режим: включен 1Гц";
        QTest::newRow("sounder, numbers later") << 17 << 9 << diagnostics + "|3 12 255 255"
                                                << QByteArray::fromHex("030c")
                                                << "Адрес 9. Установить режим работы: Звук-Режим: включен 1Гц";
        // Here the pair of 255 stands in front of a pair that is set, so it stays in the data: 255
        // 255 1 0 gives ff ff 01 00, four bytes against two in the rows above.
        QTest::newRow("sounder, light only") << 17 << 3 << diagnostics + "255 255 1 0"
                                             << QByteArray::fromHex("ffff0100")
                                             << "Адрес 3. Установить режим работы: Свет-Режим: включен непрерывно";
        // The block's eight numbers are sent whole, also the last pair of 255; 30 becomes 1e. Only
        // channels 1 and 3 appear in the text, as the pairs of the other two are 255 255.
        QTest::newRow("block") << 19 << 12 << diagnostics + "1 30 255 255 0 0 255 255"
                               << QByteArray::fromHex("011effff0000ffff")
                               << "Адрес 12. Установить режим работы: Канал 1-Режим: включен непрерывно, "
                                  "Канал 3-Режим: выключен";
        // From this row on the output must be refused as a whole. In "above a byte" the 300
        // exceeds 255, and in "too long" one bad number discards the seven good ones beside it.
        QTest::newRow("mode 11") << 17 << 5 << diagnostics + "11 0 255 255" << QByteArray() << QString();
        QTest::newRow("not a number") << 17 << 5 << diagnostics + "abc 0 255 255" << QByteArray() << QString();
        QTest::newRow("above a byte") << 17 << 5 << diagnostics + "3 300 255 255" << QByteArray() << QString();
        QTest::newRow("too long") << 19 << 5 << diagnostics + "1 1000 255 255 0 0 255 255" << QByteArray()
                                  << QString();
        QTest::newRow("diagnostics only") << 19 << 5 << diagnostics << QByteArray() << QString();
    }
    void answer()
    {
        QFETCH(int, model);
        QFETCH(int, address);
        QFETCH(QByteArray, output);
        QFETCH(QByteArray, data);
        QFETCH(QString, text);
        SonvethAclass sounder;
        ZFLAclass block;
        // The cast on one branch gives the conditional a common type; pointers to two sibling
        // classes would not convert to each other.
        ModelClass *object = model == 17 ? static_cast<ModelClass *>(&sounder) : &block;
        ModeToolLink *link = model == 17 ? sounder.modeTool() : block.modeTool();
        link->programFolder = folder->path();
        qputenv("CORVALDE_STUB_OUTPUT", output);
        qputenv("CORVALDE_STUB_STAY", "0");
        qputenv("CORVALDE_STUB_DELAY_MS", "50");
        ModelHarness harness(object);
        harness.registerDevice(ModelHarness::device(quint8(address), quint8(model)));
        QVERIFY(harness.settingsMenu(quint8(address)).contains(setModeText()));
        QVERIFY(harness.choose(setModeText()));
        // Compared before any event has run, so the address has to be set within the choosing
        // itself, not when the process reports its start.
        QCOMPARE(link->processAddress, uchar(address));
        QTRY_VERIFY(recordLines().contains(QStringLiteral("end")));
        // The record's "end" comes from the child, while the model learns of the exit through the
        // event loop, so its process pointer is waited for separately before the commands are
        // judged.
        QTRY_VERIFY(!link->process);
        if (data.isEmpty()) {
            QVERIFY(harness.commands.isEmpty());
            QVERIFY(harness.settings.isEmpty());
        } else {
            QCOMPARE(harness.commands.size(), 1);
            const commandToSend_t &command = harness.commands.at(0).command;
            QCOMPARE(harness.commands.at(0).shortName, QStringLiteral("Уст.режим"));
            QCOMPARE(int(command.kind), 2);
            QCOMPARE(int(command.code), 81);
            QCOMPARE(int(command.param), 10);
            QCOMPARE(int(command.address), address);
            QCOMPARE(QByteArray(reinterpret_cast<const char *>(command.data), command.length), data);
            QCOMPARE(harness.settings, QStringList{text});
        }
        // Zero is the address while no tool runs; it must be back after a refused output as well
        // as after an accepted one.
        QCOMPARE(link->processAddress, uchar(0));
        const QStringList lines = recordLines();
        const int args = lines.indexOf(QStringLiteral("args 3"));
        // Above zero rather than not below: this rejects a missing line (-1) and also an "args 3"
        // that opens the record.
        QVERIFY(args > 0);
        QCOMPARE(lines.mid(args + 1, 3), (QStringList{QStringLiteral("arg ASH"), QStringLiteral("arg %1").arg(model),
                                                      QStringLiteral("arg %1").arg(address)}));
    }

    // Choosing the action again for device 4 keeps the running tool. Choosing it for device 6
    // replaces that tool, because the model keeps one process and one address at a time.
    void againForRunningDeviceStartsNothing()
    {
        SonvethAclass sounder;
        prepare(sounder, kDiagnostics, true);
        ModelHarness harness(&sounder);
        harness.registerDevice(ModelHarness::device(4, 17));
        harness.registerDevice(ModelHarness::device(6, 17));
        harness.settingsMenu(4);
        QVERIFY(harness.choose(setModeText()));
        // The stub was told to stay, so after this line it is running and has written its output;
        // the second choice below then meets a live tool.
        QTRY_VERIFY(recordLines().contains(QStringLiteral("wrote 1")));
        QPointer<QProcess> first = sounder.modeTool()->process;
        QVERIFY(first);
        harness.settingsMenu(4);
        QVERIFY(harness.choose(setModeText()));
        QCOMPARE(sounder.modeTool()->process, first);
        QCOMPARE(recordLines().count(QStringLiteral("args 3")), 1);

        harness.settingsMenu(6);
        QVERIFY(harness.choose(setModeText()));
        // The new address and process are in place at once, while the old process object is freed
        // on a later turn of the event loop.
        QCOMPARE(sounder.modeTool()->processAddress, uchar(6));
        QVERIFY(sounder.modeTool()->process != first);
        QTRY_VERIFY(!first);
        QTRY_COMPARE(recordLines().count(QStringLiteral("arg 6")), 1);
        sounder.finishedWork();
        QCOMPARE(sounder.modeTool()->processAddress, uchar(0));
        QVERIFY(harness.commands.isEmpty());
    }

    void missingProgramIsAFailedStart()
    {
        SonvethAclass sounder;
        prepare(sounder, kDiagnostics);
        // Overrides the folder set by prepare with a path at which nothing was installed, so the
        // launch has no program to find.
        sounder.modeTool()->programFolder = folder->filePath(QStringLiteral("elsewhere"));
        ModelHarness harness(&sounder);
        harness.registerDevice(ModelHarness::device(4, 17));
        // Drops whatever the registration reported, so the single event counted below is the
        // failed start.
        harness.events.clear();
        harness.settingsMenu(4);
        QVERIFY(harness.choose(setModeText()));
        QCOMPARE(sounder.modeTool()->processAddress, uchar(0));
        QVERIFY(!sounder.modeTool()->process);
        QCOMPARE(harness.events.size(), 1);
        QVERIFY(harness.events.at(0).startsWith(QStringLiteral("Адрес 4. Не удалось запустить Drevick")));
        // The action works again once the program is there.
        sounder.modeTool()->programFolder = folder->path();
        harness.settingsMenu(4);
        QVERIFY(harness.choose(setModeText()));
        QVERIFY(sounder.modeTool()->process);
        // Lets the stub finish before cleanup deletes the folder that holds it and its record.
        QTRY_VERIFY(recordLines().contains(QStringLiteral("end")));
    }

    void deletingTheDeviceStopsTheTool()
    {
        SonvethAclass sounder;
        prepare(sounder, kDiagnostics, true);
        ModelHarness harness(&sounder);
        harness.registerDevice(ModelHarness::device(4, 17));
        harness.settingsMenu(4);
        QVERIFY(harness.choose(setModeText()));
        QTRY_VERIFY(recordLines().contains(QStringLiteral("wrote 1")));
        QPointer<QProcess> child = sounder.modeTool()->process;
        sounder.deleteDevice(4);
        // The address is cleared before deleteDevice returns; the process object follows once the
        // tool has ended, hence the wait on the next line.
        QCOMPARE(sounder.modeTool()->processAddress, uchar(0));
        QTRY_VERIFY(!child);
    }

    // A tool still ending when the event loop has run for the last time is
    // not left unowned: it belongs to the application, whose end kills it,
    // reaps it and frees it.
    void endingToolGoesWithTheApplication()
    {
        // Declared outside the block so it outlives the model and shows whether the process object
        // was destroyed with it.
        QPointer<QProcess> child;
        {
            SonvethAclass sounder;
            prepare(sounder, kDiagnostics, true);
            // A minute's stop wait cannot run out between the stop and the checks, so the tool is
            // still found running below.
            sounder.modeTool()->stopWaitMs = 60000;
            ModelHarness harness(&sounder);
            harness.registerDevice(ModelHarness::device(4, 17));
            harness.settingsMenu(4);
            QVERIFY(harness.choose(setModeText()));
            QTRY_VERIFY(recordLines().contains(QStringLiteral("wrote 1")));
            child = sounder.modeTool()->process;
            QVERIFY(child);
            sounder.deleteDevice(4);
        }
        // No event has run since the stop: the child outlives its model, owned.
        QVERIFY(child);
        QVERIFY(child->state() != QProcess::NotRunning);
        QObject *owner = child->parent();
        QVERIFY(owner);
        QCOMPARE(owner->parent(), QCoreApplication::instance());
        // Must be connected before the owner goes: the destruction of the process has to report
        // the tool's end exactly once, which shows that the child was waited for and not just
        // dropped.
        QSignalSpy ended(child.data(), QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished));
        delete owner; // what the application's end does
        QVERIFY(!child);
        QCOMPARE(ended.count(), 1);

        // The next tool that ends gets an owner again.
        SonvethAclass sounder;
        prepare(sounder, kDiagnostics, true);
        ModelHarness harness(&sounder);
        harness.registerDevice(ModelHarness::device(4, 17));
        harness.settingsMenu(4);
        QVERIFY(harness.choose(setModeText()));
        // Two, because this tool appends to the same record in which the first one already left
        // its "wrote 1".
        QTRY_COMPARE(recordLines().count(QStringLiteral("wrote 1")), 2);
        child = sounder.modeTool()->process;
        sounder.deleteDevice(4);
        QVERIFY(child);
        QVERIFY(child->parent());
        QCOMPARE(child->parent()->parent(), QCoreApplication::instance());
        QTRY_VERIFY(!child);
    }

    // The real mode tool keeps its window open until it is stopped; the stop
    // returns at once and the tool ends within the stop wait.
    void realDrevickRunsUntilStopped()
    {
        // A separate folder, as the fixture's own already holds the stub under this file name.
        TempFolder programs;
        QVERIFY(installAsDrevick(builtProgram(QStringLiteral("Drevick")), programs));
        qputenv("QT_QPA_PLATFORM", "offscreen");
        SonvethAclass sounder;
        sounder.modeTool()->programFolder = programs.path();
        sounder.modeTool()->stopWaitMs = 5000;
        ModelHarness harness(&sounder);
        harness.registerDevice(ModelHarness::device(8, 17));
        harness.settingsMenu(8);
        QVERIFY(harness.choose(setModeText()));
        QPointer<QProcess> child = sounder.modeTool()->process;
        QVERIFY(child);
        QTRY_COMPARE(child->state(), QProcess::Running);
        // Time in which a tool that ends by itself would have done so; the state is then read
        // again.
        QTest::qWait(300);
        QVERIFY(child);
        QCOMPARE(child->state(), QProcess::Running);
        QVERIFY(harness.commands.isEmpty());
        QElapsedTimer timer;
        timer.start();
        sounder.finishedWork();
        // Well below the stop wait of 5000 ms, so a stop that blocked until the wait ran out would
        // fail here.
        QVERIFY(timer.elapsed() < 1000);
        QCOMPARE(sounder.modeTool()->processAddress, uchar(0));
        QTRY_VERIFY_WITH_TIMEOUT(!child, 5000);
        QVERIFY(harness.commands.isEmpty());
    }
};

// The class with Q_OBJECT is declared in this source file, so its .moc has to be included at the
// end.
CORVALDE_TEST_MAIN(TestModeTool)
#include "tst_varnock_modetool.moc"
