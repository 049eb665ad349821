// Starting a program the user chose: missing, not a program, waited for to
// its end, or left running.
#include "common/core/processstart.h"
#include "testing/support/processrunner.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"

using namespace corvalde;

class TestCommonCoreProcessStart : public QObject
{
    Q_OBJECT
private slots:
    void processStart()
    {
        testing::TempFolder folder;
        // Nothing is written under this name, so the folder holds no such file and the outcome
        // must be NotFound.
        const QString missing = folder.filePath(QStringLiteral("configurator"));
        QCOMPARE(int(ProcessStart::run(missing, {}, true).outcome), int(ProcessStart::Outcome::NotFound));
        const QString plain = folder.writeFile(QStringLiteral("plain"), "not a program");
        QCOMPARE(int(ProcessStart::run(plain, {}, true).outcome), int(ProcessStart::Outcome::NotExecutable));
        const QString program = testing::builtProgram(QStringLiteral("corvalde-sim"));
        // An unknown device name makes the program end by itself with exit code 2, so the test can
        // wait for it and tell a passed-on exit code from a plain 0.
        const ProcessStart::Result finished = ProcessStart::run(program, {QStringLiteral("nosuchdevice")}, true,
                                                                folder.path());
        QCOMPARE(int(finished.outcome), int(ProcessStart::Outcome::Finished));
        QCOMPARE(finished.exitCode, 2);
        // Without waiting, the same call reports Started; the exit code is not looked at, as the
        // program may still be running.
        QCOMPARE(int(ProcessStart::run(program, {QStringLiteral("nosuchdevice")}, false).outcome),
                 int(ProcessStart::Outcome::Started));
#ifdef Q_OS_WIN
        // The .exe ending is kept on Windows and dropped elsewhere.
        QCOMPARE(ProcessStart::programFileName(QStringLiteral("Tollend.exe")), QStringLiteral("Tollend.exe"));
#else
        QCOMPARE(ProcessStart::programFileName(QStringLiteral("Tollend.exe")), QStringLiteral("Tollend"));
#endif
    }
};

CORVALDE_TEST_MAIN(TestCommonCoreProcessStart)
#include "tst_common_core_processstart.moc"
