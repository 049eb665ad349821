#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "common/screenfit.h"
#include "testing/support/signalwait.h"
#include "testing/support/xsession.h"

using corvalde::testing::XSession;
using corvalde::testing::XWindow;

namespace {
QString rectText(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}
} // namespace

class TestCommonScreenFitWm : public QObject
{
    Q_OBJECT
private slots:
    void experiment()
    {
        XSession *x = XSession::current();
        QVERIFY(x);
        QCOMPARE(x->startWindowManager(), QString());
        QWidget w;
        w.setWindowTitle(QStringLiteral("fixture"));
        corvalde::fitToScreen(&w, QSize(1000, 700));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        corvalde::testing::settle(1000);
        const XWindow seen = x->window(QStringLiteral("fixture"));
        qInfo() << "work" << rectText(x->workArea()) << "client" << rectText(seen.client) << "frame" << rectText(seen.frame)
                << "extents" << seen.extents << "qt frame" << rectText(w.frameGeometry()) << rectText(w.geometry());
        QVERIFY(seen.id);
    }
};

CORVALDE_X_TEST_MAIN(TestCommonScreenFitWm, [] {})
#include "tst_common_screenfit_wm.moc"
