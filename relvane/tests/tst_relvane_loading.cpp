/*
 * Runs the firmware loading dialog against a scripted link and checks the records it sends, its
 * widgets and the results it reports. A record leaves the dialog through sig_SendMessage, is
 * stored and answered by the link, and comes back through sl_receiveMessage on a later turn of the
 * event loop, which lets the dialog send the next one. Tests set a block size, a fault or a held
 * command on the link, open the dialog, then wait for it to close or to show an error. The dialog
 * can delete itself on closing, so both sides hold it through a QPointer.
 */
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

#include "common/core/crc16.h"
#include "relvane/link/protocol_dnlz_rk_r.h"
#include "relvane/ui/loading.h"
#include "testing/support/signalwait.h"
#include "testing/support/testmain.h"
#include "relvane/ui/relvane_services.h"

using corvalde::testing::settle;
using corvalde::testing::waitUntil;

namespace {
// Loader answers as they come off the wire: FA LEN status [payload] CRC.
QByteArray loaderFrame(quint8 status, const QByteArray &payload = QByteArray())
{
    QByteArray f;
    f.append(char(0xFA));
    // LEN counts the status, the payload and the two CRC bytes, but not FA or itself: 3 without
    // payload, 4 with the one byte that names a block size.
    f.append(char(payload.size() + 3));
    f.append(char(status));
    f.append(payload);
    // The CRC covers everything after FA, LEN included, and goes out low byte first.
    const quint16 crc = corvalde::crc16(f.mid(1));
    f.append(char(crc & 0xFF));
    f.append(char(crc >> 8));
    return f;
}

// Accepted is a fault only for a command that needs something other than status 0, such as command
// 1, which has to be answered with status 2.
enum class Fault { None, NoAnswer, PortError, WriteError, Unparsable, UnknownStatus, Accepted };
} // namespace
// Needed for Fault to travel through a test data column and QFETCH. The macro specialises a Qt
// template, so it stands at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Fault)

// Plays the link: answers every record the dialog sends, queued, as the
// transmitter would hand it back. One boot command can be given a fault.
class ScriptedLink : public QObject
{
    Q_OBJECT
public:
    QList<message> sent;
    QList<QPair<QString, int>> outcomes;
    int reportedBlockSize = 0; // 0: command 3 answered "accepted" without a size
    // -1 matches none of the commands used here, so by default no fault is applied.
    qint32 faultCommand = -1;
    Fault fault = Fault::None;
    qint32 holdCommand = -1; // records of this command are kept, not answered
    QList<message> held;
    // Guards answers that are still queued when the dialog has closed and deleted itself.
    QPointer<Loading> dialog;

    // Counts first sends and repeats alike. The type check leaves out the start record, whose type
    // is Start_Boot.
    int count(qint32 bootCommand) const
    {
        int n = 0;
        for (const message &m : sent)
            n += m.Get_Boot_Command() == bootCommand && m.Get_Type() == 0;
        return n;
    }
    // The start record is listed as 28, whatever its boot command field holds, so one list shows
    // the order of a whole run, for instance 28, 2, 3, 4, 6, 1.
    QList<qint32> commands() const
    {
        QList<qint32> list;
        for (const message &m : sent)
            list.append(m.Get_Type() == Start_Boot ? 28 : m.Get_Boot_Command());
        return list;
    }

    // Fills in the result of the exchange and returns the record with its request fields in place.
    // Status numbers on the record differ from those on the wire: wire 0, 1 and 2 become 0, 2 and
    // 1, while 3 and 7 both become 14, and only the 3 brings data along.
    static message answered(message m, Fault f, const QByteArray &okFrame, qint32 okStatus,
                            const QByteArray &okData = QByteArray())
    {
        switch (f) {
        case Fault::NoAnswer:
            m.Set_No_Answer();
            return m;
        case Fault::PortError:
            m.Set_Port_Error();
            return m;
        case Fault::WriteError:
            m.Append_Answer(loaderFrame(1));
            m.Set_Parse_Error(0);
            m.Set_Status(2);
            return m;
        case Fault::Unparsable:
            // Does not begin with FA, so it is no loader frame. Only the parse error is set here,
            // no status.
            m.Append_Answer(QByteArray::fromHex("0517aa"));
            m.Set_Parse_Error(4);
            return m;
        case Fault::UnknownStatus:
            m.Append_Answer(loaderFrame(7));
            m.Set_Parse_Error(0);
            m.Set_Status(14);
            return m;
        case Fault::Accepted:
            m.Append_Answer(loaderFrame(0));
            m.Set_Parse_Error(0);
            m.Set_Status(0);
            return m;
        // Leaves the switch for the regular answer below, built from okFrame, okStatus and okData.
        case Fault::None:
            break;
        }
        m.Append_Answer(okFrame);
        m.Set_Parse_Error(0);
        m.Set_Status(okStatus);
        m.Set_Data(okData);
        return m;
    }

    message answerFor(const message &m) const
    {
        if (m.Get_Type() == Start_Boot) {
            message a = m;
            a.Set_No_Answer(); // what the start request gets does not matter
            return a;
        }
        const qint32 c = m.Get_Boot_Command();
        // The fault hits each record of the chosen command, repeats included, so a dialog that
        // repeats three times meets it four times.
        const Fault f = c == faultCommand ? fault : Fault::None;
        // The size is given twice, in the raw frame and as the record's parsed data. With
        // reportedBlockSize 0, command 3 falls through to the plain accepted answer at the end.
        if (c == 3 && reportedBlockSize > 0)
            return answered(m, f, loaderFrame(3, QByteArray(1, char(reportedBlockSize))), 14,
                            QByteArray(1, char(reportedBlockSize)));
        if (c == 1)
            return answered(m, f, loaderFrame(2), 1);
        return answered(m, f, loaderFrame(0), 0);
    }

    void deliver(const message &a)
    {
        // Queued although a direct call would be possible: that would enter the dialog again while
        // it is still emitting sig_SendMessage. With the link as context, a pending delivery is
        // dropped when the link is deleted.
        QMetaObject::invokeMethod(this, [this, a] {
            if (dialog)
                dialog->sl_receiveMessage(a);
        }, Qt::QueuedConnection);
    }

public slots:
    void onSend(message m)
    {
        sent.append(m);
        // Held records are in sent as well, so counts include them. The test answers them later
        // through deliver().
        if (m.Get_Boot_Command() == holdCommand && m.Get_Type() == 0) {
            held.append(m);
            return;
        }
        deliver(answerFor(m));
    }
    void onOutcome(QString text, uchar code) { outcomes.append({text, int(code)}); }
};

class TestRelvaneLoading : public QObject
{
    Q_OBJECT

    ScriptedLink *link = nullptr;
    // Becomes null when the closed dialog is deleted, so waiting for the end means testing for
    // null before calling isVisible().
    QPointer<Loading> dialog;
    const QString file = QStringLiteral("/firmware/coordinator.crypt");

    // 2 header bytes, then n bytes of blocks.
    static QByteArray image(int n)
    {
        // The values run 3, 10, 17 and so on modulo 256. As 7 is odd they repeat only after 256
        // bytes, so two neighbouring blocks that were swapped show up in the comparison.
        QByteArray bytes;
        for (int i = 0; i < n + 2; ++i)
            bytes.append(char((i * 7 + 3) & 0xFF));
        return bytes;
    }
    // Connects the link before show(), so nothing sent once the dialog is on screen is missed. A
    // fault, size or hold has to be set on the link before the record it concerns is sent, which
    // in practice means before this call.
    void open(const QByteArray &bytes, int address = 3, int baud = 9600)
    {
        dialog = new Loading;
        dialog->Set_Start_Pause(50);
        dialog->Set_Parameters(address, baud, file, bytes);
        link->dialog = dialog;
        connect(dialog, &Loading::sig_SendMessage, link, &ScriptedLink::onSend);
        connect(dialog, &Loading::sig_SendResultOperation, link, &ScriptedLink::onOutcome);
        dialog->show();
    }
    // Dereferences dialog, so the caller must know that it still exists.
    QProgressBar *bar() const { return dialog->findChild<QProgressBar *>(QStringLiteral("progressBar")); }
    QPushButton *button(const char *name) const { return dialog->findChild<QPushButton *>(QLatin1String(name)); }
    bool failedWith(const QString &text)
    {
        // The null test comes first because the dialog can vanish while this polls. A timeout
        // gives false.
        return waitUntil([&] { return dialog && bar()->format() == text; });
    }
    // Blocks as the loader receives them: payload after the block number.
    QByteArray blockBytes() const
    {
        QByteArray bytes;
        for (const message &m : link->sent) {
            const qint32 c = m.Get_Boot_Command();
            // A first send still has three repeats left, so the test for 3 skips repeats and no
            // block is added twice. The four bytes cut off in front are FA, LEN, command and block
            // number, the two at the end are the CRC: a frame of 16 bytes gives 10. An empty last
            // block, 6 bytes long, adds nothing.
            if (m.Get_Type() == 0 && (c == 5 || c == 6) && m.Get_Count_Repeat() == 3)
                bytes += m.Get_Request().mid(4, m.Get_Request().size() - 6);
        }
        return bytes;
    }

private slots:
    void init() { link = new ScriptedLink; }
    void cleanup()
    {
        // Harmless when the dialog has already deleted itself, as the pointer is null then. The
        // link goes afterwards and takes undelivered answers with it.
        delete dialog;
        delete link;
        link = nullptr;
    }

    void transfer_data()
    {
        QTest::addColumn<int>("blockSize"); // named by the loader; 0: none
        QTest::addColumn<int>("imageBytes");
        QTest::addColumn<int>("address");
        QTest::addColumn<int>("baud");
        QTest::addColumn<QByteArray>("startFrame");
        QTest::addColumn<int>("startBaud");
        QTest::addColumn<QList<qint32>>("commands");
        // Command 3 appears four times because an answer that names a size is not a plain
        // acceptance, so the dialog repeats it before going on. The 202 bytes then make three
        // blocks of 64 in command 5 and 10 bytes in command 6.
        const QList<qint32> named{28, 2, 3, 3, 3, 3, 4, 5, 5, 5, 6, 1};
        QTest::newRow("size 64 named, taken after the repeats")
            << 64 << 3 * 64 + 10 << 3 << 9600 << QByteArray::fromHex("c1060300016f5497") << 9600 << named;
        // 256 bytes fill two blocks of 128 exactly. The run still has to end with command 6, so
        // that one carries no data.
        QTest::newRow("no size named: 128, empty last block")
            << 0 << 2 * 128 << 3 << 57600 << QByteArray::fromHex("c1060300016f5497") << 57600
            << QList<qint32>{28, 2, 3, 4, 5, 5, 6, 1};
        // A row without a coordinator: address 0xFF goes out as 0, and no rate
        // found yet means the boot loader's own.
        QTest::newRow("no coordinator, no rate")
            << 0 << 5 << 0xFF << 0 << QByteArray::fromHex("c1060000016f99b2") << 57600
            << QList<qint32>{28, 2, 3, 4, 6, 1};
    }
    void transfer()
    {
        QFETCH(int, blockSize);
        QFETCH(int, imageBytes);
        QFETCH(int, address);
        QFETCH(int, baud);
        QFETCH(QByteArray, startFrame);
        QFETCH(int, startBaud);
        QFETCH(QList<qint32>, commands);
        link->reportedBlockSize = blockSize;
        const QByteArray bytes = image(imageBytes);
        open(bytes, address, baud);

        QCOMPARE(dialog->objectName(), QStringLiteral("Loading"));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Loading firmware"));
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("labelFileName"))->text(), file);
        QVERIFY(dialog->testAttribute(Qt::WA_DeleteOnClose));
        QCOMPARE(dialog->maximumSize(), QSize(402, 244));

        // Covers both endings: a dialog that is hidden but not yet deleted, and one that is
        // already gone.
        QVERIFY(waitUntil([&] { return !dialog || !dialog->isVisible(); }));
        QCOMPARE(link->commands(), commands);
        const message start = link->sent.first();
        QCOMPARE(start.Get_Request(), startFrame);
        QCOMPARE(int(start.Get_Baudrate()), startBaud);
        QCOMPARE(link->sent.at(1).Get_Request().toHex(), QByteArray("fa0302c2f9"));
        QCOMPARE(link->sent.at(2).Get_Request().toHex(), QByteArray("fa03034be8"));
        QCOMPARE(link->sent.last().Get_Request().toHex(), QByteArray("fa030159cb"));
        // The start request goes out at the rate given to the dialog, 9600 in the first row, while
        // the loader records after it use 57600.
        for (const message &m : link->sent) {
            if (m.Get_Type() == 0)
                QCOMPARE(int(m.Get_Baudrate()), 57600);
        }
        // Header: the first two image bytes; then every other byte in the blocks.
        const message header = link->sent.at(commands.indexOf(4));
        // The two bytes follow FA, LEN and the command. The command list has been compared by now,
        // so the position of 4 in it is also the header's place in sent.
        QCOMPARE(header.Get_Request().mid(3, 2), bytes.left(2));
        QCOMPARE(blockBytes(), bytes.mid(2));
        // The dialog closed by itself and reported nothing but the clearing.
        QCOMPARE(link->outcomes, (QList<QPair<QString, int>>{{QStringLiteral("C_L_E_A_R"), 0}}));
    }

    void completedBarBeforeClosing()
    {
        QString seen;
        open(image(10));
        // Read inside finished, while the widgets still exist; after the wait the dialog may be
        // gone. The digit at the end is 1 when the bar stands at its maximum.
        connect(dialog, &QDialog::finished, this, [&] { seen = bar()->format() + QLatin1Char('|') + QString::number(bar()->value() == bar()->maximum()); });
        QVERIFY(waitUntil([&] { return !seen.isEmpty(); }));
        QCOMPARE(seen, QStringLiteral("Programming completed|1"));
    }

    // The 300 block bytes go out as 128, 128 and 44, so a good run has commands 5, 5 and 6. A
    // fault on 5 therefore stops at the first block, and its four sends all carry the same data.
    void failures_data()
    {
        QTest::addColumn<qint32>("command");
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QString>("text");
        QTest::newRow("header unanswered") << 4 << Fault::NoAnswer << QStringLiteral("Device not responding");
        QTest::newRow("block: write error") << 5 << Fault::WriteError << QStringLiteral("Write error");
        QTest::newRow("header: port error") << 4 << Fault::PortError << QStringLiteral("Port's error");
        QTest::newRow("last block unparsable") << 6 << Fault::Unparsable << QStringLiteral("Programming error");
        QTest::newRow("block: unknown status") << 5 << Fault::UnknownStatus << QStringLiteral("Programming error");
        // Command 1 ends the transfer only with "firmware complete".
        QTest::newRow("command 1 unanswered") << 1 << Fault::NoAnswer << QStringLiteral("Device not responding");
        QTest::newRow("command 1 only accepted") << 1 << Fault::Accepted << QStringLiteral("Programming error");
        QTest::newRow("command 1 write error") << 1 << Fault::WriteError << QStringLiteral("Write error");
    }
    void failures()
    {
        QFETCH(qint32, command);
        QFETCH(Fault, fault);
        QFETCH(QString, text);
        link->faultCommand = command;
        link->fault = fault;
        open(image(300));
        QVERIFY(failedWith(text));
        // Gives a wrong extra record time to appear before the counts are read.
        settle(100);
        QVERIFY(dialog && dialog->isVisible());
        // Sent once and repeated three times, then nothing more.
        QCOMPARE(link->count(command), 4);
        QCOMPARE(link->sent.last().Get_Boot_Command(), command);
        // The repeat counter goes from 3 on the first send down to 0 on the last, which makes the
        // four sends.
        QCOMPARE(link->sent.last().Get_Count_Repeat(), quint8(0));
        // Code 1 reports a failure, 2 an abort and 0 the clearing at the start of a run.
        QCOMPARE(link->outcomes.last(),
                 qMakePair(QStringLiteral("ERROR PROGRAMMING firmware\n") + file, 1));
        // The bar is full after a failure too, so its text and not its value tells the outcome.
        QCOMPARE(bar()->value(), bar()->maximum());
        QCOMPARE(button("ButtonAbort")->text(), QStringLiteral("Close"));
        QVERIFY(button("ButtonRepeat")->isVisible());
        QCOMPARE(button("ButtonRepeat")->text(), QStringLiteral("Repeat"));
        // The button is narrower while Repeat is visible but keeps its right edge at 324: 203 +
        // 121 here, 72 + 252 during a run.
        QCOMPARE(button("ButtonAbort")->geometry(), QRect(203, 180, 121, 51));
        // Late answers change nothing.
        const int before = link->sent.size();
        dialog->sl_receiveMessage(link->sent.last());
        settle(50);
        QCOMPARE(link->sent.size(), before);
    }

    void openingFramesCarryOn()
    {
        // Commands 2 and 3 go on after their repeats: the block size is then 128.
        link->faultCommand = 3;
        // The 130 bytes are split into 128 and 2, giving one command 5 and one command 6. Blocks
        // of 64 would give two of command 5.
        link->fault = Fault::NoAnswer;
        open(image(130));
        QVERIFY(waitUntil([&] { return !dialog || !dialog->isVisible(); }));
        QCOMPARE(link->count(3), 4);
        QCOMPARE(link->count(5), 1);
        QCOMPARE(link->count(6), 1);
    }

    // LEN is one byte. If it counts command, block number, data and CRC, as in the short frames,
    // 252 data bytes need 256, one more than it can hold, while 251 would just fit.
    void blockSizeOutOfRange_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("252") << 252;
        QTest::newRow("255") << 255;
    }
    void blockSizeOutOfRange()
    {
        QFETCH(int, size);
        link->reportedBlockSize = size;
        open(image(300));
        QVERIFY(failedWith(QStringLiteral("Programming error")));
        // The size is refused before the header goes out, so no command 4 appears.
        QCOMPARE(link->count(4), 0);
        QCOMPARE(link->outcomes.last().second, 1);
    }

    void abortIgnoresTheFrameInFlight()
    {
        // The first block stays unanswered, which stops the run at a known point with one frame in
        // flight.
        link->holdCommand = 5;
        open(image(300));
        QVERIFY(waitUntil([&] { return !link->held.isEmpty(); }));
        const int before = link->sent.size();
        button("ButtonAbort")->click();
        QCOMPARE(bar()->format(), QStringLiteral("Programming aborted"));
        QCOMPARE(link->outcomes.last(),
                 qMakePair(QStringLiteral("Loading firmware ABORTED by user\n") + file, 2));
        // The late answer is a plain acceptance. In a running transfer it would bring the next
        // block, so an unchanged number of records shows that it was ignored.
        link->holdCommand = -1;
        link->deliver(link->answerFor(link->held.takeFirst()));
        settle(100);
        QCOMPARE(link->sent.size(), before);
        // Close now closes.
        button("ButtonAbort")->click();
        QVERIFY(waitUntil([&] { return !dialog || !dialog->isVisible(); }));
    }

    void repeatStartsOver()
    {
        link->faultCommand = 4;
        link->fault = Fault::NoAnswer;
        open(image(200));
        QVERIFY(failedWith(QStringLiteral("Device not responding")));
        const int firstRun = link->sent.size();
        // Has to change before the click, or the new run would fail at the header again.
        link->fault = Fault::None;
        link->outcomes.clear();
        button("ButtonRepeat")->click();
        // The start record is sent inside click(). Its answer is queued, so exactly one record is
        // new at this point.
        QCOMPARE(link->sent.size(), firstRun + 1);
        QCOMPARE(link->sent.last().Get_Type(), quint32(Start_Boot));
        QCOMPARE(link->outcomes, (QList<QPair<QString, int>>{{QStringLiteral("C_L_E_A_R"), 0}}));
        QCOMPARE(bar()->value(), 0);
        // One step for each block: 200 bytes are 128 and 72.
        QCOMPARE(bar()->maximum(), 2);
        QCOMPARE(bar()->format(), QStringLiteral("Programming... %p%"));
        QVERIFY(!button("ButtonRepeat")->isVisible());
        QCOMPARE(button("ButtonAbort")->text(), QStringLiteral("Abort"));
        QCOMPARE(button("ButtonAbort")->geometry(), QRect(72, 180, 252, 51));
        QVERIFY(waitUntil([&] { return !dialog || !dialog->isVisible(); }));
        // The second run rebuilt its frames: fresh repeats, the opening frames again.
        const QList<qint32> second = link->commands().mid(firstRun);
        QCOMPARE(second, (QList<qint32>{28, 2, 3, 4, 5, 6, 1}));
        // Nothing fails in the second run, so its records are all first sends. Counters left over
        // from the first run would show less than 3.
        for (int i = firstRun; i < link->sent.size(); ++i)
            QCOMPARE(link->sent.at(i).Get_Count_Repeat(), quint8(3));
    }

    void abortDuringThePause()
    {
        dialog = new Loading;
        // Built by hand instead of through open(), because this pause must be long enough to click
        // in.
        dialog->Set_Start_Pause(300);
        dialog->Set_Parameters(3, 57600, file, image(10));
        link->dialog = dialog;
        connect(dialog, &Loading::sig_SendMessage, link, &ScriptedLink::onSend);
        dialog->show();
        QVERIFY(waitUntil([&] { return link->sent.size() == 1; }));
        settle(50); // the start answer is in; the pause runs
        button("ButtonAbort")->click();
        // Command 2 still goes out after the pause; its answer is ignored.
        QVERIFY(waitUntil([&] { return link->sent.size() == 2; }));
        QCOMPARE(link->sent.last().Get_Boot_Command(), 2);
        settle(100);
        QCOMPARE(link->sent.size(), 2);

        // Repeat inside an earlier run's pause: that pause sends nothing into the new run.
        link->sent.clear();
        button("ButtonRepeat")->click();
        // Stays well inside the pause of 300, so the next click on Repeat starts a run while the
        // earlier pause is still pending.
        settle(100);
        button("ButtonAbort")->click();
        button("ButtonRepeat")->click();
        QVERIFY(waitUntil([&] { return !dialog || !dialog->isVisible(); }));
        const QList<qint32> commands = link->commands();
        // A second command 2 would mean that the earlier pause had sent its record into the new
        // run.
        QCOMPARE(commands.count(2), 1);
        QCOMPARE(commands.count(1), 1);
    }

    void garbledAndForeignAnswers()
    {
        open(image(10));
        message relay = protocol_DNLZ_RK_R::Request_ID_Coordinator(3);
        relay.Append_Answer(QByteArray::fromHex("ffffc2"));
        dialog->sl_receiveMessage(relay); // a relay answer: not the dialog's
        // 300 bytes are more than a frame with a one-byte LEN can have, which is 257 with FA and
        // LEN itself.
        message junk;
        junk.Set_Boot_Command(77);
        junk.Append_Answer(QByteArray(300, char(0xFA)));
        dialog->sl_receiveMessage(junk); // during the pause: not this run's
        QVERIFY(waitUntil([&] { return !dialog || !dialog->isVisible(); }));
        // The same list as for an undisturbed run whose 10 bytes fit into the last block.
        QCOMPARE(link->commands(), (QList<qint32>{28, 2, 3, 4, 6, 1}));
    }
};

// The moc include that follows is needed because the Q_OBJECT classes are defined in a .cpp.
CORVALDE_PROGRAM_TEST_MAIN(TestRelvaneLoading, Set_Application_Font)
#include "tst_relvane_loading.moc"
