/*
 * Drives one GreltT2class model through a ModelHarness and checks what it shows and what it sends.
 * Status bytes fed in come back as event texts, coloured cells and menu entries, and a chosen menu
 * entry comes back as recorded commands. Opening the configurator starts a read sequence in which
 * the answer to one command leads to the next, so those tests feed their answers in step with the
 * commands sent. The sequence tests point the model at a folder that does not exist, so reaching
 * the end of the sequence ends the bridge as well. The model and harness are rebuilt for every
 * test function and data row.
 */
#include <QtTest>

#include "common/core/crc16.h"
#include "testing/support/signalwait.h"
#include "testing/support/testmain.h"
#include "varnock/models/greltt2class.h"
#include "varnock/tests/modelharness.h"

using corvalde::testing::waitUntil;

namespace {
// The monitor rows count from 0, so this address is looked up as row 11. The default parameter 12
// in the answers is a separate value that happens to be equal; changing the address must not
// change it.
constexpr quint8 kFog = 12;

// Builds a status of 15 zero bytes and then sets the given ones, so a row names only the bytes it
// cares about. For example {{6, 0xC0}} leaves bytes 0 to 5 and 7 to 14 at zero. Indices must stay
// within 0 to 14, and a repeated index keeps its last value.
QByteArray status(std::initializer_list<std::pair<int, quint8>> bytes)
{
    QByteArray s(15, '\0');
    for (const auto &b : bytes)
        s[b.first] = char(b.second);
    return s;
}

// The answer of the device to a command of this model.
structSendMessageASH_t answer(quint8 code, quint8 result, const QByteArray &data = QByteArray(), quint8 param = 12)
{
    structSendMessageASH_t a;
    a.kind = 2;
    a.code = code;
    a.address = kFog;
    a.recordCode = code;
    a.recordParam = param;
    a.result = result;
    // The data length travels in this 8-bit field, and the copy below has no bound of its own. The
    // data must therefore fit a.data; the longest used here is 12 bytes.
    a.header = quint8(data.size());
    std::copy(data.constBegin(), data.constEnd(), a.data);
    return a;
}
// Answers as a script: "code/result[/data hex[/parameter]]", separated by spaces.
QList<structSendMessageASH_t> answers(const QString &script)
{
    QList<structSendMessageASH_t> list;
    for (const QString &token : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // Empty parts are kept at this split, unlike at the spaces. That lets "85/0//9" give a
        // parameter without data. value() returns an empty string for a missing part, so "85/9"
        // becomes code 85, result 9, no data and parameter 12.
        const QStringList part = token.split(QLatin1Char('/'));
        list.append(answer(quint8(part.value(0).toInt()), quint8(part.value(1).toInt()),
                           QByteArray::fromHex(part.value(2).toLatin1()),
                           quint8(part.size() > 3 ? part.at(3).toInt() : 12)));
    }
    return list;
}
} // namespace

// The fog-generator model on its own: texts, cells, menus, commands and the
// answers of the read sequence.
class TestFogModel : public QObject
{
    Q_OBJECT
private:
    // The harness holds a raw pointer to the model, so it is declared second and thereby destroyed
    // first. cleanup() resets them in the same order.
    std::unique_ptr<GreltT2class> fog;
    std::unique_ptr<ModelHarness> harness;

    // The rows of the last setAdditionalStatus emissions by line.
    QMap<int, QPair<QString, QColor>> additionalLines() const
    {
        // Inserting under an existing line number replaces the earlier row, so what remains is the
        // latest text and colour of each line.
        QMap<int, QPair<QString, QColor>> lines;
        for (const QVariantList &e : harness->emitted("setAdditionalStatus"))
            lines.insert(e.at(0).toInt(), {e.at(1).toString(), e.at(2).value<QColor>()});
        return lines;
    }

private slots:
    void init()
    {
        // QtTest calls init() before every data row too, so no status, command or event of one row
        // can reach the next.
        fog = std::make_unique<GreltT2class>();
        harness = std::make_unique<ModelHarness>(fog.get());
        harness->registerDevice(ModelHarness::device(kFog, 6, 1100, 0x0201, 5, 23, 0x00, 0x00));
    }
    void cleanup()
    {
        harness.reset();
        fog.reset();
    }

    void nebrixIsLookedForBesideVarnock()
    {
        // The folder is checked on an untouched model, because the sequence tests overwrite it.
        QCOMPARE(fog->programFolder, QCoreApplication::applicationDirPath());
        // The text of a whole 1200-byte packet fits the segment with its 16 header bytes.
        QCOMPARE(GreltT2class::kMailboxSize + 16, 32 + 2 * 1200 + 1);
    }

    void commandTexts_data()
    {
        QTest::addColumn<int>("code");
        // A plain string literal streamed into a row becomes a QString, which is why these columns
        // are declared as QString. The type in addColumn and the type in QFETCH have to agree, or
        // the test aborts.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shortName");
        QTest::newRow("80") << 80 << "Включение дистанционного пуска" << "Вкл.пуск";
        QTest::newRow("82") << 82 << "Перезагрузка платы управления" << "Перез.платы";
        QTest::newRow("86") << 86 << "Чтение информации о наработке прибора" << "Инф. о нар.";
        QTest::newRow("89") << 89 << "Чтение расписания" << "Чтение расп";
        QTest::newRow("91") << 91 << "Проверка расписания" << "Проверка расп";
        QTest::newRow("94") << 94 << "Чтение корректировки времени" << "Чтение корр.";
        QTest::newRow("95") << 95 << "Запись корректировки времени" << "Запись корр.";
        QTest::newRow("base 3") << 3 << "Обновить напряжение" << "Напряжение";
    }
    void commandTexts()
    {
        QFETCH(int, code);
        QFETCH(QString, name);
        QFETCH(QString, shortName);
        QCOMPARE(fog->commandName(uchar(code)), name);
        QCOMPARE(fog->commandShortName(uchar(code)), shortName);
    }

    void logText()
    {
        // Status byte n at record byte n + 7.
        const logReleEvent_t record = ModelHarness::logRecord("000000000000000000 00 00 81 20 04 00 04");
        // The record carries 81 20 04 00 04 from byte 11 on, which are status bytes 4 to 8. Byte 4
        // gives the Block fault (0x01) and Start on (0x80), byte 5 gives Fire on (0x20), byte 6
        // the lost container (0x04) and byte 8 the changed DIP (0x04). The texts follow one
        // another in that order, each with a closing separator.
        QCOMPARE(fog->stateText(record), QStringLiteral("ШС Block: неиспр. | ШС Start: вкл. | ШС Fire: вкл. | "
                                                        "Контейнер: нет связи | DIP изменены | "));
    }

    void changeTextsAndCells_data()
    {
        // Two statuses are fed in turn. The change column holds the text for the bits that differ,
        // while cell and colour describe one monitor cell after the second status. The two need
        // not concern the same input: in "container back" the text is about the container and the
        // cell about the pump.
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QColor>("colour");
        // Blue goes with a fault, red with an input or output that is on, green with one that is
        // off.
        const QColor blue(0, 0, 255, 150), red(255, 0, 0, 150), green(0, 255, 0, 100);
        // Byte 6 changes from 0x00 to 0xC0, so two bits come on together. The event lists both,
        // fault first, but the cell has room for one state and the fault wins over "on".
        QTest::newRow("pump fault before on") << status({}) << status({{6, 0xC0}})
                                              << "Насос: неиспр. | Насос: вкл. | " << 9 << "Насос: неиспр." << blue;
        QTest::newRow("heating on") << status({}) << status({{6, 0x20}}) << "Нагрев: вкл. | " << 10 << "Нагрев: вкл."
                                    << red;
        QTest::newRow("container back") << status({{6, 0x04}}) << status({}) << "Контейнер: воcст. связи | " << 9
                                        << "Насос: выкл." << green;
        QTest::newRow("start input on") << status({}) << status({{4, 0x80}}) << "ШС Start: вкл. | " << 11
                                        << "ШС Start: вкл." << red;
        QTest::newRow("fire input off") << status({{5, 0x20}}) << status({}) << "ШС Fire: выкл. | " << 16
                                        << "ШС Fire: выкл." << green;
        QTest::newRow("block input fault") << status({}) << status({{4, 0x01}}) << "ШС Block: неиспр. | " << 14
                                           << "ШС Block: неиспр." << blue;
        QTest::newRow("configuration back") << status({{8, 0x20}}) << status({}) << "Конфигурация: восст. | " << 15
                                            << "ШС Pause: выкл." << green;
    }
    void changeTextsAndCells()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(QString, change);
        QFETCH(int, column);
        QFETCH(QString, cell);
        QFETCH(QColor, colour);
        // This first status sets the baseline, so that the second one is reported as a difference
        // from it. The checks look only at the last event.
        harness->feedStatus(kFog, before);
        harness->feedStatus(kFog, after);
        // Only the end of the event is compared, so whatever stands before the change text is left
        // open.
        QVERIFY2(harness->events.last().endsWith(change), qPrintable(harness->events.last()));
        const ModelHarness::Cell written = harness->monitorCell(kFog - 1, column);
        QCOMPARE(written.text, cell);
        QCOMPARE(written.brush.color(), colour);
        QCOMPARE(written.brush.style(), Qt::SolidPattern);
    }

    void registrationClearsTheCells()
    {
        // Cells must hold something before the second registration, otherwise the check for empty
        // ones would pass without any clearing.
        harness->feedStatus(kFog, status({{6, 0x80}}));
        harness->registerDevice(ModelHarness::device(kFog, 6));
        // Columns 9 to 16 are the range that the cell rows of changeTextsAndCells draw on.
        for (int column = 9; column <= 16; ++column) {
            QCOMPARE(harness->monitorCell(kFog - 1, column).text, QString());
            QCOMPARE(harness->monitorCell(kFog - 1, column).brush.style(), Qt::NoBrush);
        }
    }

    void detailedStatus()
    {
        harness->feedStatus(kFog, status({{7, 0x41}, {6, 0x00}, {8, 0x04}}));
        QVERIFY(harness->monitorMenu(kFog).contains(QStringLiteral("Подробное состояние")));
        QVERIFY(harness->choose(QStringLiteral("Подробное состояние"), ModelHarness::Menu::Monitor));
        // value(0) gives an empty list if nothing was emitted, so a missing signal shows up as a
        // failed comparison and not as an access out of range.
        const QVariantList shown = harness->emitted("showAdditionalStatus").value(0);
        QCOMPARE(shown.value(1).toString(), QStringLiteral("Адрес 12"));
        QCOMPARE(shown.value(2).toInt(), 0);
        fog->setAdditionalStatusAddress(kFog);
        const auto lines = additionalLines();
        // All 15 lines are expected whether or not their bits are set; the comparisons below pick
        // out seven of them.
        QCOMPARE(lines.size(), 15);
        const QColor yellow(255, 255, 0, 150), green(0, 255, 0, 100);
        QCOMPARE(lines.value(0), qMakePair(QStringLiteral("Дист. пуск: не готов"), yellow));
        QCOMPARE(lines.value(1), qMakePair(QStringLiteral("Безусл. пуск: выкл."), green));
        QCOMPARE(lines.value(4), qMakePair(QStringLiteral("Усл. пуск: забл. по расп."), yellow));
        QCOMPARE(lines.value(6), qMakePair(QStringLiteral("Контейнер: воcст. связи"), green));
        QCOMPARE(lines.value(9), qMakePair(QStringLiteral("Прибор включен."), green));
        QCOMPARE(lines.value(12), qMakePair(QStringLiteral("DIP изменены"), yellow));
        QCOMPARE(lines.value(14), qMakePair(QStringLiteral("Конфигурация: восст."), green));
    }

    void settingsMenu_data()
    {
        QTest::addColumn<int>("byte7");
        QTest::addColumn<QStringList>("first");
        const QString open = QStringLiteral("Открыть конфигуратор"), reset = QStringLiteral("Перезагрузка платы управления");
        // Byte 7 decides the first entry: 0x80 offers switching the remote start off, 0x00 offers
        // switching it on, and 0x40 offers neither, so the configurator entry moves to the top.
        QTest::newRow("remote start on") << 0x80 << QStringList{"Выключение дистанционного пуска", open, reset};
        QTest::newRow("not ready") << 0x40 << QStringList{open, reset, "Обновить напряжение"};
        QTest::newRow("ready") << 0x00 << QStringList{"Включение дистанционного пуска", open, reset};
    }
    void settingsMenu()
    {
        QFETCH(int, byte7);
        QFETCH(QStringList, first);
        harness->feedStatus(kFog, status({{7, quint8(byte7)}}));
        QCOMPARE(harness->settingsMenu(kFog).mid(0, 3), first);
    }

    void confirmations_data()
    {
        QTest::addColumn<int>("byte7");
        QTest::addColumn<QString>("entry");
        // The answer is the number of the button: 1 for yes, 2 for no, 0 for a closed dialog. A
        // value of -1 means that no question may appear at all.
        QTest::addColumn<int>("answer");
        // Each list ends with the 81 that the test itself sends as a marker. "start, no" is
        // therefore {81}, nothing from the entry, and the stop row is {81, 81}, one from the entry
        // and one from the marker.
        QTest::addColumn<QList<int>>("codes");
        QTest::newRow("start, yes") << 0x00 << "Включение дистанционного пуска" << 1 << QList<int>{80, 81};
        QTest::newRow("start, no") << 0x00 << "Включение дистанционного пуска" << 2 << QList<int>{81};
        QTest::newRow("restart, yes") << 0x00 << "Перезагрузка платы управления" << 1 << QList<int>{82, 81};
        QTest::newRow("restart, closed") << 0x00 << "Перезагрузка платы управления" << 0 << QList<int>{81};
        QTest::newRow("stop, no question") << 0x80 << "Выключение дистанционного пуска" << -1 << QList<int>{81, 81};
    }
    void confirmations()
    {
        QFETCH(int, byte7);
        QFETCH(QString, entry);
        QFETCH(int, answer);
        QFETCH(QList<int>, codes);
        harness->feedStatus(kFog, status({{7, quint8(byte7)}}));
        // The reply has to be in place before the entry is chosen, because the question is asked
        // and answered while choose() runs.
        if (answer >= 0)
            harness->answerPrompt(answer);
        harness->settingsMenu(kFog);
        QVERIFY(harness->choose(entry));
        if (answer >= 0) {
            QCOMPARE(harness->dialogs.asked().size(), 1);
            const auto asked = harness->dialogs.asked().at(0);
            QVERIFY(asked.title.startsWith(QStringLiteral("Адрес 12. ")));
            QCOMPARE(asked.buttons, (QStringList{"Да", "Нет"}));
            QVERIFY(asked.text.startsWith(QStringLiteral("Вы уверены, что хотите ")));
        } else {
            QVERIFY(harness->dialogs.asked().isEmpty());
        }
        // A remote start off afterwards marks the end of what the entry sent.
        harness->feedStatus(kFog, status({{7, 0x80}}));
        // The menu is built again after the new status, as the entry for switching off is listed
        // only when byte 7 has 0x80 set.
        harness->settingsMenu(kFog);
        QVERIFY(harness->choose(QStringLiteral("Выключение дистанционного пуска")));
        // A refused question leaves nothing to wait for. Waiting for the marker instead gives an
        // unwanted command time to appear ahead of it, and the exact comparison of the codes below
        // would then fail.
        QVERIFY(waitUntil([&] { return harness->commands.size() >= codes.size(); }, 2000));
        QList<int> sent;
        for (const auto &c : harness->commands) {
            sent.append(c.command.code);
            QCOMPARE(c.command.kind, quint8(2));
            QCOMPARE(c.command.param, quint8(10));
            QCOMPARE(c.command.address, kFog);
            QCOMPARE(c.command.length, quint8(0));
        }
        QCOMPARE(sent, codes);
        QCOMPARE(harness->settings.last(), QStringLiteral("Адрес 12. Выключение дистанционного пуска"));
    }

    // A faulty answer during the read sequence stops the bridge; some are
    // reported with result 1.
    void faultyAnswersStopTheBridge_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("result");
        QTest::addColumn<QByteArray>("data");
        // The result left in the answer after the model has handled it. Data that is too short
        // arrives with result 0 and is turned into 1, while results 3 and 9 keep their value.
        QTest::addColumn<int>("reported");
        const QByteArray info(12, 'i');
        // Board information needs 12 bytes, so 11 are one too few. The configuration row below
        // sends 4 bytes, where 5 are accepted elsewhere in these tests.
        QTest::newRow("short board information") << 85 << 0 << QByteArray(11, 'i') << 1;
        QTest::newRow("unexpected result") << 85 << 3 << info << 3;
        QTest::newRow("DIP refused") << 83 << 9 << QByteArray() << 9;
        QTest::newRow("short configuration") << 87 << 0 << QByteArray("abcd") << 1;
    }
    void faultyAnswersStopTheBridge()
    {
        QFETCH(int, code);
        QFETCH(int, result);
        QFETCH(QByteArray, data);
        QFETCH(int, reported);
        fog->programFolder = QStringLiteral("/nonexistent");
        harness->settingsMenu(kFog);
        QVERIFY(harness->choose(QStringLiteral("Открыть конфигуратор")));
        QCOMPARE(fog->bridgedAddress(), kFog);
        QVERIFY(harness->waitForCommands(1));
        QCOMPARE(harness->commands.at(0).command.code, quint8(85));
        // Only 85 has been sent at this point, yet a faulty 83 or 87 ends the bridge as well:
        // these faults count even out of step.
        QVERIFY(!harness->feedAnswer(kFog, answer(quint8(code), quint8(result), data)));
        QCOMPARE(harness->lastAnswer.result, quint8(reported));
        QCOMPARE(fog->bridgedAddress(), uchar(0));
        const QVariantList unlocked = harness->emitted("disableInterface").last();
        QCOMPARE(unlocked.at(1).toBool(), false);
    }

    // Every kind of answer the bridge takes, each fed once the command before
    // it has gone out: what it asks next, how it ends the answer, whether the
    // bridge goes on, and what the cache shows in the block the child reads.
    void answersOfEachKind_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QList<int>>("codes");     // the commands sent, from the first
        QTest::addColumn<QString>("lastSetting"); // the line of the last one
        QTest::addColumn<int>("result");          // of the last answer, once taken
        QTest::addColumn<bool>("bridged");
        QTest::addColumn<bool>("locked");         // the interface of the device
        // Bit 0x01 stands for a missing configuration and bit 0x02 for a missing timetable. A new
        // bridge starts at 3; an accepted configuration leaves 2, and an accepted timetable entry
        // leaves 1.
        QTest::addColumn<int>("flags");           // block 0x0F: configuration, timetable unavailable
        QTest::addColumn<int>("version");         // block 4..7: the configuration's first byte
        QTest::addColumn<QByteArray>("entry0");   // block 0x280: the first timetable entry
        const QString info = QStringLiteral("0102030405060708090a0b0c");
        // 22 hex digits are 11 bytes, one short of a full information block.
        const QString shortInfo = info.left(22);
        const QString board = QStringLiteral("Адрес 12. Чтение информации о плате управления");
        const QString correction = QStringLiteral("Адрес 12. Чтение корректировки времени");
        const QString firstEntry = QStringLiteral("Адрес 12. Чтение расписания. 0");
        const QString config = QStringLiteral("Адрес 12. Чтение конфигурации");
        const QByteArray none(8, '\0');
        // Board refused, correction read: the sequence at the timetable.
        const QString toTimetable = QStringLiteral("85/9 94/0/0a00 ");
        const QByteArray entry = QByteArray::fromHex("0102030405060708");
        QString entries;
        QList<int> entryCodes;
        // One answer and one expected command 89 per entry, so both lists follow kEntries if it
        // changes.
        for (int e = 0; e < GreltT2class::kEntries; ++e) {
            entries += QStringLiteral("89/0/%1 ").arg(QString::fromLatin1(entry.toHex()));
            entryCodes.append(89);
        }
        // The CRC runs over all the entries joined together, and the answer carries its low byte
        // first: a CRC of 0x12AB would be written as "91/0/ab12".
        const quint16 crc = corvalde::crc16(entry.repeated(GreltT2class::kEntries));
        const QString check = QStringLiteral("91/0/%1%2")
                                  .arg(crc & 0xFF, 2, 16, QLatin1Char('0'))
                                  .arg(crc >> 8, 2, 16, QLatin1Char('0'));

        // Answers the bridge does not take, and answers that end it.
        QTest::newRow("started") << "85/7" << QList<int>{85} << board << 7 << true << true << 3 << 0 << none;
        QTest::newRow("parameter below") << "85/0/" + info + "/9" << QList<int>{85} << board << 0 << true << true
                                         << 3 << 0 << none;
        QTest::newRow("parameter above") << "85/0/" + info + "/20" << QList<int>{85} << board << 0 << true << true
                                         << 3 << 0 << none;
        QTest::newRow("restart refused") << "82/9" << QList<int>{85} << board << 9 << false << false << 3 << 0
                                         << none;
        // A successful restart asks for nothing further and keeps the bridge, whereas the refused
        // one above ends it.
        QTest::newRow("restart done") << "82/0" << QList<int>{85} << board << 0 << true << true << 3 << 0 << none;
        QTest::newRow("result 2") << "84/2/" + info << QList<int>{85} << board << 2 << false << false << 3 << 0
                                  << none;
        // Information blocks.
        QTest::newRow("board refused") << "85/9" << QList<int>{85, 94} << correction << 9 << true << true << 3 << 0
                                       << none;
        QTest::newRow("board") << "85/0/" + info << QList<int>{85, 94} << correction << 0 << true << true << 3 << 0
                               << none;
        // Accepted data for a step that is not the current one is taken without asking for the
        // next command, so 85 stays the only one sent.
        QTest::newRow("container out of step") << "84/0/" + info << QList<int>{85} << board << 0 << true << true << 3
                                               << 0 << none;
        QTest::newRow("short run time") << "86/0/" + shortInfo << QList<int>{85} << board << 1 << false << false << 3
                                        << 0 << none;
        // DIP switches.
        QTest::newRow("DIP out of step") << "83/0/11" << QList<int>{85} << board << 0 << true << true << 3 << 0 << none;
        QTest::newRow("DIP empty") << "83/0" << QList<int>{85} << board << 1 << false << false << 3 << 0 << none;
        // The full path: each refusal moves on to the next step, and the DIP answer, the last one,
        // tries to start the program. As that fails, the bridge ends and the interface is unlocked
        // although the answer itself keeps result 0.
        QTest::newRow("DIP ends the sequence")
            << toTimetable + "89/9 87/0/6162636465 84/9 86/9 92/9 83/0/11" << QList<int>{85, 94, 89, 87, 84, 86, 92, 83}
            << "Адрес 12. Чтение DIP" << 0 << false << false << 2 << 0x61 << none;
        // The configuration.
        QTest::newRow("configuration") << "87/0/6162636465" << QList<int>{85} << board << 0 << true << true << 2
                                       << 0x61 << none;
        QTest::newRow("configuration refused") << "87/9" << QList<int>{85} << board << 9 << true << true << 3 << 0
                                               << none;
        QTest::newRow("configuration in the sequence")
            << toTimetable + "89/9 87/9" << QList<int>{85, 94, 89, 87, 84} << "Адрес 12. Чтение информации о контейнере"
            << 9 << true << true << 3 << 0 << none;
        // The timetable and its check.
        QTest::newRow("entry refused skips the check") << toTimetable + "89/9" << QList<int>{85, 94, 89, 87} << config
                                                       << 9 << true << true << 3 << 0 << none;
        QTest::newRow("entry asks the next") << toTimetable + "89/0/0102030405060708" << QList<int>{85, 94, 89, 89}
                                             << "Адрес 12. Чтение расписания. 1" << 0 << true << true << 1 << 0 << none;
        QTest::newRow("short entry") << toTimetable + "89/0/01020304" << QList<int>{85, 94, 89} << firstEntry << 1
                                     << false << false << 3 << 0 << none;
        // One accepted entry is enough to clear the timetable flag, but its bytes do not show in
        // the block yet; they appear only after a check whose CRC matches.
        QTest::newRow("entry out of step") << "89/0/0102030405060708" << QList<int>{85} << board << 0 << true << true
                                           << 1 << 0 << none;
        QTest::newRow("entries and their check")
            << toTimetable + entries + check << QList<int>{85, 94} + entryCodes + QList<int>{91, 87} << config << 0
            << true << true << 1 << 0 << entry;
        QTest::newRow("check with another CRC")
            << toTimetable + entries + "91/0/0000" << QList<int>{85, 94} + entryCodes + QList<int>{91}
            << "Адрес 12. Проверка расписания" << 1 << false << false << 1 << 0 << none;
        // With no entry read there is nothing to compare, so the check is passed over. After one
        // entry, as in the row below, the same answer is a mismatch, is reported as 1 and ends the
        // bridge.
        QTest::newRow("check with no entry read") << "91/0/0000" << QList<int>{85} << board << 0 << true << true
                                                  << 3 << 0 << none;
        QTest::newRow("check after one entry") << "89/0/0102030405060708 91/0/0000" << QList<int>{85} << board << 1
                                               << false << false << 1 << 0 << none;
        QTest::newRow("check refused") << "91/9" << QList<int>{85} << board << 9 << true << true << 3 << 0 << none;
        // The clock and its correction.
        QTest::newRow("time out of step") << "92/0/010203040000" << QList<int>{85} << board << 0 << true << true << 3
                                          << 0 << none;
        QTest::newRow("short time") << "92/0/0102" << QList<int>{85} << board << 1 << false << false << 3 << 0 << none;
        QTest::newRow("time in the sequence")
            << toTimetable + "89/9 87/9 84/9 86/9 92/0/010203040000" << QList<int>{85, 94, 89, 87, 84, 86, 92, 83}
            << "Адрес 12. Чтение DIP" << 0 << true << true << 3 << 0 << none;
        QTest::newRow("correction") << "85/9 94/0/0a00" << QList<int>{85, 94, 89} << firstEntry << 0 << true << true
                                    << 3 << 0 << none;
        QTest::newRow("correction refused") << "85/9 94/9" << QList<int>{85, 94, 89} << firstEntry << 9 << true
                                            << true << 3 << 0 << none;
        QTest::newRow("short correction") << "85/9 94/0/0a" << QList<int>{85, 94} << correction << 1 << false
                                          << false << 3 << 0 << none;
        // Acknowledged writes.
        QTest::newRow("configuration written") << "88/0" << QList<int>{85, 94} << correction << 0 << true << true
                                               << 3 << 0 << none;
        QTest::newRow("configuration write refused") << "88/9" << QList<int>{85} << board << 9 << false << false
                                                     << 3 << 0 << none;
        QTest::newRow("entry written") << "90/0" << QList<int>{85, 88} << "Адрес 12. Запись конфигурации" << 0
                                       << true << true << 3 << 0 << none;
        QTest::newRow("time written") << "93/0" << QList<int>{85, 92} << "Адрес 12. Чтение времени" << 0 << true
                                      << true << 3 << 0 << none;
        QTest::newRow("time write refused") << "93/9" << QList<int>{85, 92} << "Адрес 12. Чтение времени" << 9
                                            << true << true << 3 << 0 << none;
        QTest::newRow("correction written") << "95/0" << QList<int>{85, 94} << correction << 0 << true << true << 3
                                            << 0 << none;
    }
    void answersOfEachKind()
    {
        QFETCH(QString, script);
        QFETCH(QList<int>, codes);
        QFETCH(QString, lastSetting);
        QFETCH(int, result);
        QFETCH(bool, bridged);
        QFETCH(bool, locked);
        QFETCH(int, flags);
        QFETCH(int, version);
        QFETCH(QByteArray, entry0);
        fog->programFolder = QStringLiteral("/nonexistent");
        // Without this the time reading would be held back, and the scripts that go past it would
        // feed its answer too early.
        fog->readTimeDelayMs = 0;
        harness->settingsMenu(kFog);
        QVERIFY(harness->choose(QStringLiteral("Открыть конфигуратор")));
        for (const structSendMessageASH_t &a : answers(script)) {
            // Each answer comes once the command it answers has gone out.
            QCoreApplication::sendPostedEvents();
            QVERIFY(!harness->feedAnswer(kFog, a));
        }
        // Waiting stops as soon as enough commands are there. The events posted by then are
        // delivered next, so that a surplus command can still turn up before the exact comparison.
        QVERIFY(waitUntil([&] { return harness->commands.size() >= codes.size(); }, 2000));
        QCoreApplication::sendPostedEvents();
        QList<int> sent;
        for (const auto &c : harness->commands)
            sent.append(c.command.code);
        QCOMPARE(sent, codes);
        QCOMPARE(harness->settings.last(), lastSetting);
        QCOMPARE(int(harness->lastAnswer.result), result);
        QCOMPARE(fog->bridgedAddress(), bridged ? kFog : uchar(0));
        QCOMPARE(harness->emitted("disableInterface").last().at(1).toBool(), locked);
        const QByteArray block = fog->configurationBlock();
        QCOMPARE(int(block.at(0x0F)), flags);
        // The first byte of the configuration is expected alone, followed by three zero bytes:
        // 0x61 reads 61 00 00 00.
        QCOMPARE(block.mid(4, 4), QByteArray(1, char(version)) + QByteArray(3, '\0'));
        QCOMPARE(block.mid(GreltT2class::kTimetableAt, GreltT2class::kEntrySize), entry0);
    }

    // Walks the same path as "DIP ends the sequence", but waits for each command with the delay
    // left as the model sets it, and also checks the failure message about starting Nebrix.
    void wholeSequenceWithRefusals()
    {
        fog->programFolder = QStringLiteral("/nonexistent");
        harness->settingsMenu(kFog);
        QVERIFY(harness->choose(QStringLiteral("Открыть конфигуратор")));
        // Each command is asked for once the answer before it has been taken.
        const QList<structSendMessageASH_t> answers = {
            answer(85, 9), answer(94, 0, QByteArray::fromHex("0a00")), answer(89, 9), answer(87, 0, "abcde"),
            answer(84, 9), answer(86, 9), answer(92, 9), answer(83, 0, "\x11"),
        };
        const QList<int> codes = {85, 94, 89, 87, 84, 86, 92, 83};
        for (int i = 0; i < answers.size(); ++i) {
            QVERIFY(harness->waitForCommands(i + 1));
            QCOMPARE(int(harness->commands.at(i).command.code), codes.at(i));
            QVERIFY(!harness->feedAnswer(kFog, answers.at(i)));
            // Refusals are not rewritten: the result 9 fed in is still 9 after the model has taken
            // the answer.
            QCOMPARE(harness->lastAnswer.result, answers.at(i).result);
        }
        // The end of the sequence starts Nebrix, which is not there.
        QVERIFY(waitUntil([&] { return !harness->events.filter(QStringLiteral("Не удалось запустить Nebrix")).isEmpty(); },
                          2000));
        QCOMPARE(fog->bridgedAddress(), uchar(0));
        // Nothing more may be sent once the DIP answer has closed the sequence.
        QCOMPARE(harness->commands.size(), codes.size());
        // Index 2 is the third command, the first 89; its line ends with the entry number, counted
        // from 0.
        QCOMPARE(harness->settings.at(2), QStringLiteral("Адрес 12. Чтение расписания. 0"));
        const QByteArray block = fog->configurationBlock();
        QCOMPARE(quint8(block.at(0x0F)), quint8(0x02)); // timetable unavailable
        QCOMPARE(block.mid(4, 4), QByteArray::fromHex("61000000"));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the generated moc code has to be included
// here, after the class is complete.
CORVALDE_TEST_MAIN(TestFogModel)
#include "tst_varnock_fogmodel.moc"
