#include <QBuffer>

#include <memory>

#include "drevick/sonvethwidget.h"
#include "testing/support/designfont.h"
#include "testing/support/arguments.h"
#include "testing/support/testmain.h"
#include "testing/support/windowfit.h"

using corvalde::testing::Arguments;

// The window for each model on a laptop's screen: within the screen, every
// text whole.
class TestDrevickScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!corvalde::testing::setScreenSize(corvalde::testing::kSmallScreen))
            QSKIP("the platform keeps its own screen size");
    }

    // After the program's start, its default font is the Windows dialog font, drawn in its twin.
    void defaultFontIsTheDesignFont()
    {
        const QStringList faults = corvalde::testing::defaultFontFaults(QStringLiteral("MS Shell Dlg 2"), 8, QStringLiteral("Tahoma"));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
    }

    void everyWindowFits_data()
    {
        QTest::addColumn<QString>("model");
        QTest::newRow("19") << "19";
        QTest::newRow("17") << "17";
    }

    void everyWindowFits()
    {
        QFETCH(QString, model);
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        Arguments args({QStringLiteral("Drevick"), QStringLiteral("ASH"), model, QStringLiteral("5")});
        SonvethWidget w(args.argc(), args.argv(), nullptr, &out);
        const QStringList faults = corvalde::testing::shownTabsFaults(&w);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
    }
};

CORVALDE_PROGRAM_TEST_MAIN(TestDrevickScreen, setDrevickApplicationFont)
#include "tst_drevick_screen.moc"
