/*
 * Drives the device model classes with hand-made status bytes, command answers and log records,
 * then checks the texts, table cells, brushes, menus and commands that come out. In the live tests
 * a ModelHarness wraps one model, registers a device and feeds statuses or answers, and the
 * results are read back from the harness. The log tests need no harness: they build a record and
 * pass it to ModelWork, which decodes it according to the model code inside the record. Each slot
 * builds its own model and harness, so table rows do not depend on each other. Within a row the
 * order matters: registration comes before a status, the status before the menu, and the menu
 * before a choice.
 */
#include <QAction>
#include <memory>

#include "testing/support/testmain.h"
#include "varnock/link/modelwork.h"
#include "varnock/models/chimvaraisp1class.h"
#include "varnock/models/dvmurmex5class.h"
#include "varnock/models/feashtoraclass.h"
#include "varnock/models/greltkbmclass.h"
#include "varnock/models/greltvaclass.h"
#include "varnock/models/idvmurmex5class.h"
#include "varnock/models/nzgaclass.h"
#include "varnock/models/nzuaclass.h"
#include "varnock/models/lv1aclass.h"
#include "varnock/models/scrindelaclass.h"
#include "varnock/models/zoneexp2class.h"
#include "varnock/models/zoneexp4class.h"
#include "varnock/tests/modelharness.h"

namespace {
// QBrush equality covers style, colour and alpha, so these must match exactly what the models
// paint, the alpha of 150 included. The data tables store an index instead of a brush, and each
// slot maps it through its own byIndex array, whose order has to agree with the note beside the
// brush column.
const QBrush kNone(Qt::NoBrush);
const QBrush kRed(QColor(255, 0, 0, 150), Qt::SolidPattern);
const QBrush kBlue(QColor(0, 0, 255, 150), Qt::SolidPattern);
const QBrush kYellow(QColor(255, 255, 0, 150), Qt::SolidPattern);

constexpr quint8 kAddress = 4;
// Table rows count from 0 and addresses from 1, so address 4 is expected in row 3.
constexpr int kRow = kAddress - 1;

// 15 status bytes: the given leading bytes, the rest 0.
QByteArray status(const QByteArray &hex)
{
    // The padding lets a table row spell out just the bytes it cares about: "0000000081" gives
    // bytes 0..4, and zeros follow up to kDeviceStatusSize. qMax keeps the fill length from going
    // negative when the hex is already longer; such input is returned uncut.
    const QByteArray bytes = QByteArray::fromHex(hex);
    return bytes + QByteArray(qMax(0, kDeviceStatusSize - bytes.size()), '\0');
}

// The status line of the device without its "Адрес n. name: " prefix.
QString tail(const QString &line)
{
    // Cuts after the first ": ", the one that ends the prefix, so a later one as in "Пуск: не
    // готов" stays in the text. When there is no ": " at all, indexOf gives -1 and the line loses
    // just its first character.
    return line.mid(line.indexOf(QStringLiteral(": ")) + 2);
}

QByteArray dataOf(const commandToSend_t &c)
{
    // Copies just the length bytes in use, so spare room in c.data plays no part in a comparison.
    // A command without data, such as the sensitivity request, gives an empty array.
    return QByteArray(reinterpret_cast<const char *>(c.data), c.length);
}

// A state record (type 12) of the address and model with bytes 9.. as hex.
logReleEvent_t stateRecord(quint8 model, const QByteArray &hex, quint8 type = 0x0c)
{
    // Byte 0 is the type, bytes 1..6 are zero, byte 7 is the address and byte 8 the model, so the
    // caller's hex starts at byte 9. In a state record that hex begins with status byte 2, which
    // puts the first channel byte, status byte 4, in third place: "000081" means a channel byte of
    // 0x81.
    QByteArray head = QByteArray(1, char(type)) + QByteArray(6, '\0') + char(kAddress) + char(model);
    return ModelHarness::logRecord(head.toHex() + hex);
}

// Triggers the entry with this text of a model's own menu; false when there is none.
bool choose(const addMenuRequested_t &menu, const QString &text)
{
    // Stops at the first match. True means that an entry was found and triggered, not that the
    // model sent anything, so callers check h.commands separately. The tests that choose twice
    // rely on this: the second call still returns true while the command count stays at 1.
    for (const auto &entry : menu.actions) {
        if (entry.action && entry.action->text() == text) {
            entry.action->trigger();
            return true;
        }
    }
    return false;
}

// The entry texts of a model's own menu.
QStringList texts(const addMenuRequested_t &menu)
{
    // An entry without an action is kept as an empty string, so the positions in this list stay
    // the same as in menu.actions.
    QStringList list;
    for (const auto &entry : menu.actions)
        list.append(entry.action ? entry.action->text() : QString());
    return list;
}

// A command answer of the device as the command layer decodes it.
structSendMessageASH_t commandAnswer(quint8 address, quint8 code, const QByteArray &data, quint8 result = 0,
                                    quint8 param = 10)
{
    // Code and param are each stored twice, as message fields and as record fields, and one
    // argument sets both so that they cannot disagree. The default param of 10 is the one the
    // models' own commands carry. The data must fit a.data because every byte of it is copied.
    structSendMessageASH_t a;
    a.kind = 2;
    a.code = code;
    a.param = param;
    a.address = address;
    a.recordCode = code;
    a.recordParam = param;
    a.result = result;
    a.received = quint8(data.size());
    a.header = quint8(data.size() & structSendMessageASH_t::kDataCountMask);
    std::copy(data.constBegin(), data.constEnd(), a.data);
    return a;
}
} // namespace

Q_DECLARE_METATYPE(QBrush)

class TestVarnockDeviceModels : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this slot once before the others, so the link records are registered before the
    // first harness is built.
    void initTestCase() { registerLinkRecords(); }


    // ---- detectors
    void detectorLines_data()
    {
        // The byte under test is status byte 4. Bit 0 is the alarm or fire. Bit 7 means high
        // sensitivity for models 1 and 20, but for 4, 9 and 10 it means that permission to reset a
        // fire is still required. Bit 6 is the fault for 9 and 10, and bits 1 and 2 hold the class
        // for 10.
        QTest::addColumn<int>("model");
        QTest::addColumn<QStringList>("statuses");  // channel byte of each status
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("cell9");
        QTest::addColumn<int>("brush9");  // 0 none, 1 red, 2 blue
        QTest::addColumn<QString>("cell18");
        // Every piece carries its own trailing " | ", so an expected line is built by joining
        // pieces in the order the model writes them.
        const QString fire = QStringLiteral("Пожар в канале | ");
        const QString normal = QStringLiteral("Норма в канале | ");
        const QString required = QStringLiteral("Требуется разрешение на сброс пожара | ");
        const QString granted = QStringLiteral("Есть разрешение на сброс пожара | ");
        const QString fault = QStringLiteral("Неисправность | ");
        // Both models must give the same lines. The model number goes into the row name to keep
        // the two sets apart in the test output.
        for (int model : {1, 20}) {
            const QByteArray m = QByteArray::number(model);
            // 0x80 and 0x81 differ in the alarm bit alone, so the second line leaves the
            // sensitivity out. 0x01 clears bit 7 and the sensitivity is written again. Column 18
            // holds the latest value even when the line omits it.
            QTest::newRow(m + " sensitivity once")
                << model << QStringList{"80", "81", "01"}
                << QStringList{"Норма в канале | Чувств.: высокая | ", "Тревога в канале | ",
                               "Тревога в канале | Чувств.: нормальная | "}
                << "Тревога" << 1 << "Чувств.: нормальная";
            // The first status has no earlier value to compare with, so a sensitivity of 0 is
            // still written once. The repeat brings just the channel state.
            QTest::newRow(m + " unchanged") << model << QStringList{"00", "00"}
                                            << QStringList{"Норма в канале | Чувств.: нормальная | ", normal}
                                            << "Норма" << 0 << "Чувств.: нормальная";
        }
        // Unlike the sensitivity above, a fault bit that is clear in the very first status is not
        // news: there is no recovery text without an earlier fault.
        QTest::newRow("9 first zero") << 9 << QStringList{"00"} << QStringList{normal} << "Норма" << 0 << "";
        // 0x41 sets fire and fault together. The text of column 9 stays with the fire while the
        // brush follows the fault, so blue wins over red.
        QTest::newRow("9 fire with fault") << 9 << QStringList{"41"} << QStringList{fire + granted + fault} << "Пожар"
                                           << 2 << granted + fault;
        // The fault is written when it appears, left out when it repeats and replaced by the
        // recovery text when bit 6 drops. Recovery is an event and not a state, so column 18 ends
        // up empty.
        QTest::newRow("9 fault clears") << 9 << QStringList{"40", "40", "00"}
                                        << QStringList{normal + fault, normal,
                                                       normal + "Восстановление неисправности | "}
                                        << "Норма" << 0 << "";
        // Reset permission is mentioned only together with a fire. Here bit 7 is clear, yet no
        // permission text appears because bit 0 is clear too.
        QTest::newRow("9 fault, no fire") << 9 << QStringList{"40"} << QStringList{normal + fault} << "Норма" << 2
                                          << fault;
        // 0x81 asks for permission, its repeat adds nothing, and 0x01 grants it because bit 7 has
        // dropped while the fire lasts.
        QTest::newRow("9 permission") << 9 << QStringList{"81", "81", "01"}
                                      << QStringList{fire + required, fire, fire + granted} << "Пожар" << 1 << granted;
        // 0x47 is 0100 0111: bit 0 is fire, bits 1 and 2 give 3 for class B, bit 6 is the fault,
        // and the clear bit 7 means permission is granted.
        QTest::newRow("10 fire with fault") << 10 << QStringList{"47"}
                                            << QStringList{fire + "Класс B | " + granted + fault} << "Пожар" << 2
                                            << "Класс B | " + granted + fault;
        // The class is (byte >> 1) & 3, so 0x02 gives 1 for A2 and 0x04 gives 2 for A3. It is
        // written again only when it changes.
        QTest::newRow("10 class once") << 10 << QStringList{"02", "02", "04"}
                                       << QStringList{normal + "Класс A2 | ", normal, normal + "Класс A3 | "}
                                       << "Норма" << 0 << "Класс A3 | ";
        // Class index 0 is a real value, A1, and is written on the first status. After the fault
        // clears, column 18 keeps the class, since that is a lasting property.
        QTest::newRow("10 fault clears") << 10 << QStringList{"40", "00"}
                                         << QStringList{normal + "Класс A1 | " + fault,
                                                        normal + "Восстановление неисправности | "}
                                         << "Норма" << 0 << "Класс A1 | ";
        // Model 4 puts the permission text into column 18 without the trailing separator that
        // models 9 and 10 keep there.
        QTest::newRow("4 fire, bare cell") << 4 << QStringList{"01", "81"} << QStringList{fire + granted, fire + required}
                                           << "Пожар" << 1 << "Требуется разрешение на сброс пожара";
        // The same 0x41 that turns model 9 blue is a plain red fire here, because bit 6 has no
        // meaning for model 4.
        QTest::newRow("4 fault bit ignored") << 4 << QStringList{"41"} << QStringList{fire + granted} << "Пожар" << 1
                                             << "Есть разрешение на сброс пожара";
        QTest::newRow("4 normal") << 4 << QStringList{"00"} << QStringList{normal} << "Норма" << 0 << "";
    }
    void detectorLines()
    {
        QFETCH(int, model);
        QFETCH(QStringList, statuses);
        QFETCH(QStringList, lines);
        QFETCH(QString, cell9);
        QFETCH(int, brush9);
        QFETCH(QString, cell18);
        ModelWork work;
        ModelClass *object = work.modelObject(model);
        // The harness works on an object that belongs to work, so work is declared first and is
        // destroyed after the harness.
        ModelHarness h(object);
        h.registerDevice(ModelHarness::device(kAddress, quint8(model)));
        // Drops what registration itself produced, so that the first recorded event is the answer
        // to the first status.
        h.clear();
        for (const QString &s : statuses)
            QVERIFY(h.feedStatus(kAddress, status("00000000" + s.toLatin1())));
        QStringList got;
        // The common "Закрыт | " field is the same in these rows. Removing it leaves the part that
        // the model adds.
        for (const QString &e : h.events)
            got.append(tail(e).remove(QStringLiteral("Закрыт | ")));
        QCOMPARE(got, lines);
        QVERIFY(h.events.first().startsWith(QStringLiteral("Адрес 4. %1: ").arg(object->modelName(kAddress))));
        const QBrush byIndex[] = {kNone, kRed, kBlue};
        QCOMPARE(h.monitorCell(kRow, 9).text, cell9);
        QCOMPARE(h.monitorCell(kRow, 9).brush, byIndex[brush9]);
        QCOMPARE(h.monitorCell(kRow, 18).text, cell18);
        // Only model 10 has something to show in the settings table, the class alone. For the cell
        // text "Класс B | ..." section() returns "Класс B". A row of -1 means that the cell was
        // not written at all.
        if (model == 10)
            QCOMPARE(h.settingsCell(kRow, 9).text, QString(cell18).section(QStringLiteral(" | "), 0, 0));
        else
            QCOMPARE(h.settingsCell(kRow, 9).row, -1);
    }

    void detectorNames()
    {
        FeAShtoraclass shtora;
        QCOMPARE(shtora.modelCode(), 20);
        QCOMPARE(shtora.modelName(1), QStringLiteral("ФЕ-А-Штора(20)"));
        QVERIFY(!shtora.supportsFireReset());
        NzuAclass heat;
        QVERIFY(heat.supportsFireReset());
        QCOMPARE(heat.commandName(80), QStringLiteral("Установить класс"));
        QCOMPARE(heat.commandShortName(80), QStringLiteral("Уст.класс"));
        // Command 3 is not one of this model's own, so the expected name is taken from a plain
        // ModelClass. That way the check does not depend on the wording.
        QCOMPARE(heat.commandShortName(3), ModelClass().commandShortName(3));
    }

    void heatClassMenu_data()
    {
        QTest::addColumn<QByteArray>("channel");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<int>("data");
        // 0xc1 holds class index 0 in bits 1 and 2, so A1 is current and missing from the menu.
        // The command data is the index of the chosen class, 2 for A3.
        QTest::newRow("A1 current, A3") << QByteArray("c1") << QStringList{"Класс A2", "Класс A3", "Класс B"}
                                        << "Класс A3" << 2;
        // 0xc5 is 1100 0101, class index 2, so A3 is the missing entry this time and B is sent as
        // 3.
        QTest::newRow("A3 current, B") << QByteArray("c5") << QStringList{"Класс A1", "Класс A2", "Класс B"}
                                       << "Класс B" << 3;
    }
    void heatClassMenu()
    {
        QFETCH(QByteArray, channel);
        QFETCH(QStringList, entries);
        QFETCH(QString, choice);
        QFETCH(int, data);
        NzuAclass model;
        ModelHarness h(&model);
        h.registerDevice(ModelHarness::device(12, 10));
        QVERIFY(h.feedStatus(12, status("00000000" + channel)));
        h.settingsMenu(12);
        // The model's own menu comes first and the common one second. The checks below take them
        // by that order.
        QCOMPARE(h.settingsMenus.size(), 2);
        const addMenuRequested_t own = h.settingsMenus.first();
        QCOMPARE(own.submenus.size(), 1);
        QCOMPARE(own.submenus.first().title, QStringLiteral("Установить класс"));
        QCOMPARE(texts(own), entries);
        QVERIFY(h.settingsMenus.last().actions.size() > 0);
        QVERIFY(choose(own, choice));
        QCOMPARE(h.commands.size(), 1);
        const commandToSend_t &c = h.commands.first().command;
        QCOMPARE(c.kind, quint8(2));
        QCOMPARE(int(c.code), 80);
        // This 10 is not the model code, although the two coincide here: the menu tests for models
        // 3, 18 and 21 expect the same param.
        QCOMPARE(c.param, quint8(10));
        QCOMPARE(c.address, quint8(12));
        QCOMPARE(dataOf(c), QByteArray(1, char(data)));
        QCOMPARE(h.commands.first().shortName, QStringLiteral("Уст.класс"));
        QCOMPARE(h.settings, QStringList{QStringLiteral("Адрес 12. Установить класс: ") + choice});
        // A menu serves one choice. The entry can still be found and triggered, but no second
        // command may follow.
        QVERIFY(choose(own, choice));
        QCOMPARE(h.commands.size(), 1);
    }

    // Another model's address gets only the common menu.
    void heatClassMenuOtherAddress()
    {
        NzuAclass model;
        ModelHarness h(&model);
        // No device is registered at address 7, so there is no class to offer and the model adds
        // no menu of its own.
        h.settingsMenu(7);
        QCOMPARE(h.settingsMenus.size(), 1);
    }

    void detectorLog_data()
    {
        // Type 0x0c carries a state, with the channel byte third. Type 0x0e carries an event
        // number and then the value byte, so "0180" is event 1 with the value 0x80. A record is
        // decoded without any history, so a state lists the sensitivity or class whether or not it
        // changed.
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        const QString unknown1 = QStringLiteral("Неизвестное событие (1) | ");
        QTest::newRow("1 state") << 1 << 0x0c << QByteArray("000081") << "Тревога в канале | Чувств.: высокая | ";
        QTest::newRow("20 state") << 20 << 0x0c << QByteArray("000000") << "Норма в канале | Чувств.: нормальная | ";
        QTest::newRow("1 event 1") << 1 << 0x0e << QByteArray("0180") << "Чувств.: высокая | ";
        QTest::newRow("20 event 1") << 20 << 0x0e << QByteArray("0100") << "Чувств.: нормальная | ";
        // Event 2 reports the fault of models 9 and 10. Model 1 has none, so the number itself is
        // printed.
        QTest::newRow("1 event 2") << 1 << 0x0e << QByteArray("0240") << "Неизвестное событие (2) | ";
        // 0xc1 sets bit 6 as well, and the text stays silent about it, in line with the live rows
        // for model 4.
        QTest::newRow("4 state") << 4 << 0x0c << QByteArray("0000c1")
                                 << "Пожар в канале | Требуется разрешение на сброс пожара | ";
        QTest::newRow("4 event 1") << 4 << 0x0e << QByteArray("0180") << unknown1;
        QTest::newRow("9 state") << 9 << 0x0c << QByteArray("000041")
                                 << "Пожар в канале | Есть разрешение на сброс пожара | Неисправность | ";
        QTest::newRow("9 state normal") << 9 << 0x0c << QByteArray("000000") << "Норма в канале | ";
        QTest::newRow("9 event 1") << 9 << 0x0e << QByteArray("0180") << unknown1;
        QTest::newRow("9 event 2 set") << 9 << 0x0e << QByteArray("0240") << "Неисправность | ";
        // 0xbf has every bit set except bit 6, which shows that the fault event looks at that bit
        // alone.
        QTest::newRow("9 event 2 clear") << 9 << 0x0e << QByteArray("02bf") << "Восстановление неисправности | ";
        // 0xc7 is 1100 0111: fire, class index 3, fault, and permission still required because bit
        // 7 is set.
        QTest::newRow("10 state") << 10 << 0x0c << QByteArray("0000c7")
                                  << "Пожар в канале | Класс B | Требуется разрешение на сброс пожара | Неисправность | ";
        QTest::newRow("10 event 1") << 10 << 0x0e << QByteArray("0104") << "Класс A3 | ";
        QTest::newRow("10 event 2") << 10 << 0x0e << QByteArray("0200") << "Восстановление неисправности | ";
        QTest::newRow("10 event 3") << 10 << 0x0e << QByteArray("0300") << "Неизвестное событие (3) | ";
    }
    void detectorLog()
    {
        QFETCH(int, model);
        QFETCH(int, type);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        ModelWork work;
        const QString line = work.decodeLogEvent(stateRecord(quint8(model), bytes, quint8(type)));
        // The leading " | " makes the match begin at a field boundary. Fields before that point
        // are not compared.
        QVERIFY2(line.endsWith(QStringLiteral(" | ") + text), qPrintable(line));
    }


    // ---- vibration detector
    void vibrationLines()
    {
        IDVMurmex5class model;
        ModelHarness h(&model);
        h.registerDevice(ModelHarness::device(kAddress, 21));
        h.clear();
        // Bit 0 is the alarm, bit 1 selects one shock when set and three when clear, bits 2 and 3
        // are the vibration step and bits 4 to 6 the shock step. So 0x26, 0010 0110, reads as
        // vibration 1, shock 2, one shock.
        for (const char *b : {"26", "26", "47", "45"})
            QVERIFY(h.feedStatus(kAddress, status(QByteArray("00000000") + b)));
        QStringList got;
        for (const QString &e : h.events)
            got.append(tail(e).remove(QStringLiteral("Закрыт | ")));
        // Each setting is reported on its own when it changes: 0x47 moves only the shock step to
        // 4, and 0x45 then clears only bit 1.
        QCOMPARE(got, (QStringList{"Норма в канале | Чувств.вибро 1 | Чувств.удар 2 | Один удар | ",
                                   "Норма в канале | ", "Тревога в канале | Чувств.удар 4 | ",
                                   "Тревога в канале | Три удара | "}));
        // The cells hold the full current set, including the vibration step that was last written
        // with the first status.
        const QString cell = QStringLiteral("Чувств.вибро 1 | Чувств.удар 4 | Три удара | ");
        QCOMPARE(h.settingsCell(kRow, 9).text, cell);
        QCOMPARE(h.monitorCell(kRow, 18).text, cell);
        QCOMPARE(h.monitorCell(kRow, 9).text, QStringLiteral("Тревога"));
        QCOMPARE(h.monitorCell(kRow, 9).brush, kRed);
    }

    void vibrationMenu_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<int>("data");
        // The command carries the whole settings byte, not just the chosen part. 0x26 with shock
        // step 5 in bits 4 to 6 becomes 0x56, while the vibration step and the one-shock bit stay
        // as they were.
        QTest::newRow("0x26 shock 5") << QByteArray("26") << "Чувств.удар 5" << 0x56;
        // 0xa7 has bits 7 and 0 set, and neither is a setting. Both are dropped, the vibration
        // step becomes 3, and the result is 0x2e. Sending the status byte back unmasked would
        // break this row.
        QTest::newRow("alarm bit cleared") << QByteArray("a7") << "Чувств.вибро 3(макс)" << 0x2e;
        QTest::newRow("three shocks") << QByteArray("7e") << "Разрешить тревогу по трём ударам" << 0x7c;
        QTest::newRow("one shock") << QByteArray("00") << "Разрешить тревогу по одному удару" << 0x02;
    }
    void vibrationMenu()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, choice);
        QFETCH(int, data);
        IDVMurmex5class model;
        ModelHarness h(&model);
        h.registerDevice(ModelHarness::device(kAddress, 21));
        QVERIFY(h.feedStatus(kAddress, status("00000000" + stored)));
        h.settingsMenu(kAddress);
        QCOMPARE(h.settingsMenus.size(), 2);
        QVERIFY(choose(h.settingsMenus.first(), choice));
        QCOMPARE(h.commands.size(), 1);
        const commandToSend_t &c = h.commands.first().command;
        QCOMPARE(c.kind, quint8(2));
        QCOMPARE(int(c.code), 80);
        QCOMPARE(c.param, quint8(10));
        QCOMPARE(dataOf(c), QByteArray(1, char(data)));
        QCOMPARE(h.commands.first().shortName, QStringLiteral("Уст.чувств."));
        QCOMPARE(h.settings, QStringList{QStringLiteral("Адрес 4. Установить чувствительность: ") + choice});
    }

    void vibrationMenuEntries()
    {
        IDVMurmex5class model;
        ModelHarness h(&model);
        h.registerDevice(ModelHarness::device(kAddress, 21));
        // 0x7e means vibration 3, shock 7 and one shock. The current steps are left out of the
        // menu, and the shock count entry offers the other mode, three shocks.
        QVERIFY(h.feedStatus(kAddress, status("000000007e")));
        h.settingsMenu(kAddress);
        const addMenuRequested_t own = h.settingsMenus.first();
        QCOMPARE(own.submenus.size(), 2);
        QCOMPARE(own.submenus.at(0).title, QStringLiteral("Установить чувствительность к вибрации"));
        QCOMPARE(own.submenus.at(1).title, QStringLiteral("Установить чувствительность к удару"));
        QCOMPARE(own.submenus.at(1).number, quint8(2));
        QCOMPARE(texts(own), (QStringList{"Разрешить тревогу по трём ударам", "Чувств.вибро 0(мин)", "Чувств.вибро 1",
                                          "Чувств.вибро 2", "Чувств.удар 0(мин)", "Чувств.удар 1", "Чувств.удар 2",
                                          "Чувств.удар 3", "Чувств.удар 4", "Чувств.удар 5", "Чувств.удар 6"}));
        // Submenu 0 is the top level, so the shock count entry lies outside both submenus. Entries
        // 1 to 3 belong to vibration, and from entry 4 on they belong to shock.
        QCOMPARE(own.actions.at(0).submenu, quint8(0));
        QCOMPARE(own.actions.at(3).submenu, quint8(1));
        QCOMPARE(own.actions.at(4).submenu, quint8(2));
        // A device deleted before the choice: nothing is sent.
        h.registerDevice(ModelHarness::device(5, 21));
        model.deleteDevice(kAddress);
        // Either outcome is accepted: the entry may be gone, or it may still trigger without
        // effect. What matters is that no command leaves for the deleted address, although another
        // device of the same model remains.
        QVERIFY(!choose(own, QStringLiteral("Чувств.удар 1")) || h.commands.isEmpty());
        QVERIFY(h.commands.isEmpty());
    }

    void vibrationLog_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // Event 1 carries the settings byte in the live layout. Zero is a valid byte and decodes
        // to the lowest steps and three shocks, because bit 1 is clear.
        QTest::newRow("event 1, 0") << 0x0e << QByteArray("0100")
                                    << "Чувств.вибро 0(мин) | Чувств.удар 0(мин) | Три удара | ";
        QTest::newRow("event 1, 0x7e") << 0x0e << QByteArray("017e")
                                       << "Чувств.вибро 3(макс) | Чувств.удар 7(макс) | Один удар | ";
        QTest::newRow("event 2") << 0x0e << QByteArray("027e") << "Неизвестное событие (2) | ";
        // 0x27 is the 0x26 of the live test with the alarm bit added, and it must give the same
        // settings text.
        QTest::newRow("state") << 0x0c << QByteArray("000027")
                               << "Тревога в канале | Чувств.вибро 1 | Чувств.удар 2 | Один удар | ";
    }
    void vibrationLog()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        ModelWork work;
        const QString line = work.decodeLogEvent(stateRecord(21, bytes, quint8(type)));
        QVERIFY2(line.endsWith(QStringLiteral(" | ") + text), qPrintable(line));
    }


    // ---- shock detectors
    void shockLines_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("version");
        QTest::addColumn<QStringList>("statuses");  // status bytes 4..6
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("cell18");
        // Byte 4 holds the break in bit 0, the step in bits 1 to 3, the material in bits 4 and 5
        // and PCC in bit 7; bit 0 of byte 5 is the tilt. 0x96 is 1001 0110: step 3 for -14дБ and
        // material 1 for Бетон. 0xb6 changes just the material to 3, so the second line adds Сейф
        // alone.
        QTest::newRow("3 first, then material")
            << 3 << 0x0130 << QStringList{"9600", "b601"}
            << QStringList{"Норма(разр.) | Норма(наклон) | PCC | Чувств. -14дБ | Бетон | ",
                           "Норма(разр.) | Наклон | Сейф | "}
            << "PCC | Чувств. -14дБ | Сейф | ";
        // Below firmware 0x0130 model 3 reports only break and tilt. The sensitivity, material and
        // mode fields are left out and column 18 stays empty.
        QTest::newRow("3 old firmware") << 3 << 0x012F << QStringList{"0101"}
                                        << QStringList{"Разрушение | Наклон | "} << "";
        // Model 16 has no tilt, so the 01 in byte 5 is ignored. The firmware limit of model 3 does
        // not apply to it either: 0x0100 still gives the sensitivity fields. 0x03 is a break with
        // step 1 and material 0, and the clear bit 7 reads as DIP.
        QTest::newRow("16 no tilt") << 16 << 0x0100 << QStringList{"0301"}
                                    << QStringList{"Разрушение | DIP | Чувств. -20дБ(мин) | Сталь | "}
                                    << "DIP | Чувств. -20дБ(мин) | Сталь | ";
        // Model 5 adds byte 6, with gas in bit 0 and the sensor fault in bit 7. With 0x81 both are
        // written.
        QTest::newRow("5 gas fault in alarm") << 5 << 0x0200 << QStringList{"000081"}
                                              << QStringList{"Норма(разр.) | Норма(наклон) | Газ | Неисп(газ) | "}
                                              << "Неисправность газового датчика";
        // With the fault and no gas the line must not claim "Норма(газ)", since the sensor cannot
        // vouch for it. That field appears only when both bits are clear.
        QTest::newRow("5 gas fault") << 5 << 0x0200 << QStringList{"000080"}
                                     << QStringList{"Норма(разр.) | Норма(наклон) | Неисп(газ) | "}
                                     << "Неисправность газового датчика";
        QTest::newRow("5 gas") << 5 << 0x0200 << QStringList{"010101", "000000"}
                               << QStringList{"Разрушение | Наклон | Газ | ",
                                              "Норма(разр.) | Норма(наклон) | Норма(газ) | "}
                               << "";
    }
    void shockLines()
    {
        QFETCH(int, model);
        QFETCH(int, version);
        QFETCH(QStringList, statuses);
        QFETCH(QStringList, lines);
        QFETCH(QString, cell18);
        ModelWork work;
        ModelHarness h(work.modelObject(model));
        h.registerDevice(ModelHarness::device(kAddress, quint8(model), 1, quint16(version)));
        h.clear();
        for (const QString &s : statuses)
            QVERIFY(h.feedStatus(kAddress, status("00000000" + s.toLatin1())));
        QStringList got;
        for (const QString &e : h.events)
            got.append(tail(e).remove(QStringLiteral("Закрыт | ")));
        QCOMPARE(got, lines);
        QCOMPARE(h.monitorCell(kRow, 18).text, cell18);
        // Column 10 is the tilt column, and model 16 must leave it untouched, not write an empty
        // text.
        if (model == 16)
            QCOMPARE(h.monitorCell(kRow, 10).row, -1);
    }

    void gasCells()
    {
        GreltVAclass model;
        ModelHarness h(&model);
        h.registerDevice(ModelHarness::device(kAddress, 5));
        QVERIFY(h.feedStatus(kAddress, status("00000000000081")));
        // In the cell the fault hides the gas, although bit 0 is set as well. Once 0x01 arrives
        // the gas shows through in red, and the fault text in column 18 is cleared.
        QCOMPARE(h.monitorCell(kRow, 11).text, QStringLiteral("Неисп"));
        QCOMPARE(h.monitorCell(kRow, 11).brush, kBlue);
        QVERIFY(h.feedStatus(kAddress, status("00000000000001")));
        QCOMPARE(h.monitorCell(kRow, 11).text, QStringLiteral("Газ"));
        QCOMPARE(h.monitorCell(kRow, 11).brush, kRed);
        QCOMPARE(h.monitorCell(kRow, 18).text, QString());
    }

    void shockMenu_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("checked");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("setting");
        // The position in each list is the value on the wire: "Чувств. -14дБ" is step 3 and
        // "Бетон" is material 1. A change in the order would break the link with the data bytes
        // below.
        const QStringList steps{"Чувств. ПК", "Чувств. -20дБ(мин)", "Чувств. -17,5дБ", "Чувств. -14дБ",
                                "Чувств. -10,5дБ", "Чувств. -7дБ", "Чувств. -3,5дБ", "Чувств. 0дБ(макс)"};
        const QStringList materials{"Сталь", "Бетон", "Дерево", "Сейф"};
        // The command byte packs the step into bits 0 to 2 and the material into bits 3 and 4, one
        // place lower than in the status. Step 5 with the current material 1 is 5 + 8 = 0x0d.
        QTest::newRow("0x96 step") << QByteArray("96") << steps + materials
                                   << QStringList{"Чувств. -14дБ", "Бетон"} << "Чувств. -7дБ" << 80
                                   << QByteArray(1, '\x0d') << "Адрес 9. Установить чувствительность: Чувств. -7дБ";
        // Choosing a material keeps the current step: 3 for Сейф shifted by three, plus step 3, is
        // 0x1b.
        QTest::newRow("0x96 material") << QByteArray("96") << steps + materials
                                       << QStringList{"Чувств. -14дБ", "Бетон"} << "Сейф" << 80
                                       << QByteArray(1, '\x1b') << "Адрес 9. Установить чувствительность: Сейф";
        // The current values stay in this menu, checked, instead of being left out. Choosing one
        // again still sends a command, with the values unchanged: 0x0b.
        QTest::newRow("0x96 Бетон") << QByteArray("96") << steps + materials
                                    << QStringList{"Чувств. -14дБ", "Бетон"} << "Бетон" << 80
                                    << QByteArray(1, '\x0b') << "Адрес 9. Установить чувствительность: Бетон";
        // 0x90 has step 0, the setting kept as separate limits. The materials are not offered, and
        // choosing step 0 sends the read command 81 without data instead of a write.
        QTest::newRow("step 0 reads") << QByteArray("90") << steps << QStringList{"Чувств. ПК"} << "Чувств. ПК"
                                      << 81 << QByteArray() << "Адрес 9. Запрос чувствительности";
    }
    void shockMenu()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QStringList, entries);
        QFETCH(QStringList, checked);
        QFETCH(QString, choice);
        QFETCH(int, code);
        QFETCH(QByteArray, data);
        QFETCH(QString, setting);
        GreltAclass model;
        ModelHarness h(&model);
        h.registerDevice(ModelHarness::device(9, 3, 1, 0x0130));
        QVERIFY(h.feedStatus(9, status("00000000" + stored)));
        h.settingsMenu(9);
        QCOMPARE(h.settingsMenus.size(), 2);
        const addMenuRequested_t own = h.settingsMenus.first();
        QCOMPARE(texts(own), entries);
        QStringList on;
        for (const auto &a : own.actions) {
            // Two marks are expected when materials are listed, one for the step and one for the
            // material.
            if (a.action->isChecked())
                on.append(a.action->text());
        }
        QCOMPARE(on, checked);
        QCOMPARE(own.submenus.first().title, QStringLiteral("Установить чувствительность"));
        if (own.submenus.size() > 1)
            QCOMPARE(own.submenus.at(1).title, QStringLiteral("Установить материал"));
        QVERIFY(choose(own, choice));
        QCOMPARE(h.commands.size(), 1);
        const commandToSend_t &c = h.commands.first().command;
        QCOMPARE(c.kind, quint8(2));
        QCOMPARE(int(c.code), code);
        QCOMPARE(c.param, quint8(10));
        QCOMPARE(dataOf(c), data);
        QCOMPARE(h.commands.first().shortName, code == 80 ? QStringLiteral("Уст.чувств.") : QStringLiteral("Запрос чувств."));
        QCOMPARE(h.settings, QStringList{setting});
    }

    void shockMenuCommonOnly_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<QByteArray>("stored");
        // One below the first firmware that supports the settings. The status byte alone would
        // allow the menu, as 0x96 does in the test above.
        QTest::newRow("firmware 0x012F") << 0x012F << QByteArray("96");
        // 0x16 is 0x96 without bit 7. With DIP the model adds no menu of its own, whatever the
        // firmware.
        QTest::newRow("DIP") << 0x0130 << QByteArray("16");
    }
    void shockMenuCommonOnly()
    {
        QFETCH(int, version);
        QFETCH(QByteArray, stored);
        GreltAclass model;
        ModelHarness h(&model);
        h.registerDevice(ModelHarness::device(9, 3, 1, quint16(version)));
        QVERIFY(h.feedStatus(9, status("00000000" + stored)));
        h.settingsMenu(9);
        QCOMPARE(h.settingsMenus.size(), 1);
    }

    void shockReadAnswer_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("opens");
        // Byte 0 is skipped, and the mechanical, electric, hammer and angle limits follow. The
        // angle lies in the low bits: 0x5e is 0x40 + 30, and it passes although the whole byte,
        // 94, is far above the refused 46.
        QTest::newRow("3 angle 30") << 3 << QByteArray::fromHex("001f0a045e") << 0 << true;
        QTest::newRow("16 angle 30") << 16 << QByteArray::fromHex("001f0a045e") << 0 << true;
        QTest::newRow("angle 4") << 3 << QByteArray::fromHex("001f0a0404") << 0 << false;
        QTest::newRow("angle 46") << 3 << QByteArray::fromHex("001f0a042e") << 0 << false;
        // The angle is the fifth byte, so an answer one byte short has nothing to check and must
        // not open the dialog.
        QTest::newRow("4 data bytes") << 3 << QByteArray::fromHex("001f0a04") << 0 << false;
        QTest::newRow("result 1") << 3 << QByteArray::fromHex("001f0a045e") << 1 << false;
    }
    void shockReadAnswer()
    {
        QFETCH(int, model);
        QFETCH(QByteArray, data);
        QFETCH(int, result);
        QFETCH(bool, opens);
        ModelWork work;
        ModelClass *object = work.modelObject(model);
        ModelHarness h(object);
        h.registerDevice(ModelHarness::device(9, quint8(model), 1, 0x0130));
        QVERIFY(h.feedStatus(9, status("0000000091")));
        h.settingsMenu(9);
        QVERIFY(choose(h.settingsMenus.first(), QStringLiteral("Чувств. ПК")));
        // Not yet: started, another device, another command.
        QVERIFY(!h.feedAnswer(9, commandAnswer(9, 81, data, 7)));
        QVERIFY(!h.feedAnswer(9, commandAnswer(9, 80, data)));
        QVERIFY(!h.feedAnswer(9, commandAnswer(9, 81, data, 0, 9)));
        QVERIFY(h.emitted("openGreltASettingsDialog").isEmpty());
        // Even the answer that opens the dialog returns false, so the return value says nothing
        // about success. The emitted signal is what counts.
        QVERIFY(!h.feedAnswer(9, commandAnswer(9, 81, data, quint8(result))));
        const QList<QVariantList> opened = h.emitted("openGreltASettingsDialog");
        QCOMPARE(opened.size(), opens ? 1 : 0);
        if (opens) {
            QCOMPARE(opened.first().at(0).value<uchar>(), uchar(9));
            const auto s = opened.first().at(1).value<greltASettingsData_t>();
            QCOMPARE(s.mechLimit, quint8(0x1f));
            QCOMPARE(s.electrLimit, quint8(0x0a));
            QCOMPARE(s.hammerLimit, quint8(0x04));
            // The angle byte is handed on whole, with its upper bit, and not reduced to 30.
            QCOMPARE(s.angleLimit, quint8(0x5e));
            // The third argument tells the two models apart: true for 3, which has a tilt channel,
            // and false for 16.
            QCOMPARE(opened.first().at(2).toBool(), model == 3);
        }
        // The read is over either way.
        QVERIFY(!h.feedAnswer(9, commandAnswer(9, 81, QByteArray::fromHex("001f0a045e"))));
        QCOMPARE(h.emitted("openGreltASettingsDialog").size(), opens ? 1 : 0);
    }

    void shockWriteSettings()
    {
        GreltAclass model;
        ModelHarness h(&model);
        h.registerDevice(ModelHarness::device(9, 3, 1, 0x0130));
        // 0xa1 has step 0 and material 2. Step 0 is needed here so that the choice below starts a
        // read.
        QVERIFY(h.feedStatus(9, status("00000000a1")));
        h.settingsMenu(9);
        QVERIFY(choose(h.settingsMenus.first(), QStringLiteral("Чувств. ПК")));
        QVERIFY(!h.feedAnswer(9, commandAnswer(9, 81, QByteArray::fromHex("001f0a045e"))));
        // The step changes to 2 while the dialog is open and the material stays 2. This shows
        // which of the two the write takes from the current status.
        QVERIFY(h.feedStatus(9, status("00000000a4")));
        h.clear();
        greltASettingsData_t defaults;
        defaults.angleLimit = 5;
        // The address has to match the device whose dialog is open, so this signal is ignored and
        // the wait for address 9 goes on.
        emit model.doneGreltASettingsDialog(7, defaults);  // another dialog
        QVERIFY(h.commands.isEmpty());
        emit model.doneGreltASettingsDialog(9, defaults);
        QCOMPARE(h.settingsDialogClosed, 1);
        QCOMPARE(h.commands.size(), 1);
        QCOMPARE(int(h.commands.first().command.code), 80);
        // The first byte is material 2 shifted by three plus step 0, which gives 0x10. Step 0 is
        // written even though the status now says 2. The mechanical, electric and hammer limits
        // are still zero, and the angle of 5 comes last.
        QCOMPARE(dataOf(h.commands.first().command), QByteArray::fromHex("1000000005"));
        QCOMPARE(h.settings, QStringList{"Адрес 9. Установить чувствительность: Чувств. ПК"});
    }

    // Model 3 closes its open dialog on DIP, a failure or a lost link.
    void shockDialogCloses_data()
    {
        QTest::addColumn<QByteArray>("statusHex");
        QTest::addColumn<int>("closed");
        // The control row: a status that still allows the settings must leave the dialog open.
        QTest::newRow("PCC") << QByteArray("0000000091") << 0;
        QTest::newRow("DIP") << QByteArray("0000000011") << 1;
        // Byte 4 is the same good 0x91 here and in the next row. Only a bit of byte 0 differs,
        // 0x10 for the failure and 0x80 for the lost link.
        QTest::newRow("failure") << QByteArray("1000000091") << 1;
        QTest::newRow("link lost") << QByteArray("8000000091") << 1;
    }
    void shockDialogCloses()
    {
        QFETCH(QByteArray, statusHex);
        QFETCH(int, closed);
        GreltAclass model;
        ModelHarness h(&model);
        h.registerDevice(ModelHarness::device(9, 3, 1, 0x0130));
        QVERIFY(h.feedStatus(9, status("0000000091")));
        h.settingsMenu(9);
        QVERIFY(choose(h.settingsMenus.first(), QStringLiteral("Чувств. ПК")));
        // The dialog has to be open before the status arrives, otherwise there would be nothing to
        // close. The clear that follows drops the earlier records so that the count belongs to
        // that status.
        h.feedAnswer(9, commandAnswer(9, 81, QByteArray::fromHex("001f0a045e")));
        h.clear();
        QVERIFY(h.feedStatus(9, status(statusHex)));
        QCOMPARE(h.settingsDialogClosed, closed);
    }

    void shockLog_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // Status bytes 4 and 5 are the third and fourth here. 0x97 is 0x96 with the break bit
        // added.
        QTest::newRow("3 state") << 3 << 0x0c << QByteArray("0000970100")
                                 << "Разрушение | Наклон | PCC | Чувств. -14дБ | Бетон | ";
        // The 01 in the tilt byte leaves no trace for model 16, and an all-zero byte 4 is still
        // written out as DIP, step 0 and material 0.
        QTest::newRow("16 state") << 16 << 0x0c << QByteArray("0000000100")
                                  << "Норма(разр.) | DIP | Чувств. ПК | Сталь | ";
        QTest::newRow("5 state") << 5 << 0x0c << QByteArray("0000000181")
                                 << "Норма(разр.) | Наклон | Газ | Неисп(газ) | ";
        // The value byte of event 1 has the layout of status byte 4, but the break state is left
        // out because the event concerns settings only.
        QTest::newRow("3 event 1") << 3 << 0x0e << QByteArray("01b6") << "PCC | Чувств. -14дБ | Сейф | ";
        QTest::newRow("5 event 2") << 5 << 0x0e << QByteArray("0280") << "Неисправность газового датчика | ";
        QTest::newRow("5 event 2 clear") << 5 << 0x0e << QByteArray("0200") << "Восстановление газового датчика | ";
        // Type 0x0d is a run of one-byte event codes, each written in turn: 0x47 is 71, 0x4f is
        // 79, 0x48 is 72 and 0x50 is 80.
        QTest::newRow("5 events 71 79 72 80") << 5 << 0x0d << QByteArray("474f4850")
                                             << "Норма(наклон) | Наклон | Норма(газ) | Газ | ";
        // Code 72 means gas back to normal for model 5. Model 3 has no gas channel, so the same
        // code falls back to the general text for channel 3.
        QTest::newRow("3 events 70 78 72") << 3 << 0x0d << QByteArray("464e48")
                                          << "Норма(разр.) | Разрушение | Норма в канале 3 | ";
    }
    void shockLog()
    {
        QFETCH(int, model);
        QFETCH(int, type);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        ModelWork work;
        const QString line = work.decodeLogEvent(stateRecord(quint8(model), bytes, quint8(type)));
        QVERIFY2(line.endsWith(QStringLiteral(" | ") + text), qPrintable(line));
    }


    // ---- KBM (status bytes 4..8 in the hex)
    void kbmCells_data()
    {
        QTest::addColumn<QStringList>("statuses");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("cells");  // columns 9..12
        QTest::addColumn<QList<int>>("brushes"); // 0 none, 1 red, 2 blue, 3 yellow
        QTest::addColumn<QString>("cell18");
        QTest::addColumn<int>("brush18");
        // The four states are repeated in every line, changed or not. The faults after them are
        // written only when they change.
        const QString quiet = QStringLiteral("Готов | ДГ-Норма | МК-Норма | ХЛ-Норма | ");
        QTest::newRow("nothing changes") << QStringList{"0000000000", "0000000000"} << QStringList{quiet, quiet}
                                         << QStringList{"Готов", "ДГ-Норма", "МК-Норма", "ХЛ-Норма"}
                                         << QList<int>{0, 0, 0, 0} << "" << 0;
        // In byte 7 bit 2 means not ready and bit 3 means start, so 0x0c sets both. Column 9 shows
        // the start, which outranks the missing readiness, while the line mentions both.
        QTest::newRow("start and not ready") << QStringList{"0000000000", "0000000c00"}
                                             << QStringList{quiet, "Пуск | Пуск: не готов | ДГ-Норма | МК-Норма | ХЛ-Норма | "}
                                             << QStringList{"Пуск", "ДГ-Норма", "МК-Норма", "ХЛ-Норма"}
                                             << QList<int>{1, 0, 0, 0} << "" << 0;
        // "Пуск: готов" is written only after a not-ready status. A device that is ready from the
        // start, as in the rows above, does not get it.
        QTest::newRow("ready again") << QStringList{"0000000400", "0000000000"}
                                     << QStringList{"Не готов | Пуск: не готов | ДГ-Норма | МК-Норма | ХЛ-Норма | ",
                                                    "Готов | Пуск: готов | ДГ-Норма | МК-Норма | ХЛ-Норма | "}
                                     << QStringList{"Готов", "ДГ-Норма", "МК-Норма", "ХЛ-Норма"}
                                     << QList<int>{0, 0, 0, 0} << "" << 0;
        // Byte 4 holds two inputs, one in each half. 3 in a half sets bits 0 and 1, and the fault
        // in bit 0 wins over the state in bit 1. Bit 0 of byte 6 gives "ХЛ-Мало".
        QTest::newRow("inputs") << QStringList{"3300010400"}
                                << QStringList{"Не готов | Пуск: не готов | ДГ-Неисп | МК-Неисп | ХЛ-Мало | "}
                                << QStringList{"Не готов", "ДГ-Неисп", "МК-Неисп", "ХЛ-Мало"}
                                << QList<int>{3, 2, 2, 1} << "" << 0;
        // 2 in each half sets bit 1 alone, which gives gas for one input and broken for the other,
        // both red.
        QTest::newRow("gas, broken") << QStringList{"2200000000"} << QStringList{"Готов | ДГ-Газ | МК-Нарушен | ХЛ-Норма | "}
                                     << QStringList{"Готов", "ДГ-Газ", "МК-Нарушен", "ХЛ-Норма"}
                                     << QList<int>{0, 1, 1, 0} << "" << 0;
        QTest::newRow("clock fault alone") << QStringList{"0000000008"} << QStringList{quiet + "Неиспр. часов | "}
                                           << QStringList{"Готов", "ДГ-Норма", "МК-Норма", "ХЛ-Норма"}
                                           << QList<int>{0, 0, 0, 0} << "Неиспр. часов | " << 3;
        // The line reports only the new valve fault, while column 18 lists both, the valve first.
        // The brush follows the graver one: blue for the valve over yellow for the clock.
        QTest::newRow("then the valve") << QStringList{"0000000008", "0000400008"}
                                        << QStringList{quiet + "Неиспр. часов | ", quiet + "Неиспр. клапана | "}
                                        << QStringList{"Готов", "ДГ-Норма", "МК-Норма", "ХЛ-Норма"}
                                        << QList<int>{0, 0, 0, 0} << "Неиспр. клапана | Неиспр. часов | " << 2;
        // 0x46 in byte 6 is the valve bit 0x40 plus the two sensor bits, and 0x19 in byte 8
        // includes the clock, 0x08, and the power-on, 0x01. All seven are written once when set
        // and once when cleared.
        QTest::newRow("all faults clear")
            << QStringList{"0002460019", "0000000000"}
            << QStringList{quiet + "Неиспр. клапана | Неиспр. датчика давления | Неиспр. датчика температуры | "
                                   "Неиспр. питания часов | Включение прибора | Неиспр. часов | Неиспр. журнала | ",
                           quiet + "Воcст. клапана | Восcт. датчика давления | Воcст. датчика температуры | "
                                   "Воcст. питания часов | Прибор включен. | Воcст. часов | Восcт. журнала | "}
            << QStringList{"Готов", "ДГ-Норма", "МК-Норма", "ХЛ-Норма"} << QList<int>{0, 0, 0, 0} << "" << 0;
        // Power-on is an event and not a fault, so it goes into the line but neither into column
        // 18 nor into its brush.
        QTest::newRow("power-on not listed") << QStringList{"0000000001"} << QStringList{quiet + "Включение прибора | "}
                                             << QStringList{"Готов", "ДГ-Норма", "МК-Норма", "ХЛ-Норма"}
                                             << QList<int>{0, 0, 0, 0} << "" << 0;
    }
    void kbmCells()
    {
        QFETCH(QStringList, statuses);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, cells);
        QFETCH(QList<int>, brushes);
        QFETCH(QString, cell18);
        QFETCH(int, brush18);
        GreltKBMclass model;
        ModelHarness h(&model);
        h.registerDevice(ModelHarness::device(kAddress, 11, 1, 0x100, 1, 20, 0x00, 0x0F));
        // Column 16 belongs to channel 8, which the mask 0x0F leaves out, so registration must
        // leave it blank.
        QCOMPARE(h.monitorCell(kRow, 16).text, QString());
        QCOMPARE(h.monitorCell(kRow, 16).brush, kNone);
        h.clear();
        for (const QString &s : statuses)
            QVERIFY(h.feedStatus(kAddress, status("00000000" + s.toLatin1())));
        QStringList got;
        for (const QString &e : h.events)
            got.append(tail(e).remove(QStringLiteral("Закрыт | ")));
        QCOMPARE(got, lines);
        const QBrush byIndex[] = {kNone, kRed, kBlue, kYellow};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(h.monitorCell(kRow, 9 + i).text, cells.at(i));
            QCOMPARE(h.monitorCell(kRow, 9 + i).brush, byIndex[brushes.at(i)]);
        }
        QCOMPARE(h.monitorCell(kRow, 18).text, cell18);
        QCOMPARE(h.monitorCell(kRow, 18).brush, byIndex[brush18]);
    }

    void kbmAdditionalStatus()
    {
        GreltKBMclass model;
        ModelHarness h(&model);
        h.registerDevice(ModelHarness::device(kAddress, 11));
        // A mix of set and clear bits, so that the detailed list below has to show both faulty and
        // normal lines.
        QVERIFY(h.feedStatus(kAddress, status("00000000" "0002400011")));
        QCOMPARE(h.monitorMenu(kAddress), QStringList{"Подробное состояние"});
        QVERIFY(h.choose(QStringLiteral("Подробное состояние"), ModelHarness::Menu::Monitor));
        const QList<QVariantList> shown = h.emitted("showAdditionalStatus");
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().at(0).value<uchar>(), kAddress);
        QCOMPARE(shown.first().at(1).toString(), QStringLiteral("Адрес 4"));
        QCOMPARE(shown.first().at(2).value<uchar>(), uchar(0));
        // Once only per menu.
        QVERIFY(h.choose(QStringLiteral("Подробное состояние"), ModelHarness::Menu::Monitor));
        QCOMPARE(h.emitted("showAdditionalStatus").size(), 1);

        model.setAdditionalStatusAddress(kAddress);
        const QList<QVariantList> lines = h.emitted("setAdditionalStatus");
        // Setting the address is enough to get the full list at once from the stored status,
        // without waiting for the next one.
        QCOMPARE(lines.size(), 7);
        const QColor blue(0, 0, 255, 150), yellow(255, 255, 0, 150), green(0, 255, 0, 100);
        const struct
        {
            int line;
            const char *text;
            QColor color;
        } expected[] = {
            {0, "Клапан\nНеиспр.", blue},          {2, "Датчик давл.\nНорма", green},
            {3, "Датчик темп.\nНорма", green},     {4, "Питание часов\nНеиспр.", yellow},
            {5, "Часы\nНорма", green},             {1, "Журнал\nНеиспр.", yellow},
            {6, "Включение прибора", yellow},
        };
        for (int i = 0; i < 7; ++i) {
            QCOMPARE(int(lines.at(i).at(0).value<uchar>()), expected[i].line);
            QCOMPARE(lines.at(i).at(1).toString(), QString::fromUtf8(expected[i].text));
            QCOMPARE(lines.at(i).at(2).value<QColor>(), expected[i].color);
        }
        // Another device's status leaves the open one alone.
        h.registerDevice(ModelHarness::device(6, 11));
        QVERIFY(h.feedStatus(6, status("00")));
        QCOMPARE(h.emitted("setAdditionalStatus").size(), 7);
        // An all-zero status of the open device sends the whole list again, so 7 grows to 14 and
        // not just by the lines that changed.
        QVERIFY(h.feedStatus(kAddress, status("00")));
        QCOMPARE(h.emitted("setAdditionalStatus").size(), 14);
        QCOMPARE(h.emitted("setAdditionalStatus").last().at(1).toString(), QStringLiteral("Прибор включен."));
    }

    void kbmMenuOtherAddress()
    {
        GreltKBMclass model;
        ModelHarness h(&model);
        // No device is registered at address 7, so the model must not add its entry to the monitor
        // menu.
        h.monitorMenu(7);
        QVERIFY(h.monitorMenus.isEmpty());
    }

    void kbmLog_data()
    {
        QTest::addColumn<QByteArray>("bytes");  // record bytes 9.. (status bytes 2..8)
        QTest::addColumn<QString>("text");
        // A log state has no earlier status to compare with, so readiness that is in order gets no
        // extra text, just as on a first live status.
        QTest::newRow("quiet") << QByteArray("00000000000000") << "Готов | ДГ-Норма | МК-Норма | ХЛ-Норма | ";
        QTest::newRow("start, not ready, inputs")
            << QByteArray("0000220001" "0c00") << "Пуск | Пуск: не готов | ДГ-Газ | МК-Нарушен | ХЛ-Мало | ";
        QTest::newRow("faults") << QByteArray("0000110246" "0419")
                                << "Не готов | Пуск: не готов | ДГ-Неисп | МК-Неисп | ХЛ-Норма | Неиспр. клапана | "
                                   "Неиспр. датчика давления | Неиспр. датчика температуры | Неиспр. питания часов | "
                                   "Включение прибора | Неиспр. часов | Неиспр. журнала | ";
    }
    void kbmLog()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        ModelWork work;
        const QString line = work.decodeLogEvent(stateRecord(11, bytes));
        // The model name is part of the match, so the state text has to follow it directly. This
        // is stricter than a bare " | ".
        QVERIFY2(line.endsWith(QStringLiteral("Grelt-КБМ(11) | ") + text), qPrintable(line));
    }

    // ---- zone expanders
    void zoneExp4Cells_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<QByteArray>("statusHex");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("cells");    // columns 9..12, "-" untouched
        QTest::addColumn<QList<int>>("brushes");   // 0 none, 1 red, 2 blue
        // Each channel byte counts by its low two bits: 0 normal, 1 alarm, 2 short circuit, 3
        // break. Only the alarm is red, and both wiring faults are blue.
        QTest::newRow("four states") << 0x0F << QByteArray("0000000000010203")
                                     << "Норма в канале 1 | Тревога в канале 2 | КЗ в канале 3 | Обрыв в канале 4 | "
                                     << QStringList{"Норма", "Тревога", "КЗ", "Обрыв"} << QList<int>{0, 1, 2, 2};
        // The status packs bytes for present channels only. With the mask 0x0A channels 2 and 4
        // take bytes 4 and 5, so the break belongs to channel 2. 0xfd counts as 1, an alarm,
        // because its upper bits are ignored.
        QTest::newRow("channels 2 and 4") << 0x0A << QByteArray("0000000003fd")
                                          << "Обрыв в канале 2 | Тревога в канале 4 | "
                                          << QStringList{"-", "Обрыв", "-", "Тревога"} << QList<int>{0, 2, 0, 1};
    }
    void zoneExp4Cells()
    {
        QFETCH(int, mask);
        QFETCH(QByteArray, statusHex);
        QFETCH(QString, line);
        QFETCH(QStringList, cells);
        QFETCH(QList<int>, brushes);
        ZoneExp4class model;
        ModelHarness h(&model);
        h.registerDevice(ModelHarness::device(kAddress, 13, 1, 0x100, 1, 20, 0x00, quint8(mask)));
        h.clear();
        QVERIFY(h.feedStatus(kAddress, status(statusHex)));
        QCOMPARE(h.events.size(), 1);
        QVERIFY2(h.events.first().endsWith(QStringLiteral("Закрыт | ") + line), qPrintable(h.events.first()));
        const QBrush byIndex[] = {kNone, kRed, kBlue};
        for (int i = 0; i < 4; ++i) {
            const ModelHarness::Cell cell = h.monitorCell(kRow, 9 + i);
            if (cells.at(i) == QLatin1String("-")) {
                // An absent channel must not be written at all, since an empty text would also
                // change the table.
                QCOMPARE(cell.row, -1);
                continue;
            }
            QCOMPARE(cell.text, cells.at(i));
            QCOMPARE(cell.brush, byIndex[brushes.at(i)]);
        }
    }

    // Eight channels present but only 11 channel bytes: the last is byte 14.
    void zoneExp4AllChannels()
    {
        ZoneExp4class model;
        ModelHarness h(&model);
        h.registerDevice(ModelHarness::device(kAddress, 13, 1, 0x100, 1, 20, 0x00, 0xFF));
        // The 0x03 sits in byte 14, beyond byte 11 where channel 8 belongs. Reading it as a
        // channel would turn the expected normal state into a break.
        QVERIFY(h.feedStatus(kAddress, status("0000000000000000000000000000" "03")));
        QCOMPARE(h.monitorCell(kRow, 16).text, QStringLiteral("Норма"));
        QVERIFY(h.events.first().endsWith(QStringLiteral("Норма в канале 8 | ")));
    }

    void zoneLogStates_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QByteArray>("bytes");  // from record byte 9
        QTest::addColumn<QString>("text");
        QTest::newRow("2 inputs alarm, normal") << 12 << QByteArray("00000100")
                                                << "Тревога в канале 1 | Норма в канале 2 | ";
        // Model 12 looks at bit 0 alone, so 0x02 is normal here, although the same value is a
        // short circuit for model 13. The 0x10 in the first byte adds the common failure text in
        // front of the channels.
        QTest::newRow("2 inputs, bit 1 ignored") << 12 << QByteArray("10000201")
                                                 << "Авария | Норма в канале 1 | Тревога в канале 2 | ";
        QTest::newRow("4 inputs") << 13 << QByteArray("000000010203")
                                  << "Норма в канале 1 | Тревога в канале 2 | КЗ в канале 3 | Обрыв в канале 4 | ";
        // 0xfc and 0xfd keep only their low two bits, 0 and 1, so the high bits change nothing in
        // the log either.
        QTest::newRow("4 inputs high bits") << 13 << QByteArray("0000fcfd0000")
                                            << "Норма в канале 1 | Тревога в канале 2 | Норма в канале 3 | "
                                               "Норма в канале 4 | ";
    }
    void zoneLogStates()
    {
        QFETCH(int, model);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        ModelWork work;
        const QString line = work.decodeLogEvent(stateRecord(quint8(model), bytes));
        QVERIFY2(line.endsWith(QStringLiteral(" | ") + text), qPrintable(line));
        // Unlike the check above, this compares the complete state text, so an unexpected extra
        // field in front of it would be caught.
        QCOMPARE(work.modelObject(model)->stateText(stateRecord(quint8(model), bytes)), text);
    }


    // ---- contacts and display board
    void contactLogStates_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("2 alarm") << 2 << QByteArray("000001") << "Тревога в канале | ";
        // 0x80 in the first byte is the lost link, written by the common part before the channel.
        // 0xff counts as an alarm because of bit 0.
        QTest::newRow("7 alarm after base") << 7 << QByteArray("8000ff") << "Потеря связи | Тревога в канале | ";
        // 0xfe has every bit but bit 0, and the contact is normal.
        QTest::newRow("8 normal") << 8 << QByteArray("0000fe") << "Норма в канале | ";
    }
    void contactLogStates()
    {
        QFETCH(int, model);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        ModelWork work;
        const QString line = work.decodeLogEvent(stateRecord(quint8(model), bytes));
        QVERIFY2(line.endsWith(QStringLiteral(" | ") + text), qPrintable(line));
        QCOMPARE(work.modelObject(model)->stateText(stateRecord(quint8(model), bytes)), text);
    }

    // The base's channel cells stay for the contacts.
    void contactChannels()
    {
        Lv1Aclass model;
        ModelHarness h(&model);
        h.registerDevice(ModelHarness::device(kAddress, 7, 1, 0x100, 1, 20, 0x00, 0x03));
        // With the mask 0x03 the two channels take bytes 4 and 5, and each gets its own cell.
        QVERIFY(h.feedStatus(kAddress, status("000000000100")));
        QCOMPARE(h.monitorCell(kRow, 9).text, QStringLiteral("Тревога"));
        QCOMPARE(h.monitorCell(kRow, 10).text, QStringLiteral("Норма"));
    }

    void boardCells_data()
    {
        QTest::addColumn<QByteArray>("channel");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("on");
        // Bit 0 is on or off and the mode starts at bit 4: 0x31 is mode 3 and 0x21 mode 2. Mode 0
        // adds no text, and a mode above the known ones is called unknown. While the board is off,
        // as with 0x50, the mode is not shown at all.
        QTest::newRow("0x01") << QByteArray("01") << "ВКЛ" << true;
        QTest::newRow("0x31") << QByteArray("31") << "ВКЛ-Режим: включен 1Гц" << true;
        QTest::newRow("0x21") << QByteArray("21") << "ВКЛ-Режим: включен 0,5Гц" << true;
        QTest::newRow("0x50") << QByteArray("50") << "ВЫКЛ" << false;
        QTest::newRow("0x51") << QByteArray("51") << "ВКЛ-Режим: неизвестный" << true;
        QTest::newRow("0xf1") << QByteArray("f1") << "ВКЛ-Режим: неизвестный" << true;
    }
    void boardCells()
    {
        QFETCH(QByteArray, channel);
        QFETCH(QString, text);
        QFETCH(bool, on);
        ScrindelAclass model;
        ModelHarness h(&model);
        h.registerDevice(ModelHarness::device(kAddress, 18));
        // The same status is fed twice to show that this model does not suppress repeats, unlike
        // the sensitivity fields of the detectors.
        for (int i = 0; i < 2; ++i)
            QVERIFY(h.feedStatus(kAddress, status("00000000" + channel)));
        const QString cell = text + QStringLiteral(" | ");
        QCOMPARE(h.settingsCell(kRow, 9).text, cell);
        QCOMPARE(h.monitorCell(kRow, 18).text, cell);
        QCOMPARE(h.monitorCell(kRow, 9).text, on ? QStringLiteral("ВКЛ") : QStringLiteral("ВЫКЛ"));
        QCOMPARE(h.monitorCell(kRow, 9).brush, on ? QBrush(QColor(0, 255, 0, 100), Qt::SolidPattern) : kNone);
        // Repeated on every update.
        QCOMPARE(h.events.size(), 2);
        QVERIFY(h.events.at(1).endsWith(QStringLiteral(": ") + cell));
        ModelWork work;
        QVERIFY(work.decodeLogEvent(stateRecord(18, "0000" + channel)).endsWith(QStringLiteral(" | ") + cell));
    }

    void boardMenu_data()
    {
        QTest::addColumn<QByteArray>("channel");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<int>("mode");
        // 0x11 is on with mode 1, the continuous one, so that entry is missing from the menu.
        QTest::newRow("mode 1") << QByteArray("11")
                                << QStringList{"Режим: выключен", "Режим: включен 0,5Гц", "Режим: включен 1Гц"}
                                << "Режим: включен 1Гц" << 3;
        // Mode 7 matches no entry, so nothing is left out and all four modes are offered.
        QTest::newRow("unknown mode") << QByteArray("71")
                                      << QStringList{"Режим: выключен", "Режим: включен непрерывно",
                                                     "Режим: включен 0,5Гц", "Режим: включен 1Гц"}
                                      << "Режим: выключен" << 0;
    }
    void boardMenu()
    {
        QFETCH(QByteArray, channel);
        QFETCH(QStringList, entries);
        QFETCH(QString, choice);
        QFETCH(int, mode);
        ScrindelAclass model;
        ModelHarness h(&model);
        h.registerDevice(ModelHarness::device(kAddress, 18));
        QVERIFY(h.feedStatus(kAddress, status("00000000" + channel)));
        h.settingsMenu(kAddress);
        QCOMPARE(h.settingsMenus.size(), 2);
        const addMenuRequested_t own = h.settingsMenus.first();
        QCOMPARE(own.submenus.size(), 1);
        QCOMPARE(own.submenus.first().title, QStringLiteral("Установить режим работы"));
        QCOMPARE(own.submenus.first().number, quint8(1));
        for (const auto &a : own.actions)
            QCOMPARE(a.submenu, quint8(1));
        QCOMPARE(texts(own), entries);
        QVERIFY(choose(own, choice));
        QCOMPARE(h.commands.size(), 1);
        const commandToSend_t &c = h.commands.first().command;
        QCOMPARE(c.kind, quint8(2));
        QCOMPARE(int(c.code), 81);
        QCOMPARE(c.param, quint8(10));
        // The data byte is the plain mode number, not shifted to the place it has in the status: 3
        // for 1Гц.
        QCOMPARE(dataOf(c), QByteArray(1, char(mode)));
        QCOMPARE(h.commands.first().shortName, QStringLiteral("Уст.режим"));
        QCOMPARE(h.settings, QStringList{QStringLiteral("Адрес 4. Установить режим работы: ") + choice});
    }

    // ---- Chimvar
    void chimvarLines_data()
    {
        QTest::addColumn<QStringList>("statuses");  // channel byte of each status
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("monitor18");
        QTest::addColumn<QString>("settings9");
        // Bit 0 is the alarm, bit 3 the test and bits 4 and 5 the sensitivity, so 0x20 is step 2
        // with the test off. The settings cell shows the step alone.
        QTest::newRow("first") << QStringList{"20"}
                               << QStringList{"Норма в канале | Чувств. 2 | Тест выключен | "}
                               << "Чувств. 2 | Тест выключен | " << "Чувств. 2";
        // 0x39 is 0011 1001: alarm, test on, step 3. Both fields changed at once, so both are
        // written, while the repeat before it brought neither.
        QTest::newRow("no change, then test and step")
            << QStringList{"01", "01", "39"}
            << QStringList{"Тревога в канале | Чувств. 0(мин) | Тест выключен | ", "Тревога в канале | ",
                           "Тревога в канале | Чувств. 3(макс) | Тест включен | "}
            << "Чувств. 3(макс) | Тест включен | " << "Чувств. 3(макс)";
        // From 0x18 to 0x10 only bit 3 drops, so the line names the test and leaves out the step.
        // Column 18 still shows both.
        QTest::newRow("test off again") << QStringList{"18", "10"}
                                        << QStringList{"Норма в канале | Чувств. 1 | Тест включен | ",
                                                       "Норма в канале | Тест выключен | "}
                                        << "Чувств. 1 | Тест выключен | " << "Чувств. 1";
    }
    void chimvarLines()
    {
        QFETCH(QStringList, statuses);
        QFETCH(QStringList, lines);
        QFETCH(QString, monitor18);
        QFETCH(QString, settings9);
        ChimvarAclass model;
        ModelHarness h(&model);
        h.registerDevice(ModelHarness::device(kAddress, 15));
        // There is no clear before the loop, so the comparison of the whole event list also
        // requires that registration writes no event.
        for (const QString &s : statuses)
            QVERIFY(h.feedStatus(kAddress, status("00000000" + s.toLatin1())));
        QStringList got;
        for (const QString &e : h.events)
            got.append(tail(e).remove(QStringLiteral("Закрыт | ")));
        QCOMPARE(got, lines);
        QCOMPARE(h.monitorCell(kRow, 18).text, monitor18);
        QCOMPARE(h.settingsCell(kRow, 9).text, settings9);
        // The expected brush is worked out from bit 0 of the last status in the row, so the table
        // needs no column for it.
        QCOMPARE(h.monitorCell(kRow, 9).brush, (statuses.last().toInt(nullptr, 16) & 1) ? kRed : kNone);
    }

    void chimvarMenu_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QByteArray>("channel");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("shortName");
        QTest::addColumn<QString>("setting");
        // The test entry offers the opposite of the current mode. Switching on is command 81 with
        // 0x80, although the status reports the test in bit 3, and switching off sends 0x00.
        QTest::newRow("test on") << 15 << QByteArray("20")
                                 << QStringList{"Включить режим тест", "Чувств. 0(мин)", "Чувств. 1", "Чувств. 3(макс)"}
                                 << "Включить режим тест" << 81 << QByteArray("\x80", 1) << "Режим тест"
                                 << "Адрес 4. Режим тест: Включить режим тест";
        QTest::newRow("test off") << 14 << QByteArray("08")
                                  << QStringList{"Выключить режим тест", "Чувств. 1", "Чувств. 2", "Чувств. 3(макс)"}
                                  << "Выключить режим тест" << 81 << QByteArray(1, '\0') << "Режим тест"
                                  << "Адрес 4. Режим тест: Выключить режим тест";
        // The step has a command of its own, 82, with the plain step number as data, so the test
        // mode need not be sent along.
        QTest::newRow("step 2") << 15 << QByteArray("30")
                                << QStringList{"Включить режим тест", "Чувств. 0(мин)", "Чувств. 1", "Чувств. 2"}
                                << "Чувств. 2" << 82 << QByteArray(1, '\x02') << "Уст.чувств."
                                << "Адрес 4. Установить чувствительность: Чувств. 2";
    }
    void chimvarMenu()
    {
        QFETCH(int, model);
        QFETCH(QByteArray, channel);
        QFETCH(QStringList, entries);
        QFETCH(QString, choice);
        QFETCH(int, code);
        QFETCH(QByteArray, data);
        QFETCH(QString, shortName);
        QFETCH(QString, setting);
        // The pointer has the base type so that one body covers both models. It is declared before
        // the harness and therefore outlives it.
        std::unique_ptr<ChimvarAclass> object(model == 14 ? new ChimvarAisp1class : new ChimvarAclass);
        ModelHarness h(object.get());
        h.registerDevice(ModelHarness::device(kAddress, quint8(model)));
        QVERIFY(h.feedStatus(kAddress, status("00000000" + channel)));
        h.settingsMenu(kAddress);
        QCOMPARE(h.settingsMenus.size(), 2);  // the model's, then the common one
        const addMenuRequested_t own = h.settingsMenus.first();
        QCOMPARE(own.submenus.size(), 1);
        QCOMPARE(own.submenus.first().title, QStringLiteral("Установить чувствительность"));
        QCOMPARE(texts(own), entries);
        // The test entry lies at the top level and the steps in submenu 1.
        QCOMPARE(own.actions.first().submenu, quint8(0));
        QCOMPARE(own.actions.last().submenu, quint8(1));
        QVERIFY(choose(own, choice));
        QCOMPARE(h.commands.size(), 1);
        const commandToSend_t &c = h.commands.first().command;
        QCOMPARE(c.kind, quint8(2));
        QCOMPARE(int(c.code), code);
        QCOMPARE(c.param, quint8(10));
        QCOMPARE(c.address, kAddress);
        QCOMPARE(dataOf(c), data);
        QCOMPARE(h.commands.first().shortName, shortName);
        QCOMPARE(h.settings, QStringList{setting});
        // One choice, one command.
        QVERIFY(choose(own, choice));
        QCOMPARE(h.commands.size(), 1);
    }

    void chimvarLog_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // In a state record the test is written only when it is on. The 0x10 in the next row gives
        // no "Тест выключен", which a first live status would have.
        QTest::newRow("state alarm, test") << 0x0c << QByteArray("000039") << "Тревога в канале | Чувств. 3(макс) | Тест включен | ";
        QTest::newRow("state normal") << 0x0c << QByteArray("000010") << "Норма в канале | Чувств. 1 | ";
        QTest::newRow("event sensitivity") << 0x0e << QByteArray("0120") << "Чувств. 2 | ";
        QTest::newRow("event test on") << 0x0e << QByteArray("0508") << "Тест включен | ";
        // 0xf7 has every bit but bit 3, so event 5 is decided by that bit alone.
        QTest::newRow("event test off") << 0x0e << QByteArray("05f7") << "Тест выключен | ";
        // The record ends after the event number, 0x2d or 45, so an unknown event has to be
        // written without a value byte.
        QTest::newRow("other event") << 0x0e << QByteArray("2d") << "Неизвестное событие (45) | ";
    }
    void chimvarLog()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        ModelWork work;
        // Both models must decode each record alike, so one expected text serves the two.
        for (int model : {14, 15}) {
            const logReleEvent_t r = stateRecord(quint8(model), bytes, quint8(type));
            const QString line = work.decodeLogEvent(r);
            QVERIFY2(line.endsWith(QStringLiteral(" | ") + text), qPrintable(line));
        }
    }
};

// The moc file is included after this line because the test class with Q_OBJECT is defined in a
// .cpp file and not in a header.
CORVALDE_TEST_MAIN(TestVarnockDeviceModels)
#include "tst_varnock_devicemodels.moc"
