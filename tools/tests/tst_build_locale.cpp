#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include "common/core/childprocess.h"
#include "tools/tests/runscriptsupport.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"

using corvalde::ChildProcess;
using corvalde::testing::TempFolder;

namespace {

const QString kTree = QStringLiteral(CORVALDE_SOURCE_DIR);

} // namespace

// The tree builds under any locale, the POSIX one too: Qt's build tools
// (rcc, moc, uic) write the file names they list in the locale's character
// set, which is ASCII there, so that a name outside ASCII would reach the
// build's rules as "?" and stop the build at the first file it cannot find.
class TestBuildLocale : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_cmake = QStringLiteral(CORVALDE_CMAKE);
        m_ninja = QStandardPaths::findExecutable(QStringLiteral("ninja"));
        if (m_ninja.isEmpty())
            QSKIP("no ninja to read the configured build with");
    }

    // Configured as the scripts configure a new folder, with cmake itself
    // (no script to give it another locale): a dry run of the whole build
    // finds every file it needs, and no path of the rules has a "?" in it.
    void configureListsEveryFile_data()
    {
        QTest::addColumn<QStringList>("variables");
        QTest::newRow("LANG, LC_ALL and LANGUAGE unset") << QStringList();
        QTest::newRow("LC_ALL=C") << QStringList{"LC_ALL=C", "LANG=C.UTF-8"};
        QTest::newRow("LANG=POSIX") << QStringList{"LANG=POSIX"};
    }
    void configureListsEveryFile()
    {
        QFETCH(QStringList, variables);
        TempFolder build;
        const QProcessEnvironment env = localeEnvironment(QProcessEnvironment::systemEnvironment(), variables);
        ChildProcess cmake;
        cmake.setProcessEnvironment(env);
        cmake.setProcessChannelMode(QProcess::MergedChannels);
        cmake.start(m_cmake, {QStringLiteral("-S"), kTree, QStringLiteral("-B"), build.path(), QStringLiteral("-G"),
                              QStringLiteral("Ninja"), QStringLiteral("-DCMAKE_BUILD_TYPE=RelWithDebInfo"),
                              QStringLiteral("-DCORVALDE_PCH=ON"), QStringLiteral("-DCORVALDE_UNITY=ON")});
        QVERIFY(cmake.waitForFinished(240000));
        const QByteArray configured = cmake.readAll();
        QVERIFY2(cmake.exitStatus() == QProcess::NormalExit && cmake.exitCode() == 0, configured.right(3000).constData());

        ChildProcess ninja;
        ninja.setProcessEnvironment(env);
        ninja.setProcessChannelMode(QProcess::MergedChannels);
        ninja.start(m_ninja, {QStringLiteral("-C"), build.path(), QStringLiteral("-n")});
        QVERIFY(ninja.waitForFinished(60000));
        const QByteArray dryRun = ninja.readAll();
        QVERIFY2(ninja.exitStatus() == QProcess::NormalExit && ninja.exitCode() == 0, dryRun.right(3000).constData());
        QVERIFY2(!dryRun.contains("missing and no known rule"), dryRun.right(3000).constData());

        QFile rules(build.filePath(QStringLiteral("build.ninja")));
        QVERIFY(rules.open(QIODevice::ReadOnly));
        QStringList questioned;
        for (const QByteArray &line : rules.readAll().split('\n')) {
            if (line.contains('?'))
                questioned << QString::fromUtf8(line.left(300));
        }
        QVERIFY2(questioned.isEmpty(), qPrintable(questioned.join(QLatin1Char('\n'))));
    }

private:
    QString m_cmake;
    QString m_ninja;
};

CORVALDE_TEST_MAIN(TestBuildLocale)
#include "tst_build_locale.moc"
