/*
 * Checks two text lists in the build folder, run-facts.txt and programs.txt, against a table kept
 * here and against the programs on disk. Both tests read through one helper that returns the lines
 * as raw bytes. The first compares the whole set of facts, while the second takes just the program
 * names from them and looks each up in the other list and in the binary folder.
 */
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include "testing/support/processrunner.h"
#include "testing/support/testmain.h"
#include "tools/tests/runscriptsupport.h"

namespace {

// A file that cannot be opened gives an empty list, as does one with nothing but comments, so
// callers must look at ok to tell them apart.
QList<QByteArray> lines(const QString &path, bool *ok)
{
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    QList<QByteArray> found;
    // A final newline makes split() end with an empty piece, which the check below drops along
    // with blank lines.
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (!line.isEmpty() && !line.startsWith('#'))
            found << line;
    }
    return found;
}

} // namespace

// What tools/run.sh starts each program with, as the configure writes it to
// run-facts.txt from each program's own CMakeLists.txt.
class TestRunFacts : public QObject
{
    Q_OBJECT

private slots:
    // Every fact of every program, and no other: program, fact and value between tabs.
    void everyProgramsFacts()
    {
        bool ok = false;
        const QList<QByteArray> facts = lines(buildFolder() + QStringLiteral("/run-facts.txt"), &ok);
        QVERIFY2(ok, qPrintable(buildFolder()));
        QStringList found;
        for (const QByteArray &line : facts) {
            const QList<QByteArray> fields = line.split('\t');
            // A missing or extra tab fails here with the line itself as the message, before the
            // fields are joined.
            QVERIFY2(fields.size() == 3 && !fields.at(0).isEmpty() && !fields.at(1).isEmpty() && !fields.at(2).isEmpty(),
                     line.constData());
            found << QString::fromUtf8(fields.join('|'));
        }
        QStringList expected{
            "Relvane|simulator|radio",
            "Relvane|simulator-text|simulated radio coordinator with relay block",
            "Relvane|arguments-on-simulator|ENG",
            "Tollend|simulator|extender",
            "Tollend|simulator-text|simulated radio extender",
            "Tollend|port-file|configurator.ini",
            "Drevick|example-arguments|ASH 17 5",
            "Sentrel|simulator|adapter",
            "Sentrel|simulator-text|simulated panel behind its programming adapter",
            "Sentrel|ini-port-key|ComPort/Port",
            "Celvaro|simulator|adapter --memory communicator",
            "Celvaro|simulator-text|simulated communicator behind its programming adapter",
            "Celvaro|ini-port-key|ComPort/Port",
            "Varnock|simulator|loop",
            "Varnock|simulator-text|simulated loop coordinator 1 with its loop devices",
            "Varnock|run-ini|MonitorSettings.ini",
            "Varnock|run-ini-key|Config/Port",
            "Nebrix|simulator|fog",
            "Nebrix|simulator-text|simulated fog generator",
            "Nebrix|run-setting|Setting.cfg",
            "Nebrix|sub-folder|Vuvudizuvava Grelt-T2",
        };
        // With both sides sorted the order in the file does not matter, but a fact written twice
        // still fails, as the lists then differ in length.
        found.sort();
        expected.sort();
        QCOMPARE(found, expected);
    }

    // Each program with facts is one the script may start, built where its
    // sub-folder says.
    void factsNameBuiltPrograms()
    {
        bool ok = false;
        const QList<QByteArray> listed = lines(buildFolder() + QStringLiteral("/programs.txt"), &ok);
        // Checked before the next read, which overwrites ok.
        QVERIFY(ok);
        const QList<QByteArray> facts = lines(buildFolder() + QStringLiteral("/run-facts.txt"), &ok);
        QVERIFY(ok);
        // A set, so a program with several facts, such as Relvane with three, is looked up once.
        QSet<QString> programs;
        for (const QByteArray &line : facts)
            programs.insert(QString::fromUtf8(line.split('\t').value(0)));
        for (const QString &program : programs) {
            // The match is on the whole line, so programs.txt must hold the bare name.
            QVERIFY2(listed.contains(program.toUtf8()), qPrintable(program));
            const QString file = corvalde::testing::binDir() + QLatin1Char('/') + programFile(program);
            // False for a missing file too, so this covers both presence and permission.
            QVERIFY2(QFileInfo(file).isExecutable(), qPrintable(file));
        }
        // No fact in the table above names the simulator runner, so the loop does not cover it.
        QVERIFY(listed.contains("corvalde-sim"));
        QVERIFY(!listed.contains("corvalde-settings")); // a tool of the script, not a program it starts
    }
};

CORVALDE_TEST_MAIN(TestRunFacts)
#include "tst_run_facts.moc"
