/*
 * Shows the real form on a small laptop screen, with no device behind its port, and collects font
 * and layout faults as texts, an empty list being a pass.
 */
#include <QDir>

#include "common/serial/serialports.h"
#include "testing/support/designfont.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"
#include "testing/support/windowfit.h"
#include "tollend/tform1.h"

using corvalde::testing::TempFolder;

// The window on a laptop's screen: within the screen, every text whole.
class TestTollendScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A skip here skips the whole class, so a platform with a fixed screen size reports no
        // false failure.
        if (!corvalde::testing::setScreenSize(corvalde::testing::kSmallScreen))
            QSKIP("the platform keeps its own screen size");
    }

    // After the program's start, its default font is the form's font, drawn in its twin.
    void defaultFontIsTheDesignFont()
    {
        const QStringList faults = corvalde::testing::defaultFontFaults(QStringLiteral("MS Sans Serif"), 8, QStringLiteral("MS Sans Serif"));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
    }

    void windowFits()
    {
        TempFolder dir;
        const QString old = QDir::currentPath();
        // The form writes its settings file into the current folder, so that has to be a temporary
        // one.
        QVERIFY(QDir::setCurrent(dir.path()));
        qputenv(corvalde::kExtraPortsVariable, corvalde::testing::missingPort(QStringLiteral("corvalde-gone-port")).toLocal8Bit());
        ExchangeTiming timing;
        timing.handshakeWaitMs = 1;
        TForm1 form(timing);
        const QStringList faults = corvalde::testing::shownTabsFaults(&form);
        // The form is closed and the environment and folder are put back before the verdict,
        // because QVERIFY2 leaves the slot on failure.
        form.close();
        qunsetenv(corvalde::kExtraPortsVariable);
        QDir::setCurrent(old);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
    }
};

CORVALDE_PROGRAM_TEST_MAIN(TestTollendScreen, ApplyTollendFont)
#include "tst_tollend_screen.moc"
