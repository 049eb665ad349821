/*
 * Checks the font substitution that installDesignFonts() sets up. It is installed in
 * initTestCase(), which Qt Test runs ahead of the other slots, and it fills QFont's substitution
 * table, which the whole process shares, so the later tests rely on it. Two table-driven tests
 * then resolve fonts built by name and fonts taken from a label's style sheet, and hold them
 * against the expected twin. The last test installs again and looks at the table itself.
 */
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>

#include "common/ui/designfonts.h"
#include "testing/support/designfont.h"
#include "testing/support/testmain.h"

using corvalde::testing::twinFaults;

// The Windows families the forms ask for are drawn in their installed metric
// twins, by name and through style sheets, and keep their asked-for names.
class TestCommonDesignFonts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { corvalde::installDesignFonts(); }

    void designNamesResolveToTwins_data()
    {
        QTest::addColumn<QString>("design");
        QTest::addColumn<int>("points");
        QTest::addColumn<QString>("twin");
        QTest::newRow("dialog font") << QStringLiteral("MS Shell Dlg 2") << 8 << QStringLiteral("Tahoma");
        QTest::newRow("older dialog font") << QStringLiteral("MS Shell Dlg") << 8 << QStringLiteral("Tahoma");
        QTest::newRow("Tahoma") << QStringLiteral("Tahoma") << 8 << QStringLiteral("Tahoma");
        QTest::newRow("MS Sans Serif") << QStringLiteral("MS Sans Serif") << 8 << QStringLiteral("MS Sans Serif");
        QTest::newRow("Calibri") << QStringLiteral("Calibri") << 12 << QStringLiteral("Carlito");
        QTest::newRow("Arial") << QStringLiteral("Arial") << 11 << QStringLiteral("Liberation Sans");
    }

    void designNamesResolveToTwins()
    {
        QFETCH(QString, design);
        QFETCH(int, points);
        QFETCH(QString, twin);
        // Checked first, so that a missing font is reported by name and not as a wrong match.
        QVERIFY2(QFontDatabase().families().contains(twin),
                 qPrintable(twin + QStringLiteral(" is not installed (tools/install-deps.sh installs it)")));
        const QFont font(design, points);
        // family() gives the name asked for, not the font drawn, so the twin must not show here.
        QCOMPARE(font.family(), design);
        const QStringList faults = twinFaults(font, twin);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
    }

    void styleSheetFontsResolveToTwins_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("twin");
        QTest::newRow("Nebrix's window") << QStringLiteral("font: 16px \"Calibri\";") << QStringLiteral("Carlito");
        QTest::newRow("Nebrix's titles") << QStringLiteral("font: bold 20px \"Calibri\";") << QStringLiteral("Carlito");
        QTest::newRow("Relvane's tooltips") << QStringLiteral("font: 15px \"Arial\";") << QStringLiteral("Liberation Sans");
    }

    void styleSheetFontsResolveToTwins()
    {
        QFETCH(QString, sheet);
        QFETCH(QString, twin);
        QLabel label(QStringLiteral("Журнал событий"));
        label.setStyleSheet(sheet);
        // The sheet takes effect when the label is polished, normally on show; without this call
        // font() would still be the default one.
        label.ensurePolished();
        QCOMPARE(QFontInfo(label.font()).family(), twin);
        // 0x0416 is the first letter of the label's text, so the twin has to contain Cyrillic.
        QVERIFY(QFontMetrics(label.font()).inFont(QChar(0x0416)));
    }

    // Done twice, the layer names each twin once.
    void installingAgainChangesNothing()
    {
        const QStringList before = QFont::substitutes(QStringLiteral("MS Shell Dlg 2"));
        corvalde::installDesignFonts();
        QCOMPARE(QFont::substitutes(QStringLiteral("MS Shell Dlg 2")), before);
        // The list was read after the install in initTestCase(), so this checks the first install
        // too.
        QCOMPARE(before.size(), 1);
        QCOMPARE(before.first().toLower(), QStringLiteral("tahoma"));
    }
};

CORVALDE_TEST_MAIN(TestCommonDesignFonts)
#include "tst_common_designfonts.moc"
