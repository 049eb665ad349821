/*
 * Holds the request builder, the answer check and the decoder to hand-written bytes, with no port
 * or window. The simulator's separate framing and CRC code is compared with the same hex, so a
 * mistake shared by both sides would still show. Helpers turn hex into records, records into
 * answers and answers into decoder results, and each test compares one stage. An answer must pass
 * the check before it is decoded, because the check also un-whitens command and data in place.
 */
#include <cstring>

#include "testing/sim/extender/extendersim.h"
#include "testing/support/testmain.h"
#include "tollend/extenderdecoder.h"
#include "tollend/extenderframe.h"

using corvalde::sim::ExtenderSim;

namespace {

QByteArray bytesOf(const quint8 *buf, int n)
{
    return QByteArray(reinterpret_cast<const char *>(buf), n);
}

// An answer laid out by hand: AA, then the request's bytes from the address on
// (the two layouts agree from there, CRC included).
QByteArray answerFromRequest(const QByteArray &request)
{
    // mid(2) drops FF 55, so the 10-byte poll request FF 55 01 00 00 00 00 C3 41 80 becomes the
    // 9-byte answer AA 01 00 00 00 00 C3 41 80. The CRC at the end stays right although the start
    // bytes changed.
    return QByteArray(1, char(0xAA)) + request.mid(2);
}

// A poll answer as the simulator's own tables build it.
QByteArray pollAnswer(const QByteArray &records)
{
    // The zero in front is data byte 0. The decoder reads records from the byte after it, so even
    // an answer without records carries one data byte.
    return ExtenderSim::answerFrame(1, 0, 3, QByteArray(1, '\0') + records);
}

// fromHex skips characters that are not hex digits, so rows may use blanks to set off groups of
// bytes.
QByteArray record(const char *hex)
{
    return QByteArray::fromHex(hex);
}

// Takes an answer through check and decode in the order they need: checkAnswer un-whitens the
// buffer, and decode reads the plain bytes from that same buffer. comm is the command of the
// request being answered. A refused answer gives an empty Result, so a row that expects texts
// fails.
ExtenderDecoder::Result decode(ExtenderDecoder &d, quint8 comm, QByteArray answer)
{
    QByteArray buf = answer;
    buf.resize(ExtenderFrame::kReceiveBufferSize);
    auto *p = reinterpret_cast<quint8 *>(buf.data());
    if (!ExtenderFrame::checkAnswer(p, answer.size()))
        return {};
    return d.decode(comm, p, answer.size());
}

} // namespace

class TestTollendFrame : public QObject
{
    Q_OBJECT

private slots:
    void crcCheckValue()
    {
        // The CRC starts at 0 and takes one byte at a time. 0xBB3D is the well-known check value
        // of CRC-16/ARC for these nine digits, so both implementations are measured against an
        // outside number.
        quint16 crc = 0;
        for (char c : QByteArray("123456789"))
            crc = ExtenderFrame::updateCrc(crc, quint8(c));
        QCOMPARE(crc, quint16(0xBB3D));
        QCOMPARE(ExtenderSim::crcArc("123456789"), quint16(0xBB3D));
    }

    // Each row gives the whole frame as it goes on the line. In the add row the data length 03 is
    // followed by the sequence 0x0102, low byte first as 02 01, then the whitened command and
    // data, then two CRC bytes. A dat of -1 marks the acknowledgement.
    void requests_data()
    {
        QTest::addColumn<int>("adr");
        QTest::addColumn<int>("sequence");
        QTest::addColumn<int>("comm");
        QTest::addColumn<int>("dat");
        QTest::addColumn<int>("dop");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("poll") << 1 << 0 << 3 << 0 << 0 << QByteArray::fromHex("FF5501000000 00C34180");
        QTest::newRow("acknowledgement") << 1 << 0 << 0 << -1 << -1 << QByteArray::fromHex("FF550100010000002DED1D");
        QTest::newRow("add") << 1 << 0x0102 << 0x98 << 1 << 1 << QByteArray::fromHex("FF5501000302 01F8468AF57520");
        QTest::newRow("register controller")
            << 0xFF << 5 << 7 << 1 << 0 << QByteArray::fromHex("FF55FF000505 0042F3266FA6C7C628");
    }

    void requests()
    {
        QFETCH(int, adr);
        QFETCH(int, sequence);
        QFETCH(int, comm);
        QFETCH(int, dat);
        QFETCH(int, dop);
        QFETCH(QByteArray, expected);
        // The acknowledgement does not use requestData: it carries a single zero byte, so its
        // frame has 11 bytes where the poll without data has 10.
        const QByteArray data = dat < 0 ? QByteArray(1, '\0')
                                        : ExtenderFrame::requestData(quint8(comm), quint8(dat), quint8(dop));
        quint8 buf[ExtenderFrame::kTransmitBufferSize] = {};
        const int n = ExtenderFrame::buildRequest(buf, quint8(adr), quint16(sequence), quint8(comm), data);
        QCOMPARE(bytesOf(buf, n).toHex(' '), expected.toHex(' '));
        // The simulator's own tables agree with the same examples.
        QCOMPARE(ExtenderSim::requestFrame(quint16(adr), quint16(sequence), quint8(comm), data).toHex(' '),
                 expected.toHex(' '));
        ExtenderSim::Request r;
        // Two stray bytes stand before the frame, so takeRequest has to find the start itself.
        QByteArray input = QByteArray::fromHex("0102") + expected;
        QVERIFY(ExtenderSim::takeRequest(input, &r));
        QVERIFY(r.crcOk);
        QCOMPARE(int(r.command), comm);
        QCOMPARE(r.data, data);
    }

    // Data past what the transmit buffer holds is refused, the buffer untouched;
    // the most it holds is laid out.
    void requestWithinTheBuffer_data()
    {
        QTest::addColumn<int>("dataBytes");
        QTest::addColumn<int>("length");
        QTest::newRow("6 bytes") << ExtenderFrame::kMaxRequestData << ExtenderFrame::kTransmitBufferSize;
        QTest::newRow("7 bytes") << ExtenderFrame::kMaxRequestData + 1 << 0;
        // Cut to one byte, 256 would be 0, so a limit tested on the length byte alone would let
        // this row through.
        QTest::newRow("256 bytes, past the length byte") << 256 << 0;
    }
    void requestWithinTheBuffer()
    {
        QFETCH(int, dataBytes);
        QFETCH(int, length);
        // Four spare bytes behind the buffer, filled with 0xEE like the rest, show a write just
        // past the end. A frame is 10 bytes plus its data, so the 6-byte row fills bytes 0 to 15
        // exactly and bytes 16 to 19 must still be 0xEE.
        quint8 buf[ExtenderFrame::kTransmitBufferSize + 4];
        std::memset(buf, 0xEE, sizeof buf);
        const int n = ExtenderFrame::buildRequest(buf, 1, 0, ExtenderFrame::kTest, QByteArray(dataBytes, '\x33'));
        QCOMPARE(n, length);
        if (n == 0) {
            for (const quint8 b : buf)
                QCOMPARE(int(b), 0xEE);
            return;
        }
        QCOMPARE(int(buf[4]), dataBytes);
        for (int i = n; i < int(sizeof buf); ++i)
            QCOMPARE(int(buf[i]), 0xEE); // nothing past the frame
    }

    // For the three operations the data is dop, 1 to start and 2 to ask for progress, then dat and
    // a zero. Of these only 0x99 passes dat on: 5 gives 01 05 00, while 0x9A with dat 1 still
    // gives 02 00 00. Registering puts dat last of five bytes.
    void requestData_data()
    {
        QTest::addColumn<int>("comm");
        QTest::addColumn<int>("dat");
        QTest::addColumn<int>("dop");
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("poll") << 3 << 0 << 0 << QByteArray();
        QTest::newRow("register") << 7 << 9 << 0 << QByteArray::fromHex("0000000009");
        QTest::newRow("delete controller") << 8 << 0 << 0 << QByteArray();
        QTest::newRow("add start") << 0x98 << 1 << 1 << QByteArray::fromHex("010000");
        QTest::newRow("delete one start") << 0x99 << 5 << 1 << QByteArray::fromHex("010500");
        QTest::newRow("delete one progress") << 0x99 << 1 << 2 << QByteArray::fromHex("020100");
        QTest::newRow("delete all progress") << 0x9A << 1 << 2 << QByteArray::fromHex("020000");
        QTest::newRow("test") << 0xB0 << 0 << 0 << QByteArray();
    }

    void requestData()
    {
        QFETCH(int, comm);
        QFETCH(int, dat);
        QFETCH(int, dop);
        QFETCH(QByteArray, data);
        QCOMPARE(ExtenderFrame::requestData(quint8(comm), quint8(dat), quint8(dop)).toHex(), data.toHex());
    }

    void answerCheck_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QByteArray>("unwhitened"); // command and data
        const QByteArray poll = answerFromRequest(QByteArray::fromHex("FF550100000000C34180"));
        const QByteArray add = answerFromRequest(QByteArray::fromHex("FF550100030201F8468AF57520"));
        QTest::newRow("poll") << poll << poll.size() << true << QByteArray::fromHex("03");
        QTest::newRow("add") << add << add.size() << true << QByteArray::fromHex("98010000");
        // The CRC has a fixed byte order, so the right two bytes exchanged must be refused.
        QByteArray swapped = add;
        const char low = swapped.at(swapped.size() - 2);
        swapped[swapped.size() - 2] = swapped.at(swapped.size() - 1);
        swapped[swapped.size() - 1] = low;
        QTest::newRow("CRC bytes swapped") << swapped << swapped.size() << false << QByteArray();
        // The array keeps its last byte and only the length passed is one less, so the check must
        // go by the length and not by what lies in the buffer.
        QTest::newRow("cut short") << add << add.size() - 1 << false << QByteArray();
        QByteArray longer = poll;
        longer[3] = char(200); // says 200 data bytes, 9 arrived
        QTest::newRow("length field past the bytes received") << longer << longer.size() << false << QByteArray();
        QTest::newRow("too short for a frame") << QByteArray::fromHex("AA0100") << 3 << false << QByteArray();
        QByteArray noSync = poll;
        noSync[0] = char(0x55);
        QTest::newRow("no AA") << noSync << noSync.size() << false << QByteArray();
    }

    void answerCheck()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, length);
        QFETCH(bool, valid);
        QFETCH(QByteArray, unwhitened);
        QByteArray buf = answer;
        buf.resize(ExtenderFrame::kReceiveBufferSize);
        auto *p = reinterpret_cast<quint8 *>(buf.data());
        // A pass changes the buffer: command and data are un-whitened where they stand, C3
        // becoming 03 in the poll row. The comparison below reads that result, starting at the
        // command byte.
        QCOMPARE(ExtenderFrame::checkAnswer(p, length), valid);
        if (valid)
            QCOMPARE(buf.mid(ExtenderFrame::kAnswerCommand, unwhitened.size()).toHex(), unwhitened.toHex());
    }

    // Every prefix of a valid answer is "not yet complete"; the whole one checks.
    void answerPrefixes_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("poll") << answerFromRequest(QByteArray::fromHex("FF550100000000C34180"));
        QTest::newRow("add") << answerFromRequest(QByteArray::fromHex("FF550100030201F8468AF57520"));
        QTest::newRow("poll with records") << pollAnswer(record("0110203040") + record("0211213141"));
    }
    void answerPrefixes()
    {
        QFETCH(QByteArray, answer);
        // Runs up to and including the full size: for the 9-byte poll, 0 to 8 must be Incomplete
        // and 9 must be Ok. Each step takes a fresh copy, since a check that passes rewrites the
        // bytes.
        for (int n = 0; n <= answer.size(); ++n) {
            QByteArray buf = answer.left(n);
            buf.resize(ExtenderFrame::kReceiveBufferSize);
            const auto check = ExtenderFrame::inspectAnswer(reinterpret_cast<quint8 *>(buf.data()), n);
            const auto expected = n == answer.size() ? ExtenderFrame::AnswerCheck::Ok : ExtenderFrame::AnswerCheck::Incomplete;
            QVERIFY2(check == expected, qPrintable(QStringLiteral("%1 of %2 bytes").arg(n).arg(answer.size())));
        }
    }

    void printType_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << QStringLiteral(" неизвесный  ");
        QTest::newRow("6") << 6 << QStringLiteral(" ТИП НЕИЗВ.  ");
        QTest::newRow("12") << 12 << QStringLiteral(" ГУФ ИК       ");
        QTest::newRow("16") << 16 << QStringLiteral(" ГУФ ИКА     ");
        QTest::newRow("32") << 32 << QStringLiteral(" ИП          ");
        QTest::newRow("43") << 43 << QStringLiteral(" ГУФ ИПР РК2 ");
        QTest::newRow("67") << 67 << QStringLiteral(" БРР (5362)  ");
        QTest::newRow("235") << 235 << QStringLiteral(" ГУФ РТР     ");
        QTest::newRow("255") << 255 << QStringLiteral(" ТИП НЕИЗВ.  ");
    }

    void printType()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QCOMPARE(ExtenderDecoder::printType(quint8(code)), text);
        // A type text fills 13 characters, its leading blank included. Code 12 is the one row with
        // 14, so padding or cutting to a fixed width would change it.
        QCOMPARE(ExtenderDecoder::printType(quint8(code)).size(), code == 12 ? 14 : 13);
    }

    void pollRecords_data()
    {
        QTest::addColumn<QByteArray>("records");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("data byte 0 only") << QByteArray() << QStringList();
        // Blanks counted by hand: a type name is padded to 13, an event text to 24.
        const auto blanks = [](int n) { return QString(n, QLatin1Char(' ')); };
        // A state record has ten bytes. Here 10 hex is type 16, 05 the device number, and F0 and
        // C3 the two status bytes. The next row also starts its status with F0, but type 2 prints
        // PSU1 without the part after the colon.
        QTest::newRow("state of type 16")
            << record("31100500 00F0C3000000")
            << QStringList{QStringLiteral("Датчик 05 ГУФ ИКА") + blanks(5)
                           + QStringLiteral(" тампер PSU1:разряд шлейф 1 PSU2:разряд")};
        QTest::newRow("state of another type")
            << record("31020900 00F0CF000000")
            << QStringList{QStringLiteral("Датчик 09 ИК") + blanks(10) + QStringLiteral(" тампер PSU1 шлейф 1 шлейф 2 PSU2")};
        QTest::newRow("state of type 20")
            << record("31140100 00001600 0000")
            << QStringList{QStringLiteral("Датчик 01 ГУФ КТСУ") + blanks(4) + QStringLiteral(" Кн.1 Кн.2 Кн.3")};
        // In pairs of bits from the bottom, 0x16 in the row above is 2, 1, 1 and 0x0F here is 3,
        // 3, 0. Button 1 is shown for 2 but not for 3, while button 2 is shown for both 1 and 3.
        QTest::newRow("type 20, button 1 needs exactly 2")
            << record("31140100 00000F00 0000")
            << QStringList{QStringLiteral("Датчик 01 ГУФ КТСУ") + blanks(4) + QStringLiteral(" Кн.2")};
        QTest::newRow("event")
            << record("35200300 00100600 0000")
            << QStringList{QStringLiteral(" Кнопка 03 ИП") + blanks(10) + QStringLiteral(" сработка тампера") + blanks(7)
                           + QStringLiteral(" восстановление шлейф 1") + blanks(1) + QStringLiteral(" сработка шлейф 2")
                           + blanks(7)};
        QTest::newRow("lost link") << record("02210C00 0000000000")
                                   << QStringList{QStringLiteral(" нет связи с ИПР") + blanks(9) + QStringLiteral(" 12")};
        QTest::newRow("controller restored") << record("9910")
                                             << QStringList{QStringLiteral("контроллер: восстановление тампера")};
        // The controller's text ends in six blanks, where the same words in a device event end in
        // seven, so the two texts are not interchangeable.
        QTest::newRow("controller tamper") << record("9900")
                                           << QStringList{QStringLiteral("контроллер: сработка тампера") + blanks(6)};
        // An unknown kind uses up its own byte and no more, so reading goes on at 99 and finds the
        // next record.
        QTest::newRow("unknown kind, then a record")
            << record("7E 9910") << QStringList{QStringLiteral("unknown  7E"), QStringLiteral("контроллер: восстановление тампера")};
        // The second record has two of its ten bytes. It is dropped without a text, and the record
        // before it stays.
        QTest::newRow("record cut off by the data end") << record("9900 3102")
                                                        << QStringList{QStringLiteral("контроллер: сработка тампера") + blanks(6)};
        QByteArray eleven;
        QStringList elevenTexts;
        for (int i = 1; i <= 11; ++i) {
            eleven += ExtenderSim::stateRecord(1, quint8(i), 0, 0);
            elevenTexts << QStringLiteral("Датчик %1 СМК").arg(i, 2, 10, QLatin1Char('0')) + blanks(9);
        }
        QTest::newRow("eleven records") << eleven << elevenTexts;
    }

    void pollRecords()
    {
        QFETCH(QByteArray, records);
        QFETCH(QStringList, texts);
        ExtenderDecoder d;
        const auto r = decode(d, 3, pollAnswer(records));
        QCOMPARE(r.texts, texts);
        QVERIFY(!r.captionSet);
    }

    void otherCommands_data()
    {
        QTest::addColumn<int>("comm");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("register") << 7 << QStringList{QStringLiteral(" контроллер зарегистрирован")};
        QTest::newRow("delete controller") << 8 << QStringList{QStringLiteral(" контроллер удален")};
        QTest::newRow("test") << 0xB0 << QStringList{QStringLiteral("unknown------------------>")};
        QTest::newRow("unknown") << 0x42 << QStringList();
    }

    void otherCommands()
    {
        QFETCH(int, comm);
        QFETCH(QStringList, texts);
        ExtenderDecoder d;
        // The answer's own command byte is not looked at, only the request's.
        const auto r = decode(d, quint8(comm), ExtenderSim::answerFrame(1, 0, 0x55, QByteArray(1, '\0')));
        QCOMPARE(r.texts, texts);
    }

    // The first data byte is the status, and OperationKind chooses the words before the dash: 3
    // add, 1 delete one, 2 delete all. Status 3 ends the operation and clears both
    // PendingOperation and OperationKind; status 0 clears the pending command but leaves the kind.
    // In the other rows, the one without a status byte included, the operation stays pending.
    void operations_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("deviceNumber");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("caption"); // empty: unchanged
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("pending");
        QTest::addColumn<int>("kindAfter");
        QTest::newRow("no operation") << 3 << 0 << record("00") << QStringLiteral("нет активных операций")
                                      << QStringList() << false << 3;
        QTest::newRow("add new") << 3 << 0 << record("01") << QStringLiteral("добавить датчик - новая операция")
                                 << QStringList() << true << 3;
        QTest::newRow("add in progress") << 3 << 0 << record("02")
                                         << QStringLiteral("добавить датчик - операция в процессе выполнения")
                                         << QStringList() << true << 3;
        // After status 03 come the device number 07, a zero and type 20 hex, which is 32 and
        // prints as ИП.
        QTest::newRow("add done") << 3 << 0 << record("03070020")
                                  << QStringLiteral("добавить датчик - операция выполнена")
                                  << QStringList{QStringLiteral(" Датчик 07 ИП") + QString(10, QLatin1Char(' '))} << false << 0;
        QTest::newRow("add already registered")
            << 3 << 0 << record("06") << QStringLiteral("добавить датчик - данное радиоустройство уже зарегистрировано")
            << QStringList() << true << 3;
        // The answer to a delete names no device, so the 05 in the text comes from the decoder's
        // DeviceNumber.
        QTest::newRow("delete one done") << 1 << 5 << record("03")
                                         << QStringLiteral("удалить датчик - операция выполнена")
                                         << QStringList{QStringLiteral(" Датчик 05 ")} << false << 0;
        QTest::newRow("delete all done") << 2 << 0 << record("03")
                                         << QStringLiteral("удалить все датчики - операция выполнена")
                                         << QStringList{QStringLiteral(" удалены все датчики")} << false << 0;
        QTest::newRow("delete all busy") << 2 << 0 << record("09")
                                         << QStringLiteral("удалить все датчики - устройство занято другой операцией")
                                         << QStringList() << true << 2;
        QTest::newRow("lost") << 1 << 0 << record("05") << QStringLiteral("удалить датчик - операция потеряна")
                              << QStringList() << true << 1;
        QTest::newRow("status 12") << 3 << 0 << record("0C") << QString() << QStringList() << true << 3;
        QTest::newRow("no status byte") << 3 << 0 << QByteArray() << QString() << QStringList() << true << 3;
    }

    void operations()
    {
        QFETCH(int, kind);
        QFETCH(int, deviceNumber);
        QFETCH(QByteArray, data);
        QFETCH(QString, caption);
        QFETCH(QStringList, texts);
        QFETCH(bool, pending);
        QFETCH(int, kindAfter);
        ExtenderDecoder d;
        d.OperationKind = quint8(kind);
        d.DeviceNumber = quint8(deviceNumber);
        // Set in each row, deletes included, so that clearing it can be seen. The caption follows
        // OperationKind and not this command.
        d.PendingOperation = 0x98;
        const auto r = decode(d, 0x98, ExtenderSim::answerFrame(1, 0, 0x98, data));
        QCOMPARE(r.captionSet, !caption.isEmpty());
        QCOMPARE(r.caption, caption);
        QCOMPARE(r.texts, texts);
        QCOMPARE(d.PendingOperation != 0, pending);
        QCOMPARE(int(d.OperationKind), kindAfter);
    }
};

CORVALDE_TEST_MAIN(TestTollendFrame)
#include "tst_tollend_frame.moc"
