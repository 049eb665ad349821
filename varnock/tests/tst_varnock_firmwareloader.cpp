/*
 * Tests FirmwareLoader with the test itself playing the boot loader at the other end. An image is
 * written to a temporary folder and opened with openImage(); beginTransfer() then starts the
 * transfer. From there buildNextFrame() puts a frame into txFrame and checkAnswer() takes a
 * made-up reply, whose verdict tells whether the loader goes on, stays at its step or stops. The
 * calls must come in that order. The loader's loaderState, step, percent and framesTotal are read
 * to see where it stands.
 */
#include "common/core/crc16.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"
#include "varnock/link/firmwareloader.h"

using corvalde::testing::TempFolder;

namespace {
// Pads the text with blanks to the 32 bytes of an image header; a boot loader's identification
// uses the same form. The text must not be longer than 32 characters, as it is not cut.
QByteArray header(const char *text)
{
    QByteArray h(text);
    h.append(32 - h.size(), ' ');
    return h;
}
const QByteArray kLoopBoard = header("RELE-ASH-BOOT v.1.01");
const QByteArray kCoordinator = header("ZOKU-BOOT v.1.00");
const QByteArray kOther = header("OTHER-BOOT v.2.00");

// The pattern repeats after 256 bytes, so bytes 128 apart differ: a block sent twice or taken from
// the wrong offset does not pass for its neighbour.
QByteArray imageData(int size)
{
    QByteArray d(size, '\0');
    for (int i = 0; i < size; ++i)
        d[i] = char(i * 13 + 1);
    return d;
}

// A boot loader's answer: FA, L, status, bytes, CRC over L .. the last byte.
QByteArray answer(quint8 status, const QByteArray &bytes = QByteArray())
{
    QByteArray f;
    f.append(char(0xFA));
    // The length counts what follows it: status, bytes and the two CRC bytes. An answer without
    // bytes has 3, one with a 32-byte identification 35.
    f.append(char(bytes.size() + 3));
    f.append(char(status));
    f.append(bytes);
    const quint16 crc = corvalde::crc16(f, 1, f.size());
    // The CRC goes out low byte first.
    f.append(char(crc & 0xFF));
    f.append(char(crc >> 8));
    return f;
}
} // namespace

class TestVarnockFirmwareLoader : public QObject
{
    Q_OBJECT

    TempFolder temp;

    // Writes the file and returns its path. The ending of the name matters, since the loader tells
    // an image with a header from a plain one by it.
    QString image(const QString &name, const QByteArray &content) { return temp.writeFile(name, content); }

private slots:
    void openImage_data()
    {
        // Kind 0 takes any image, 1 wants one for the coordinator and 2 one for the loop board;
        // result 2 is a mismatch and 1 an image too short. A plain image names no target, so it
        // passes with kind 0 alone. framesTotal counts the head, the full 128-byte blocks and one
        // closing block: 258 bytes after the header are 2 for the head and 256 of data, which
        // makes 1 + 2 + 1 = 4.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("framesTotal");
        QTest::newRow("plain, any") << "a.crypt" << imageData(300) << 0 << 0 << 4;
        QTest::newRow("plain, coordinator") << "a.crypt" << imageData(300) << 1 << 2 << 0;
        QTest::newRow("plain, loop board") << "a.crypt" << imageData(300) << 2 << 2 << 0;
        QTest::newRow("header, loop board") << "b.cryptX" << kLoopBoard + imageData(258) << 2 << 0 << 4;
        QTest::newRow("header, coordinator") << "c.cryptX" << kCoordinator + imageData(2) << 1 << 0 << 2;
        QTest::newRow("header, wrong kind") << "d.cryptX" << kCoordinator + imageData(258) << 2 << 2 << 0;
        QTest::newRow("header, any") << "e.cryptX" << kOther + imageData(130) << 0 << 0 << 3;
        // The ending is compared with its case, so the header here is taken as data and the image
        // fits no particular kind.
        QTest::newRow("lower-case x is plain") << "f.cryptx" << kLoopBoard + imageData(258) << 2 << 2 << 0;
        QTest::newRow("shorter than 32") << "g.crypt" << imageData(31) << 0 << 1 << 0;
        // Behind the 32-byte header the two bytes of the head must follow; 33 bytes are one too
        // few.
        QTest::newRow("header, shorter than 34") << "h.cryptX" << kLoopBoard + imageData(1) << 2 << 1 << 0;
        QTest::newRow("empty") << "i.crypt" << QByteArray() << 0 << 1 << 0;
    }
    void openImage()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(int, kind);
        QFETCH(int, result);
        QFETCH(int, framesTotal);
        FirmwareLoader loader;
        QCOMPARE(loader.openImage(image(name, content), quint8(kind)), result);
        // A refused image leaves the loader idle, so no transfer can start from it. The frame
        // count is compared for accepted images only.
        QCOMPARE(int(loader.loaderState), result == 0 ? int(FirmwareLoader::Opened) : int(FirmwareLoader::Idle));
        if (result == 0)
            QCOMPARE(int(loader.framesTotal), framesTotal);
    }

    void missingFile()
    {
        FirmwareLoader loader;
        QCOMPARE(loader.openImage(temp.filePath(QStringLiteral("none.crypt")), 0), int(FirmwareLoader::OpenFileError));
    }

    // 32 + 2 + 256 bytes: start, head, blocks 0 and 1 of 128, the empty block 2, end.
    void wholeTransfer()
    {
        const QByteArray data = imageData(258);
        FirmwareLoader loader;
        QCOMPARE(loader.openImage(image(QStringLiteral("w.cryptX"), kLoopBoard + data), 2), 0);
        loader.beginTransfer();
        struct Step
        {
            QByteArray frame;
            QByteArray answer;
            int verdict;
            int percent;
        };
        // An empty frame means that its bytes are checked in parts below. Of the four counted
        // frames, the head is done at 25 percent, and blocks 0 and 1 at 50 and 75. The start frame
        // is not counted, and the end frame leaves the figure at 75. Status 2 on the closing block
        // reports completion.
        const QList<Step> steps = {
            {QByteArray::fromHex("fa0302c2f9"), answer(0, kLoopBoard), 1, 0},
            {QByteArray(), answer(0), 1, 0},
            {QByteArray(), answer(0), 1, 25},
            {QByteArray(), answer(0), 1, 50},
            {QByteArray::fromHex("fa040502f807"), answer(2), 1, 75},
            {QByteArray::fromHex("fa030159cb"), answer(2), 0, 75},
        };
        QByteArray sent;
        for (int i = 0; i < steps.size(); ++i) {
            loader.buildNextFrame();
            const Step &s = steps.at(i);
            if (!s.frame.isEmpty())
                QCOMPARE(loader.txFrame.toHex(), s.frame.toHex());
            QCOMPARE(int(loader.percent), s.percent);
            QCOMPARE(loader.checkAnswer(s.answer), s.verdict);
            sent.append(loader.txFrame);
            // The head carries the first two bytes of the data, so the blocks start at offset 2.
            if (i == 1)
                QCOMPARE(loader.txFrame.mid(3, 2), data.left(2));
            // A block frame has 134 bytes: FA, length, code, block number, 128 of data and two of
            // CRC; the length 132 leaves out the first two. Block 0 holds data bytes 2 to 129,
            // block 1 bytes 130 to 257.
            if (i == 2 || i == 3) {
                QCOMPARE(loader.txFrame.size(), 134);
                QCOMPARE(quint8(loader.txFrame.at(1)), quint8(132));
                QCOMPARE(int(loader.txFrame.at(3)), i - 2);
                QCOMPARE(loader.txFrame.mid(4, 128), data.mid(2 + 128 * (i - 2), 128));
            }
        }
        QCOMPARE(int(loader.loaderState), int(FirmwareLoader::Idle));
        QCOMPARE(int(loader.framesTotal), 4);
    }

    // Every prefix of an answer is incomplete; garbage before the FA is dropped.
    void cutAnswers()
    {
        const QByteArray whole = answer(0, kLoopBoard);
        for (int n = 1; n < whole.size(); ++n) {
            FirmwareLoader loader;
            QCOMPARE(loader.openImage(image(QStringLiteral("c.cryptX"), kLoopBoard + imageData(10)), 2), 0);
            loader.beginTransfer();
            loader.buildNextFrame();
            QCOMPARE(loader.checkAnswer(QByteArray::fromHex("0102") + whole.left(n)), int(FirmwareLoader::Incomplete));
            QCOMPARE(int(loader.step), int(FirmwareLoader::StepStart));
            // The rest completes it.
            QCOMPARE(loader.checkAnswer(whole.mid(n)), int(FirmwareLoader::Acknowledged));
        }
    }

    void verdicts_data()
    {
        // Verdicts as numbers: 0 finished, 1 acknowledged, 2 ignored, 3 bad CRC, 4 write error, 5
        // wrong boot loader. Every image is opened with kind 0, so a mismatch shows up only when
        // the loader identifies itself.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QList<QByteArray>>("answers");
        QTest::addColumn<QList<int>>("verdicts");
        const QByteArray plain = imageData(300);
        const QByteArray x = kLoopBoard + imageData(258);
        QTest::newRow("loop board refuses a plain image")
            << "p.crypt" << plain << QList<QByteArray>{answer(0, kLoopBoard)} << QList<int>{5};
        QTest::newRow("other loader takes a plain image")
            << "p.crypt" << plain << QList<QByteArray>{answer(0, kOther)} << QList<int>{1};
        QTest::newRow("header must name the loader")
            << "x.cryptX" << x << QList<QByteArray>{answer(0, kOther)} << QList<int>{5};
        QTest::newRow("start without identification is ignored")
            << "p.crypt" << plain << QList<QByteArray>{answer(0), answer(1, kOther)} << QList<int>{2, 2};
        // Byte 5 lies within the identification. Changing it keeps length and CRC bytes as they
        // were, so the CRC no longer fits.
        QTest::newRow("bad crc, then good") << "x.cryptX" << x
                                            << QList<QByteArray>{answer(0, kLoopBoard).replace(5, 1, "!"),
                                                                 answer(0, kLoopBoard)}
                                            << QList<int>{3, 1};
        QTest::newRow("head refused is ignored")
            << "x.cryptX" << x << QList<QByteArray>{answer(0, kLoopBoard), answer(1), answer(0)}
            << QList<int>{1, 2, 1};
        QTest::newRow("write error") << "x.cryptX" << x
                                     << QList<QByteArray>{answer(0, kLoopBoard), answer(0), answer(0), answer(1)}
                                     << QList<int>{1, 1, 1, 4};
        // The same status 0 that acknowledges blocks 0 and 1 is an error on the closing block,
        // where 2 is required.
        QTest::newRow("last block without completion")
            << "x.cryptX" << x
            << QList<QByteArray>{answer(0, kLoopBoard), answer(0), answer(0), answer(0), answer(0)}
            << QList<int>{1, 1, 1, 1, 4};
        QTest::newRow("other status during data waits")
            << "x.cryptX" << x << QList<QByteArray>{answer(0, kLoopBoard), answer(0), answer(7)} << QList<int>{1, 1, 2};
        // Status 2 on block 0 skips the remaining blocks and leads straight to the end frame,
        // which here is answered with 0.
        QTest::newRow("complete at the first block")
            << "x.cryptX" << x << QList<QByteArray>{answer(0, kLoopBoard), answer(0), answer(2), answer(0)}
            << QList<int>{1, 1, 1, 0};
    }
    void verdicts()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QList<QByteArray>, answers);
        QFETCH(QList<int>, verdicts);
        FirmwareLoader loader;
        QCOMPARE(loader.openImage(image(name, content), 0), 0);
        loader.beginTransfer();
        QByteArray previous;
        int previousVerdict = -1;
        for (int i = 0; i < answers.size(); ++i) {
            loader.buildNextFrame();
            // A damaged or partial answer says nothing about whether the frame was taken, so the
            // loader must stay at its step and build identical bytes.
            if (previousVerdict == FirmwareLoader::CrcError || previousVerdict == FirmwareLoader::Incomplete)
                QCOMPARE(loader.txFrame.toHex(), previous.toHex()); // the same frame again
            previous = loader.txFrame;
            previousVerdict = loader.checkAnswer(answers.at(i));
            QCOMPARE(previousVerdict, verdicts.at(i));
        }
        const int last = verdicts.last();
        // Finished, write error and wrong boot loader end the transfer and return the loader to
        // idle; after the other verdicts it stays active.
        const bool stopped = last == 0 || last == 4 || last == 5;
        QCOMPARE(loader.loaderState == FirmwareLoader::Idle, stopped);
        if (name == QLatin1String("x.cryptX") && last == 0)
            QCOMPARE(int(loader.step), int(FirmwareLoader::StepEnd));
    }
};

CORVALDE_TEST_MAIN(TestVarnockFirmwareLoader)
#include "tst_varnock_firmwareloader.moc"
