/*
 * Starts the built program with command lines it must refuse and compares its whole standard
 * output, its exit and the files it leaves. Each data row names the check that fails first.
 */
#include <QDir>

#include "testing/support/processrunner.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"

using corvalde::testing::builtProgram;
using corvalde::testing::runProcess;
using corvalde::testing::TempFolder;

// The refused command lines, run as Varnock runs the program.
class TestDrevickChild : public QObject
{
    Q_OBJECT

private slots:
    void refusedCommandLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("expected");
        // The expected texts build on each other as the checks do: each passed check adds its OK
        // text, and the first failure adds its error text and ends the output.
        const QByteArray start = "Debug Check_Arguments: ";
        const QByteArray lengthOk = start + "Debug _length_arguments_OK ";
        const QByteArray headerOk = lengthOk + "Debug _header_arguments_OK ";
        QTest::newRow("no arguments") << QStringList() << QByteArray(start + "Debug _length_arguments_Error ");
        QTest::newRow("two arguments") << QStringList{"ASH", "19"}
                                       << QByteArray(start + "Debug _length_arguments_Error ");
        QTest::newRow("lower-case header") << QStringList{"ash", "19", "5"}
                                           << QByteArray(lengthOk + "Debug _header_arguments_Error ");
        QTest::newRow("other header") << QStringList{"ASK", "17", "5"}
                                      << QByteArray(lengthOk + "Debug _header_arguments_Error ");
        QTest::newRow("model 18") << QStringList{"ASH", "18", "5"}
                                  << QByteArray(headerOk + "Debug _model_device_Error ");
        QTest::newRow("model of letters") << QStringList{"ASH", "abc", "5"}
                                          << QByteArray(headerOk + "Debug _model_device_Error ");
        // 65553 would be 17 in its low byte, but it is no 16-bit number and parses as 0.
        QTest::newRow("model beyond 16 bits") << QStringList{"ASH", "65553", "5"}
                                              << QByteArray(headerOk + "Debug _model_device_Error ");
        // 274 is 256 + 18 and fits 16 bits, so it gets past the parsing that stops 65553 and is
        // refused for its low byte 18.
        QTest::newRow("model 274 (low byte 18)") << QStringList{"ASH", "274", "5"}
                                   << QByteArray(headerOk + "Debug _model_device_Error ");
    }

    void refusedCommandLine()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, expected);
        TempFolder dir;
        const auto r = runProcess(builtProgram(QStringLiteral("Drevick")), args, 5000, QByteArray(), dir.path());
        QVERIFY(r.started);
        QVERIFY2(r.finished, "a refused command line must end the program by itself");
        QCOMPARE(r.exitStatus, QProcess::NormalExit);
        // A refusal still exits with 0, so the caller can tell it only from the text.
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, expected);
        // The program runs with this fresh folder as its working directory, so a file written
        // under a relative name would show up here.
        QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    }
};

CORVALDE_TEST_MAIN(TestDrevickChild)
#include "tst_drevick_child.moc"
