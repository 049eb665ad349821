/*
 * Drives two output device models through a ModelHarness and checks what they show and send. One
 * group of tests feeds status bytes and compares table cells, colours and state texts. The other
 * runs ZFLAclass through its configuration sequence: choosing the menu entry starts a read, each
 * good answer triggers the next command, the last one opens a dialog, and writing from that dialog
 * sends the differences and closes it. The model handles one such sequence at a time, tracked by
 * readingAddress() and openDialogAddress(), where 0 means none, so the tests feed answers strictly
 * in step with the commands.
 */
#include <QtTest>

#include "testing/support/testmain.h"
#include "varnock/models/sonvethaclass.h"
#include "varnock/models/zflaclass.h"
#include "varnock/tests/modelharness.h"


namespace {

// QColor equality includes alpha, so the fourth number must match the model's brush as exactly as
// the other three.
const QColor kGreen(0, 255, 0, 100);
const QColor kRed(255, 0, 0, 150);

// The 15 status bytes with the channel state bytes from byte 4 on.
QByteArray statusWith(const QByteArray &states)
{
    // Replacing as many bytes as are inserted keeps the total at kDeviceStatusSize, as long as the
    // states fit behind byte 4.
    QByteArray status(kDeviceStatusSize, '\0');
    status.replace(4, states.size(), states);
    return status;
}

// Builds an answer as a device would give it. The default param of 10 is the one the configuration
// sequence accepts; answersForOthersAreIgnored passes 20 to get an answer dropped. A result of 0
// means done, 7 means started, and 3 serves as a failure.
structSendMessageASH_t commandAnswer(quint8 code, quint8 result, const QByteArray &data, quint8 param = 10)
{
    structSendMessageASH_t answer;
    answer.kind = 2;
    answer.recordCode = code;
    answer.recordParam = param;
    answer.result = result;
    // The header field carries the number of data bytes, which is how a short answer can be told
    // from a full one. The data must fit the fixed array, as the copy below does not check.
    answer.header = quint8(data.size());
    std::copy(data.constBegin(), data.constEnd(), answer.data);
    return answer;
}

// Flattens a sent command to its code followed by the used data bytes, so one comparison covers
// both: reading channel 2 gives 53 02 in hex.
QByteArray commandBytes(const ModelHarness::Command &command)
{
    return QByteArray(1, char(command.command.code))
           + QByteArray(reinterpret_cast<const char *>(command.command.data), command.command.length);
}

// A settings record: size marker 9, bytes 1 to 9 from hex.
dataDeviceDialog_t settingsRecord(const QByteArray &hex)
{
    dataDeviceDialog_t record;
    record.length = 9;
    // fromHex skips characters that are not hex digits, so spaces may group the bytes. More than
    // nine bytes would not agree with the length set above.
    const QByteArray bytes = QByteArray::fromHex(hex);
    std::copy(bytes.constBegin(), bytes.constEnd(), record.data);
    return record;
}

} // namespace

// Every test creates its own model and harness, so no state passes from one to the next and they
// can run in any order.
class TestOutputModels : public QObject
{
    Q_OBJECT
private:
    // Reads the block at address through the configuration: 83 x 4, then 85.
    void readBlock(ModelHarness &harness, ZFLAclass &block, quint8 address, const QByteArray &settingsHex)
    {
        // Nine bytes are expected: two for each of the four channels, then one common byte. A
        // failed check in this helper only returns from the helper, and the calling test goes on.
        const QByteArray settings = QByteArray::fromHex(settingsHex);
        harness.settingsMenu(address);
        QVERIFY(harness.choose(QStringLiteral("Конфигурирование")));
        for (int c = 1; c <= 4; ++c) {
            // The command is checked before its answer is fed, which proves that each answer
            // triggers the request for the next channel.
            QCOMPARE(commandBytes(harness.commands.last()), QByteArray::fromHex("53") + char(c));
            // An answer repeats the channel number before its two settings bytes. For channel 3 of
            // 191ec505ff00010260 the offset is 4, so the data is 03 ff 00.
            QByteArray data(1, char(c));
            data += settings.mid(2 * (c - 1), 2);
            harness.feedAnswer(address, commandAnswer(83, 0, data));
        }
        QCOMPARE(commandBytes(harness.commands.last()), QByteArray::fromHex("55"));
        // The ninth byte completes the record, and only then does the address count as having an
        // open dialog.
        harness.feedAnswer(address, commandAnswer(85, 0, settings.mid(8, 1)));
        QCOMPARE(block.openDialogAddress(), uchar(address));
    }

private slots:
    // The record travels as a signal argument and is read back from a QVariant, so its type is
    // registered before the first test runs.
    void initTestCase() { qRegisterMetaType<dataDeviceDialog_t>("dataDeviceDialog_t"); }

    // One state byte each for sound and light: bit 0 is on or off, the high four bits select the
    // mode. 0x21 is on with mode 2 (0,5Гц), 0x31 on with mode 3 (1Гц), and 0xc1 on with a mode
    // that has no name. In 0x20 the mode is still set, but the text leaves it out because the
    // output is off.
    void sounderStates_data()
    {
        QTest::addColumn<QByteArray>("states");
        QTest::addColumn<QString>("sound");
        QTest::addColumn<bool>("soundOn");
        QTest::addColumn<QString>("text");
        QTest::newRow("on, 0,5Hz") << QByteArray::fromHex("2100") << "ВКЛ" << true
                                  << "Звук-ВКЛ-Режим: включен 0,5Гц | Свет-ВЫКЛ | ";
        QTest::newRow("off") << QByteArray::fromHex("2031") << "ВЫКЛ" << false
                             << "Звук-ВЫКЛ | Свет-ВКЛ-Режим: включен 1Гц | ";
        QTest::newRow("unknown mode") << QByteArray::fromHex("c100") << "ВКЛ" << true
                                      << "Звук-ВКЛ-Режим: неизвестный | Свет-ВЫКЛ | ";
    }
    void sounderStates()
    {
        QFETCH(QByteArray, states);
        QFETCH(QString, sound);
        QFETCH(bool, soundOn);
        QFETCH(QString, text);
        SonvethAclass sounder;
        // Declared after the model it points to, so it is destroyed first.
        ModelHarness harness(&sounder);
        // No light bit in the mask: the light column is written all the same.
        harness.registerDevice(ModelHarness::device(17, 17, 1, 0, 1, 0, 0, 0x01));
        harness.feedStatus(17, statusWith(states));
        // Rows count from 0 and addresses from 1, so address 17 is found in row 16.
        const ModelHarness::Cell soundCell = harness.monitorCell(16, ModelClass::MonitorChannel1);
        QCOMPARE(soundCell.text, sound);
        // Only a sound that is on gets a filled cell; for one that is off the colour is not
        // compared.
        QCOMPARE(soundCell.brush.style() == Qt::SolidPattern, soundOn);
        if (soundOn)
            QCOMPARE(soundCell.brush.color(), kGreen);
        const ModelHarness::Cell lightCell = harness.monitorCell(16, ModelClass::MonitorChannel1 + 1);
        // A cell that was never written reports row -1, so this proves the write itself, which an
        // empty text could not.
        QCOMPARE(lightCell.row, 16);
        QCOMPARE(lightCell.text, QString((states.at(1) & 1) ? "ВКЛ" : "ВЫКЛ"));
        QCOMPARE(harness.settingsCell(16, ModelClass::SettingsAdditional).text, text);
        QCOMPARE(harness.monitorCell(16, ModelClass::MonitorAdditional).text, text);
        QVERIFY(harness.events.last().endsWith(text));
    }

    void sounderMenuAndLogText()
    {
        SonvethAclass sounder;
        ModelHarness harness(&sounder);
        harness.registerDevice(ModelHarness::device(17, 17));
        QCOMPARE(harness.settingsMenu(17).first(), QStringLiteral("Установить режим работы"));
        QCOMPARE(sounder.commandName(81), QStringLiteral("Установить режим работы"));
        QCOMPARE(sounder.commandShortName(81), QStringLiteral("Уст.режим"));
        // The state bytes end the log record. 0x30 holds a mode but has bit 0 clear, so the light
        // reads as off without a mode. Only the end of the text is compared.
        const QString text = sounder.stateText(ModelHarness::logRecord("0000000000000000000000 2130"));
        QVERIFY2(text.endsWith(QStringLiteral("Звук-ВКЛ-Режим: включен 0,5Гц | Свет-ВЫКЛ | ")), qPrintable(text));
    }

    void blockStates()
    {
        ZFLAclass block;
        ModelHarness harness(&block);
        harness.registerDevice(ModelHarness::device(5, 19, 1, 0, 1, 0, 0, 0x0F));
        // Besides bit 0 and the mode in the high bits, a block's channel byte has fault bits: bit
        // 1 short circuit, bit 2 break, bit 3 overload. 0x1b is therefore on, mode 1, with both
        // short circuit and overload.
        harness.feedStatus(5, statusWith(QByteArray::fromHex("1b00b125")));
        QCOMPARE(harness.monitorCell(4, 9).text, QStringLiteral("ВКЛ"));
        QCOMPARE(harness.monitorCell(4, 9).brush.color(), kGreen);
        // Each channel owns two columns from 9 on, state then fault, so channel 4 has 15 and 16.
        // With two faults set the cell shows the overload, while the text below lists both.
        QCOMPARE(harness.monitorCell(4, 10).text, QStringLiteral("OVR"));
        QCOMPARE(harness.monitorCell(4, 10).brush.color(), kRed);
        QCOMPARE(harness.monitorCell(4, 11).text, QStringLiteral("ВЫКЛ"));
        QCOMPARE(harness.monitorCell(4, 12).text, QString());
        QCOMPARE(harness.monitorCell(4, 16).text, QStringLiteral("Обрыв"));
        const QString text = QStringLiteral("ВКЛ-Режим: включен непрерывно-КЗ-Перегрузка | ВЫКЛ | "
                                            "ВКЛ-Режим: неизвестный | ВКЛ-Режим: включен 0,5Гц-Обрыв | ");
        QCOMPARE(harness.settingsCell(4, ModelClass::SettingsAdditional).text, text);
        QCOMPARE(harness.monitorCell(4, ModelClass::MonitorAdditional).text, text);
    }

    void blockMaskPicksStatusBytes()
    {
        ZFLAclass block;
        ModelHarness harness(&block);
        // Mask 0x0A enables channels 2 and 4 only. The status bytes are then packed: the first
        // belongs to channel 2 and the second to channel 4, not to channels 1 and 2.
        harness.registerDevice(ModelHarness::device(5, 19, 1, 0, 1, 0, 0, 0x0A));
        QCOMPARE(harness.monitorCell(4, 9).text, QString());
        harness.clear();
        harness.feedStatus(5, statusWith(QByteArray::fromHex("0103")));
        QCOMPARE(harness.monitorCell(4, 11).text, QStringLiteral("ВКЛ"));
        QCOMPARE(harness.monitorCell(4, 12).text, QString());
        QCOMPARE(harness.monitorCell(4, 15).text, QStringLiteral("ВКЛ"));
        QCOMPARE(harness.monitorCell(4, 16).text, QStringLiteral("КЗ"));
        // Columns of the disabled channels 1 and 3 must not be written by a status at all.
        QCOMPARE(harness.monitorCell(4, 9).row, -1);
        QCOMPARE(harness.monitorCell(4, 13).row, -1);
    }

    void blockReadOpensDialog()
    {
        ZFLAclass block;
        ModelHarness harness(&block);
        harness.registerDevice(ModelHarness::device(7, 19));
        QCOMPARE(harness.settingsMenu(7).mid(0, 2),
                 (QStringList{QStringLiteral("Установить режим работы"), QStringLiteral("Конфигурирование")}));
        readBlock(harness, block, 7, "191e c505 ff00 0102 60");
        QCOMPARE(harness.settings.first(),
                 QStringLiteral("Адрес 7. Прочитать конфигурацию при потере связи в канале 1"));
        QCOMPARE(harness.settings.last(), QStringLiteral("Адрес 7. Прочитать конфигурацию устройства"));
        const QList<QVariantList> dialog = harness.emitted("commandFromDeviceToDialog");
        QCOMPARE(dialog.size(), 1);
        QCOMPARE(dialog.at(0).at(0).toInt(), 7);
        // The third argument tells the dialog what to do: 1 opens it with the record, 2 closes it.
        QCOMPARE(dialog.at(0).at(2).toInt(), 1);
        const auto record = dialog.at(0).at(3).value<dataDeviceDialog_t>();
        QCOMPARE(int(record.length), 9);
        // The record is the settings bytes of the five answers joined, without the channel
        // numbers.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(record.data), 9), QByteArray::fromHex("191ec505ff00010260"));
        const QList<QVariantList> disable = harness.emitted("disableInterface");
        // The interface is locked for this address while the read runs and released at its end,
        // also when the read fails.
        QCOMPARE(disable.first(), (QVariantList{7, true}));
        QCOMPARE(disable.last(), (QVariantList{7, false}));
        QCOMPARE(block.readingAddress(), uchar(0));

        // Choosing it again for the open dialog's device does nothing.
        const int sent = harness.commands.size();
        harness.settingsMenu(7);
        QVERIFY(harness.choose(QStringLiteral("Конфигурирование")));
        QCOMPARE(harness.commands.size(), sent);
    }

    // Each row gives the nine bytes handed back by the dialog and the commands expected for them.
    // Only parts that differ from 191ec505ff00010260 are sent: ff00 changed to 8000 gives 52 03 80
    // 00, and common byte 60 changed to 61 gives 54 61.
    void blockWrite_data()
    {
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QList<QByteArray>>("commands");
        QTest::addColumn<int>("failAt"); // -1: every answer good
        QTest::newRow("unchanged") << QByteArray("191ec505ff00010260") << QList<QByteArray>{} << -1;
        // Adjacent literals join into one command and a comma starts the next. The hex must be
        // lower case, since it is compared with toHex().
        QTest::newRow("channel 3") << QByteArray("191ec5058000010260") << QList<QByteArray>{"5203" "8000"} << -1;
        QTest::newRow("2, 4, common") << QByteArray("191e0105ff00090961")
                                      << QList<QByteArray>{"5202" "0105", "5204" "0909", "5461"} << -1;
        QTest::newRow("failed 82") << QByteArray("191e0105ff00090961") << QList<QByteArray>{"5202" "0105"} << 0;
    }
    void blockWrite()
    {
        QFETCH(QByteArray, written);
        QFETCH(QList<QByteArray>, commands);
        QFETCH(int, failAt);
        ZFLAclass block;
        ModelHarness harness(&block);
        harness.registerDevice(ModelHarness::device(7, 19));
        readBlock(harness, block, 7, "191ec505ff00010260");
        harness.clear();
        // The 3 asks for the write. The leading arguments are 0, yet answers from address 7 drive
        // the sequence, so the target is the device whose dialog is open.
        block.commandFromDialogToDevice(0, 0, 3, settingsRecord(written));
        for (int i = 0; i < commands.size(); ++i) {
            QCOMPARE(harness.commands.size(), i + 1);
            const QByteArray sent = commandBytes(harness.commands.at(i));
            QCOMPARE(sent.toHex(), commands.at(i));
            QCOMPARE(harness.emitted("commandFromDeviceToDialog").size(), 0);
            harness.feedAnswer(7, commandAnswer(quint8(sent.at(0)), 7, QByteArray())); // started: awaited
            // Result 7 must not advance the sequence; the next command waits for the final result.
            QCOMPARE(harness.commands.size(), i + 1);
            harness.feedAnswer(7, commandAnswer(quint8(sent.at(0)), i == failAt ? 3 : 0, QByteArray()));
        }
        // After a failure the remaining commands are dropped: the last row changes three parts but
        // only the first is sent.
        QCOMPARE(harness.commands.size(), commands.size());
        const QList<QVariantList> dialog = harness.emitted("commandFromDeviceToDialog");
        // The dialog is closed exactly once in every case: after success, after a failure and when
        // nothing had changed.
        QCOMPARE(dialog.size(), 1);
        QCOMPARE(dialog.at(0).at(2).toInt(), 2);
        QCOMPARE(int(dialog.at(0).at(3).value<dataDeviceDialog_t>().length), 0);
        QCOMPARE(block.openDialogAddress(), uchar(0));
        // With no commands there may be no such signal, and last() must not be called on an empty
        // list.
        if (!commands.isEmpty())
            QCOMPARE(harness.emitted("disableInterface").last(), (QVariantList{7, false}));
    }

    void blockFailedReadOpensNothing()
    {
        ZFLAclass block;
        ModelHarness harness(&block);
        harness.registerDevice(ModelHarness::device(7, 19));
        harness.settingsMenu(7);
        QVERIFY(harness.choose(QStringLiteral("Конфигурирование")));
        // The result is good, but one settings byte follows the channel number instead of two, so
        // the read ends without asking for channel 2.
        harness.feedAnswer(7, commandAnswer(83, 0, QByteArray::fromHex("0119"))); // short
        QCOMPARE(harness.commands.size(), 1);
        QCOMPARE(harness.emitted("commandFromDeviceToDialog").size(), 0);
        QCOMPARE(harness.emitted("disableInterface").last(), (QVariantList{7, false}));
        QCOMPARE(block.readingAddress(), uchar(0));
    }

    void configuringAnotherClosesTheOpenDialog()
    {
        ZFLAclass block;
        ModelHarness harness(&block);
        harness.registerDevice(ModelHarness::device(7, 19));
        harness.registerDevice(ModelHarness::device(8, 19));
        readBlock(harness, block, 7, "191ec505ff00010260");
        harness.clear();
        harness.settingsMenu(8);
        QVERIFY(harness.choose(QStringLiteral("Конфигурирование")));
        // The dialog for 7 is closed before its address is given up, and reading 8 starts at once
        // with a single command.
        const QList<QVariantList> dialog = harness.emitted("commandFromDeviceToDialog");
        QCOMPARE(dialog.size(), 1);
        QCOMPARE(dialog.at(0).at(0).toInt(), 7);
        QCOMPARE(dialog.at(0).at(2).toInt(), 2);
        QCOMPARE(harness.commands.size(), 1);
        QCOMPARE(int(harness.commands.at(0).command.address), 8);
        QCOMPARE(block.readingAddress(), uchar(8));
        QCOMPARE(block.openDialogAddress(), uchar(0));
    }

    // Crosses the two stages of the sequence, reading and dialog open, with the two events that
    // end it.
    void deletingEndsTheSequence_data()
    {
        QTest::addColumn<bool>("dialogOpen");
        QTest::addColumn<bool>("linkChange");
        QTest::newRow("deleted while reading") << false << false;
        QTest::newRow("deleted with the dialog open") << true << false;
        QTest::newRow("link change while reading") << false << true;
        QTest::newRow("link change with the dialog open") << true << true;
    }
    void deletingEndsTheSequence()
    {
        QFETCH(bool, dialogOpen);
        QFETCH(bool, linkChange);
        ZFLAclass block;
        ModelHarness harness(&block);
        harness.registerDevice(ModelHarness::device(7, 19));
        if (dialogOpen) {
            readBlock(harness, block, 7, "191ec505ff00010260");
        } else {
            harness.settingsMenu(7);
            QVERIFY(harness.choose(QStringLiteral("Конфигурирование")));
        }
        harness.clear();
        if (linkChange)
            block.connectionStatusChanged();
        else
            block.deleteDevice(7);
        QCOMPARE(block.readingAddress(), uchar(0));
        QCOMPARE(block.openDialogAddress(), uchar(0));
        QCOMPARE(harness.emitted("disableInterface").last(), (QVariantList{7, false}));
        // An open dialog has to be told to close; during a read there is none yet, so no dialog
        // signal may appear.
        QCOMPARE(harness.emitted("commandFromDeviceToDialog").size(), dialogOpen ? 1 : 0);
        // A late answer is ignored.
        harness.feedAnswer(7, commandAnswer(83, 0, QByteArray::fromHex("01191e")));
        harness.feedAnswer(7, commandAnswer(85, 0, QByteArray::fromHex("00")));
        QVERIFY(harness.commands.isEmpty());
        QCOMPARE(harness.emitted("commandFromDeviceToDialog").size(), dialogOpen ? 1 : 0);
    }

    void answersForOthersAreIgnored()
    {
        ZFLAclass block;
        ModelHarness harness(&block);
        harness.registerDevice(ModelHarness::device(7, 19));
        harness.registerDevice(ModelHarness::device(8, 19));
        harness.settingsMenu(7);
        QVERIFY(harness.choose(QStringLiteral("Конфигурирование")));
        // Three answers that each miss in one point: wrong address, wrong param, wrong code.
        // Accepting one of them would send the request for channel 2 and raise the command count
        // to 2.
        harness.feedAnswer(8, commandAnswer(83, 0, QByteArray::fromHex("01191e")));
        harness.feedAnswer(7, commandAnswer(83, 0, QByteArray::fromHex("01191e"), 20));
        harness.feedAnswer(7, commandAnswer(86, 0, QByteArray::fromHex("01191e")));
        QCOMPARE(harness.commands.size(), 1);
        QCOMPARE(block.readingAddress(), uchar(7));
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file;
// without it the class would lack its meta-object code.
CORVALDE_TEST_MAIN(TestOutputModels)
#include "tst_varnock_outputmodels.moc"
