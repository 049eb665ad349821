#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>
#include <QWindow>

#include <functional>

#include "common/ui/dialogs.h"
#include "common/ui/screenfit.h"
#include "testing/support/testmain.h"
#include "testing/support/windowfit.h"

using corvalde::Dialogs;

namespace {

QString rectText(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The visible message box, once one is open.
QMessageBox *openBox()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
            return box;
    }
    return nullptr;
}

} // namespace

// Windows brought within the screen, and boxes placed over the window they belong to.
class TestCommonScreenFit : public QObject
{
    Q_OBJECT

    QRect available() const { return QGuiApplication::primaryScreen()->availableGeometry(); }

private slots:
    void initTestCase()
    {
        if (!corvalde::testing::setScreenSize(corvalde::testing::kSmallScreen))
            QSKIP("the platform keeps its own screen size");
    }

    // A table of more columns than the screen is wide leaves its window within
    // the screen, its columns scrolled; one of fewer shows them all.
    void widenedTableKeepsItsWindowWithin_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<bool>("allShown");
        QTest::newRow("columns narrower than the screen") << 6 << true;
        QTest::newRow("columns wider than the screen") << 20 << false;
    }

    void widenedTableKeepsItsWindowWithin()
    {
        QFETCH(int, columns);
        QFETCH(bool, allShown);
        QWidget window;
        window.setObjectName(QStringLiteral("window"));
        auto *table = new QTableWidget(3, columns);
        table->setObjectName(QStringLiteral("table"));
        for (int c = 0; c < columns; ++c)
            table->setColumnWidth(c, 100);
        auto *layout = new QHBoxLayout(&window);
        layout->addWidget(table);
        layout->addWidget(new QWidget);
        corvalde::widenToColumns(table);
        window.move(available().topLeft() + QPoint(50, 50));
        corvalde::keepOnScreen(&window);
        corvalde::testing::shownWindowFaults(&window);
        // The frame lands once the platform reports it.
        QTRY_VERIFY2_WITH_TIMEOUT(available().contains(window.frameGeometry()), qPrintable(rectText(window.frameGeometry())), 10000);
        const QStringList faults = corvalde::testing::windowFitFaults(&window);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
        QCOMPARE(table->minimumWidth() >= corvalde::columnsWidth(table), allShown);
    }

    // A stored geometry larger than the screen, or off it, opens within it;
    // one within it keeps its place and size.
    void storedGeometryBroughtOntoTheScreen_data()
    {
        QTest::addColumn<QRect>("stored");
        QTest::newRow("larger than the screen") << QRect(500, 400, 1600, 900);
        QTest::newRow("off its top left") << QRect(-300, -200, 800, 500);
        QTest::newRow("wholly off it") << QRect(3000, 2000, 800, 500);
        QTest::newRow("within it") << QRect(100, 80, 800, 500);
    }

    void storedGeometryBroughtOntoTheScreen()
    {
        QFETCH(QRect, stored);
        QWidget window;
        window.setObjectName(QStringLiteral("window"));
        window.move(stored.topLeft());
        window.resize(stored.size());
        corvalde::keepOnScreen(&window);
        corvalde::testing::shownWindowFaults(&window);
        // The frame lands once the platform reports it.
        QTRY_VERIFY2_WITH_TIMEOUT(available().contains(window.frameGeometry()), qPrintable(rectText(window.frameGeometry())), 10000);
        const QStringList faults = corvalde::testing::windowFitFaults(&window);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
        if (available().contains(QRect(stored.topLeft(), stored.size() + window.frameGeometry().size() - window.size()))) {
            QTRY_COMPARE_WITH_TIMEOUT(window.frameGeometry().topLeft(), stored.topLeft(), 10000);
            QCOMPARE(window.size(), stored.size());
        }
    }

    // A window started again with the position and size it kept opens where
    // it was, start after start, with the platform's frame or with none.
    void keptGeometryStaysFromStartToStart_data()
    {
        QTest::addColumn<bool>("frameless");
        QTest::addColumn<QRect>("stored");
        QTest::newRow("framed") << false << QRect(100, 80, 800, 500);
        QTest::newRow("frameless") << true << QRect(100, 80, 800, 500);
        QTest::newRow("frameless, the whole screen") << true << QRect(QPoint(0, 0), available().size());
        QTest::newRow("frameless, less room than a frame's allowance")
            << true << QRect(available().topLeft() + QPoint(4, 10), available().size() - QSize(8, 20));
    }

    void keptGeometryStaysFromStartToStart()
    {
        QFETCH(bool, frameless);
        QFETCH(QRect, stored);
        QPoint pos = stored.topLeft();
        QSize size = stored.size();
        for (int start = 0; start < 3; ++start) {
            QWidget window;
            window.setObjectName(QStringLiteral("window"));
            window.setWindowFlag(Qt::FramelessWindowHint, frameless);
            // Restored and kept as a program's main window does it.
            window.move(pos);
            window.resize(size);
            corvalde::keepOnScreen(&window);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QCOMPARE(window.frameGeometry() == window.geometry(), frameless);
            QTRY_COMPARE_WITH_TIMEOUT(window.pos(), stored.topLeft(), 10000);
            QCOMPARE(window.size(), stored.size());
            pos = window.pos();
            size = window.size();
        }
    }

    // A window that a later widget widens past the screen's edge is moved back within it.
    void widenedWindowMovedBackWithin()
    {
        QWidget window;
        window.setObjectName(QStringLiteral("window"));
        auto *layout = new QHBoxLayout(&window);
        auto *wide = new QWidget;
        layout->addWidget(wide);
        window.move(available().right() - 600, available().top() + 100);
        window.resize(400, 300);
        corvalde::keepOnScreen(&window);
        QVERIFY(corvalde::testing::shownWindowFaults(&window).isEmpty());
        wide->setMinimumWidth(1000);
        QTRY_VERIFY2_WITH_TIMEOUT(window.width() >= 1000 && available().contains(window.frameGeometry()),
                                  qPrintable(rectText(window.frameGeometry())), 10000);
    }

    // A box given a hidden parent (a hidden dialog of a shown window) opens
    // centred over the shown window, each kind of box.
    void boxOverTheVisibleWindow_data()
    {
        QTest::addColumn<int>("kind"); // 0 message, 1 self-closing, 2 choice
        QTest::newRow("message") << 0;
        QTest::newRow("self-closing notice") << 1;
        QTest::newRow("choice") << 2;
    }

    void boxOverTheVisibleWindow()
    {
        QFETCH(int, kind);
        QWidget main;
        main.setObjectName(QStringLiteral("main"));
        main.resize(700, 450);
        main.move(available().right() - 800, available().bottom() - 550);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        auto *hidden = new QDialog(&main);
        hidden->setObjectName(QStringLiteral("progress"));
        QPoint boxCentre;
        QPoint mainCentre;
        bool seen = false;
        std::function<void()> look = [&] {
            QMessageBox *box = openBox();
            if (!box || !box->windowHandle() || !box->windowHandle()->isExposed()) {
                QTimer::singleShot(20, look);
                return;
            }
            seen = true;
            boxCentre = box->frameGeometry().center();
            mainCentre = main.frameGeometry().center();
            box->done(QMessageBox::Ok);
        };
        QTimer::singleShot(20, look);
        const QString text = QStringLiteral("Конфигурация и расписание успешно считаны из прибора");
        if (kind == 0)
            Dialogs::instance().message(hidden, Dialogs::Icon::Information, QStringLiteral("T"), text);
        else if (kind == 1)
            Dialogs::instance().timedMessage(hidden, Dialogs::Icon::Information, QStringLiteral("T"), text, 20000);
        else
            Dialogs::instance().choice(hidden, QStringLiteral("T"), text, {QStringLiteral("Да"), QStringLiteral("Нет")}, 2);
        QVERIFY(seen);
        QVERIFY2((boxCentre - mainCentre).manhattanLength() <= 4,
                 qPrintable(QStringLiteral("box at %1,%2, window at %3,%4")
                                .arg(boxCentre.x()).arg(boxCentre.y()).arg(mainCentre.x()).arg(mainCentre.y())));
    }
};

CORVALDE_TEST_MAIN(TestCommonScreenFit)
#include "tst_common_screenfit.moc"
