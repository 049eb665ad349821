/*
 * Tests the main window's configuration and timetable pages: loading a device block, checking and
 * writing it, editing rows and closing with unsaved changes. Tests without a device pass a
 * hand-built 1024-byte block to the window's slot; the others connect to a simulated fog generator
 * and look at the block it ends up storing. Questions are answered in advance through the scripted
 * dialogs, which also record their texts. Rows, labels and buttons are read from the live window,
 * so a helper's result holds for the moment of the call. The window is released before the
 * simulator.
 */
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolTip>
#include <QtEndian>
#include <QtTest>

#include <memory>

#include "common/core/crc16.h"
#include "nebrix/data/datainformation.h"
#include "nebrix/ui/mainwindow.h"
#include "nebrix/ui/timetablerow.h"
#include "nebrix/ui/widgets/circledateedit.h"
#include "nebrix/ui/widgets/circlespinbox.h"
#include "nebrix/ui/widgets/circletimeedit.h"
#include "testing/sim/fog/foggeneratorsim.h"
#include "testing/support/clippedtexts.h"
#include "testing/support/scripteddialogs.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"
#include "testing/support/windowfit.h"
#include "window_fixture.h"

using corvalde::Dialogs;
using corvalde::sim::FogGeneratorSim;
using corvalde::testing::ScriptedDialogs;
using corvalde::testing::TempFolder;
using window_fixture::child;

namespace {

// The item's text in the Russian window, which makeWindow() sets up by default; a window in
// another language needs its own text.
const QString kCustom = QStringLiteral("Пользовательский");
// Stands where a date is not known. connectToSim() takes the change of this text as the sign that
// a configuration has been read.
const QString kNoDate = QStringLiteral("----------");
// The first five of the seven day flags, which a timetable entry stores as the mask 0x1F.
const QList<bool> kWorkdays{true, true, true, true, true, false, false};
const QString kWriteOk = QStringLiteral("Конфигурация и расписание успешно записаны в прибор");

// One timetable entry as the device stores it: day numbers and the packed
// word big-endian.
QByteArray entry(const QDate &begin, const QDate &end, int beginMinute, int endMinute, quint8 days, int status = 0)
{
    // Dates are stored as days since this one in 16 bits: 01.03.2021 is day 18687 = 0x48ff.
    const QDate epoch(1970, 1, 1);
    QByteArray e(8, '\0');
    qToBigEndian(quint16(epoch.daysTo(begin)), e.data());
    qToBigEndian(quint16(epoch.daysTo(end)), e.data() + 2);
    // Begin minute from bit 21, end minute from bit 10, day flags in the low seven bits. For 8:00
    // to 20:00 on workdays, 480 << 21 is 0x3c000000 and 1200 << 10 is 0x0012c000, which with 0x1f
    // make 0x3c12c01f.
    quint32 word = (quint32(beginMinute) << 21) | (quint32(endMinute) << 10) | days;
    // Status 0 sets neither bit; 1 and 2 have one each, just above the day flags.
    if (status == 1)
        word |= 1u << 7;
    if (status == 2)
        word |= 1u << 8;
    qToBigEndian(word, e.data() + 4);
    return e;
}

// A stand-alone device's block: settings bytes 0x010-0x015 and timetable entries from 0x280.
QByteArray block(const QByteArray &settings, const QList<QByteArray> &entries = {})
{
    // Filled with 0xFF because that is how an unused timetable entry looks, so the table ends
    // after the given entries without a count.
    QByteArray b(1024, char(0xFF));
    b.replace(0, 4, "GLT2");
    b.replace(4, 4, QByteArray::fromHex("01000000"));
    b.replace(8, 4, QByteArray::fromHex("c88c3b60")); // 28.02.2021 12:30:00
    // In order: volume code, Turbo, ECO, mute, output code and custom seconds. 08 00 01 00 02 0a
    // is the custom volume with ECO on, the second output mode and 10 seconds. The replaced length
    // equals the new one, so the block keeps its size.
    b.replace(0x010, settings.size(), settings);
    // Entries must be 8 bytes long and at most 47: a 48th would end at 640 + 8 * 48 = 1024 and
    // overwrite the checksum's place at 1022.
    for (int i = 0; i < entries.size(); ++i)
        b.replace(0x280 + 8 * i, 8, entries.at(i));
    // Computed last, over everything before it, and stored low byte first, unlike the big-endian
    // entries.
    const quint16 crc = corvalde::crc16(b, 0, 1022);
    b[1022] = char(crc & 0xFF);
    b[1023] = char(crc >> 8);
    return b;
}

QList<quint8> commands(const QList<QByteArray> &requests)
{
    // The command is byte 3 of a request; shorter requests have none and are passed over.
    QList<quint8> out;
    for (const QByteArray &r : requests) {
        if (r.size() > 3)
            out << quint8(r.at(3));
    }
    return out;
}

// Takes the first of the line edits the time edit is made of as a sample of its look. The edit
// must contain at least one.
QString fieldStyle(CircleTimeEdit *e)
{
    return e->findChildren<QLineEdit *>().value(0)->styleSheet();
}

// Asks a fresh edit for its error look instead of spelling the style out, so the tests follow a
// change of colours.
QString errorFieldStyle()
{
    CircleTimeEdit reference;
    reference.setErrorStyle();
    return fieldStyle(&reference);
}

// Delivers one wheel step straight to the widget, wherever the pointer is, and returns after it
// has been handled. A positive delta turns the wheel up, a negative one down.
void wheel(QWidget *w, int delta)
{
    const QPoint at(5, 5);
    QWheelEvent event(at, w->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &event);
}

} // namespace

class TestNebrixMainWindowConfig : public QObject, private window_fixture::TestPlace
{
    Q_OBJECT

    std::unique_ptr<FogGeneratorSim> sim;
    std::unique_ptr<MainWindow> window;

    // Without a simulator the USB filter matches no device.
    MainWindow *makeWindow(const QString &port = QString(), const QByteArray &language = "ru_RU")
    {
        const char *filter = port.isEmpty() ? "ffff" : "0";
        QByteArray setting = window_fixture::settingFile(port, filter, filter);
        // A plain text replacement: it works as long as the fixture's file contains exactly this
        // Russian line, and otherwise leaves the language as it was.
        setting.replace("Current_Language=\"ru_RU\"", "Current_Language=\"" + language + '"');
        folder->writeFile(QStringLiteral("Setting.cfg"), setting);
        // The variable belongs to the whole process, so it is written even for an empty port; that
        // clears the port of an earlier test.
        qputenv("CORVALDE_EXTRA_PORTS", port.toUtf8());
        window = std::make_unique<MainWindow>(StartArguments(), 1); // the stand-alone window
        return window.get();
    }

    // Connected to the simulated device, its first read done.
    MainWindow *connectToSim(quint8 dip, const QByteArray &configuration = QByteArray())
    {
        // DIP switches and configuration are set before the start, so the window's first read
        // already finds them. An empty configuration keeps the simulator's own block.
        sim = std::make_unique<FogGeneratorSim>();
        sim->logic().setDip(dip);
        if (!configuration.isEmpty())
            sim->logic().setConfiguration(configuration);
        QString error;
        if (!sim->start(&error))
            qFatal("%s", qPrintable(error));
        MainWindow *w = makeWindow(sim->portPath());
        w->show();
        if (!QTest::qWaitFor([&] { return label("labelTimeChangedConfig") != kNoDate; }, 10000))
            qFatal("no configuration read");
        // Gives work the window still has queued after that label a chance to run.
        QTest::qWait(100);
        return w;
    }

    QString label(const char *name) const { return child<QLabel>(window.get(), name)->text(); }
    QComboBox *combo(const char *name) const { return child<QComboBox>(window.get(), name); }
    QPushButton *button(const char *name) const { return child<QPushButton>(window.get(), name); }
    // Refers to the window's own list, so its size follows every change. Pointers to rows must be
    // fetched again after a delete or a reload.
    const QList<TimeTableRow *> &rows() const { return window->getTimeTableRows(); }

    // Adds equal rows of status 0, each valid and eleven days long counting both ends. They are
    // numbered once at the end, as adding through this call leaves the numbers to the caller.
    void addRows(int n, const QDate &begin = QDate(2021, 1, 1))
    {
        for (int i = 0; i < n; ++i)
            window->addTimeTableRow(0, begin, begin.addDays(10), QTime(8, 0), QTime(20, 0), kWorkdays);
        window->renumberTimeTableRows();
    }

    // The rows' periods from top to bottom, so that one comparison checks count, order and dates.
    QStringList periods() const
    {
        QStringList out;
        for (const TimeTableRow *r : rows())
            out << r->beginDateEdit->date().toString(QStringLiteral("dd.MM")) + QLatin1Char('-')
                       + r->endDateEdit->date().toString(QStringLiteral("dd.MM"));
        return out;
    }

    int asked(const QString &title) const
    {
        int n = 0;
        for (const auto &a : dialogs->asked())
            n += a.title == title ? 1 : 0;
        return n;
    }

    QString lastText() const { return dialogs->asked().isEmpty() ? QString() : dialogs->asked().last().text; }

private slots:
    // Set once for the whole class, before the first window is made.
    void initTestCase() { MainWindow::setProgramFolder(QStringLiteral(NEBRIX_PROGRAM_DIR)); }

    void init()
    {
        QVERIFY(enterPlace());
    }

    void cleanup()
    {
        window.reset();
        sim.reset();
        // A tooltip belongs to the application, not to the window, and its text could otherwise be
        // taken for one of the next test.
        QToolTip::hideText();
        leavePlace();
    }

    // With a device's data on every page, in the window as it opens and
    // maximized on a laptop's screen, in the desktop's style and in Qt's
    // plain one: every text whole.
    void deviceDataReadsWhole_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<bool>("maximized");
        QTest::addColumn<int>("dip");
        // Two styles, two window sizes and three DIP settings make twelve rows.
        for (const char *style : {"Fusion", "Windows"}) {
            for (bool maximized : {false, true}) {
                for (int dip : {0x00, 0x09, 0x3F})
                    QTest::addRow("%s, %s, DIP %02x", style, maximized ? "maximized" : "as opened", dip)
                        << QString::fromLatin1(style) << maximized << dip;
            }
        }
    }

    void deviceDataReadsWhole()
    {
        QFETCH(QString, style);
        QFETCH(bool, maximized);
        QFETCH(int, dip);
        if (!corvalde::testing::setScreenSize(corvalde::testing::kSmallScreen))
            QSKIP("the platform keeps its screen size");
        const QString before = QApplication::style()->objectName();
        QApplication::setStyle(style);
        // Restores the style on every way out, including a failed check that returns early; the
        // application outlives this test.
        const auto restore = qScopeGuard([&] { QApplication::setStyle(before); });
        const QByteArray b = block(QByteArray::fromHex("08000100020a"),
                                   {entry({2021, 5, 10}, {2021, 12, 31}, 480, 1200, 0x1F),
                                    entry({2021, 3, 1}, {2021, 6, 30}, 480, 1200, 0x7F)});
        MainWindow *w = connectToSim(quint8(dip), b);
        if (maximized) {
            window_fixture::maximizeByHand(w);
        }
        auto *tabs = child<QTabWidget>(w, "tabWidget");
        // Faults are collected over all pages before the check, so one failure message names them
        // together. A page has to be the current one to be laid out and looked at.
        QStringList faults;
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            faults += corvalde::testing::shownWindowFaults(w);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral(" | "))));
    }

    // ---- loading a block ----

    void readFillsThePage()
    {
        // The entries are deliberately out of order: the latest begin comes first, and two share a
        // begin but not an end.
        const QByteArray b = block(QByteArray::fromHex("08000100020a"),
                                   {entry({2021, 5, 10}, {2021, 12, 31}, 480, 1200, 0x1F),
                                    entry({2021, 3, 1}, {2021, 6, 30}, 480, 1200, 0x1F),
                                    entry({2021, 3, 1}, {2021, 3, 31}, 480, 1200, 0x1F)});
        MainWindow *w = connectToSim(0x09, b);
        QCOMPARE(label("labelTimeChangedConfig"), QStringLiteral("28.02.2021 12:30:00"));
        QCOMPARE(combo("comboBoxDuration")->currentText(), kCustom);
        QCOMPARE(combo("comboBoxOutput")->currentText(), QStringLiteral("Прерывистый (0.5 Гц)"));
        QCOMPARE(w->getDurationSpinBox()->value(), 10);
        QVERIFY(!w->getDurationSpinBox()->isHidden());
        // The estimate is two to four cubic metres per second: 10 seconds give 20 and 40.
        QCOMPARE(label("labelSecConvert"), QStringLiteral("Ориентировочно!\n(20м³ / 40м³)"));
        QVERIFY(button("pushButtonECO")->isChecked());
        QCOMPARE(button("pushButtonECO")->text(), QStringLiteral("Включено"));
        QVERIFY(!button("pushButtonTurbo")->isChecked());
        QCOMPARE(button("pushButtonTurbo")->text(), QStringLiteral("Выключено"));
        // Rows are sorted by begin and, where that is equal, by end, so the block's last entry
        // comes first.
        QCOMPARE(periods(), (QStringList{QStringLiteral("01.03-31.03"), QStringLiteral("01.03-30.06"),
                                         QStringLiteral("10.05-31.12")}));
        QCOMPARE(rows().at(0)->numberLabel->text(), QStringLiteral("1)"));
        QCOMPARE(rows().at(2)->numberLabel->text(), QStringLiteral("3)"));
        QCOMPARE(rows().at(1)->beginTimeEdit->time(), QTime(8, 0));
        QCOMPARE(rows().at(1)->endTimeEdit->time(), QTime(20, 0));
        QCOMPARE(rows().at(1)->days, kWorkdays);

        // Closing right after a read must ask nothing, although the rows now stand in another
        // order than the block's entries.
        dialogs->clear();
        QVERIFY(w->close());
        QVERIFY(dialogs->asked().isEmpty());
    }

    // The page knows the custom item by its translated text, as the list names it.
    void englishCustomDuration()
    {
        MainWindow *w = makeWindow(QString(), "en_EN");
        // Item 7 belongs to volume code 08: the stored codes count from 1, the list from 0.
        QCOMPARE(combo("comboBoxDuration")->itemText(7), QStringLiteral("Custom"));
        w->sl_setConfiguration(block(QByteArray::fromHex("08000100010a")));
        QCOMPARE(combo("comboBoxDuration")->currentText(), QStringLiteral("Custom"));
        QVERIFY(!w->getDurationSpinBox()->isHidden());
        QCOMPARE(w->getDurationSpinBox()->value(), 10);
        QCOMPARE(label("labelSecConvert"), QStringLiteral("Approximately!\n(20m³ / 40m³)"));
        QCOMPARE(button("pushButtonECO")->text(), QStringLiteral("On"));
        // Zero seconds is an error only for the custom volume, so result 2 shows that the write
        // check recognises the English item as well.
        w->getDurationSpinBox()->setValue(0);
        QCOMPARE(w->checkConfigurationToWrite(), 2);
    }

    void turboBlockLocksTheVolume()
    {
        MainWindow *w = makeWindow();
        // Its own state: the frame around it follows the DIP switches.
        const auto volumeEnabled = [w] {
            return child<QFrame>(w, "frameDuration")->isEnabledTo(child<QFrame>(w, "F_ConfigDevice"));
        };
        QVERIFY(volumeEnabled());
        w->sl_setConfiguration(block(QByteArray::fromHex("080100000119")));
        QVERIFY(!volumeEnabled());
        QCOMPARE(label("labelSecConvert"), QStringLiteral("Включен режим\n\"Turbo\"!"));
        QCOMPARE(button("pushButtonTurbo")->text(), QStringLiteral("Включено"));
        // The switches sit in the frame the DIP switches lock: the click's own handling.
        button("pushButtonTurbo")->setChecked(false);
        // setChecked() does not emit clicked(), so the slot is called by hand. With Turbo off, the
        // 25 seconds of the block (0x19) count again and give 50 and 100.
        w->sl_pushButtonDIP_clicked(false);
        QCOMPARE(button("pushButtonTurbo")->text(), QStringLiteral("Выключено"));
        QVERIFY(volumeEnabled());
        QCOMPARE(label("labelSecConvert"), QStringLiteral("Ориентировочно!\n(50м³ / 100м³)"));
    }

    void outOfRangeDuration()
    {
        MainWindow *w = makeWindow();
        CircleSpinBox *spin = w->getDurationSpinBox();
        // 0xa1 is 161, one above the highest valid value.
        w->sl_setConfiguration(block(QByteArray::fromHex("0800000001a1")));
        // The box must not open inside the slot itself; it comes from the event loop afterwards,
        // hence first 0 and then 1.
        QCOMPARE(asked(QStringLiteral("Ошибка пользовательского режима")), 0);
        QTRY_COMPARE(asked(QStringLiteral("Ошибка пользовательского режима")), 1);
        QCOMPARE(lastText(), QStringLiteral("В приборе содержится некорректное значение пользовательского режима "
                                            "(=161 сек.)\nУстановите корректное значение (от 1 до 160 сек.)"));
        QCOMPARE(dialogs->asked().last().icon, Dialogs::Icon::Critical);
        // The bad value is replaced by zero. The minimum drops from 1 to 0 to let the box hold it
        // until a valid number is entered.
        QCOMPARE(spin->value(), 0);
        QCOMPARE(spin->circleMinimum(), 0);
        QVERIFY(spin->styleSheet().startsWith(QStringLiteral("QSpinBox{background-color: red; color: yellow;}")));
        QCOMPARE(label("labelSecConvert"), QStringLiteral("Некорректное\nзначение!!!"));
        // Not written as it stands.
        QVERIFY(!w->sl_pushButtonWriteConfig_clicked());
        QCOMPARE(dialogs->asked().last().title, QStringLiteral("Запись конфигурации"));
    }

    void storedZeroStaysZero()
    {
        MainWindow *w = makeWindow();
        CircleSpinBox *spin = w->getDurationSpinBox();
        w->sl_setConfiguration(block(QByteArray::fromHex("080000000100")));
        // Long enough for a late box to appear: unlike 161, a stored zero is marked on the page
        // but not reported.
        QTest::qWait(300);
        QCOMPARE(spin->value(), 0);
        QCOMPARE(label("labelSecConvert"), QStringLiteral("Некорректное\nзначение!!!"));
        QVERIFY(dialogs->asked().isEmpty());
        QCOMPARE(w->checkConfigurationToWrite(), 2);
        // A valid value brings the circle back to 1 .. 160.
        spin->setValue(5);
        QCOMPARE(spin->circleMinimum(), 1);
        QVERIFY(spin->styleSheet().startsWith(QStringLiteral("QSpinBox{background-color: white;")));
        QCOMPARE(w->checkConfigurationToWrite(), 0);
    }

    void unknownCodeKeepsSelection()
    {
        // First a known state, then code 09 for both lists, which matches no item. The earlier
        // choice must stay, and with it the hidden seconds field.
        MainWindow *w = makeWindow();
        w->sl_setConfiguration(block(QByteArray::fromHex("030000000200")));
        const QString volume = combo("comboBoxDuration")->currentText();
        QVERIFY(volume.startsWith(QStringLiteral("100-150")));
        w->sl_setConfiguration(block(QByteArray::fromHex("090000000900")));
        QCOMPARE(combo("comboBoxDuration")->currentText(), volume);
        QCOMPARE(combo("comboBoxOutput")->currentText(), QStringLiteral("Прерывистый (0.5 Гц)"));
        QVERIFY(w->getDurationSpinBox()->isHidden());
    }

    void choosingCustom()
    {
        MainWindow *w = makeWindow();
        CircleSpinBox *spin = w->getDurationSpinBox();
        QVERIFY(spin->isHidden());
        // Set while the field is hidden, to show that choosing the custom item starts again from 1
        // and does not bring back an old number.
        spin->setValue(25);
        combo("comboBoxDuration")->setCurrentText(kCustom);
        QCOMPARE(spin->value(), 1);
        QVERIFY(!spin->isHidden());
        QCOMPARE(label("labelSecConvert"), QStringLiteral("Ориентировочно!\n(2м³ / 4м³)"));
        combo("comboBoxDuration")->setCurrentIndex(0);
        QVERIFY(spin->isHidden());
        QCOMPARE(label("labelSecConvert"), QString());
    }

    void readQuestions()
    {
        MainWindow *w = connectToSim(0x09);
        Q_UNUSED(w)
        sim->clearRequests();
        // Drops any boxes shown while connecting, so sizes and indexes below start from zero.
        // pushChoice() answers a box by the position of its button, counted from 1.
        dialogs->clear();
        dialogs->pushChoice(2); // "Нет"
        button("pushButtonReadTimeTable")->click();
        QCOMPARE(dialogs->asked().size(), 1);
        QCOMPARE(dialogs->asked().at(0).title, QStringLiteral("Предупреждение"));
        QCOMPARE(dialogs->asked().at(0).text,
                 QStringLiteral("Выставленное расписание будет заменено на считанное из прибора.\nПродолжить?"));
        // Time for a wrongly sent read to reach the simulator before its absence is checked.
        QTest::qWait(300);
        QVERIFY(!commands(sim->requests()).contains(0x18));

        // The configuration page asks about its parameters; "Да" reads the block.
        w->removeAllTimeTableRows();
        // The table is empty now, so the row that appears at the end can only come from the read.
        w->renumberTimeTableRows();
        dialogs->pushChoice(1);
        button("pushButtonReadConfig")->click();
        QCOMPARE(dialogs->asked().at(1).text, QStringLiteral("Выставленные параметры конфигурации будут заменены на "
                                                             "считанные из прибора.\nПродолжить?"));
        QTRY_VERIFY_WITH_TIMEOUT(commands(sim->requests()).contains(0x18), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(rows().size(), 1, 5000); // the device's one entry again
    }

    // ---- the write check ----

    void writeChecks_data()
    {
        QTest::addColumn<bool>("wrongRow");
        QTest::addColumn<bool>("emptyOption");
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("start");
        const QString tt = QStringLiteral("Запись расписания");
        // Results: 1 for a wrong row, 2 for a wrong option, 3 for too many rows. With two errors
        // at once the row's is the one reported.
        QTest::newRow("wrong row and empty option")
            << true << true << 1 << 1 << tt << QStringLiteral("В выставленном расписании присуствуют ошибки\n");
        QTest::newRow("empty option") << false << true << 1 << 2 << QStringLiteral("Запись конфигурации")
                                      << QStringLiteral("В выставленной конфигурации присуствуют ошибки\n");
        QTest::newRow("48 rows") << false << false << 48 << 3 << tt
                                 << QStringLiteral("Недопустимое количество записей в расписании\nРекомендация: "
                                                   "попробуйте уменьшить количество записей в расписании до 47 и");
    }

    void writeChecks()
    {
        QFETCH(bool, wrongRow);
        QFETCH(bool, emptyOption);
        QFETCH(int, rowCount);
        QFETCH(int, result);
        QFETCH(QString, title);
        QFETCH(QString, start);
        MainWindow *w = makeWindow();
        addRows(rowCount);
        // The rows begin on 01.01.2021, so this end lies a month before the begin.
        if (wrongRow)
            rows().at(0)->endDateEdit->setDate(QDate(2020, 12, 1));
        // Index -1 leaves the list without a selection.
        if (emptyOption)
            combo("comboBoxOutput")->setCurrentIndex(-1);
        QCOMPARE(w->checkConfigurationToWrite(), result);
        QVERIFY(!w->sl_pushButtonWriteConfig_clicked());
        // One box after both calls: the check just returns its result, and the write slot is what
        // reports it.
        QCOMPARE(dialogs->asked().size(), 1);
        QCOMPARE(dialogs->asked().at(0).icon, Dialogs::Icon::Critical);
        QCOMPARE(dialogs->asked().at(0).title, title);
        QVERIFY2(dialogs->asked().at(0).text.startsWith(start), qPrintable(dialogs->asked().at(0).text));
    }

    void loadedWrongRowBlocksTheWrite()
    {
        MainWindow *w = makeWindow();
        // Inverted interval: shown red, and the write check sees it.
        w->sl_setConfiguration(block(QByteArray::fromHex("010000000100"),
                                     {entry({2021, 3, 1}, {2021, 3, 31}, 1200, 480, 0x1F)}));
        // The faulty entry, 20:00 to 8:00, is kept as a row so the user can see and correct it.
        QCOMPARE(rows().size(), 1);
        QVERIFY(!rows().at(0)->errorIcon->isHidden());
        QCOMPARE(w->checkConfigurationToWrite(), 1);
    }

    // ---- writing to the device ----

    void writeStoresWidgetsAndRows()
    {
        // With these switches the window may configure the device, so the write goes out without
        // the box that dipBoxHoldsTheWrite() tests.
        MainWindow *w = connectToSim(0x00);
        combo("comboBoxDuration")->setCurrentText(kCustom);
        w->getDurationSpinBox()->setValue(25);
        button("pushButtonECO")->click();
        combo("comboBoxOutput")->setCurrentIndex(1);
        w->removeAllTimeTableRows();
        w->addTimeTableRow(0, QDate(2021, 3, 1), QDate(2021, 3, 31), QTime(8, 0), QTime(20, 0), kWorkdays);
        w->renumberTimeTableRows();
        dialogs->clear();
        sim->clearRequests();
        button("pushButtonWriteTimeTable")->click();
        QTRY_COMPARE_WITH_TIMEOUT(sim->logic().configurationWrites(), 1, 8000);
        const QByteArray stored = sim->logic().configuration();
        // The page's choices as bytes: custom volume 08, ECO 01, second output mode 02 and 25
        // seconds as 0x19.
        QCOMPARE(stored.mid(0x010, 6).toHex(' '), QByteArray("08 00 01 00 02 19"));
        // Days 18687 and 18717 for 01.03 and 31.03.2021, then the packed times and days. The entry
        // after it stays 0xFF, which ends the table.
        QCOMPARE(stored.mid(0x280, 8).toHex(' '), QByteArray("48 ff 49 1d 3c 12 c0 1f"));
        QCOMPARE(stored.mid(0x288, 8), QByteArray(8, char(0xFF)));
        QTRY_VERIFY_WITH_TIMEOUT(dialogs->messageTexts().contains(kWriteOk), 8000);
        QCOMPARE(rows().size(), 1); // reloaded from the read-back
        // compareWithDevice() writes to this argument; its false result means the page equals what
        // was read from the device.
        int kind = -1;
        QVERIFY(!w->compareWithDevice(kind));
    }

    void dipBoxHoldsTheWrite()
    {
        MainWindow *w = connectToSim(0x09);
        const int writes = sim->logic().configurationWrites();
        // Both flags start opposite to what is expected, so the test also fails if the box does
        // not appear.
        bool retryAtFirst = true;
        bool retryLater = false;
        // Started before the slot is called, because the slot stays in the box's modal loop. This
        // box is a real QMessageBox and is therefore found as the active modal widget, not
        // answered through the scripted dialogs.
        QTimer::singleShot(100, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            retryAtFirst = box->button(QMessageBox::Retry)->isEnabled();
            // Switched on the device while the box is open: the window has to notice by itself and
            // enable Retry, within three seconds.
            sim->logic().setDip(0x00);
            retryLater = QTest::qWaitFor([box] { return box->button(QMessageBox::Retry)->isEnabled(); }, 3000);
            box->button(QMessageBox::Retry)->click();
        });
        QVERIFY(w->sl_pushButtonWriteConfig_clicked());
        QVERIFY(!retryAtFirst);
        QVERIFY(retryLater);
        QTRY_COMPARE_WITH_TIMEOUT(sim->logic().configurationWrites(), writes + 1, 8000);
        QTRY_VERIFY_WITH_TIMEOUT(dialogs->messageTexts().contains(kWriteOk), 8000);

        // "Закрыть" abandons.
        sim->logic().setDip(0x01);
        // The window must have learned of the new switches first; otherwise it would write at once
        // without showing the box.
        QTRY_VERIFY_WITH_TIMEOUT(!w->isPcConfigAllowed(), 5000);
        QTimer::singleShot(100, this, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                box->button(QMessageBox::Cancel)->click();
        });
        QVERIFY(!w->sl_pushButtonWriteConfig_clicked());
        // Time for a write that should not happen; the count must still be the one after the
        // retry.
        QTest::qWait(500);
        QCOMPARE(sim->logic().configurationWrites(), writes + 1);
    }

    void factoryReset()
    {
        // Turbo, ECO and mute are on in this block, so the reset has something to change.
        MainWindow *w = connectToSim(0x00, block(QByteArray::fromHex("030101010200")));
        QVERIFY(button("pushButtonTurbo")->isChecked());
        // "Нет" sends nothing.
        sim->clearRequests();
        dialogs->pushChoice(2);
        w->sl_pushButtonDefault_clicked();
        QTest::qWait(300);
        QVERIFY(!commands(sim->requests()).contains(0x19));
        QCOMPARE(dialogs->asked().last().title, QStringLiteral("Заводские настройки"));
        QCOMPARE(dialogs->asked().last().buttons, (QStringList{QStringLiteral("Да"), QStringLiteral("Нет")}));

        dialogs->pushChoice(1);
        button("pushButtonDefault")->click();
        QTRY_COMPARE_WITH_TIMEOUT(sim->logic().configurationWrites(), 1, 8000);
        const QByteArray stored = sim->logic().configuration();
        const QByteArray factory = DataInformation(false).packDefaultConfiguration();
        // Compares from 0x00C to 0x3F1, which leaves out the time of change at 0x008 and the
        // checksum at 0x3FE: these can differ between two blocks with equal settings.
        QCOMPARE(stored.mid(0x00C, 0x3F2 - 0x00C).toHex(), factory.mid(0x00C, 0x3F2 - 0x00C).toHex());
        QTRY_VERIFY_WITH_TIMEOUT(
            dialogs->messageTexts().contains(QStringLiteral("Прибор успешно сброшен до заводских настроек")), 8000);
        // The factory block is read back into the page: custom volume with the highest value, 160,
        // and no timetable.
        QCOMPARE(combo("comboBoxDuration")->currentText(), kCustom);
        QCOMPARE(w->getDurationSpinBox()->value(), 160);
        QVERIFY(!button("pushButtonTurbo")->isChecked());
        QCOMPARE(button("pushButtonTurbo")->text(), QStringLiteral("Выключено"));
        QVERIFY(rows().isEmpty());
    }

    // ---- the timetable rows ----

    void addUpTo47()
    {
        MainWindow *w = makeWindow();
        QPushButton *add = button("pushButtonAddBlockTime");
        for (int i = 0; i < 47; ++i)
            add->click();
        QCOMPARE(rows().size(), 47);
        // At 47 rows the button locks, and deleting one row unlocks it again.
        QVERIFY(!add->isEnabled());
        w->sl_pushButtonAddBlockTime_clicked(); // a click that still arrives adds nothing
        QCOMPARE(rows().size(), 47);
        QCOMPARE(rows().last()->numberLabel->text(), QStringLiteral("47)"));
        dialogs->pushChoice(1);
        rows().at(10)->deleteButton->click();
        QCOMPARE(rows().size(), 46);
        QVERIFY(add->isEnabled());
        QCOMPARE(dialogs->asked().last().text,
                 QStringLiteral("Вы действительно хотите удалить запись из расписания?"));
    }

    void newRowEndDate_data()
    {
        QTest::addColumn<QString>("production");
        QTest::addColumn<QDate>("end");
        // A known production date gives an end ten years later: 01.02.2020 becomes 01.02.2030.
        QTest::newRow("known") << QStringLiteral("01.02.2020") << QDate(2030, 2, 1);
        QTest::newRow("unknown") << kNoDate << QDate::currentDate();
        QTest::newRow("unreadable") << QStringLiteral("??") << QDate(2000, 1, 1);
    }

    void newRowEndDate()
    {
        QFETCH(QString, production);
        QFETCH(QDate, end);
        MainWindow *w = makeWindow();
        // The window takes the production date from this label's text, so writing it here is
        // enough without a device.
        child<QLabel>(w, "labelControlProductDate")->setText(production);
        button("pushButtonAddBlockTime")->click();
        QCOMPARE(rows().size(), 1);
        const TimeTableRow *r = rows().at(0);
        QCOMPARE(r->beginDateEdit->date(), QDate::currentDate());
        QCOMPARE(r->endDateEdit->date(), end);
        QCOMPARE(r->beginTimeEdit->time(), QTime(0, 0, 0));
        QCOMPARE(r->endTimeEdit->time(), QTime(23, 59, 59));
        QCOMPARE(r->days, kWorkdays);
        QCOMPARE(r->numberLabel->text(), QStringLiteral("1)"));
        // Computed and not fixed, because the row begins today: an end before today is an error.
        // For 01.01.2000 that is so at once, for 01.02.2030 from the day after it.
        QCOMPARE(r->errorIcon->isHidden(), end >= QDate::currentDate());
    }

    void deleteRenumbers()
    {
        MainWindow *w = makeWindow();
        // The begins run from 1 to 5 January, so each row can be told apart after a delete:
        // without the third, 4 January moves to index 2 and becomes number 3.
        for (int i = 0; i < 5; ++i)
            w->addTimeTableRow(0, QDate(2021, 1, 1 + i), QDate(2021, 2, 1), QTime(8, 0), QTime(9, 0), kWorkdays);
        w->renumberTimeTableRows();
        // "Нет" changes nothing.
        dialogs->pushChoice(2);
        rows().at(2)->deleteButton->click();
        QCOMPARE(rows().size(), 5);
        dialogs->pushChoice(1);
        rows().at(2)->deleteButton->click();
        QCOMPARE(rows().size(), 4);
        QCOMPARE(rows().at(2)->beginDateEdit->date(), QDate(2021, 1, 4));
        QCOMPARE(rows().at(2)->numberLabel->text(), QStringLiteral("3)"));
        QCOMPARE(rows().at(3)->numberLabel->text(), QStringLiteral("4)"));

        dialogs->pushChoice(1);
        button("pushButtonClearTT")->click();
        QVERIFY(rows().isEmpty());
        QCOMPARE(dialogs->asked().last().text, QStringLiteral("Вы действительно хотите очистить расписание?"));
    }

    void statusReactions()
    {
        MainWindow *w = makeWindow();
        child<QLabel>(w, "labelControlProductDate")->setText(QStringLiteral("15.03.2021"));
        w->addTimeTableRow(0, QDate(2021, 3, 15), QDate(2021, 6, 1), QTime(8, 0), QTime(9, 0), kWorkdays);
        w->renumberTimeTableRows();
        TimeTableRow *r = rows().at(0);
        QVERIFY(r->statusCombo->styleSheet().contains(QStringLiteral("background-color: #dc6464;")));
        QVERIFY(!r->dayButtons.at(0)->isHidden());

        // Status 1 is for a single day: the day buttons go and the end is pulled back to the
        // begin, while the times stay editable.
        r->statusCombo->setCurrentIndex(1);
        for (QPushButton *b : r->dayButtons)
            QVERIFY(b->isHidden());
        QCOMPARE(r->endDateEdit->date(), QDate(2021, 3, 15));
        QVERIFY(!r->beginTimeEdit->isHidden());
        QCOMPARE(r->statusCombo->toolTip(), QStringLiteral("<nobr>Имеет <b>Приоритет 2</b></nobr>"));

        r->statusCombo->setCurrentIndex(0);
        // Back at status 0 the end is ten years after 15.03.2021, which here is both the
        // production date and the row's begin.
        QCOMPARE(r->endDateEdit->date(), QDate(2031, 3, 15));
        QVERIFY(!r->dayButtons.at(6)->isHidden());

        // Status 2 covers one whole day: the time editors are hidden as well and set to 0:00:00
        // and 23:59:59.
        r->statusCombo->setCurrentIndex(2);
        QVERIFY(r->statusCombo->styleSheet().contains(QStringLiteral("background-color: #64c864;")));
        QVERIFY(r->beginTimeEdit->isHidden());
        QVERIFY(r->endTimeEdit->isHidden());
        QCOMPARE(r->timeDashLabel->text(), QString());
        QCOMPARE(r->beginTimeEdit->time(), QTime(0, 0, 0));
        QCOMPARE(r->endTimeEdit->time(), QTime(23, 59, 59));
        QCOMPARE(r->endDateEdit->date(), QDate(2021, 3, 15));
        QCOMPARE(r->days, kWorkdays); // the flags themselves stay
    }

    void intervalCheck()
    {
        MainWindow *w = makeWindow();
        w->show();
        // The window's activation, when it comes, hides any tooltip shown.
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->addTimeTableRow(0, QDate(2021, 3, 1), QDate(2021, 3, 31), QTime(8, 0), QTime(20, 0), kWorkdays);
        w->renumberTimeTableRows();
        TimeTableRow *r = rows().at(0);
        const QString wrongBegin =
            QStringLiteral("<b>Допущена ошибка:</b>\nНачало интервала времени позже конца интервала времени");
        // The null date is deliberate, as this edit is used for its time alone. 8:00 to 10:00 is
        // still valid.
        r->endTimeEdit->setDateTime(QDateTime(QDate(), QTime(10, 0)));
        QVERIFY(!r->timeError);
        // Hides any earlier tooltip, so the text found below belongs to the error made next.
        QToolTip::hideText();
        r->beginTimeEdit->setDateTime(QDateTime(QDate(), QTime(10, 30)));
        QVERIFY(r->timeError);
        QVERIFY(!r->dateError);
        QVERIFY(!r->errorIcon->isHidden());
        // Only the begin was changed, to 10:30 against an end of 10:00, but both time edits must
        // turn red.
        QCOMPARE(fieldStyle(r->beginTimeEdit), errorFieldStyle());
        QCOMPARE(fieldStyle(r->endTimeEdit), errorFieldStyle());
        QCOMPARE(r->beginTimeEdit->toolTip(), wrongBegin);
        // The tooltip is not shown within the call that finds the error; it follows from the event
        // loop.
        QVERIFY(QToolTip::text() != wrongBegin);
        QTRY_COMPARE(QToolTip::text(), wrongBegin);
        QCOMPARE(w->checkConfigurationToWrite(), 1);

        // Moving the end to 11:00 must also clear the marks and the tooltip of the begin, which
        // was not touched.
        r->endTimeEdit->setDateTime(QDateTime(QDate(), QTime(11, 0)));
        QVERIFY(!r->timeError);
        QVERIFY(r->errorIcon->isHidden());
        QVERIFY(fieldStyle(r->beginTimeEdit) != errorFieldStyle());
        QCOMPARE(r->beginTimeEdit->toolTip(), QString());
        QCOMPARE(w->checkConfigurationToWrite(), 0);

        // A wrong period: the date editors go red.
        r->endDateEdit->setDate(QDate(2021, 2, 1));
        QVERIFY(r->dateError);
        QCOMPARE(r->endDateEdit->styleSheet(), QStringLiteral("QDateTimeEdit{background-color: red; color: yellow}"));
        QTRY_COMPARE(QToolTip::text(),
                     QStringLiteral("<b>Допущена ошибка:</b>\nДата конца периода раньше даты начала периода"));
        // Begin and end on the same day are a valid period.
        r->endDateEdit->setDate(QDate(2021, 3, 1));
        QVERIFY(!r->dateError);
        QCOMPARE(r->endDateEdit->styleSheet(), QString());
    }

    void dayToggles()
    {
        MainWindow *w = makeWindow();
        addRows(1);
        TimeTableRow *r = rows().at(0);
        // Kept to show that switching a day off and on again restores the button's look, not just
        // its flag.
        const QString before = r->dayButtons.at(0)->styleSheet();
        r->dayButtons.at(0)->click();
        QCOMPARE(r->days.at(0), false);
        QVERIFY(r->dayButtons.at(0)->styleSheet() != before);
        r->dayButtons.at(5)->click();
        QCOMPARE(r->days.at(5), true);
        r->dayButtons.at(0)->click();
        r->dayButtons.at(5)->click();
        QCOMPARE(r->days, kWorkdays);
        QCOMPARE(r->dayButtons.at(0)->styleSheet(), before);
        Q_UNUSED(w)
    }

    void wheelScrolls()
    {
        MainWindow *w = makeWindow();
        w->resize(1300, 700);
        w->show();
        child<QTabWidget>(w, "tabWidget")->setCurrentIndex(1);
        addRows(20);
        QScrollBar *bar = child<QScrollArea>(w, "scrollArea_TimeTable")->verticalScrollBar();
        // Waits for the layout of the twenty rows. The range must reach past 160, or the scroll
        // position below would be cut off at its end.
        QTRY_VERIFY(bar->maximum() > 200);
        QTest::qWait(150); // the scroll bar unlock after the rows' checks
        bar->setValue(100);
        circleDateEdit *date = rows().at(3)->beginDateEdit;
        const QDate d0 = date->date();
        // Without focus the date edit passes the wheel on: one step down scrolls by 60, from 100
        // to 160, and the date stays.
        wheel(date, -120);
        QCOMPARE(bar->value(), 160);
        QCOMPARE(date->date(), d0);
        // The same holds for a line edit inside the time edit; one step up leads back to 100.
        wheel(rows().at(3)->endTimeEdit->findChildren<QLineEdit *>().value(1), 120);
        QCOMPARE(bar->value(), 100);

        // Keys Up and Down on the scroll area itself do not scroll it.
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(child<QScrollArea>(w, "scrollArea_TimeTable"), &down);
        QCOMPARE(bar->value(), 100);

        // Focus needs an active window. With it the wheel belongs to the editor: the date changes
        // and the page stands still.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        date->setFocus();
        QTRY_VERIFY(date->hasFocus());
        wheel(date, 120);
        QCOMPARE(bar->value(), 100);
        QVERIFY(date->date() != d0);
    }

    // ---- closing ----

    void closeQuestionTexts_data()
    {
        // The three flags pick which changes are made; the question must name the timetable alone
        // or the parameters and the timetable.
        QTest::addColumn<bool>("duration");
        QTest::addColumn<bool>("day");
        QTest::addColumn<bool>("date");
        QTest::addColumn<QString>("text");
        QTest::newRow("day flag") << false << true << false
                                  << QStringLiteral("При закрытии программы измененное расписание будет потеряно.\n"
                                                    "Вы хотите записать его в прибор?");
        QTest::newRow("duration and date")
            << true << false << true
            << QStringLiteral("При закрытии программы измененные параметры конфигурации и расписания будут "
                              "потеряны.\nВы хотите записать их в прибор?");
    }

    void closeQuestionTexts()
    {
        QFETCH(bool, duration);
        QFETCH(bool, day);
        QFETCH(bool, date);
        QFETCH(QString, text);
        MainWindow *w = makeWindow();
        w->sl_setConfiguration(block(QByteArray::fromHex("080000000114"),
                                     {entry({2021, 3, 1}, {2021, 3, 31}, 480, 1200, 0x1F)}));
        w->show();
        int kind = -1;
        // The starting point: a freshly loaded block differs in nothing, so what the question
        // names comes from the changes below.
        QVERIFY(!w->compareWithDevice(kind));
        if (duration)
            w->getDurationSpinBox()->setValue(30);
        if (day)
            rows().at(0)->dayButtons.at(6)->click();
        if (date)
            rows().at(0)->endDateEdit->setDate(QDate(2021, 4, 30));
        dialogs->pushChoice(3); // "Отмена"
        // Cancelling refuses the close, so the window stays open with its changes.
        QVERIFY(!w->close());
        QCOMPARE(dialogs->asked().size(), 1);
        QCOMPARE(dialogs->asked().at(0).text, text);
    }

    void closeWritesThenCloses()
    {
        MainWindow *w = connectToSim(0x00);
        const int writes = sim->logic().configurationWrites();
        // One changed parameter, stored at 0x013, is enough for the question at closing.
        button("pushButtonMute")->click();
        dialogs->clear();
        dialogs->pushChoice(1); // "Записать и закрыть программу"
        // The close is refused at first even though the user chose to write and close: the window
        // waits for the device to confirm.
        QVERIFY(!w->close());
        QTRY_COMPARE_WITH_TIMEOUT(sim->logic().configurationWrites(), writes + 1, 8000);
        QCOMPARE(quint8(sim->logic().configuration().at(0x013)), quint8(1));
        QTRY_VERIFY_WITH_TIMEOUT(dialogs->messageTexts().contains(kWriteOk), 8000);
        // A second after the success message the window is still there, so the text can be read;
        // then it closes by itself without asking again.
        QTest::qWait(1000);
        QVERIFY(w->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!w->isVisible(), 5000);
        QCOMPARE(asked(QStringLiteral("Закрытие программы")), 1);
    }

    void closeWithRefusedWriteStaysOpen()
    {
        MainWindow *w = makeWindow();
        w->show();
        addRows(1);
        // The end lies a year before the begin, so the write check refuses the row and nothing is
        // sent.
        rows().at(0)->endDateEdit->setDate(QDate(2020, 1, 1));
        dialogs->pushChoice(1);
        QVERIFY(!w->close());
        QTRY_COMPARE(asked(QStringLiteral("Запись расписания")), 1);
        QTest::qWait(100);
        QVERIFY(w->isVisible());
        // A later close asks again, and a plain write would not close the window.
        dialogs->pushChoice(2);
        // Button 2 closes without writing, so the faulty row no longer holds the window open.
        QVERIFY(w->close());
    }
};

// As the Q_OBJECT class is defined in this source, its moc output has to be included below.
CORVALDE_PROGRAM_TEST_MAIN(TestNebrixMainWindowConfig, setNebrixApplicationFont)
#include "tst_nebrix_mainwindow_config.moc"
