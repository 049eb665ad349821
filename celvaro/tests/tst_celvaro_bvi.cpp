/*
 * Drives the window that tests the indication units against simulated units, and compares its log
 * lines, its colours and the frames the units received. init() gives each test a new folder, new
 * units and scripted dialogs. makeForm() points a main form at the simulated port, and run() opens
 * the modal window and lets the test's script work inside it. The units live in a second thread,
 * so tests change them and read their logs through BviHost::call().
 */
#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThread>
#include <QScrollArea>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

#include "celvaro/bviframes.h"
#include "celvaro/celvaroforms.h"
#include "celvaro/tmainform.h"
#include "celvaro/ttstbviform.h"
#include "common/core/crc16.h"
#include "common/vcl/radiogroup.h"
#include "sentrel/exchange/comport.h"
#include "sentrel/forms/panelport.h"
#include "testing/sim/bvi/indicationunitsim.h"
#include "testing/support/clippedtexts.h"
#include "testing/support/scripteddialogs.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"
#include "testing/support/windowfit.h"

using corvalde::sim::IndicationUnitSim;
using corvalde::testing::ScriptedDialogs;
using corvalde::testing::TempFolder;
using Unit = IndicationUnitSim::Unit;
using UnitFault = IndicationUnitSim::UnitFault;

// Lets a Unit travel in a QVariant, which the test table needs for its "unit" column. The macro
// has to stand at global scope, before the first use of the type.
Q_DECLARE_METATYPE(IndicationUnitSim::Unit)

namespace {

// The units in a thread of their own: a probe blocks the window's thread while it waits.
class BviHost
{
public:
    // The simulator is made without a parent, since Qt does not move an object with a parent to
    // another thread.
    BviHost()
    {
        sim = new IndicationUnitSim;
        sim->moveToThread(&thread);
        thread.start();
    }
    // The simulator is deleted in its own thread, which must happen while that thread's event loop
    // still runs. After quit() the blocking call could wait forever.
    ~BviHost()
    {
        IndicationUnitSim *s = sim;
        call([s] { delete s; });
        thread.quit();
        thread.wait(5000);
    }
    // Runs f in the simulator's thread and returns when it has finished, so f may capture the
    // caller's locals by reference. Calling it from the simulator's own thread would deadlock.
    void call(const std::function<void()> &f) { QMetaObject::invokeMethod(sim, f, Qt::BlockingQueuedConnection); }
    // T needs a default value; the other thread overwrites it before the blocking call returns.
    template <typename T> T get(const std::function<T()> &f)
    {
        T value{};
        call([&] { value = f(); });
        return value;
    }
    // Hands back the test's own list, filled in the simulator's thread, so frames that arrive
    // later do not change it.
    QList<QByteArray> probes() { return get<QList<QByteArray>>([this] { return sim->probes(); }); }
    QList<IndicationUnitSim::LoggedFrame> colour()
    {
        return get<QList<IndicationUnitSim::LoggedFrame>>([this] { return sim->colourFrames(); });
    }
    QList<IndicationUnitSim::LoggedFrame> registers()
    {
        return get<QList<IndicationUnitSim::LoggedFrame>>([this] { return sim->registersFrames(); });
    }

    QThread thread;
    IndicationUnitSim *sim = nullptr;
};

// Empty parts are skipped, so an empty log counts as zero lines and not as one empty line.
QStringList logLines(const TTstBviForm *w)
{
    return w->MemoBVI->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Byte 30 is 0xFE in a red frame and 0x51 in a green one, as frames() checks. The cast matters
// where char is signed: there the byte would compare as -2.
bool isRed(const QByteArray &colourFrame) { return quint8(colourFrame.at(30)) == 0xFE; }

} // namespace

// Each test function describes one exchange with the units; the helpers above the slots hold the
// steps they share.
class TestCelvaroBvi : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempFolder> folder;
    // Replaced before every test function and every data row, so frames logged by one test cannot
    // be counted in the next.
    std::unique_ptr<BviHost> host;
    std::unique_ptr<ScriptedDialogs> dialogs;

    // Settings that keep a test off the machine: the ini file lies in the temporary folder, the
    // list of system ports is empty, and the hooks for ending the program, opening a document and
    // the port dialog only return a fixed result.
    CelvaroSetup setup()
    {
        CelvaroSetup s;
        s.IniFileName = folder->filePath(QStringLiteral("Celvaro.ini"));
        s.SystemPorts = [] { return QStringList(); };
        s.Terminate = [] {};
        s.OpenDocument = [](const QString &) { return corvalde::DocumentOpenResult::Opened; };
        s.PortSettingsDialog = [](QWidget *, corvalde::SerialLine *, const QStringList &) { return false; };
        return s;
    }
    // Called after init(), which has started the simulator whose port path the form is given here.
    std::unique_ptr<TMainForm> makeForm()
    {
        auto form = std::make_unique<TMainForm>(setup());
        form->Port->ComPort->setPort(host->sim->portPath());
        return form;
    }
    // One test run; the script works inside the window's modal run and the
    // window is closed with "ЗАКРЫТЬ" afterwards unless the run has ended.
    void run(TMainForm &form, const std::function<void(TTstBviForm *)> &script)
    {
        bool ran = false;
        // Queued before trigger(), which does not return until the window has closed; queued after
        // it, the script would come too late. If no window is found, ran stays false and the check
        // after the run fails.
        QTimer::singleShot(0, &form, [&] {
            auto *w = form.findChild<TTstBviForm *>();
            ran = w != nullptr;
            if (!w)
                return;
            script(w);
            // A failed check inside the script leaves only the script, so the window still gets
            // closed here. A run that has ended by itself, as in lostPortEndsTheRun(), is not
            // clicked again.
            if (w->isVisible())
                w->btnCloseTstBvi->click();
        });
        form.submnuTestBVI->trigger();
        // These checks leave only run() when they fail; the calling test goes on. They hold for
        // each run: the window is gone from the form's children and the port is closed.
        QVERIFY(ran);
        QVERIFY(form.findChild<TTstBviForm *>() == nullptr);
        QVERIFY(!form.Port->ComPort->isOpen());
    }
    // Keeps the event loop turning while it waits, so timers and port events get through, and
    // returns as soon as the log holds exactly this line.
    static bool waitForLine(TTstBviForm *w, const QString &line, int ms = 5000)
    {
        return QTest::qWaitFor([&] { return logLines(w).contains(line); }, ms);
    }

private slots:
    // The width and height checks in startWindowAndPanels() are made on this small screen.
    void initTestCase() { QVERIFY(corvalde::testing::setScreenSize(corvalde::testing::kSmallScreen)); }

    void init()
    {
        folder = std::make_unique<TempFolder>();
        host = std::make_unique<BviHost>();
        bool started = false;
        QString error;
        // Started in the simulator's thread; the blocking call makes it right to read started and
        // error on the next line.
        host->call([&] { started = host->sim->start(&error); });
        QVERIFY2(started, qPrintable(error));
        dialogs = std::make_unique<ScriptedDialogs>();
    }
    // Released in the reverse of the order in init().
    void cleanup()
    {
        dialogs.reset();
        host.reset();
        folder.reset();
    }

    // Checks the frame builders byte for byte, with no window or port involved.
    void frames()
    {
        using namespace celvaro::bvi;
        // One fixed text run through both sums: a change of polynomial, start value or bit order
        // would show in the result.
        QCOMPARE(BviCrc16("123456789"), quint16(0x6F91));
        QCOMPARE(OneWireCrc8("123456789"), quint8(0xA1));
        QCOMPARE(ProbeFrame(1, 0).toHex(' '), QByteArray("c2 04 01 00 00 00 00 00 ad b2"));
        // The counter lies in bytes 3 to 6 with the lowest byte first, so 0x01020304 appears as 04
        // 03 02 01 behind address 08. The last two bytes are left out of the comparison.
        QCOMPARE(ProbeFrame(8, 0x01020304).left(8).toHex(' '), QByteArray("c2 04 08 04 03 02 01 00"));
        const QByteArray green = ColourFrame(5, Colour::Green);
        const QByteArray red = ColourFrame(5, Colour::Red);
        QCOMPARE(green.size(), 34);
        // Green and red differ in bytes 6 to 9 (00 or ff) and in bytes 30 and 31. With the CRC-16
        // behind the first 32 bytes a frame has 34.
        QCOMPARE(green.left(32).toHex(' '), QByteArray("c2 f0 05 00 00 00 00 00 00 00 ff ff ff ff 00 00 00 00 00 00 00 00 "
                                                       "00 00 00 00 00 00 00 00 51 00"));
        QCOMPARE(red.left(32).toHex(' '), QByteArray("c2 f0 05 00 00 00 ff ff ff ff ff ff ff ff 00 00 00 00 00 00 00 00 "
                                                     "00 00 00 00 00 00 00 00 fe 01"));
        QCOMPARE(corvalde::storedCrc16(red, 32), corvalde::crc16(red.left(32)));
        // Only the first and last pairs are set, so a shifted or reversed order would show. A set
        // pair gives 22 22 00. The parts add up to 6 + 8 * 3 + 8 = 38 bytes; the 16 characters at
        // the end are hex digits, thus eight bytes.
        std::array<bool, 8> pairs{};
        pairs[0] = pairs[7] = true;
        const QByteArray registers = RegistersFrame(7, pairs);
        QCOMPARE(registers.size(), 40);
        QCOMPARE(registers.left(38).toHex(),
                 QByteArray("c2fe07000000" "222200" "000000" "000000" "000000" "000000" "000000" "000000" "222200")
                     + QByteArray(16, '0'));
    }

    // Two clicks send two probes, and the counter goes from 0 in the first to 1 in the second.
    void probeAndCounter()
    {
        host->call([this] { host->sim->fit(1); });
        auto form = makeForm();
        run(*form, [&](TTstBviForm *w) {
            w->btnTestBvi[0]->click();
            QCOMPARE(logLines(w), (QStringList{QStringLiteral("Порт открыт успешно."), QStringLiteral("БВИ 1 - Ответил"),
                                               QStringLiteral("Тампер закрыт")}));
            QCOMPARE(w->PanelColour(1), QColor(192, 220, 192));
            w->btnTestBvi[0]->click();
        });
        const QList<QByteArray> probes = host->probes();
        QCOMPARE(probes.size(), 2);
        QCOMPARE(probes.at(0).toHex(' '), QByteArray("c2 04 01 00 00 00 00 00 ad b2"));
        QCOMPARE(probes.at(1).mid(3, 4).toHex(' '), QByteArray("01 00 00 00"));
    }

    // With no answer the click returns while Timer1 is still running. The time-out line and the
    // red panel come later, and the timer must then have stopped.
    void silentUnitTimesOut()
    {
        auto form = makeForm(); // no unit fitted at address 1
        run(*form, [&](TTstBviForm *w) {
            w->btnTestBvi[0]->click();
            QCOMPARE(logLines(w).last(), QStringLiteral("Ожидание ответа..."));
            QVERIFY(w->Timer1->isActive());
            QVERIFY(waitForLine(w, QStringLiteral("БВИ 1: Нет связи (Тайм-аут)")));
            QCOMPARE(w->PanelColour(1), QColor(Qt::red));
            QVERIFY(!w->Timer1->isActive());
        });
    }

    // An answer that comes after the probe has given up is taken when it arrives.
    void lateAnswer()
    {
        // A delay of 600 ms outlasts the wait inside the click, so the log first ends with the
        // waiting line.
        host->call([this] {
            host->sim->fit(1);
            host->sim->setAnswerDelay(600);
        });
        auto form = makeForm();
        run(*form, [&](TTstBviForm *w) {
            // Room on a loaded machine: the answer well after the probe's wait, well before the time-out.
            w->Timer1->setInterval(3000);
            w->btnTestBvi[0]->click();
            QCOMPARE(logLines(w).last(), QStringLiteral("Ожидание ответа..."));
            QVERIFY(waitForLine(w, QStringLiteral("Тампер закрыт")));
            // The extra 300 ms would let a second report of the same answer show up in the log.
            QTest::qWait(300);
            QCOMPARE(logLines(w), (QStringList{QStringLiteral("Порт открыт успешно."), QStringLiteral("Ожидание ответа..."),
                                               QStringLiteral("БВИ 1 - Ответил"), QStringLiteral("Тампер закрыт")}));
        });
    }

    // Ten bytes are no answer: the unit counts as silent.
    void shortAnswer()
    {
        // A plain answer has 11 bytes, the nine shown in answers_data() and a CRC-16, so ten is
        // one byte short.
        host->call([this] {
            host->sim->fit(1);
            host->sim->unit(1).cutTo = 10;
        });
        auto form = makeForm();
        run(*form, [&](TTstBviForm *w) {
            w->btnTestBvi[0]->click();
            QVERIFY(waitForLine(w, QStringLiteral("БВИ 1: Нет связи (Тайм-аут)")));
            // A moment more, so that a late line about the ten bytes would still be caught by the
            // full comparison.
            QTest::qWait(150);
            QCOMPARE(logLines(w), (QStringList{QStringLiteral("Порт открыт успешно."), QStringLiteral("Ожидание ответа..."),
                                               QStringLiteral("БВИ 1: Нет связи (Тайм-аут)")}));
        });
    }

    // Each row gives the address, the state of its unit and the whole log expected. The units are
    // copied from one another, so a row differs from its base in one field or two.
    void answers_data()
    {
        QTest::addColumn<int>("address");
        QTest::addColumn<Unit>("unit");
        QTest::addColumn<bool>("badCrc16");
        QTest::addColumn<QStringList>("lines");
        const QString opened = QStringLiteral("Порт открыт успешно.");
        Unit plain;
        plain.fitted = true;
        Unit other = plain;
        other.fault = UnitFault::OtherAddress;
        QTest::newRow("answer from 2 to a probe of 3")
            << 3 << other << false << QStringList{opened, QStringLiteral("Ошибка: Ответ от адреса 2, а ждали 3")};
        // C2 04 01 00000000 01 00: the CRC the window expects.
        const quint16 crc = corvalde::crc16(QByteArray::fromHex("c20401000000000100"));
        QTest::newRow("bad CRC-16") << 1 << plain << true
                                    << QStringList{opened, QStringLiteral("Ошибка CRC16! Ждали: ")
                                                               + QString::number(crc, 16).rightJustified(4, '0').toUpper()};
        Unit tamper = plain;
        tamper.tamperOpen = true;
        QTest::newRow("tamper open") << 4 << tamper << false
                                     << QStringList{opened, QStringLiteral("БВИ 4 - Ответил"),
                                                    QStringLiteral("ВНИМАНИЕ: Тампер вскрыт")};
        // Nine data bytes instead of the plain answer: the log then gets a line about the key
        // behind the tamper line.
        Unit key = plain;
        key.dataLength = 9;
        QTest::newRow("DS1990A") << 3 << key << false
                                 << QStringList{opened, QStringLiteral("БВИ 3 - Ответил"), QStringLiteral("Тампер закрыт"),
                                                QStringLiteral("БВИ 3: Ключ DS1990A - Прочитан")};
        Unit badKey = key;
        badKey.fault = UnitFault::BadCrc8;
        QTest::newRow("bad CRC-8") << 3 << badKey << false
                                   << QStringList{opened, QStringLiteral("БВИ 3 - Ответил"), QStringLiteral("Тампер закрыт"),
                                                  QStringLiteral("БВИ 3: Ошибка CRC8 ключа!")};
        Unit sensor = key;
        // This ROM and the two below differ only in their first byte, the 1-Wire family code, so
        // that byte alone picks the message. Family 02 adds no line at all.
        sensor.rom = QByteArray::fromHex("28010203040506");
        QTest::newRow("DS18B20") << 8 << sensor << false
                                 << QStringList{opened, QStringLiteral("БВИ 8 - Ответил"), QStringLiteral("Тампер закрыт"),
                                                QStringLiteral("БВИ 8: Датчик температуры DS18B20 - Прочитан")};
        Unit protectedKey = key;
        protectedKey.rom = QByteArray::fromHex("33010203040506");
        QTest::newRow("protected key") << 2 << protectedKey << false
                                       << QStringList{opened, QStringLiteral("БВИ 2 - Ответил"), QStringLiteral("Тампер закрыт"),
                                                      QStringLiteral("БВИ 2: Ключ Защищенный - Прочитан")};
        Unit unknown = key;
        unknown.rom = QByteArray::fromHex("02010203040506");
        QTest::newRow("other family") << 2 << unknown << false
                                      << QStringList{opened, QStringLiteral("БВИ 2 - Ответил"), QStringLiteral("Тампер закрыт")};
    }
    void answers()
    {
        QFETCH(int, address);
        QFETCH(Unit, unit);
        QFETCH(bool, badCrc16);
        QFETCH(QStringList, lines);
        // The row's unit replaces the simulated one in the simulator's thread; capturing the
        // locals by reference works because the call blocks.
        host->call([&] {
            host->sim->unit(address) = unit;
            if (badCrc16)
                host->sim->setFault(corvalde::sim::SimDevice::Fault::BadCrc);
        });
        auto form = makeForm();
        run(*form, [&](TTstBviForm *w) {
            // Addresses count from 1 and buttons from 0, so address 8 is button 7.
            w->btnTestBvi[size_t(address - 1)]->click();
            QCOMPARE(logLines(w), lines);
            // Nothing later either: the input was purged.
            QTest::qWait(150);
            QCOMPARE(logLines(w), lines);
        });
    }

    // The port is opened by a probe. Without one, starting and stopping a unit writes log lines
    // but puts no frame on the line.
    void startBeforeAnyProbeSendsNothing()
    {
        host->call([this] { host->sim->fit(2); });
        auto form = makeForm();
        run(*form, [&](TTstBviForm *w) {
            // The timer runs when the window opens and stops by itself while the port is closed.
            // The start button sets it going again, and it must stop a second time.
            QVERIFY(QTest::qWaitFor([w] { return !w->TimerIndication->isActive(); }, 2000));
            w->rgrRegTstBvi[1]->setItemIndex(0);
            w->btnStartBvi[1]->click();
            QCOMPARE(logLines(w), QStringList{QStringLiteral("БВИ 2: Индикация запущена")});
            QVERIFY(QTest::qWaitFor([w] { return !w->TimerIndication->isActive(); }, 2000));
            QTest::qWait(300);
            w->btnStopBvi[1]->click();
            QCOMPARE(logLines(w).last(), QStringLiteral("БВИ 2: Индикация остановлена"));
        });
        // Fitting unit 2 makes these checks mean something: a frame sent to it would have been
        // logged.
        QVERIFY(host->probes().isEmpty());
        QVERIFY(host->colour().isEmpty());
        QVERIFY(host->registers().isEmpty());
    }

    // Units 1 and 2 alternate between green and red while unit 3 stays red, although only unit 1
    // is fitted. The script just collects frames; the order, colours and times are checked after
    // the window has closed.
    void indicationCycle()
    {
        host->call([this] { host->sim->fit(1); });
        auto form = makeForm();
        run(*form, [&](TTstBviForm *w) {
            w->btnTestBvi[0]->click(); // opens the port
            w->rgrRegTstBvi[0]->setItemIndex(2);
            w->rgrRegTstBvi[1]->setItemIndex(2);
            w->rgrRegTstBvi[2]->setItemIndex(1);
            for (size_t i : {size_t(0), size_t(1), size_t(2)})
                w->btnStartBvi[i]->click();
            // Four registers frames cover enough cycles for the three colour frames of each
            // alternating unit demanded below.
            QVERIFY(QTest::qWaitFor([this] { return host->registers().size() >= 4; }, 15000));
        });
        const auto colour = host->colour();
        const auto registers = host->registers();
        QCOMPARE(quint8(registers.first().bytes.at(2)), quint8(1)); // the probe took counter 0
        for (int a : {1, 2}) {
            QList<IndicationUnitSim::LoggedFrame> own;
            for (const auto &f : colour) {
                if (quint8(f.bytes.at(2)) == a)
                    own.append(f);
            }
            // Three frames give at least two intervals to compare; fewer would let the loop below
            // pass with little or nothing checked.
            QVERIFY2(own.size() >= 3, qPrintable(QString::number(own.size())));
            // Neighbouring frames of one unit must change colour, lie at least 800 ms apart and
            // have exactly one registers frame between them.
            for (int k = 1; k < own.size(); ++k) {
                QCOMPARE(isRed(own.at(k).bytes), !isRed(own.at(k - 1).bytes));
                // One registers frame per cycle between two colours of one unit.
                int between = 0;
                // Each comparison adds 0 or 1. Both limits are included, so a registers frame
                // logged in the same millisecond as a colour frame still counts.
                for (const auto &r : registers)
                    between += r.ms >= own.at(k - 1).ms && r.ms <= own.at(k).ms;
                QCOMPARE(between, 1);
                QVERIFY(own.at(k).ms - own.at(k - 1).ms >= 800);
            }
            QVERIFY(!isRed(own.first().bytes)); // phase 0 flips to green first
        }
        // Unit 3 does not alternate, so each of its colour frames has to be red.
        for (const auto &f : colour) {
            if (quint8(f.bytes.at(2)) == 3)
                QVERIFY(isRed(f.bytes));
        }
        for (const auto &r : registers) {
            // Unit n has its pair at byte 6 + 3 * (n - 1): unit 1 at 6, unit 3 at 12 and unit 4 at
            // 15.
            QCOMPARE(r.bytes.mid(12, 2).toHex(), QByteArray("2222")); // unit 3: "Красный"
            // Unit 1's pair follows its latest colour: red phase, red pair.
            bool lastRed = false;
            // The frames are in the order they were logged, so the last match is the latest colour
            // up to this registers frame. With no match the pair is expected to be off.
            for (const auto &f : colour) {
                if (quint8(f.bytes.at(2)) == 1 && f.ms <= r.ms)
                    lastRed = isRed(f.bytes);
            }
            QCOMPARE(r.bytes.mid(6, 2).toHex(), lastRed ? QByteArray("2222") : QByteArray("0000"));
            QCOMPARE(r.bytes.mid(15, 2).toHex(), QByteArray("0000")); // unit 4 not running
        }
    }

    // The simulator drops the line during a running indication. The window must close by itself,
    // keep the reason in RunError() and show the message.
    void lostPortEndsTheRun()
    {
        host->call([this] { host->sim->fit(1); });
        auto form = makeForm();
        run(*form, [&](TTstBviForm *w) {
            w->btnTestBvi[0]->click();
            w->rgrRegTstBvi[0]->setItemIndex(0);
            w->btnStartBvi[0]->click();
            // Waits for a first colour frame, so the line is cut while the indication is really
            // sending and not before it.
            QVERIFY(QTest::qWaitFor([this] { return !host->colour().isEmpty(); }, 5000));
            host->call([this] { host->sim->disconnect(); });
            QVERIFY(QTest::qWaitFor([w] { return !w->isVisible(); }, 5000));
            // The hidden window can still be read here, because the script runs inside its modal
            // run.
            QCOMPARE(w->RunError(), QStringLiteral("Связь потеряна. Порт будет закрыт."));
            QCOMPARE(w->shpStatus[0]->brushColor(), QColor(192, 192, 192));
        });
        QVERIFY(dialogs->messageTexts().contains(QStringLiteral("Связь потеряна. Порт будет закрыт.")));
    }

    // The window made at start binds nothing; a run shows the ticked addresses only.
    void startWindowAndPanels()
    {
        CelvaroForms forms(setup());
        TMainForm *main = forms.MainForm;
        // Reading through a port that does not exist must fail with a message and leave the window
        // made at start hidden and without an error.
        main->Port->ComPort->setPort(folder->filePath(QStringLiteral("no-such-port")));
        main->ButtonRead->click();
        QVERIFY(!dialogs->messageTexts().isEmpty());
        QVERIFY(forms.TstBviForm->RunError().isEmpty());
        QVERIFY(!forms.TstBviForm->isVisible());

        main->Port->ComPort->setPort(host->sim->portPath());
        // Boxes 1 and 4, counted from 0, stand for addresses 2 and 5; the same two places are true
        // in the list of panels below.
        main->chbAdrBvi[1]->setChecked(true);
        main->chbAdrBvi[4]->setChecked(true);
        // The run's own window, not the one made at start; looked at, then closed.
        struct Seen
        {
            bool timerOn = false;
            QVector<bool> panels;
            int width = 0;
            int height = 0;
            int logLines = -1;
            QStringList clipped;
        };
        // Opens the window once and notes its state from inside the modal run. *seen may be a
        // local of the test, since trigger() returns only after the window was closed.
        const auto look = [main, &forms](Seen *seen) {
            QTimer::singleShot(0, main, [main, &forms, seen] {
                for (TTstBviForm *w : main->findChildren<TTstBviForm *>()) {
                    // The window made at start is also among the main form's children and has to
                    // be passed over.
                    if (w == forms.TstBviForm)
                        continue;
                    seen->timerOn = w->TimerIndication->isActive();
                    // Asks whether the panel would show within its window, so the answer does not
                    // depend on the window itself being on screen.
                    for (QFrame *panel : w->PanelBVI)
                        seen->panels.append(panel->isVisibleTo(w));
                    seen->width = w->width();
                    // The form's content: the window follows it as far as the screen lets it.
                    auto *area = w->findChild<QScrollArea *>();
                    // Without a scroll area the height of the window itself serves.
                    seen->height = area && area->widget() ? area->widget()->height() : w->height();
                    seen->logLines = logLines(w).size();
                    seen->clipped = corvalde::testing::clippedTexts(w);
                    w->btnCloseTstBvi->click();
                }
            });
            main->submnuTestBVI->trigger();
        };
        Seen few;
        look(&few);
        QVERIFY(few.timerOn);
        QCOMPARE(few.panels, (QVector<bool>{false, true, false, false, true, false, false, false}));
        // The same width limit holds for two panels and for eight; only the content's height may
        // grow.
        QVERIFY2(few.width <= 420, qPrintable(QString::number(few.width)));
        for (QCheckBox *box : main->chbAdrBvi)
            box->setChecked(true);
        Seen all;
        look(&all);
        QCOMPARE(all.panels, QVector<bool>(8, true));
        QCOMPARE(all.logLines, 0); // a fresh log
        QVERIFY2(all.clipped.isEmpty(), qPrintable(all.clipped.join(QStringLiteral(" | "))));
        QVERIFY2(all.width <= 420, qPrintable(QString::number(all.width)));
        QVERIFY(all.height > few.height);
    }
};

// The test class is defined in a source file, so the moc output has to be included behind it.
CORVALDE_PROGRAM_TEST_MAIN(TestCelvaroBvi, ApplyCelvaroFont)
#include "tst_celvaro_bvi.moc"
