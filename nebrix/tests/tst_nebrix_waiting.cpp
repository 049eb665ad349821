/*
 * Drives a Waiting dialog through device reads, configuration writes, event log downloads and
 * filter changes, and checks what it sends, which status it keeps and what it tells the user.
 * Requests leave the dialog by sig_SendMessage, pass through the transmitter to the simulator, and
 * the answers return to sl_receiveMessage. Results come out on two sides: signals, which
 * MainStandIn collects in lists, and message boxes, which ScriptedDialogs records. A test sets up
 * the simulator's faults first, then starts one operation, waits until the dialog is idle and
 * compares counts and lists. The event log tests also connect a database and a table model, or
 * answer in their place.
 */
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlDatabase>

#include "common/core/crc16.h"
#include "nebrix/tests/db_fixture.h"
#include "nebrix/tests/transmitter_fixture.h"
#include "nebrix/ui/waiting.h"
#include "testing/sim/fog/foggeneratorsim.h"
#include "testing/support/clippedtexts.h"
#include "testing/support/scripteddialogs.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"
#include "testing/support/windowfit.h"
#include "nebrix/ui/mainwindow.h"

using corvalde::Dialogs;
using corvalde::sim::FogGeneratorLogic;
using corvalde::sim::FogGeneratorSim;
using corvalde::testing::ScriptedDialogs;
using corvalde::testing::settle;
using corvalde::testing::TempFolder;
using corvalde::testing::waitUntil;

namespace {

constexpr quint8 kControl = 0x11;
constexpr quint8 kConsumable = 0x16;
constexpr quint8 kReadConfig = 0x18;
constexpr quint8 kWriteConfig = 0x19;
constexpr quint8 kLogRead = 0x15;
constexpr quint8 kRefused = 0x01;

const QString kReadOk = QStringLiteral("Конфигурация и расписание успешно считаны из прибора");
const QString kReadFailed = QStringLiteral("Не удалось считать конфигурацию и расписание из прибора\n(Рекомендация: "
                                           "попытайтесь заного подключить прибор или обновите ПО прибора)");
// This text and the next begin with a line break because they are appended to kReadOk when the
// configuration was read but one of the other blocks was not.
const QString kNoControl = QStringLiteral("\nНе удалось считать данные о плате управления");
const QString kNoContainer =
    QStringLiteral("\nНе удалось считать данные о контейнере с жидкостью \n(Возможно контейнер не подключен к прибору)");
const QString kWriteOk = QStringLiteral("Конфигурация и расписание успешно записаны в прибор");
const QString kCheckFailed = QStringLiteral("Конфигурация и расписание были записаны, но возможно некорректно.\nПри "
                                            "проверке записи произошла ошибка\n(Рекомендация: проверьте выставленную "
                                            "конфигурацию и повторите операцию)");

// Must follow the last edit of a block, since any later change makes the checksum stale. The block
// has to hold all 0x400 bytes already: the checksum covers the first 0x3FE and fills the last two.
void reseal(QByteArray &block)
{
    const quint16 crc = corvalde::crc16(block, 0, 0x3FE);
    // Low byte first: a checksum of 0x1234 is stored as 0x34 at 0x3FE and 0x12 at 0x3FF.
    block[0x3FE] = char(crc & 0xFF);
    block[0x3FF] = char(crc >> 8);
}

QList<FogGeneratorLogic::Event> events(int n)
{
    QList<FogGeneratorLogic::Event> list;
    // Counters run from 1 and times are a minute apart. The last field is 101 for i = 0, 3, 6 and
    // so on, otherwise 1, so 192 events hold 64 with 101 and 128 with 1. logThreeFullParts relies
    // on that split for its row count.
    for (int i = 0; i < n; ++i)
        list.append({quint32(i + 1), 1700000000u + quint32(i) * 60, 0, quint16(i % 3 ? 1 : 101)});
    return list;
}

} // namespace

// What the main window's slots would get.
class MainStandIn : public QObject
{
public:
    // Started by watch(). The times in closeAt count from there, so a test must take its own times
    // from this same clock to compare with them.
    QElapsedTimer clock;
    QList<QByteArray> control, consumable, configuration;
    QList<QPair<int, bool>> rowCounts;
    QList<QStringList> logMessages;
    QList<qint64> closeAt;
    QList<int> insertSizes;

    void watch(Waiting *w)
    {
        clock.start();
        connect(w, &Waiting::sig_showControl, this, [this](QByteArray b) { control << b; });
        connect(w, &Waiting::sig_showConsumable, this, [this](QByteArray b) { consumable << b; });
        connect(w, &Waiting::sig_showConfiguration, this, [this](QByteArray b) { configuration << b; });
        connect(w, &Waiting::sig_showRowCount, this, [this](int n, bool f) { rowCounts << qMakePair(n, f); });
        connect(w, &Waiting::sig_MessageAboutLog, this, [this](QStringList l) { logMessages << l; });
        connect(w, &Waiting::sig_CloseProgram, this, [this] { closeAt << clock.elapsed(); });
        connect(w, &Waiting::sig_insertDataToTable, this,
                [this](QList<EventOfTable> rows) { insertSizes << rows.size(); });
    }
};

// Waiting, offscreen, against the fog generator through the transmitter in its
// thread on a pty; the event log goes to the real database and table model.
class TestNebrixWaiting : public QObject
{
    Q_OBJECT

    std::unique_ptr<FogGeneratorSim> sim;
    LinkFixture link;
    std::unique_ptr<ScriptedDialogs> dialogs;
    std::unique_ptr<QWidget> mainWindow;
    // Has mainWindow as its parent but is deleted by hand, so it must go before mainWindow does,
    // or the pointer would be left dangling.
    Waiting *waiting = nullptr;
    std::unique_ptr<MainStandIn> main;
    std::unique_ptr<TempFolder> tmp;
    QString savedDir;

    // Replaces the dialog and its recorder, so a test can change the ash mode midway and begin
    // with empty lists. The simulator is left alone: its configuration, its faults and the
    // requests counted by sent() carry over. Needs link.tx and mainWindow to exist.
    void makeWaiting(bool ash)
    {
        delete waiting;
        waiting = new Waiting(ash, mainWindow.get());
        // The transmitter lives in another thread, so both connections are queued: an answer
        // reaches the dialog only while this thread runs its event loop, as it does inside the
        // waits.
        connect(waiting, &Waiting::sig_SendMessage, link.tx, &Transmitter::sl_AddRequestInQueue);
        connect(link.tx, &Transmitter::sig_SendAnswer, waiting, &Waiting::sl_receiveMessage);
        main = std::make_unique<MainStandIn>();
        main->watch(waiting);
    }
    // Counts the requests the simulator received since the last clearRequests(), repeats included,
    // so a command tried three times gives 3. The command is the byte at index 3; the size is
    // tested first so that a shorter frame is skipped instead of read past its end.
    int sent(quint8 command) const
    {
        int n = 0;
        for (const QByteArray &r : sim->requests())
            n += r.size() > 3 && quint8(r.at(3)) == command ? 1 : 0;
        return n;
    }
    // False means the time ran out with the dialog still busy, so callers wrap it in QVERIFY.
    // Tests in which a command goes unanswered several times need a longer limit than the default.
    bool waitIdle(int ms = 15000) const
    {
        return waitUntil([&] { return !waiting->isBusy(); }, ms);
    }
    // Oldest first. Needs dialogs to be set, so it can't be used after
    // readAllNoticeOverTheMainWindow has reset it.
    QList<ScriptedDialogs::Asked> boxes() const { return dialogs->asked(); }

private slots:
    void initTestCase() { QVERIFY(corvalde::testing::setScreenSize(corvalde::testing::kSmallScreen)); }

    void init()
    {
        savedDir = QDir::currentPath();
        tmp = std::make_unique<TempFolder>();
        // Files opened by a relative path now land in a folder that belongs to this one test, so
        // nothing is carried from one test to the next.
        QVERIFY(QDir::setCurrent(tmp->path()));
        sim = std::make_unique<FogGeneratorSim>();
        QString error;
        QVERIFY2(sim->start(&error), qPrintable(error));
        link.start(false);
        link.choose(sim->portPath());
        // The link has to be up before a test starts, otherwise the first request could fail for
        // want of a port and the counts of tries would be off.
        QVERIFY(link.waitState(0));
        dialogs = std::make_unique<ScriptedDialogs>();
        mainWindow = std::make_unique<QWidget>();
        makeWaiting(false);
        // Drops whatever was sent while the link was being set up, so that sent() starts from zero
        // for the test's own requests.
        sim->clearRequests();
    }
    // Takes things down from the user inwards: first the dialog, which uses the link and the
    // parent window, then the transmitter, and only then the simulator it talks to.
    void cleanup()
    {
        delete waiting;
        // The next init() calls makeWaiting(), which deletes this pointer again; deleting null
        // does nothing.
        waiting = nullptr;
        main.reset();
        link.stop();
        sim.reset();
        dialogs.reset();
        mainWindow.reset();
        // The folder is left before it is removed, because some systems refuse to delete a
        // process's current directory.
        QDir::setCurrent(savedDir);
        tmp.reset();
    }

    void formAndTitle()
    {
        QCOMPARE(waiting->windowTitle(), QStringLiteral("Режим ожидания"));
        QCOMPARE(waiting->size(), QSize(502, 263));
        auto *bar = waiting->findChild<QProgressBar *>(QStringLiteral("progressBar"));
        QVERIFY(bar);
        QCOMPARE(bar->maximum(), 1729);
        QCOMPARE(waiting->findChild<QPushButton *>(QStringLiteral("pushButtonAbort"))->text(),
                 QStringLiteral("Прервать"));
        QCOMPARE(waiting->findChild<QLabel *>(QStringLiteral("labelMainText"))->text(),
                 QStringLiteral("Подождите...  "));
        QVERIFY(waiting->isLogNeverRead());
    }

    void layoutsReadable()
    {
        auto *abort = waiting->findChild<QPushButton *>(QStringLiteral("pushButtonAbort"));
        auto *text = waiting->findChild<QLabel *>(QStringLiteral("labelMainText"));
        QStringList clipped;
        bool abortShown = false;
        bool textFits = false;
        // Has to run while the dialog is up: isVisible() is false for a child of a hidden window.
        // The results are kept in locals and checked after the dialog has closed. The label wraps
        // its text, so the height it needs is asked for at its present width.
        const auto look = [&] {
            clipped = corvalde::testing::clippedTexts(waiting);
            abortShown = abort->isVisible();
            textFits = text->height() >= text->heightForWidth(text->width());
        };
        // The emptying fails once the dialog is up.
        connect(waiting, &Waiting::sig_deleteDataFromTable, waiting, [&] {
            look();
            waiting->sl_DataIsDeleted(DB_ERROR_EXEC);
        }, Qt::QueuedConnection);
        waiting->startReadEventLog(true);
        QTRY_VERIFY(!waiting->isBusy());
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join('\n')));
        QVERIFY(abortShown);
        QVERIFY(textFits);
        QCOMPARE(main->logMessages.last(), (QStringList{QStringLiteral("Critical"), QStringLiteral("Неисправность БД"),
                                                      QStringLiteral("Возникла неисправность при очистке БД")}));
        QVERIFY(!waiting->isVisible());

        // A marker that only look() overwrites: if the second layout is never looked at, the list
        // stays non-empty and the check below fails instead of passing on old results.
        clipped << QStringLiteral("not looked at");
        // Queued, so that look() runs from the dialog's event loop after it has been shown. The
        // checks follow startApplyFilter() with no wait between, which works because that call
        // returns only once the answer given here has been handled.
        connect(waiting, &Waiting::sig_applyFilter, waiting, [&] {
            look();
            waiting->sl_ApplyFilterCompleted(1, true);
        }, Qt::QueuedConnection);
        waiting->startApplyFilter(QStringLiteral("(Code_Event IN (5))"));
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join('\n')));
        QVERIFY(!abortShown);
        QVERIFY(textFits);
    }

    void readAll()
    {
        waiting->startReadAll();
        QVERIFY(waitIdle());
        QCOMPARE(main->control.size(), 1);
        QCOMPARE(main->control.first().size() >= 12, true);
        QCOMPARE(main->consumable.size(), 1);
        QCOMPARE(main->configuration, QList<QByteArray>{sim->logic().configuration()});
        QCOMPARE(waiting->getControlStatus(), 0);
        QCOMPARE(waiting->getConsumableStatus(), 0);
        QCOMPARE(waiting->getConfigStatus(), 0);
        QCOMPARE(boxes().size(), 1);
        QCOMPARE(boxes().first().text, kReadOk);
        QCOMPARE(boxes().first().icon, Dialogs::Icon::Information);
        QCOMPARE(boxes().first().title, QStringLiteral("Конфигурация и расписание"));
        QCOMPARE(boxes().first().closeAfterMs, 2000);
        // Reading the device's blocks doesn't count as reading the event log, so the flag stays
        // set.
        QVERIFY(waiting->isLogNeverRead());
    }

    // The self-closing notice after a read opens over the shown main window, not over the hidden progress dialog.
    void readAllNoticeOverTheMainWindow()
    {
        // Without the scripted dialogs a real QMessageBox opens, and only a real one has a
        // position to measure.
        dialogs.reset();
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        mainWindow->resize(700, 450);
        // Puts the window off the middle of the screen, 100 pixels from the right and bottom
        // edges, since 800 - 700 and 550 - 450 are both 100. A notice centred on the screen would
        // then miss the window's centre.
        mainWindow->move(available.right() - 800, available.bottom() - 550);
        mainWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow.get()));
        QPoint boxCentre;
        QPoint mainCentre;
        QTimer poll;
        // The notice closes by itself after two seconds, so it must be caught while startReadAll()
        // is still busy; the timer keeps firing in the meantime. Both centres are taken before
        // done() closes the box. If no notice is found, mainCentre stays null and the check below
        // reports it.
        connect(&poll, &QTimer::timeout, this, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<QMessageBox *>(w);
                // An unexposed box may not have its final place yet, so it is left for the next
                // tick.
                if (!box || !box->isVisible() || box->text() != kReadOk || !box->windowHandle()
                    || !box->windowHandle()->isExposed())
                    continue;
                boxCentre = box->frameGeometry().center();
                mainCentre = mainWindow->frameGeometry().center();
                box->done(QMessageBox::Ok);
            }
        });
        poll.start(20);
        waiting->startReadAll();
        QVERIFY(waitIdle());
        QVERIFY(!waiting->isVisible());
        QVERIFY2(!mainCentre.isNull(), "no notice seen");
        // The distance is the horizontal plus the vertical difference, so 2 and 1 pixels give 3
        // and pass. The small allowance covers rounding of the centres and frames.
        QVERIFY2((boxCentre - mainCentre).manhattanLength() <= 4,
                 qPrintable(QStringLiteral("notice at %1,%2, window at %3,%4")
                                .arg(boxCentre.x()).arg(boxCentre.y()).arg(mainCentre.x()).arg(mainCentre.y())));
    }

    void silentControlBoard()
    {
        sim->logic().setSilentCommand(kControl);
        waiting->startReadAll();
        QVERIFY(waitIdle(20000));
        // Silence is answered with repeats, three requests in all, after which the read goes on to
        // the other blocks instead of stopping.
        QCOMPARE(sent(kControl), 3);
        QCOMPARE(sent(kConsumable), 1);
        QCOMPARE(sent(kReadConfig), 1);
        // Each failed try is passed on as an empty array, hence three entries and not one.
        QCOMPARE(main->control, (QList<QByteArray>{QByteArray(), QByteArray(), QByteArray()}));
        QCOMPARE(main->configuration.size(), 1);
        QCOMPARE(waiting->getControlStatus(), 2);
        QCOMPARE(boxes().size(), 1);
        QCOMPARE(boxes().first().icon, Dialogs::Icon::Warning);
        // The configuration itself arrived, so the text is still the success text with the missing
        // part added. As a warning it has no closing time and stays until the user answers it.
        QCOMPARE(boxes().first().text, kReadOk + kNoControl);
        QCOMPARE(boxes().first().closeAfterMs, 0);
    }

    void shortContainerNotRetried()
    {
        sim->logic().setShortPayload(kConsumable, 11);
        waiting->startReadAll();
        QVERIFY(waitIdle());
        // A short payload is still an answer, so unlike silence it is not asked for again. The 11
        // bytes are passed on to the main window as they came, and the status tells them from a
        // full block.
        QCOMPARE(sent(kConsumable), 1);
        QCOMPARE(main->consumable.size(), 1);
        QCOMPARE(main->consumable.first().size(), 11);
        QCOMPARE(waiting->getConsumableStatus(), 4);
        QCOMPARE(main->configuration.size(), 1);
        QCOMPARE(boxes().size(), 1);
        QCOMPARE(boxes().first().icon, Dialogs::Icon::Warning);
        QCOMPARE(boxes().first().text, kReadOk + kNoContainer);
    }

    void badConfiguration_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("status");
        QTest::newRow("1023 bytes") << 0 << 4;
        QTest::newRow("bad CRC") << 1 << 5;
        QTest::newRow("signature") << 2 << 6;
        QTest::newRow("version 2") << 3 << 7;
        QTest::newRow("refused") << 4 << 2;
    }
    void badConfiguration()
    {
        // The row number chooses the fault. The statuses differ by cause, while the user sees the
        // same failure text for each of them.
        QFETCH(int, fault);
        QFETCH(int, status);
        QByteArray block = sim->logic().configuration();
        // Cases 2 and 3 renew the checksum after the edit, so the block gets past that check and
        // is turned down for its signature or version. Case 1 does the reverse: it changes the
        // stored checksum and leaves the contents as they were. XOR with a non-zero value always
        // changes the byte.
        switch (fault) {
        case 0: sim->logic().setShortPayload(kReadConfig, 1023); break;
        case 1: block[0x3FE] = char(block.at(0x3FE) ^ 0x5A); break;
        case 2: block.replace(0, 4, "GLT3"); reseal(block); break;
        case 3: block[4] = 2; reseal(block); break;
        case 4: sim->logic().setAnswerStatus(kReadConfig, kRefused); break;
        }
        sim->logic().setConfiguration(block);
        waiting->startReadConfiguration();
        QVERIFY(waitIdle());
        QCOMPARE(waiting->getConfigStatus(), status);
        // Only the refused request is repeated. A block that arrived with bad contents is judged
        // once and not read again.
        QCOMPARE(sent(kReadConfig), fault == 4 ? 3 : 1);
        QVERIFY(main->configuration.isEmpty());
        QCOMPARE(boxes().size(), 1);
        QCOMPARE(boxes().first().icon, Dialogs::Icon::Critical);
        QCOMPARE(boxes().first().text, kReadFailed);
    }

    void readAllAsh()
    {
        makeWaiting(true);
        waiting->startReadAll();
        QVERIFY(waitIdle());
        QCOMPARE(main->control.size(), 1);
        QCOMPARE(main->consumable.size(), 1);
        QCOMPARE(main->configuration, QList<QByteArray>{sim->logic().configuration()});
        // Gives a box that opens late the time to show up before the list is found empty.
        settle(50);
        QVERIFY(boxes().isEmpty());
    }

    void write_data()
    {
        QTest::addColumn<bool>("closeAfter");
        QTest::newRow("write") << false;
        QTest::newRow("close after write") << true;
    }
    void write()
    {
        QFETCH(bool, closeAfter);
        QByteArray block = sim->logic().configuration();
        block[0x11] = 1; // Turbo on
        reseal(block);
        // Must be set before the start. The dialog clears it by the time it is idle, so it holds
        // for one write only.
        waiting->closeAfterWrite = closeAfter;
        waiting->startWriteConfiguration(block);
        QVERIFY(waitIdle());
        QCOMPARE(waiting->getWriteStatus(), 0);
        QCOMPARE(sim->logic().configuration(), block);
        // The block reaches the main window because the write is followed by a read-back that
        // matched it.
        QCOMPARE(main->configuration, QList<QByteArray>{block});
        QCOMPARE(boxes().size(), 1);
        QCOMPARE(boxes().first().text, kWriteOk);
        QCOMPARE(boxes().first().icon, Dialogs::Icon::Information);
        QCOMPARE(boxes().first().closeAfterMs, 2000);
        // Taken once the dialog is idle, so a little after the box was asked for. That is why the
        // closing, due about 2000 ms after the box, is accepted from 1800 ms on.
        const qint64 boxAt = main->clock.elapsed();
        QVERIFY(!waiting->closeAfterWrite);
        if (!closeAfter) {
            settle(300);
            QVERIFY(main->closeAt.isEmpty());
            return;
        }
        QVERIFY(waitUntil([&] { return !main->closeAt.isEmpty(); }, 5000));
        QVERIFY2(main->closeAt.first() - boxAt >= 1800, QByteArray::number(main->closeAt.first() - boxAt));
        QVERIFY(main->closeAt.first() - boxAt < 3500);
    }

    void factoryReset()
    {
        QByteArray block = sim->logic().configuration();
        block[0x15] = char(0xA0);
        reseal(block);
        // Changes only what the user is told: the write runs as usual but ends with its own title
        // and text.
        waiting->setFactoryReset(true);
        waiting->startWriteConfiguration(block);
        QVERIFY(waitIdle());
        QCOMPARE(boxes().size(), 1);
        QCOMPARE(boxes().first().title, QStringLiteral("Заводские настройки"));
        QCOMPARE(boxes().first().text, QStringLiteral("Прибор успешно сброшен до заводских настроек"));
    }

    void readBackDiffers()
    {
        // Makes the simulator return something other than what it was given, so the write succeeds
        // and the comparison after it fails.
        sim->logic().setReadBackChange(0x200);
        QByteArray block = sim->logic().configuration();
        block[0x12] = 1;
        reseal(block);
        waiting->closeAfterWrite = true;
        waiting->startWriteConfiguration(block);
        QVERIFY(waitIdle());
        QCOMPARE(waiting->getWriteStatus(), 10);
        // The request to close is dropped, not put off: after a doubtful write the program stays
        // open, and the block that was read back is not shown.
        QVERIFY(!waiting->closeAfterWrite);
        QVERIFY(main->configuration.isEmpty());
        QCOMPARE(boxes().size(), 1);
        QCOMPARE(boxes().first().icon, Dialogs::Icon::Warning);
        QCOMPARE(boxes().first().text, kCheckFailed);
        settle(200);
        QVERIFY(main->closeAt.isEmpty());
    }

    void writeFailsThreeTimes_data()
    {
        QTest::addColumn<bool>("ash");
        QTest::newRow("serial") << false;
        QTest::newRow("ASH") << true;
    }
    void writeFailsThreeTimes()
    {
        QFETCH(bool, ash);
        makeWaiting(ash);
        sim->logic().setAnswerStatus(kWriteConfig, kRefused);
        waiting->closeAfterWrite = true;
        waiting->startWriteConfiguration(sim->logic().configuration());
        QVERIFY(waitIdle());
        QCOMPARE(sent(kWriteConfig), 3);
        // The read-back starts only after the device has accepted the write, so three refusals end
        // the operation without one.
        QCOMPARE(sent(kReadConfig), 0);
        QCOMPARE(waiting->getWriteStatus(), 2);
        QVERIFY(!waiting->closeAfterWrite);
        // In ash mode the failure is kept in the status only and no box is opened.
        QCOMPARE(boxes().size(), ash ? 0 : 1);
        if (!ash)
            QCOMPARE(boxes().first().icon, Dialogs::Icon::Critical);
    }

    void ashLoopDeviceReadBackWaitsForParent()
    {
        makeWaiting(true);
        sim->logic().setLoopDevice(true);
        QByteArray block = sim->logic().configuration();
        block.replace(12, 4, QByteArray::fromHex("00050100"));
        block[0x13] = 1;
        reseal(block);
        mainWindow->setEnabled(false);
        waiting->startWriteConfiguration(block);
        // Status 9 stands between an accepted write and its read-back. Waiting for both conditions
        // makes sure the pause is reached before the settling time below starts.
        QVERIFY(waitUntil([&] { return sent(kWriteConfig) == 1 && waiting->getWriteStatus() == 9; }, 5000));
        settle(1500);
        QCOMPARE(sent(kReadConfig), 0); // waits while the parent is disabled
        mainWindow->setEnabled(true);
        QVERIFY(waitIdle());
        QCOMPARE(sent(kReadConfig), 1);
        QCOMPARE(waiting->getWriteStatus(), 0);
        QCOMPARE(main->configuration.size(), 1);
        QVERIFY(main->configuration.first() != block); // the device's own bytes
        // Leaves out the first 16 bytes, where the device puts values of its own, and the
        // checksum, which covers them and so differs too: 16 + 1006 = 1022 = 0x3FE, where the
        // checksum begins.
        QCOMPARE(main->configuration.first().mid(16, 1006), block.mid(16, 1006));
        QVERIFY(boxes().isEmpty());

        // The same read-back outside ASH mode is a difference.
        makeWaiting(false);
        // The simulator is still a loop device and gets the same block, so the mode of the dialog
        // is the only thing that differs from the run above.
        waiting->startWriteConfiguration(block);
        QVERIFY(waitIdle());
        QCOMPARE(waiting->getWriteStatus(), 10);
    }

    void overlappingOperationRefused()
    {
        waiting->startReadAll();
        QVERIFY(waiting->isBusy());
        waiting->startWriteConfiguration(sim->logic().configuration());
        QVERIFY(waitIdle());
        QCOMPARE(sent(kWriteConfig), 0);
        // Still the value from before any write: the refused call returned without touching the
        // status.
        QCOMPARE(waiting->getWriteStatus(), -1);
    }

    // ---- event log, into the real database and model

    void logThreeFullParts()
    {
        // 192 is exactly three parts of 64. A full part doesn't tell that it is the last, so a
        // fourth request is needed to find the end, and four are expected below.
        sim->logic().setEvents(events(192));
        DbRun db;
        QVERIFY(db.start());
        ModelRun model(db.base->filePath());
        QVERIFY(model.start());
        // These connections close the circle the dialog depends on. It asks for the table to be
        // emptied, for rows to be stored and at last for the model to be refreshed, and it waits
        // for the answer to each. With one of them missing it would stay busy until the test gave
        // up.
        connect(waiting, &Waiting::sig_deleteDataFromTable, db.base, &DataBase::sl_deleteDataFromTable);
        connect(waiting, &Waiting::sig_insertDataToTable, db.base, &DataBase::sl_insertIntoTable);
        connect(db.base, &DataBase::sig_ResultInsertIntoTable, waiting, &Waiting::sl_DataIsInsered);
        connect(db.base, &DataBase::sig_ResultDeleteFromTable, waiting, &Waiting::sl_DataIsDeleted);
        connect(waiting, &Waiting::sig_refreshTable, model.classModel, &ClassModel::sl_refreshModel);
        connect(model.classModel, &ClassModel::sig_RefreshComplete, waiting, &Waiting::sl_RefreshComplete);

        waiting->startReadAll();
        QVERIFY(waitIdle());
        QVERIFY(waiting->isLogNeverRead());
        waiting->startReadEventLog(true);
        // Cleared as soon as the reading starts, not when it succeeds.
        QVERIFY(!waiting->isLogNeverRead());
        QVERIFY(waiting->isVisible());
        QCOMPARE(waiting->findChild<QLabel *>(QStringLiteral("labelMainText"))->text(),
                 QStringLiteral("Идет процесс чтения журнала событий.\nПожалуйста подождите..."));
        QVERIFY(waitIdle());
        QVERIFY(!waiting->isVisible());
        QCOMPARE(sent(kLogRead), 4);
        QCOMPARE(readColumn(db.base->filePath(), QStringLiteral("SELECT COUNT(*) FROM EventLog")).value(0).toInt(),
                 192);
        QCOMPARE(waiting->findChild<QProgressBar *>(QStringLiteral("progressBar"))->value(), 4);
        QCOMPARE(main->rowCounts, (QList<QPair<int, bool>>{qMakePair(128, false)})); // 101 hidden
        QCOMPARE(main->logMessages,
                 (QList<QStringList>{{QStringLiteral("Information"), QStringLiteral("Журнал событий"),
                                      QStringLiteral("Журнал событий успешно считан"), QStringLiteral("repeat")}}));
        QCOMPARE(waiting->getLogStatus(), 0);
        QVERIFY(!waiting->isLogNeverRead());
        // Reading the device anew sets the flag again, already at the start, so the log then
        // counts as unread.
        waiting->startReadAll();
        QVERIFY(waiting->isLogNeverRead());
        QVERIFY(waitIdle());
    }

    void logBatchesWhileOneIsStored()
    {
        // 64 rows go first; the next 4500 wait for that batch's result.
        sim->logic().setEvents(events(64 + 4500));
        QList<QList<EventOfTable>> batches;
        connect(waiting, &Waiting::sig_insertDataToTable, this,
                [&](QList<EventOfTable> rows) { batches << rows; });
        // Plays the database's part. Queued, so the answer comes after the dialog has finished
        // sending its request, as it would from another thread.
        connect(waiting, &Waiting::sig_deleteDataFromTable, waiting, [&] { waiting->sl_DataIsDeleted(DB_OK); },
                Qt::QueuedConnection);
        int refreshes = 0;
        connect(waiting, &Waiting::sig_refreshTable, this, [&] { ++refreshes; });
        waiting->startReadEventLog(true);
        // No insert result has been given up to here, so nothing stored is confirmed while the
        // rest of the log is read and handed over.
        QVERIFY(waitUntil([&] { return batches.size() == 4; }, 30000));
        // The 4500 rows after the first part are cut into batches of at most 2000: 2000 + 2000 +
        // 500.
        QCOMPARE(main->insertSizes, (QList<int>{64, 2000, 2000, 500}));
        QCOMPARE(batches.at(3).last().Counter, 4564u);
        // 71 full parts hold 4544 events and the 72nd holds the remaining 20. Being short, it
        // marks the end, so no further request follows as it does after a full last part.
        QCOMPARE(sent(kLogRead), 72);
        QCOMPARE(refreshes, 0);
        // One result for each batch. The refresh is asked for once, after the last of them, and
        // not after each.
        for (int i = 0; i < 4; ++i)
            waiting->sl_DataIsInsered(DB_OK);
        QCOMPARE(refreshes, 1);
        waiting->sl_RefreshComplete(4564, false);
        QCOMPARE(main->logMessages.last().value(2), QStringLiteral("Журнал событий успешно считан"));
    }

    void logPartFailsThreeTimes()
    {
        sim->logic().setEvents(events(640));
        DbRun db;
        QVERIFY(db.start());
        ModelRun model(db.base->filePath());
        QVERIFY(model.start());
        connect(waiting, &Waiting::sig_deleteDataFromTable, db.base, &DataBase::sl_deleteDataFromTable);
        connect(waiting, &Waiting::sig_insertDataToTable, db.base, &DataBase::sl_insertIntoTable);
        connect(db.base, &DataBase::sig_ResultInsertIntoTable, waiting, &Waiting::sl_DataIsInsered);
        connect(db.base, &DataBase::sig_ResultDeleteFromTable, waiting, &Waiting::sl_DataIsDeleted);
        connect(waiting, &Waiting::sig_refreshTable, model.classModel, &ClassModel::sl_refreshModel);
        connect(model.classModel, &ClassModel::sig_RefreshComplete, waiting, &Waiting::sl_RefreshComplete);
        // Part 2 and every later one is refused.
        connect(sim.get(), &FogGeneratorSim::requestReceived, this, [&](const QByteArray &raw) {
            // The part number is at index 4, counted from 0. The refusal is set while the request
            // for part 2 is being taken in and is never lifted.
            if (raw.size() > 4 && quint8(raw.at(3)) == kLogRead && quint8(raw.at(4)) == 2)
                sim->logic().setAnswerStatus(kLogRead, kRefused);
        });
        waiting->startReadEventLog(true);
        QVERIFY(waitIdle());
        // Parts 0 and 1 are answered, then part 2 is tried three times; the other seven of the ten
        // parts are never asked for.
        QCOMPARE(sent(kLogRead), 2 + 3);
        QCOMPARE(waiting->getLogStatus(), 11);
        QVERIFY(!main->logMessages.isEmpty());
        QCOMPARE(main->logMessages.last(),
                 (QStringList{QStringLiteral("Critical"), QStringLiteral("Журнал событий"),
                              QStringLiteral("Чтение журнала было прервано или возникла неисправность. Чтение "
                                             "данных было остановлено")}));
        settle(200);
        const int stored =
            readColumn(db.base->filePath(), QStringLiteral("SELECT COUNT(*) FROM EventLog")).value(0).toInt();
        // Parts 0 and 1 brought 128 rows. The first 64 are handed on at once, but the failure may
        // come before the second batch is stored, so both outcomes are accepted. What was stored
        // is kept, unlike after an abort.
        QVERIFY2(stored >= 64 && stored <= 128, QByteArray::number(stored));
    }

    void logAbort()
    {
        // 60 parts at 30 ms each take at least 1.8 s, which leaves ample time to press the button
        // after the fifth request.
        sim->logic().setEvents(events(64 * 60));
        sim->setAnswerDelay(30);
        DbRun db;
        QVERIFY(db.start());
        ModelRun model(db.base->filePath());
        QVERIFY(model.start());
        connect(waiting, &Waiting::sig_deleteDataFromTable, db.base, &DataBase::sl_deleteDataFromTable);
        connect(waiting, &Waiting::sig_insertDataToTable, db.base, &DataBase::sl_insertIntoTable);
        connect(db.base, &DataBase::sig_ResultInsertIntoTable, waiting, &Waiting::sl_DataIsInsered);
        connect(db.base, &DataBase::sig_ResultDeleteFromTable, waiting, &Waiting::sl_DataIsDeleted);
        connect(waiting, &Waiting::sig_refreshTable, model.classModel, &ClassModel::sl_refreshModel);
        connect(model.classModel, &ClassModel::sig_RefreshComplete, waiting, &Waiting::sl_RefreshComplete);
        waiting->startReadEventLog(true);
        QVERIFY(waitUntil([&] { return sent(kLogRead) >= 5; }, 10000));
        waiting->findChild<QPushButton *>(QStringLiteral("pushButtonAbort"))->click();
        QVERIFY(waitIdle());
        // An abort leaves an empty log: the rows stored so far are removed again and the count
        // shown goes to 0.
        QCOMPARE(main->rowCounts.last(), qMakePair(0, false));
        QCOMPARE(main->logMessages.last().value(0), QStringLiteral("Critical"));
        const int sentAtEnd = sent(kLogRead);
        settle(300);
        QVERIFY(sent(kLogRead) <= sentAtEnd + 1); // at most the one in flight
        QCOMPARE(readColumn(db.base->filePath(), QStringLiteral("SELECT COUNT(*) FROM EventLog")).value(0).toInt(),
                 0);
        // Checked after the settling time, so that an answer arriving after the abort is shown not
        // to produce a second message.
        QCOMPARE(main->logMessages.size(), 1);
    }

    // ---- filters

    void filters()
    {
        // The model's answer, seen from inside the dialog's run.
        QStringList filtersAsked;
        QString shownText;
        bool shown = false;
        connect(waiting, &Waiting::sig_applyFilter, waiting, [&](QString f) {
            filtersAsked << f;
            shown = waiting->isVisible();
            shownText = waiting->findChild<QLabel *>(QStringLiteral("labelMainText"))->text();
            waiting->sl_ApplyFilterCompleted(f.isEmpty() ? 10 : 3, !f.isEmpty());
        }, Qt::QueuedConnection);
        waiting->startApplyFilter(QStringLiteral("(Code_Event IN (1))"));
        QVERIFY(shown);
        QCOMPARE(shownText, QStringLiteral("Идет процесс установки фильтра.\nПожалуйста подождите..."));
        QVERIFY(!waiting->isVisible());
        QCOMPARE(main->rowCounts.last(), qMakePair(3, true));
        QCOMPARE(boxes().last().text, QStringLiteral("Фильтры журнала событий успешно установлены"));
        QCOMPARE(boxes().last().title, QStringLiteral("Фильтр"));
        QCOMPARE(boxes().last().closeAfterMs, 2000);

        // Cleared so that the reset has to set it anew. A reset keeps the dialog hidden, though
        // its text is still changed, and startResetFilter() returns before the answer has come,
        // hence the waitIdle() that applying a filter doesn't need.
        shown = false;
        waiting->startResetFilter();
        QVERIFY(!waiting->isVisible());
        QVERIFY(waitIdle());
        QVERIFY(!shown);
        QCOMPARE(shownText, QStringLiteral("Идет процесс сброса фильтра.\nПожалуйста подождите..."));
        QCOMPARE(filtersAsked, (QStringList{QStringLiteral("(Code_Event IN (1))"), QString()}));
        QCOMPARE(main->rowCounts.last(), qMakePair(10, false));
        QCOMPARE(boxes().size(), 2);
        QCOMPARE(boxes().last().text, QStringLiteral("Фильтры журнала событий успешно отключены"));
    }
};

// The font is set for the whole program because layoutsReadable measures texts, and their size
// depends on it.
CORVALDE_PROGRAM_TEST_MAIN(TestNebrixWaiting, setNebrixApplicationFont)
#include "tst_nebrix_waiting.moc"
