#include <QMutex>
#include <QtEndian>

#include <utility>

#include "common/core/clock.h"
#include "nebrix/link/protocol_grelt_t.h"
#include "nebrix/tests/transmitter_fixture.h"
#include "testing/sim/fog/foggeneratorsim.h"
#include "testing/support/testmain.h"

using corvalde::sim::FogGeneratorSim;
using corvalde::testing::waitUntil;
using P = protocol_Grelt_T;

namespace {

// Sleeps for real and remembers how long it was asked to, from any thread,
// and until when on the local clock (counted as UTC) the sleep was to last.
class RecordingClock : public corvalde::Clock
{
public:
    void sleep(int ms) override
    {
        int late = 0;
        {
            QMutexLocker lock(&mutex);
            sleeps.append(ms);
            untils.append(Transmitter::localUnixMs() + ms);
            std::swap(late, lateOnce);
        }
        corvalde::Clock::sleep(ms + late);
    }
    void clear()
    {
        QMutexLocker lock(&mutex);
        sleeps.clear();
        untils.clear();
        lateOnce = 0;
    }
    // The next sleep ends this much late, as on a loaded machine.
    void wakeLateOnce(int ms)
    {
        QMutexLocker lock(&mutex);
        lateOnce = ms;
    }
    QList<int> taken()
    {
        QMutexLocker lock(&mutex);
        return sleeps;
    }
    QList<qint64> until()
    {
        QMutexLocker lock(&mutex);
        return untils;
    }

private:
    QMutex mutex;
    QList<int> sleeps;
    QList<qint64> untils;
    int lateOnce = 0;
};

// Waits until the millisecond part of the local clock is near part.
void waitForMillisecond(int part)
{
    waitUntil([part] { return qAbs(int(Transmitter::localUnixMs() % 1000) - part) < 15; }, 2000);
}

} // namespace

// The set-time placeholders: the frame leaves 1 ms before the next whole
// second of the local clock (shifted by the device's offset for type 8) and
// carries that second, the local date and time counted as UTC.
class TestNebrixTransmitterClock : public QObject
{
    Q_OBJECT

    std::unique_ptr<FogGeneratorSim> sim;
    LinkFixture link;
    RecordingClock clock;
    P protocol;
    QList<QByteArray> frames;
    QMutex leftLock;
    QList<qint64> leftAt; // local ms when each frame left
    qint64 left(int i)
    {
        QMutexLocker lock(&leftLock);
        return leftAt.value(i, -1);
    }

private slots:
    void initTestCase() { QVERIFY(useZoneTwoHoursEast()); }

    void init()
    {
        sim = std::make_unique<FogGeneratorSim>();
        QString error;
        QVERIFY2(sim->start(&error), qPrintable(error));
        frames.clear();
        leftAt.clear();
        clock.clear();
        connect(sim.get(), &FogGeneratorSim::requestReceived, this, [this](const QByteArray &raw) { frames.append(raw); });
        link.tx = new Transmitter(false);
        // Stamped in the transmitter's thread as the frame leaves: the
        // simulator takes it in this thread, late when the machine is loaded.
        connect(link.tx, &Transmitter::sig_SendRequestOnLogger, link.tx, [this](QDateTime, QByteArray) {
            QMutexLocker lock(&leftLock);
            leftAt.append(Transmitter::localUnixMs());
        }, Qt::DirectConnection);
        link.tx->setClock(&clock);
        link.rec = std::make_unique<Recorder>();
        link.rec->watch(link.tx);
        link.thread = startTransmitterThread(link.tx);
        link.choose(sim->portPath());
        QVERIFY(link.waitState(0));
    }
    void cleanup()
    {
        link.stop();
        sim.reset();
    }

    void nextWholeSecond_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<qint64>("target");
        QTest::newRow("12:00:00.250") << qint64(43200250) << qint64(43201000);
        QTest::newRow("12:00:00.000 waits a full second") << qint64(43200000) << qint64(43201000);
        QTest::newRow("12:00:00.999") << qint64(43200999) << qint64(43201000);
    }
    void nextWholeSecond()
    {
        QFETCH(qint64, ms);
        QFETCH(qint64, target);
        QCOMPARE(Transmitter::nextWholeSecond(ms), target);
    }

    void setTimeLeavesJustBeforeTheSecond()
    {
        waitForMillisecond(250);
        link.queue(P::makeSetTime());
        QVERIFY(link.waitAnswers(1, 3000));
        const message answer = link.rec->answers.first();
        QCOMPARE(answer.getType(), int(P::Type_SetTime));
        QCOMPARE(answer.getError(), 0);
        QCOMPARE(answer.getPriority(), quint8(100));
        QCOMPARE(answer.getTryCount(), quint8(1));
        QCOMPARE(frames.size(), 1);
        const QByteArray frame = frames.first();
        QCOMPARE(quint8(frame.at(3)), quint8(0x13));
        const qint64 carried = qint64(qFromLittleEndian<quint32>(frame.constData() + 4)) * 1000;
        const qint64 at = left(0);
        // Left within a few ms before the second it carries, not earlier.
        QVERIFY2(at >= carried - 10 && at <= carried + 150, qPrintable(QString::number(at - carried)));
        // "at" is on the local clock counted as UTC, two hours past the true instant.
        const qint64 utcBefore = QDateTime::currentMSecsSinceEpoch();
        const qint64 local = Transmitter::localUnixMs();
        const qint64 utcAfter = QDateTime::currentMSecsSinceEpoch();
        QVERIFY(local - 7200000 >= utcBefore && local - 7200000 <= utcAfter);
        // It slept most of the wait instead of spinning: its last sleep was to
        // last until just before the second.
        const QList<int> sleeps = clock.taken();
        const QList<qint64> until = clock.until();
        QVERIFY(!sleeps.isEmpty() && sleeps.size() <= 3);
        QVERIFY2(until.last() >= carried - 1 - Transmitter::kPlaceholderSpin - 1,
                 qPrintable(QString::number(until.last() - carried)));
        QVERIFY2(sleeps.last() < 1000, qPrintable(QString::number(sleeps.last())));
    }

    // Woken well into the second it was to carry, the frame carries a later one instead.
    void setTimeWokenLateWaitsForTheNextSecond()
    {
        waitForMillisecond(250);
        clock.wakeLateOnce(300);
        link.queue(P::makeSetTime());
        QVERIFY(link.waitAnswers(1, 5000));
        QCOMPARE(link.rec->answers.first().getError(), 0);
        QCOMPARE(frames.size(), 1);
        const qint64 carried = qint64(qFromLittleEndian<quint32>(frames.first().constData() + 4)) * 1000;
        const qint64 at = left(0);
        QVERIFY2(at >= carried - 10 && at <= carried + 150, qPrintable(QString::number(at - carried)));
        // The first sleep was to end just before its second, which was skipped.
        // A loaded machine may wake the next sleep late as well: then the
        // second after that is taken, within the rounds the wait has.
        const QList<qint64> until = clock.until();
        const int sleeps = clock.taken().size();
        QVERIFY2(sleeps >= 2 && sleeps <= Transmitter::kPlaceholderRounds, qPrintable(QString::number(sleeps)));
        const qint64 firstTarget = Transmitter::nextWholeSecond(until.first());
        QVERIFY2(carried >= firstTarget + 1000 && carried <= firstTarget + 1000 * (sleeps - 1),
                 qPrintable(QString::number(carried - firstTarget)));
    }

    void correctionCarriesTheShiftedSecond()
    {
        sim->logic().setClockOffset(4);
        // Read at half past a second, the device's whole-second clock is 3.5 s ahead.
        waitForMillisecond(500);
        link.queue(protocol.getRequestReadTimeSync());
        QVERIFY(link.waitAnswers(1));
        const message sync = link.rec->answers.first();
        QCOMPARE(sync.getData().size(), 4);
        const qint64 offset =
            qint64(qFromLittleEndian<quint32>(sync.getData().constData())) * 1000 - link.rec->answerLocalMs.first();
        QVERIFY2(offset > 3300 && offset < 3700, qPrintable(QString::number(offset)));

        waitForMillisecond(100);
        link.queue(P::makeSetTimeCorrection(0x11223344));
        QVERIFY(link.waitAnswers(2, 3000));
        QCOMPARE(link.rec->answers.at(1).getType(), int(P::Type_SetTimeCorrection));
        QCOMPARE(frames.size(), 2);
        const QByteArray frame = frames.at(1);
        QCOMPARE(quint8(frame.at(3)), quint8(0x1D));
        QCOMPARE(frame.mid(8, 4), QByteArray::fromHex("44332211"));
        const qint64 carried = qint64(qFromLittleEndian<quint32>(frame.constData() + 4)) * 1000;
        // 1 ms before that second begins on the shifted clock.
        const qint64 shiftedAt = left(1) + offset;
        QVERIFY2(shiftedAt >= carried - 20 && shiftedAt <= carried + 150,
                 qPrintable(QString::number(shiftedAt - carried)));
        const qint64 localSecond = Transmitter::nextWholeSecond(left(1) - 60);
        QVERIFY2(carried - localSecond >= 3000 && carried - localSecond <= 4000,
                 qPrintable(QString::number(carried - localSecond)));
    }

    void placeholderFailingAtOnceKeepsItsType_data()
    {
        QTest::addColumn<message>("placeholder");
        QTest::newRow("6") << P::makeSetTime();
        QTest::newRow("8") << P::makeSetTimeCorrection(-5);
    }
    void placeholderFailingAtOnceKeepsItsType()
    {
        QFETCH(message, placeholder);
        link.stop();
        link.start(false); // no port chosen yet
        link.queue(placeholder);
        QVERIFY(link.waitAnswers(1));
        const message m = link.rec->answers.first();
        QVERIFY(m.isPortError());
        QCOMPARE(m.getType(), placeholder.getType());
        QCOMPARE(m.getRequest(), placeholder.getRequest());
        QVERIFY(frames.isEmpty());
    }
};

CORVALDE_TEST_MAIN(TestNebrixTransmitterClock)
#include "tst_nebrix_transmitter_clock.moc"
