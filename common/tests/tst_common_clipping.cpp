#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>
#include <memory>

#include "common/ui/screenfit.h"
#include "testing/support/clippedtexts.h"
#include "testing/support/testmain.h"
#include "testing/support/windowfit.h"

using Fixture = std::function<QWidget *()>;
Q_DECLARE_METATYPE(Fixture)

namespace {

QWidget *placed(QWidget *w, QWidget *parent, const QRect &geometry)
{
    w->setParent(parent);
    w->setGeometry(geometry);
    return w;
}

QWidget *plainWindow(const QSize &size)
{
    auto *window = new QWidget;
    window->setObjectName(QStringLiteral("window"));
    window->resize(size);
    return window;
}

// A slider in a frame: cut by the frame's right edge, or whole inside it.
QWidget *sliderInFrame(int x)
{
    QWidget *window = plainWindow(QSize(240, 100));
    auto *frame = new QFrame(window);
    frame->setObjectName(QStringLiteral("holder"));
    frame->setGeometry(10, 10, 120, 60);
    auto *slider = new QSlider(Qt::Horizontal);
    slider->setObjectName(QStringLiteral("slider"));
    placed(slider, frame, QRect(x, 10, 80, 20));
    return window;
}

// A tab widget whose tabs are drawn lower than their titles, or as high as
// they need.
QWidget *tabsOfHeight(int height)
{
    QWidget *window = plainWindow(QSize(400, 200));
    auto *tabs = new QTabWidget(window);
    tabs->setObjectName(QStringLiteral("tabs"));
    if (height > 0)
        tabs->setStyleSheet(QStringLiteral("QTabBar::tab { height: %1px; }").arg(height));
    tabs->addTab(new QWidget, QStringLiteral("Первая"));
    tabs->addTab(new QWidget, QStringLiteral("Вторая"));
    tabs->setGeometry(10, 10, 380, 180);
    return window;
}

// A table whose cell holds a text, at a column width.
QWidget *tableWithText(int columnWidth)
{
    QWidget *window = plainWindow(QSize(400, 200));
    auto *table = new QTableWidget(2, 2, window);
    table->setObjectName(QStringLiteral("table"));
    table->setGeometry(10, 10, 380, 180);
    table->setItem(0, 1, new QTableWidgetItem(QStringLiteral("Подключить")));
    table->setColumnWidth(1, columnWidth);
    return window;
}

// A table with a line edit placed in a cell of a column width.
QWidget *tableWithCellWidget(int columnWidth)
{
    QWidget *window = plainWindow(QSize(400, 200));
    auto *table = new QTableWidget(2, 2, window);
    table->setObjectName(QStringLiteral("table"));
    table->setGeometry(10, 10, 380, 180);
    auto *edit = new QLineEdit(QStringLiteral("1"));
    edit->setObjectName(QStringLiteral("cellEdit"));
    table->setCellWidget(0, 1, edit);
    table->setColumnWidth(1, columnWidth);
    return window;
}

// A tree whose item text needs more than its column gives, or not.
QWidget *treeWithText(int columnWidth)
{
    QWidget *window = plainWindow(QSize(400, 200));
    auto *tree = new QTreeWidget(window);
    tree->setObjectName(QStringLiteral("tree"));
    tree->setColumnCount(3);
    tree->setHeaderLabels({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    tree->setGeometry(10, 10, 380, 180);
    auto *item = new QTreeWidgetItem(tree, {QStringLiteral("1"), QStringLiteral("Подключить"), QString()});
    tree->addTopLevelItem(item);
    tree->setColumnWidth(0, 60);
    tree->setColumnWidth(1, columnWidth);
    return window;
}

// A dialog with a table of columns that needs a horizontal scroll bar: the
// screen has the room to show them all (columns of 100), or it has not
// (columns of 400).
QWidget *dialogWithColumns(int columnWidth)
{
    auto *dialog = new QDialog;
    dialog->setObjectName(QStringLiteral("dialog"));
    auto *table = new QTableWidget(1, 4, dialog);
    table->setObjectName(QStringLiteral("table"));
    for (int c = 0; c < 4; ++c)
        table->setColumnWidth(c, columnWidth);
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(table);
    dialog->resize(300, 200);
    return dialog;
}

// A dialog as wide as the screen leaves beside a window's frame, its columns
// over more pixels than its view has.
QWidget *dialogAtScreenWidth(int over)
{
    QWidget *dialog = dialogWithColumns(100);
    auto *table = dialog->findChild<QTableWidget *>(QStringLiteral("table"));
    dialog->resize(QGuiApplication::primaryScreen()->availableGeometry().width() - corvalde::kFrameAllowanceWidth, 200);
    dialog->show();
    if (!QTest::qWaitForWindowExposed(dialog))
        return dialog;
    const int columns = table->viewport()->width() + over;
    for (int c = 0; c < 4; ++c)
        table->setColumnWidth(c, columns / 4 + (c < columns % 4 ? 1 : 0));
    return dialog;
}

// A window whose page needs its vertical scroll bar: the screen has the room
// for the page (300 high), or it has not (3000 high).
QWidget *windowWithPage(int pageHeight)
{
    QWidget *window = plainWindow(QSize(300, 200));
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("page"));
    page->setMinimumSize(200, pageHeight);
    auto *area = new QScrollArea;
    area->setObjectName(QStringLiteral("area"));
    area->setWidget(page);
    area->setWidgetResizable(true);
    auto *layout = new QVBoxLayout(window);
    layout->addWidget(area);
    return window;
}

// A caption beside its spin box, placed a few pixels apart or over its last
// pixels, as a layout without spacing sets a field against a caption that
// fills its room.
QWidget *captionBesideSpinBox(int apart)
{
    QWidget *window = plainWindow(QSize(300, 60));
    auto *caption = new QLabel(QStringLiteral("Характеристика:"), window);
    caption->setObjectName(QStringLiteral("caption"));
    caption->setGeometry(QRect(QPoint(10, 10), caption->sizeHint()));
    auto *spin = new QSpinBox(window);
    spin->setObjectName(QStringLiteral("spin"));
    spin->setGeometry(QRect(QPoint(caption->geometry().right() + 1 + apart, 10), spin->sizeHint()));
    return window;
}

// A caption wrapped to two lines beside its button, placed alike.
QWidget *wrappedCaptionBesideButton(int apart)
{
    QWidget *window = plainWindow(QSize(300, 80));
    auto *caption = new QLabel(QStringLiteral("Исходное состояние:"), window);
    caption->setObjectName(QStringLiteral("caption"));
    caption->setWordWrap(true);
    const int width = caption->fontMetrics().horizontalAdvance(QStringLiteral("состояние:"));
    caption->setGeometry(10, 10, width, caption->heightForWidth(width));
    auto *button = new QPushButton(QStringLiteral("ON"), window);
    button->setObjectName(QStringLiteral("button"));
    button->setGeometry(QRect(QPoint(caption->geometry().right() + 1 + apart, 10), button->sizeHint()));
    return window;
}

// A text panel of a height showing one message.
QWidget *textPanel(int height)
{
    QWidget *window = plainWindow(QSize(300, 200));
    auto *panel = new QTextEdit(window);
    panel->setObjectName(QStringLiteral("panel"));
    panel->setReadOnly(true);
    panel->setPlainText(QStringLiteral("The log of events WAS SUCCESSFULLY read from device, all of its records"));
    panel->setGeometry(10, 10, 160, height);
    return window;
}

// A status list of one message in an item of a height.
QWidget *statusList(int itemHeight)
{
    QWidget *window = plainWindow(QSize(300, 100));
    auto *list = new QListWidget(window);
    list->setObjectName(QStringLiteral("status"));
    list->setWordWrap(true);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    auto *item = new QListWidgetItem(QStringLiteral("Read"));
    item->setSizeHint(QSize(40, itemHeight));
    list->addItem(item);
    list->setGeometry(10, 10, 280, 40);
    return window;
}

// A status list of one wrapped message naming a file, in an item high enough
// for its lines: a name of one word wider than the list, or of words.
QWidget *statusListOfFile(const QString &name)
{
    QWidget *window = plainWindow(QSize(300, 140));
    auto *list = new QListWidget(window);
    list->setObjectName(QStringLiteral("status"));
    list->setWordWrap(true);
    auto *item = new QListWidgetItem(QStringLiteral("Written to the file : ") + name);
    item->setSizeHint(QSize(40, 100));
    list->addItem(item);
    list->setGeometry(10, 10, 280, 120);
    return window;
}

// A key field of a width holding its six digits.
QWidget *keyField(int width)
{
    QWidget *window = plainWindow(QSize(200, 60));
    auto *field = new QLineEdit(QStringLiteral("123456"), window);
    field->setObjectName(QStringLiteral("key"));
    field->setGeometry(10, 10, width, 24);
    return window;
}

// A window of two tabs whose second one, once opened, asks for width:
// the room of the screen or more than it.
QWidget *tabWideningOnOpen(int width)
{
    QWidget *window = plainWindow(QSize(400, 200));
    auto *tabs = new QTabWidget(window);
    tabs->setObjectName(QStringLiteral("tabs"));
    tabs->addTab(new QWidget, QStringLiteral("Первая"));
    auto *later = new QWidget;
    tabs->addTab(later, QStringLiteral("Вторая"));
    auto *layout = new QVBoxLayout(window);
    layout->addWidget(tabs);
    QObject::connect(tabs, &QTabWidget::currentChanged, later, [later, width](int index) {
        if (index == 1)
            later->setMinimumWidth(width);
    });
    return window;
}

// A window holding a widget whose least width the screen can give, or not.
QWidget *widgetOfLeastWidth(int width)
{
    QWidget *window = plainWindow(QSize(400, 200));
    auto *wide = new QWidget;
    wide->setObjectName(QStringLiteral("wide"));
    wide->setMinimumWidth(width);
    auto *layout = new QVBoxLayout(window);
    layout->addWidget(wide);
    return window;
}

} // namespace

// The shared clipping check, on small windows that show each kind of cut a
// user sees, and on the same windows without it.
class TestCommonClipping : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!corvalde::testing::setScreenSize(corvalde::testing::kSmallScreen))
            QSKIP("the platform keeps its own screen size");
    }

    void findsWhatAUserSees_data()
    {
        QTest::addColumn<Fixture>("fixture");
        QTest::addColumn<QString>("finding"); // empty: nothing to find

        QTest::newRow("slider cut by its frame") << Fixture([] { return sliderInFrame(60); })
                                                 << QStringLiteral("slider: cut by its parents");
        QTest::newRow("slider inside its frame") << Fixture([] { return sliderInFrame(10); }) << QString();

        QTest::newRow("tabs lower than their titles") << Fixture([] { return tabsOfHeight(6); })
                                                      << QStringLiteral("tab 0: \"Первая\"");
        QTest::newRow("tabs as high as they need") << Fixture([] { return tabsOfHeight(0); }) << QString();

        QTest::newRow("table cell elided") << Fixture([] { return tableWithText(30); })
                                           << QStringLiteral("table cell 0,1: \"Подключить\"");
        QTest::newRow("table cell whole") << Fixture([] { return tableWithText(150); }) << QString();
        QTest::newRow("cell widget cut") << Fixture([] { return tableWithCellWidget(12); })
                                         << QStringLiteral("table cell 0,1: cellEdit");
        QTest::newRow("cell widget whole") << Fixture([] { return tableWithCellWidget(100); }) << QString();
        QTest::newRow("tree item elided") << Fixture([] { return treeWithText(30); })
                                          << QStringLiteral("tree cell 0,1: \"Подключить\"");
        QTest::newRow("tree item whole") << Fixture([] { return treeWithText(150); }) << QString();

        QTest::newRow("dialog narrower than its columns and the screen")
            << Fixture([] { return dialogWithColumns(100); }) << QStringLiteral("table: columns past the view");
        QTest::newRow("columns wider than the screen") << Fixture([] { return dialogWithColumns(400); }) << QString();
        QTest::newRow("columns past a dialog as wide as the screen allows")
            << Fixture([] { return dialogAtScreenWidth(3); }) << QString();
        QTest::newRow("window lower than its page and the screen")
            << Fixture([] { return windowWithPage(300); }) << QStringLiteral("area: page past the view");
        QTest::newRow("page higher than the screen") << Fixture([] { return windowWithPage(3000); }) << QString();

        QTest::newRow("caption against its spin box") << Fixture([] { return captionBesideSpinBox(-3); })
                                                      << QStringLiteral("caption: \"Характеристика:\" runs into spin");
        QTest::newRow("caption apart from its spin box") << Fixture([] { return captionBesideSpinBox(6); })
                                                         << QString();
        QTest::newRow("wrapped caption against its button")
            << Fixture([] { return wrappedCaptionBesideButton(-3); })
            << QStringLiteral("caption: \"Исходное состояние:\" runs into button");
        QTest::newRow("wrapped caption apart from its button")
            << Fixture([] { return wrappedCaptionBesideButton(6); }) << QString();

        QTest::newRow("text panel scrolls one message") << Fixture([] { return textPanel(40); })
                                                        << QStringLiteral("panel: one message needs scroll arrows");
        QTest::newRow("text panel shows one message") << Fixture([] { return textPanel(120); }) << QString();
        QTest::newRow("status list scrolls one message")
            << Fixture([] { return statusList(45); }) << QStringLiteral("status row 0: \"Read\" needs scroll arrows");
        QTest::newRow("status list shows one message") << Fixture([] { return statusList(30); }) << QString();
        QTest::newRow("status list elides a long file name")
            << Fixture([] { return statusListOfFile(QStringLiteral("relay_block_event_log_saved_by_a_new_user_today.db")); })
            << QStringLiteral("status row 0: \"Written to the file : relay_block_event_log_saved_by_a_new_user_today.db\" drawn as");
        QTest::newRow("status list wraps a file name of words")
            << Fixture([] { return statusListOfFile(QStringLiteral("relay block event log saved by a new user today.db")); })
            << QString();

        QTest::newRow("later tab widens the window past the screen")
            << Fixture([] { return tabWideningOnOpen(1400); }) << QStringLiteral("tab \"Вторая\": window: ");
        QTest::newRow("later tab widens the window within the screen")
            << Fixture([] { return tabWideningOnOpen(900); }) << QString();
        QTest::newRow("least width past the screen") << Fixture([] { return widgetOfLeastWidth(1400); })
                                                     << QStringLiteral("window: needs at least");
        QTest::newRow("least width within the screen") << Fixture([] { return widgetOfLeastWidth(900); }) << QString();

        QTest::newRow("field narrower than its digits") << Fixture([] { return keyField(30); })
                                                        << QStringLiteral("key: \"123456\"");
        QTest::newRow("field as wide as its digits") << Fixture([] { return keyField(90); }) << QString();
    }

    void findsWhatAUserSees()
    {
        QFETCH(Fixture, fixture);
        QFETCH(QString, finding);
        std::unique_ptr<QWidget> window(fixture());
        const QStringList found = corvalde::testing::shownTabsFaults(window.get());
        const QString all = found.join(QLatin1String("; "));
        if (finding.isEmpty()) {
            QVERIFY2(found.isEmpty(), qPrintable(all));
            return;
        }
        // One line for the cut, in the check's own form.
        QVERIFY2(all.contains(finding), qPrintable(all));
        for (const QString &line : found)
            QVERIFY2(line.contains(QLatin1String(": ")), qPrintable(line));
    }

    // Every finding names what it needs and what it has, where it measures.
    void findingsNameTheirMeasures()
    {
        std::unique_ptr<QWidget> window(captionBesideSpinBox(-3));
        const QStringList found = corvalde::testing::shownWindowFaults(window.get());
        QCOMPARE(found.size(), 1);
        QVERIFY2(QRegularExpression(QStringLiteral("\\(needs \\d+, has \\d+\\)$")).match(found.first()).hasMatch(),
                 qPrintable(found.first()));
    }
};

CORVALDE_TEST_MAIN(TestCommonClipping)
#include "tst_common_clipping.moc"
