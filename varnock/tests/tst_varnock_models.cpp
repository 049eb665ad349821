/*
 * Checks how the device models turn registration records, status answers and user actions into
 * table cells, event lines, menus and commands. Most tests wrap a fresh model in a ModelHarness,
 * register a device at an address, feed it status bytes and compare what the harness recorded.
 * Order matters: a status answer is taken only for a registered address, and a menu entry acts on
 * the address the last menu request left in the model. Other tests skip the harness and ask a
 * model directly for its event, state and command texts. The last ones compare the set of models
 * that ModelWork creates, indexed by model code, with a fixed table.
 */
#include <QAbstractButton>
#include <QAction>
#include <QMessageBox>
#include <QPushButton>
#include <memory>

#include "testing/support/testmain.h"
#include "varnock/link/modelwork.h"
#include "varnock/models/chimvaraisp1class.h"
#include "varnock/models/dvmurmex5class.h"
#include "varnock/models/feaclass.h"
#include "varnock/models/feashtoraclass.h"
#include "varnock/models/lvaclass.h"
#include "varnock/models/modelclass.h"
#include "varnock/models/nzvaclass.h"
#include "varnock/tests/modelharness.h"

namespace {
// QBrush equality takes in the colour's alpha and the fill pattern, so a cell passes only with the
// exact transparency given here, 150 for red and blue and 100 for green.
const QBrush kNone(Qt::NoBrush);
const QBrush kRed(QColor(255, 0, 0, 150), Qt::SolidPattern);
const QBrush kGreen(QColor(0, 255, 0, 100), Qt::SolidPattern);
const QBrush kBlue(QColor(0, 0, 255, 150), Qt::SolidPattern);

constexpr quint8 kAddress = 3;
// Table rows count from 0 and addresses from 1: address 3 is row 2.
constexpr int kRow = kAddress - 1;
// Event lines open with the address and the model name, so a test using this prefix has to
// register address 3 in an LvAclass.
const QString kPrefix = QStringLiteral("Адрес 3. ЛВ-А(2): ");

// 15 status bytes: the given leading bytes, the rest 0.
QByteArray status(const QByteArray &hex)
{
    // fromHex makes one byte of two digits: "0080" gives 00 80 and is then filled up with 13 zero
    // bytes. qMax keeps the fill count from going negative; longer input is passed on uncut.
    const QByteArray bytes = QByteArray::fromHex(hex);
    return bytes + QByteArray(qMax(0, kDeviceStatusSize - bytes.size()), '\0');
}
} // namespace

// Stands at global scope because the macro specialises a Qt template, and ahead of the test class,
// whose statusCells data has a QBrush column.
Q_DECLARE_METATYPE(QBrush)

// Dresses a box the way the widget dialogs build it and notes what the
// caller's style made of it, then answers as scripted.
class StyleProbe : public corvalde::testing::ScriptedDialogs
{
public:
    // Filled by choice(). The size and the default button are overwritten by each call, while
    // shownButtons only grows, so one probe serves one prompt.
    int pointSize = 0;
    QString defaultButton;
    QStringList shownButtons;

    // Builds a box of its own that is never executed, lets the caller's style work on it and reads
    // the result back. The answer itself still comes from the script in the base class.
    int choice(QWidget *parent, const QString &title, const QString &text, const QStringList &buttons,
               int escapeAnswer, const std::function<void(QMessageBox &)> &style) override
    {
        QMessageBox box;
        for (const QString &b : buttons)
            box.addButton(b, QMessageBox::ActionRole);
        // A caller may pass no style, and calling an empty std::function would throw.
        if (style)
            style(box);
        pointSize = box.font().pointSize();
        // defaultButton() is null when the style picked none; that is recorded as an empty text.
        defaultButton = box.defaultButton() ? box.defaultButton()->text() : QString();
        for (QAbstractButton *b : box.buttons()) {
            // The box is never shown, so isVisible() would be false for all its buttons.
            // isHidden() singles out those that were hidden explicitly.
            if (!b->isHidden())
                shownButtons.append(b->text());
        }
        // The style has already run on the local box, so an empty one is handed on.
        return ScriptedDialogs::choice(parent, title, text, buttons, escapeAnswer, {});
    }
};

// A model whose settings dialog is open for an address, as model 3 opens it.
class DialogModel : public ModelClass
{
public:
    // Sets the address without any dialog, which is enough for settingsDialogCloses to watch when
    // the model asks for the dialog to close.
    void openDialogFor(uchar address) { settingsDialogAddress = address; }
};

// Qt Test runs a slot once for each row of its _data slot. Models and harnesses are locals of the
// test body, so a row never sees the devices of the row before. The model is declared ahead of its
// harness and is therefore destroyed after it, which keeps the harness's pointer valid to the end.
class TestVarnockModels : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the other slots, so the registration is done before the first
    // model exists.
    void initTestCase() { registerLinkRecords(); }

    // The date cell is month.year with two digits each. A month outside 1 to 12 blanks the whole
    // text, the valid year 19 included.
    void registration_data()
    {
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("date");
        QTest::newRow("march 19") << 3 << QStringLiteral("03.19");
        QTest::newRow("month 0") << 0 << QStringLiteral("XX.XX");
        QTest::newRow("month 13") << 13 << QStringLiteral("XX.XX");
    }
    // Follows one registration record into both tables. The arguments after the address and model
    // code are the id, the value shown as four hex digits, month, year, option bits and channel
    // mask.
    void registration()
    {
        QFETCH(int, month);
        QFETCH(QString, date);
        FeAclass model;
        ModelHarness h(&model);
        h.registerDevice(ModelHarness::device(12, 1, 123456, 0x01A2, quint8(month), 19, 0x40, 0x03));

        // Address 12 is row 11.
        const int row = 11;
        // The position in this list is the settings column. 0x01A2 appears as lower case hex, and
        // the mask 0x03 as "11000000", since bit 0 (channel 1) is written leftmost.
        const QStringList texts{QStringLiteral("ФЕ-А(1)"), QStringLiteral("123456"), QStringLiteral("01a2"), date,
                                QStringLiteral("11000000")};
        for (int column = 0; column < texts.size(); ++column) {
            QCOMPARE(h.settingsCell(row, column).text, texts.at(column));
            QCOMPARE(h.settingsCell(row, column).brush, kNone);
        }
        QCOMPARE(h.monitorCell(row, ModelClass::MonitorName).text, texts.at(0));
        // No isolator, no sound: their cells are gray; the light cells are not.
        QCOMPARE(h.settingsCell(row, ModelClass::SettingsIsolator).brush, ModelHarness::gray());
        QCOMPARE(h.settingsCell(row, ModelClass::SettingsSound).brush, ModelHarness::gray());
        // The short circuit cell hangs on the isolator option, bit 0x80. The options here are
        // 0x40, light only, so it is gray like the isolator cell.
        QCOMPARE(h.monitorCell(row, ModelClass::MonitorShortCircuit).brush, ModelHarness::gray());
        QCOMPARE(h.settingsCell(row, ModelClass::SettingsStateLight).brush, kNone);
        QCOMPARE(h.settingsCell(row, ModelClass::SettingsIdent).brush, kNone);
        // Channels 1 and 2 are used, 3 to 8 are gray.
        for (int c = 1; c <= 8; ++c) {
            // Mask 0x03 has bits 0 and 1 set, which are channels 1 and 2.
            const QBrush expected = c <= 2 ? kNone : ModelHarness::gray();
            // Relies on the eight channel columns standing next to each other: channel 8 is
            // MonitorChannel1 + 7.
            QCOMPARE(h.monitorCell(row, ModelClass::MonitorChannel1 + c - 1).brush, expected);
        }
        // The whole row was cleared first, then painted: nothing outside row 11.
        for (const ModelHarness::Cell &cell : h.settingsCells + h.monitorCells)
            QCOMPARE(cell.row, row);
        QCOMPARE(model.deviceIdByAddress(12), 123456u);
        // An address without a record answers with id 0, so 0 can't be told apart from a device
        // registered with id 0.
        QCOMPARE(model.deviceIdByAddress(13), 0u);
    }

    // The base class has no name of its own for a device. It shows the fallback text and adds the
    // model code, here 99, once a record exists for the address.
    void unknownModelName()
    {
        ModelClass model;
        ModelHarness h(&model);
        QCOMPARE(model.modelName(4), QStringLiteral("Неизвестное"));
        h.registerDevice(ModelHarness::device(4, 99));
        QCOMPARE(model.modelName(4), QStringLiteral("Неизвестное(99)"));
        // Address 0 has no record, so the name stays without a code even after another address was
        // registered.
        QCOMPARE(model.modelName(0), QStringLiteral("Неизвестное"));
        QCOMPARE(h.settingsCell(3, ModelClass::SettingsName).text, QStringLiteral("Неизвестное(99)"));
    }

    // A second registration of an address replaces the record.
    void registeringAgainReplaces()
    {
        LvAclass model;
        ModelHarness h(&model);
        h.registerDevice(ModelHarness::device(5, 2, 1000, 0x0100, 1, 20, 0x00, 0x01));
        // Uses up the first status of the old record. Without this step the "Закрыт" expected
        // below would appear anyway and would not prove that the second registration starts
        // afresh.
        QVERIFY(h.feedStatus(5, status("00")));
        h.registerDevice(ModelHarness::device(5, 2, 2000, 0x0200, 2, 21, 0x40, 0x03));
        QCOMPARE(model.deviceIdByAddress(5), 2000u);
        QCOMPARE(h.settingsCell(4, ModelClass::SettingsId).text, QStringLiteral("2000"));
        QCOMPARE(h.settingsCell(4, ModelClass::SettingsChannels).text, QStringLiteral("11000000"));
        // The new record starts unknown again: its first status says "Закрыт",
        // and its options (light) are the new ones.
        h.events.clear();
        // Options 0x40 add both light lines and mask 0x03 the second channel; the old record, with
        // options 0x00 and mask 0x01, would give neither.
        QVERIFY(h.feedStatus(5, status("00")));
        QCOMPARE(h.events, QStringList{QStringLiteral(
                               "Адрес 5. ЛВ-А(2): Закрыт | Св. инд. сост. ВЫКЛ | Инд. опозн. ВЫКЛ | Норма в канале 1 | "
                               "Норма в канале 2 | ")});
        // One deletion removes it.
        model.deleteDevice(5);
        QCOMPARE(model.deviceIdByAddress(5), 0u);
        // The menu falls back to the single registration entry, which shows that the record is
        // gone and not just its id.
        QCOMPARE(h.settingsMenu(5), QStringList{QStringLiteral("Регистрация адреса 5")});
    }

    // Each row is a sequence of answers to one device and the event line expected for each. Byte 0
    // carries link lost 0x80, control off 0x40, short circuit 0x20 and failure 0x10. Byte 1
    // carries housing open 0x80 and the power faults 0x20, 0x10 and 0x08. Byte 2 carries light
    // 0x80, identification 0x40 and sound 0x20. From byte 4 on there is one byte for each used
    // channel.
    void statusLines_data()
    {
        QTest::addColumn<int>("options");
        QTest::addColumn<int>("mask");
        QTest::addColumn<QStringList>("statuses");
        QTest::addColumn<QStringList>("lines");

        // Channel states are repeated in every line, changed or not, so this piece ends all the
        // lines of the rows with mask 0x01.
        const QString normal = QStringLiteral("Норма в канале 1 | ");
        // The first status after registration names the housing state even when it is normal.
        // Link, failure and power are mentioned only when something is wrong.
        QTest::newRow("first all zero") << 0x80 << 0x01 << QStringList{"00"}
                                        << QStringList{"Закрыт | " + normal};
        // A lost link is reported again with each answer that has the bit set, its return only
        // once. The fifth answer changes nothing, so only the channel part is left.
        QTest::newRow("link lost twice, back once")
            << 0x80 << 0x01 << QStringList{"00", "80", "80", "00", "00"}
            << QStringList{"Закрыт | " + normal, "Потеря связи | " + normal, "Потеря связи | " + normal,
                           "Восстановление связи | " + normal, normal};
        // 0x30 is 0x20 and 0x10 together. Unlike a lost link, these two are reported only when
        // they change, so the second 0x30 adds nothing.
        QTest::newRow("failure and short circuit")
            << 0x80 << 0x01 << QStringList{"30", "30", "00"}
            << QStringList{"Авария | КЗ в АШ | Закрыт | " + normal, normal,
                           "Восстановление аварии | Воcст. после КЗ в АШ | " + normal};
        // Without the isolator option 0x80 the bit 0x20 is ignored both when it comes and when it
        // goes.
        QTest::newRow("short circuit without isolator") << 0x00 << 0x01 << QStringList{"20", "00"}
                                                        << QStringList{"Закрыт | " + normal, normal};
        // Control off is repeated while the bit is set, and its end has no text of its own: the
        // third line holds the channel part only.
        QTest::newRow("control off repeats") << 0x80 << 0x01 << QStringList{"40", "40", "00"}
                                             << QStringList{"Не контролируется | Закрыт | " + normal,
                                                            "Не контролируется | " + normal, normal};
        // An open housing replaces "Закрыт" in the first line. Closing it later gives the same
        // word again, this time as a change.
        QTest::newRow("housing") << 0x80 << 0x01 << QStringList{"0080", "0080", "0000"}
                                 << QStringList{"Вскрыт | " + normal, normal, "Закрыт | " + normal};
        // 0x38 is 0x20, 0x10 and 0x08: loop, main and reserve power in that order, each with its
        // own text for the fault and for the recovery.
        QTest::newRow("power faults")
            << 0x80 << 0x01 << QStringList{"0038", "0038", "0000"}
            << QStringList{"Закрыт | Неисправность питания АШ | Неисправность основного питания | "
                           "Неисправность резервного питания | " + normal,
                           normal,
                           "Питание АШ в норме | Основное питание в норме | Резервное питание в норме | " + normal};
        // Option 0x40 covers the state light and the identification light, so the first line names
        // both. When 0x80 clears, only the state light has changed and only it is named. Sound is
        // missing because option 0x20 is off.
        QTest::newRow("light indication")
            << 0x40 << 0x01 << QStringList{"000080", "000080", "000000"}
            << QStringList{"Закрыт | Св. инд. сост. ВКЛ | Инд. опозн. ВЫКЛ | " + normal, normal,
                           "Св. инд. сост. ВЫКЛ | " + normal};
        // 0xe0 sets all three indication bits, but with options 0x00 none of them reaches the
        // event line.
        QTest::newRow("light bits without the option") << 0x00 << 0x01 << QStringList{"0000e0"}
                                                       << QStringList{"Закрыт | " + normal};
        QTest::newRow("sound indication") << 0x20 << 0x01 << QStringList{"000020", "000000"}
                                          << QStringList{"Закрыт | Зв. инд. сост. ВКЛ | " + normal,
                                                         "Зв. инд. сост. ВЫКЛ | " + normal};
        // Mask 0x0A is bits 1 and 3, channels 2 and 4. Channel bytes are packed: byte 4 belongs to
        // the first used channel, so its 01 is the alarm of channel 2, and byte 5 gives channel 4.
        QTest::newRow("channels 2 and 4") << 0x80 << 0x0A << QStringList{"0000000001"}
                                          << QStringList{"Закрыт | Тревога в канале 2 | Норма в канале 4 | "};
        QTest::newRow("no channels") << 0x80 << 0x00 << QStringList{"00"} << QStringList{"Закрыт | "};
        // Bytes 4 to 9 are 01 00 01 00 01 00, so channels 1, 3 and 5 are in alarm. Channels 7 and
        // 8 read the zeros added by status().
        QTest::newRow("all eight channels")
            << 0x80 << 0xFF << QStringList{"00000000010001000100"}
            << QStringList{"Закрыт | Тревога в канале 1 | Норма в канале 2 | Тревога в канале 3 | Норма в канале 4 | "
                           "Тревога в канале 5 | Норма в канале 6 | Норма в канале 7 | Норма в канале 8 | "};
    }
    void statusLines()
    {
        QFETCH(int, options);
        QFETCH(int, mask);
        QFETCH(QStringList, statuses);
        QFETCH(QStringList, lines);
        LvAclass model;
        ModelHarness h(&model);
        h.registerDevice(ModelHarness::device(kAddress, 2, 1, 0x0100, 1, 20, quint8(options), quint8(mask)));
        // The answers go to the same model in order, because what a line says depends on the
        // status stored before it.
        for (const QString &s : statuses)
            QVERIFY(h.feedStatus(kAddress, status(s.toLatin1())));
        QStringList expected;
        for (const QString &line : lines)
            expected.append(kPrefix + line);
        // Comparing whole lists also checks the count: one event line for each answer, even when
        // nothing changed.
        QCOMPARE(h.events, expected);
    }

    // Each row feeds one status and looks at one cell. The settings flag picks the table and
    // column is the plain column number in it, so a moved column shows up here. In the monitor
    // table channels 1 to 8 are columns 9 to 16 and the not ready bits column 17.
    void statusCells_data()
    {
        QTest::addColumn<int>("options");
        QTest::addColumn<int>("mask");
        // A string literal streamed into a row is stored by Qt as a QString, so the hex text needs
        // a QString column and goes back through toLatin1() in the test.
        QTest::addColumn<QString>("statusHex");
        QTest::addColumn<bool>("settings");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QBrush>("brush");

        QTest::newRow("normal channel") << 0x80 << 0x01 << "00" << false << 9 << "Норма" << kNone;
        QTest::newRow("link lost") << 0x80 << 0x01 << "80" << false << 1 << "Потеря" << kRed;
        QTest::newRow("link") << 0x80 << 0x01 << "00" << false << 1 << "" << kNone;
        QTest::newRow("failure") << 0x80 << 0x01 << "10" << false << 2 << "Авария" << kRed;
        QTest::newRow("short circuit") << 0x80 << 0x01 << "20" << false << 4 << "КЗ" << kRed;
        // The gray of registration stays although the status has the short circuit bit set: the
        // option decides before the status does.
        QTest::newRow("short circuit, no isolator") << 0x00 << 0x01 << "20" << false << 4 << ""
                                                    << ModelHarness::gray();
        QTest::newRow("housing") << 0x80 << 0x01 << "0080" << false << 3 << "Вскрыт" << kRed;
        // A loop power fault shows by colour alone; main and reserve power faults have a text as
        // well.
        QTest::newRow("loop power") << 0x80 << 0x01 << "0020" << false << 5 << "" << kRed;
        QTest::newRow("main power") << 0x80 << 0x01 << "0010" << false << 7 << "Неисп" << kRed;
        QTest::newRow("reserve power") << 0x80 << 0x01 << "0008" << false << 8 << "Неисп" << kRed;
        // Control off colours the name cell and leaves its text alone. The next row checks the
        // same in the monitor table.
        QTest::newRow("control off, settings") << 0x80 << 0x01 << "40" << true << 0 << "ЛВ-А(2)" << kBlue;
        QTest::newRow("control off, monitor") << 0x80 << 0x01 << "40" << false << 0 << "ЛВ-А(2)" << kBlue;
        QTest::newRow("control on") << 0x80 << 0x01 << "00" << true << 0 << "ЛВ-А(2)" << kNone;
        QTest::newRow("state light on") << 0x40 << 0x01 << "000080" << true << 6 << "ВКЛ" << kGreen;
        // Byte 2 is 0x80, so the identification bit 0x40 is clear. Off has a text but no colour,
        // unlike the gray, empty cell of a missing option.
        QTest::newRow("ident off") << 0x40 << 0x01 << "000080" << true << 7 << "ВЫКЛ" << kNone;
        QTest::newRow("sound on") << 0x20 << 0x01 << "000020" << true << 8 << "ВКЛ" << kGreen;
        QTest::newRow("sound, no option") << 0x40 << 0x01 << "000020" << true << 8 << "" << ModelHarness::gray();
        // Byte 3 is written with bit 0 leftmost: 0x05 is bits 0 and 2, hence "10100000".
        QTest::newRow("not ready 0x05") << 0x80 << 0x01 << "00000005" << false << 17 << "10100000" << kNone;
        QTest::newRow("not ready 0x02") << 0x80 << 0x01 << "00000002" << false << 17 << "01000000" << kNone;
        QTest::newRow("not ready 0") << 0x80 << 0x01 << "00" << false << 17 << "00000000" << kNone;
        // Only bits 0 to 6 count, so 0xff gives seven ones and the last place stays 0.
        QTest::newRow("not ready bit 7 ignored") << 0x80 << 0x01 << "000000ff" << false << 17 << "11111110"
                                                 << kNone;
        QTest::newRow("channel 2 alarm") << 0x80 << 0x0A << "0000000001" << false << 10 << "Тревога" << kRed;
        // Column 12 is channel 4, the second used channel of mask 0x0A. It reads byte 5, which is
        // 0, while the 01 in byte 4 belongs to channel 2.
        QTest::newRow("channel 4 normal") << 0x80 << 0x0A << "0000000001" << false << 12 << "Норма" << kNone;
        QTest::newRow("channel 1 unused") << 0x80 << 0x0A << "0000000001" << false << 9 << ""
                                          << ModelHarness::gray();
    }
    void statusCells()
    {
        QFETCH(int, options);
        QFETCH(int, mask);
        QFETCH(QString, statusHex);
        QFETCH(bool, settings);
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(QBrush, brush);
        LvAclass model;
        ModelHarness h(&model);
        h.registerDevice(ModelHarness::device(kAddress, 2, 1, 0x0100, 1, 20, quint8(options), quint8(mask)));
        QVERIFY(h.feedStatus(kAddress, status(statusHex.toLatin1())));
        const ModelHarness::Cell cell = settings ? h.settingsCell(kRow, column) : h.monitorCell(kRow, column);
        QCOMPARE(cell.text, text);
        QCOMPARE(cell.brush, brush);
    }

    // A short answer updates the leading status bytes only; a long one is cut to 15.
    void answerLength()
    {
        LvAclass model;
        ModelHarness h(&model);
        h.registerDevice(ModelHarness::device(kAddress, 2, 1, 0x0100, 1, 20, 0x80, 0x01));
        // Puts 05 in byte 3 and the alarm 01 in byte 4, so that the short answer below can show
        // whether they survive.
        QVERIFY(h.feedStatus(kAddress, status("0000000501")));
        QCOMPARE(h.monitorCell(kRow, 17).text, QStringLiteral("10100000"));

        // Empties what the harness recorded; the status stored in the model stays.
        h.clear();
        // The low five bits of the length byte are the number of status bytes: 0x23 & 0x1F is 3.
        // The upper bits are not part of the count.
        QVERIFY(h.feedStatus(kAddress, QByteArray::fromHex("008000"), 0x23));
        QCOMPARE(h.lastAnswer.header, quint8(0x23));
        // Bytes 0..2 are the answer's (housing open), 3 and 4 the stored ones.
        QCOMPARE(h.events, QStringList{kPrefix + "Вскрыт | Тревога в канале 1 | "});
        // Byte 3 was not in the answer, so the 05 of the first one is still shown.
        QCOMPARE(h.monitorCell(kRow, 17).text, QStringLiteral("10100000"));

        h.clear();
        QByteArray longAnswer = status("00000002");
        // Makes 15 + 6 = 21 bytes. 21 is 0x15, and with the upper bit 0x20 the length byte is
        // 0x35.
        longAnswer.append(QByteArray(6, char(0x11)));
        QVERIFY(h.feedStatus(kAddress, longAnswer, 0x35));
        // Cutting to 15 bytes rewrites the count and keeps the upper bits: 0x20 with 0x0F is 0x2F.
        QCOMPARE(h.lastAnswer.header, quint8(0x2F));
        QCOMPARE(h.monitorCell(kRow, 17).text, QStringLiteral("01000000"));
        // "Закрыт" appears because the short answer had left the housing open; the full status now
        // reports the change, and byte 4 is back to 0.
        QCOMPARE(h.events, QStringList{kPrefix + "Закрыт | Норма в канале 1 | "});
    }

    // Four reasons to refuse an answer. 0x00 and 0xE0 both count zero status bytes, since 0xE0 &
    // 0x1F is 0. The other two have a valid length but a record code other than 1, or an address
    // with no record.
    void answersNotTaken_data()
    {
        QTest::addColumn<int>("address");
        QTest::addColumn<int>("recordCode");
        QTest::addColumn<int>("lengthByte");
        QTest::newRow("no status bytes") << int(kAddress) << 1 << 0x00;
        QTest::newRow("only upper bits") << int(kAddress) << 1 << 0xE0;
        QTest::newRow("other code") << int(kAddress) << 3 << 0x03;
        QTest::newRow("unregistered address") << 4 << 1 << 0x03;
    }
    void answersNotTaken()
    {
        QFETCH(int, address);
        QFETCH(int, recordCode);
        QFETCH(int, lengthByte);
        LvAclass model;
        ModelHarness h(&model);
        h.registerDevice(ModelHarness::device(kAddress, 2));
        // Registration has painted cells already; without clearing, the check for an empty list
        // below would fail.
        h.clear();
        // The status is a lost link, which would show at once in the events and in a monitor cell
        // if the answer were taken.
        structSendMessageASH_t answer = ModelHarness::statusAnswer(status("80"), lengthByte);
        answer.recordCode = quint8(recordCode);
        QVERIFY(!h.feedAnswer(quint8(address), answer));
        QVERIFY(h.events.isEmpty());
        QVERIFY(h.monitorCells.isEmpty());
        // A null record is refused with false even for the registered address.
        QVERIFY(!model.processDeviceData(kAddress, nullptr));
    }

    // An address without a record offers registration and nothing else. The entry asks for the
    // registration dialog and sends no command.
    void unregisteredMenu()
    {
        ModelClass model;
        ModelHarness h(&model);
        QCOMPARE(h.settingsMenu(7), QStringList{QStringLiteral("Регистрация адреса 7")});
        QVERIFY(h.settingsMenus.last().submenus.isEmpty());
        QCOMPARE(h.settingsMenus.last().actions.first().submenu, quint8(0));
        QVERIFY(h.choose(QStringLiteral("Регистрация адреса 7")));
        QCOMPARE(h.registrationDialogs, QList<quint8>{7});
        QVERIFY(h.commands.isEmpty());
        QVERIFY(h.settings.isEmpty());
        // The menu address went with the action: the entry does nothing now.
        QVERIFY(h.choose(QStringLiteral("Регистрация адреса 7")));
        // choose() returned true a second time although nothing happened, so its result does not
        // tell whether the model acted. Tests have to look at the recorded dialogs or commands.
        QCOMPARE(h.registrationDialogs.size(), 1);
    }

    // An entry offers the opposite of the current state: a set bit gives "Выключить". Control is
    // the other way round, because its bit 0x40 means off, so a set bit gives "Включить контроль".
    void registeredMenu_data()
    {
        QTest::addColumn<int>("modelCode");
        QTest::addColumn<int>("options");
        QTest::addColumn<QString>("statusHex");
        QTest::addColumn<QStringList>("entries");

        QTest::newRow("light on, ident and sound off")
            << 2 << 0xE0 << "000080"
            << QStringList{"Обновить напряжение", "Выключить световую индикацию состояния",
                           "Включить индикацию опознавания", "Включить звуковую индикацию состояния",
                           "Выключить контроль адреса 5", "Удаление адреса 5"};
        QTest::newRow("all on, control off")
            << 2 << 0x60 << "4000e0"
            << QStringList{"Обновить напряжение", "Выключить световую индикацию состояния",
                           "Выключить индикацию опознавания", "Выключить звуковую индикацию состояния",
                           "Включить контроль адреса 5", "Удаление адреса 5"};
        // Options 0x80 are the isolator alone, and no indication entries are offered.
        QTest::newRow("no indications") << 2 << 0x80 << "00"
                                        << QStringList{"Обновить напряжение", "Выключить контроль адреса 5",
                                                       "Удаление адреса 5"};
        // A model that supports fire reset puts that entry first, ahead of the voltage.
        QTest::newRow("fire model") << 4 << 0x00 << "00"
                                    << QStringList{"Разрешить сброс пожара", "Обновить напряжение",
                                                   "Выключить контроль адреса 5", "Удаление адреса 5"};
    }
    void registeredMenu()
    {
        QFETCH(int, modelCode);
        QFETCH(int, options);
        QFETCH(QString, statusHex);
        QFETCH(QStringList, entries);
        // The class is picked by the row at run time. The pointer stands ahead of the harness so
        // that the model outlives it.
        std::unique_ptr<ModelClass> model;
        if (modelCode == 4)
            model.reset(new NzvAclass);
        else
            model.reset(new LvAclass);
        ModelHarness h(model.get());
        h.registerDevice(ModelHarness::device(5, quint8(modelCode), 1, 0x0100, 1, 20, quint8(options), 0x01));
        QVERIFY(h.feedStatus(5, status(statusHex.toLatin1())));
        // The order of the entries is checked too, since the lists are compared as a whole.
        QCOMPARE(h.settingsMenu(5), entries);
    }

    // The settings log line is the address, the command's full name and the entry's own text: code
    // 4 gives "Адрес 5. Световая индикация состояния: " followed by what was clicked.
    void menuCommands_data()
    {
        QTest::addColumn<QString>("statusHex");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("shortName");
        QTest::addColumn<QString>("setting");

        QTest::newRow("voltage") << "00" << "Обновить напряжение" << 3 << QByteArray() << "Напряжение"
                                 << "Адрес 5. Обновить напряжение: Обновить напряжение";
        // Indications take one data byte, 0x80 for on and 0 for off. The length is given
        // explicitly here, and the off rows use QByteArray(1, '\0'), because a zero byte would end
        // a plain string.
        QTest::newRow("light on") << "00" << "Включить световую индикацию состояния" << 4 << QByteArray("\x80", 1)
                                  << "Свет.инд."
                                  << "Адрес 5. Световая индикация состояния: Включить световую индикацию состояния";
        QTest::newRow("ident off") << "000040" << "Выключить индикацию опознавания" << 5 << QByteArray(1, '\0')
                                   << "Инд.опозн." << "Адрес 5. Индикация опознавания: Выключить индикацию опознавания";
        QTest::newRow("sound on") << "00" << "Включить звуковую индикацию состояния" << 6 << QByteArray("\x80", 1)
                                  << "Звук.инд."
                                  << "Адрес 5. Звуковая индикация состояния: Включить звуковую индикацию состояния";
        // Control counts the other way from the indications: 1 switches it off and 0 switches it
        // on.
        QTest::newRow("control off") << "00" << "Выключить контроль адреса 5" << 103 << QByteArray(1, '\x01')
                                     << "Контроль ОУ" << "Адрес 5. Контроль адреса: Выключить контроль адреса 5";
        QTest::newRow("control on") << "40" << "Включить контроль адреса 5" << 103 << QByteArray(1, '\0')
                                    << "Контроль ОУ" << "Адрес 5. Контроль адреса: Включить контроль адреса 5";
    }
    void menuCommands()
    {
        QFETCH(QString, statusHex);
        QFETCH(QString, entry);
        QFETCH(int, code);
        QFETCH(QByteArray, data);
        QFETCH(QString, shortName);
        QFETCH(QString, setting);
        LvAclass model;
        ModelHarness h(&model);
        // Options 0x60 give the device all three indications, so every entry named in the rows can
        // appear in the menu.
        h.registerDevice(ModelHarness::device(5, 2, 1, 0x0100, 1, 20, 0x60, 0x01));
        QVERIFY(h.feedStatus(5, status(statusHex.toLatin1())));
        // Checked before choosing, because the wording depends on the status fed above. The menu
        // request also sets the address the command will carry.
        QVERIFY(h.settingsMenu(5).contains(entry));
        QVERIFY(h.choose(entry));
        QCOMPARE(h.commands.size(), 1);
        const commandToSend_t &c = h.commands.first().command;
        QCOMPARE(c.kind, quint8(2));
        QCOMPARE(int(c.code), code);
        QCOMPARE(c.param, quint8(10));
        QCOMPARE(c.address, quint8(5));
        QCOMPARE(c.value, 0u);
        // Only the first c.length bytes are compared, zeros included; the voltage command has
        // length 0 and gives an empty array.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(c.data), c.length), data);
        QCOMPARE(h.commands.first().shortName, shortName);
        QCOMPARE(h.settings, QStringList{setting});
        // These commands are sent without a question, unlike the deletion.
        QVERIFY(h.dialogs.asked().isEmpty());
    }

    // Code 7 needs no data byte. The device is registered with code 4 in an NzvAclass, one of the
    // models whose menu has this entry.
    void fireReset()
    {
        NzvAclass model;
        ModelHarness h(&model);
        h.registerDevice(ModelHarness::device(5, 4));
        h.settingsMenu(5);
        QVERIFY(h.choose(QStringLiteral("Разрешить сброс пожара")));
        QCOMPARE(h.commands.size(), 1);
        QCOMPARE(h.commands.first().command.code, quint8(7));
        QCOMPARE(h.commands.first().command.length, quint8(0));
        QCOMPARE(h.commands.first().shortName, QStringLiteral("Сброс пожара"));
    }

    // Columns 6, 7 and 8 of the settings table are state light, identification and sound. A double
    // click sends the same command as the menu entry, with the opposite of the shown state as its
    // data.
    void doubleClick_data()
    {
        QTest::addColumn<int>("options");
        QTest::addColumn<QString>("statusHex");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("code");     // -1: nothing sent
        QTest::addColumn<int>("dataByte");
        QTest::addColumn<QString>("setting");

        // Byte 2 has 0x80 set, so the light is on and the click sends code 4 with data 0.
        QTest::newRow("light on: off") << 0x40 << "000080" << 6 << 4 << 0x00
                                       << "Адрес 5. Световая индикация состояния: Выключить световую индикацию состояния";
        QTest::newRow("light off: on") << 0x40 << "00" << 6 << 4 << 0x80
                                       << "Адрес 5. Световая индикация состояния: Включить световую индикацию состояния";
        QTest::newRow("ident") << 0x40 << "00" << 7 << 5 << 0x80
                               << "Адрес 5. Индикация опознавания: Включить индикацию опознавания";
        QTest::newRow("sound on: off") << 0x20 << "000020" << 8 << 6 << 0x00
                                       << "Адрес 5. Звуковая индикация состояния: Выключить звуковую индикацию состояния";
        // The status says the light is on, but options 0x20 cover sound only, so the click does
        // nothing.
        QTest::newRow("light, no option") << 0x20 << "000080" << 6 << -1 << 0 << "";
        QTest::newRow("sound, no option") << 0x40 << "00" << 8 << -1 << 0 << "";
        QTest::newRow("other column") << 0x60 << "00" << 2 << -1 << 0 << "";
    }
    void doubleClick()
    {
        QFETCH(int, options);
        QFETCH(QString, statusHex);
        QFETCH(int, column);
        QFETCH(int, code);
        QFETCH(int, dataByte);
        QFETCH(QString, setting);
        LvAclass model;
        ModelHarness h(&model);
        h.registerDevice(ModelHarness::device(5, 2, 1, 0x0100, 1, 20, quint8(options), 0x01));
        QVERIFY(h.feedStatus(5, status(statusHex.toLatin1())));
        // No menu is requested first: the click brings its own address.
        h.doubleClick(5, column);
        // Nothing may be sent and nothing logged; a settings line without a command would be wrong
        // as well.
        if (code < 0) {
            QVERIFY(h.commands.isEmpty());
            QVERIFY(h.settings.isEmpty());
            return;
        }
        QCOMPARE(h.commands.size(), 1);
        const commandToSend_t &c = h.commands.first().command;
        QCOMPARE(int(c.code), code);
        QCOMPARE(c.kind, quint8(2));
        QCOMPARE(c.address, quint8(5));
        QCOMPARE(c.length, quint8(1));
        QCOMPARE(int(c.data[0]), dataByte);
        QCOMPARE(h.settings, QStringList{setting});
    }

    // Column 6 is one that acts on a device with the light option. Without a record at address 5
    // no command comes of it.
    void doubleClickUnregistered()
    {
        LvAclass model;
        ModelHarness h(&model);
        model.settingDoubleClicked(5, 6);
        QVERIFY(h.commands.isEmpty());
    }

    // The answer is the button's position counted from 1, with 0 for a box closed without a
    // choice. Only 1 sends the deletion.
    void deletion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("sent");
        QTest::newRow("Да") << 1 << true;
        QTest::newRow("Нет") << 2 << false;
        QTest::newRow("closed") << 0 << false;
    }
    void deletion()
    {
        QFETCH(int, answer);
        QFETCH(bool, sent);
        LvAclass model;
        ModelHarness h(&model);
        h.registerDevice(ModelHarness::device(9, 2));
        h.settingsMenu(9);
        // Scripted ahead of choose(), which asks the question before it returns.
        h.answerPrompt(answer);
        QVERIFY(h.choose(QStringLiteral("Удаление адреса 9")));

        QCOMPARE(h.dialogs.asked().size(), 1);
        const auto asked = h.dialogs.asked().first();
        QCOMPARE(asked.kind, QStringLiteral("choice"));
        QCOMPARE(asked.title, QStringLiteral("Удаление адреса"));
        QCOMPARE(asked.text, QStringLiteral("Вы уверены, что хотите удалить это устройство?"));
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(asked.buttons, (QStringList{QStringLiteral("Да"), QStringLiteral("Нет")}));
        if (!sent) {
            QVERIFY(h.commands.isEmpty());
            QVERIFY(h.settings.isEmpty());
            return;
        }
        QCOMPARE(h.commands.size(), 1);
        const commandToSend_t &c = h.commands.first().command;
        // Deletion has kind 0, where the menu commands to a device have kind 2. The address stands
        // in the command's address field and again as its single data byte.
        QCOMPARE(c.kind, quint8(0));
        QCOMPARE(c.code, quint8(102));
        QCOMPARE(c.address, quint8(9));
        QCOMPARE(c.length, quint8(1));
        QCOMPARE(c.data[0], quint8(9));
        QCOMPARE(h.commands.first().shortName, QStringLiteral("Удаление"));
        QCOMPARE(h.settings, QStringList{QStringLiteral("Адрес 9. Удаление адреса: Удаление адреса 9")});
        // The record goes only when the coordinator has answered.
        QVERIFY(h.settingsMenu(9).contains(QStringLiteral("Удаление адреса 9")));
    }

    // The other deletion test sees only the question and its buttons. This one runs the style
    // passed along with them and checks the font size, the default button and that neither button
    // is hidden.
    void deletionPromptStyle()
    {
        LvAclass model;
        ModelHarness h(&model);
        StyleProbe probe; // answers instead of the harness's dialogs while it lives
        h.registerDevice(ModelHarness::device(9, 2));
        h.settingsMenu(9);
        // The answer goes to the probe and not through the harness's answerPrompt(), since the
        // probe is the one being asked.
        probe.pushChoice(1);
        QVERIFY(h.choose(QStringLiteral("Удаление адреса 9")));
        QCOMPARE(probe.pointSize, 12);
        QCOMPARE(probe.defaultButton, QStringLiteral("Да"));
        QCOMPARE(probe.shownButtons, (QStringList{QStringLiteral("Да"), QStringLiteral("Нет")}));
        QCOMPARE(h.commands.size(), 1);
    }

    // Clears the device's row in both tables, 10 settings cells and 19 monitor cells, and forgets
    // its id. deleteDevice() itself asks nothing; the question belongs to the menu entry.
    void deleteDevice()
    {
        LvAclass model;
        ModelHarness h(&model);
        h.registerDevice(ModelHarness::device(9, 2, 77));
        h.clear();
        model.deleteDevice(9);
        QCOMPARE(h.settingsCells.size(), 10);
        QCOMPARE(h.monitorCells.size(), 19);
        for (const ModelHarness::Cell &cell : h.settingsCells + h.monitorCells) {
            QCOMPARE(cell.row, 8);
            QCOMPARE(cell.text, QString());
            QCOMPARE(cell.brush, ModelHarness::gray());
        }
        QCOMPARE(model.deviceIdByAddress(9), 0u);
        // An address never registered here is painted gray all the same.
        h.clear();
        model.deleteDevice(20);
        // 29 is the 10 settings cells and 19 monitor cells of one row.
        QCOMPARE(h.settingsCells.size() + h.monitorCells.size(), 29);
    }

    // Goes through the four events that close the window: setting an address registered here,
    // registering the address that was set, deleting it, and a connection change. The counter runs
    // on, so each check includes the earlier closings.
    void additionalStatusWindow()
    {
        LvAclass model;
        ModelHarness h(&model);
        h.registerDevice(ModelHarness::device(6, 2));
        // The base has no additional status: it closes the window at once.
        model.setAdditionalStatusAddress(6);
        QCOMPARE(h.additionalStatusClosed, 1);
        // Another model's device: the address is kept until the device goes.
        model.setAdditionalStatusAddress(8);
        QCOMPARE(h.additionalStatusClosed, 1);
        h.registerDevice(ModelHarness::device(8, 2));
        QCOMPARE(h.additionalStatusClosed, 2);
        // Address 30 was never registered here, yet deleting it closes the window: the comparison
        // is with the kept address, not with a record.
        model.setAdditionalStatusAddress(30);
        model.deleteDevice(30);
        QCOMPARE(h.additionalStatusClosed, 3);
        model.setAdditionalStatusAddress(31);
        model.connectionStatusChanged();
        QCOMPARE(h.additionalStatusClosed, 4);
        // The first change has also forgotten address 31, so the second one finds nothing to
        // close.
        model.connectionStatusChanged();
        QCOMPARE(h.additionalStatusClosed, 4);
    }

    // Registering or deleting the dialog's device closes the dialog, because its contents no
    // longer match. The remembered address outlives the closing, so the count goes on rising until
    // the rejection clears it.
    void settingsDialogCloses()
    {
        DialogModel model;
        ModelHarness h(&model);
        // Set before the registration, which is the first event expected to close the dialog.
        model.openDialogFor(4);
        h.registerDevice(ModelHarness::device(4, 3));
        QCOMPARE(h.settingsDialogClosed, 1);
        QCOMPARE(h.emitted("closeGreltASettingsDialog").size(), 1);
        // The address stays set until the dialog is rejected.
        model.deleteDevice(4);
        QCOMPARE(h.settingsDialogClosed, 2);
        // Deleting an address not registered here closes nothing.
        model.deleteDevice(4);
        QCOMPARE(h.settingsDialogClosed, 2);
        h.registerDevice(ModelHarness::device(4, 3));
        QCOMPARE(h.settingsDialogClosed, 3);
        model.rejectGreltASettingsDialog();
        model.deleteDevice(4);
        h.registerDevice(ModelHarness::device(4, 3));
        // After the rejection neither the deletion nor the new registration of address 4 raises
        // the count.
        QCOMPARE(h.settingsDialogClosed, 3);
    }

    // The monitor menu sets the address a later action acts on, or clears it.
    void monitorMenuAddress()
    {
        LvAclass model;
        ModelHarness h(&model);
        h.registerDevice(ModelHarness::device(5, 2));
        h.registerDevice(ModelHarness::device(6, 2));
        h.settingsMenu(5);
        // Address 7 has no record, so this request clears the address left by the settings menu,
        // and the choice below sends nothing.
        QVERIFY(h.monitorMenu(7).isEmpty()); // the base has no monitor menu
        QVERIFY(h.choose(QStringLiteral("Обновить напряжение")));
        QVERIFY(h.commands.isEmpty());
        h.settingsMenu(5);
        // Moves the address to 6 while the entry chosen next comes from the menu built for 5. The
        // command goes to 6: the address is read when the entry is chosen, not when the menu is
        // built.
        model.monitorMenuRequested(6);
        QVERIFY(h.choose(QStringLiteral("Обновить напряжение")));
        QCOMPARE(h.commands.size(), 1);
        QCOMPARE(h.commands.first().command.address, quint8(6));
        // Dialog data for the base goes nowhere.
        model.commandFromDialogToDevice(5, 1, 2, dataDeviceDialog_t());
        // The one command is the voltage request from above; the dialog data has added none.
        QCOMPARE(h.emitted("commandToDevice").size(), 1);
        QVERIFY(h.emitted("commandFromDeviceToDialog").isEmpty());
    }

    // The menu may still be open when the connection changes. The model drops the address, so a
    // late click sends nothing.
    void connectionChangeForgetsMenu()
    {
        LvAclass model;
        ModelHarness h(&model);
        h.registerDevice(ModelHarness::device(5, 2));
        h.settingsMenu(5);
        model.connectionStatusChanged();
        QVERIFY(h.choose(QStringLiteral("Обновить напряжение")));
        QVERIFY(h.commands.isEmpty());
    }

    // The last two bytes of the record use the same bits as status bytes 0 and 1. In the first row
    // 0x90 is link lost 0x80 and failure 0x10, and 0x08 is the reserve power. Control off is
    // written ahead of link lost although its bit is lower.
    void logStateText_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("text");
        QTest::newRow("0x90 0x08") << QByteArray("0c000000000000 0300 9008")
                                   << "Потеря связи | Авария | Неисправность резервного питания | ";
        QTest::newRow("every bit") << QByteArray("0c000000000000 0300 f0b8")
                                   << "Не контролируется | Потеря связи | Авария | КЗ в АШ | Вскрыт | "
                                      "Неисправность питания АШ | Неисправность основного питания | "
                                      "Неисправность резервного питания | ";
        // 0x0f and 0x47 are exactly the bits that f0 and b8 leave out, so together the two rows
        // cover all 16 bits.
        QTest::newRow("nothing") << QByteArray("0c000000000000 0300 0f47") << "";
    }
    void logStateText()
    {
        QFETCH(QByteArray, record);
        QFETCH(QString, text);
        ModelClass model;
        QCOMPARE(model.stateText(ModelHarness::logRecord(record)), text);
    }

    // Event codes start at the tenth byte of the record. eventListText() writes them out up to the
    // first 0, while unknownEventText() reports the first code as unknown even when it has a name.
    void logEventTexts_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("unknown");
        // 0x96 is 150, "Выключен 1". The 0 after it ends the list, so the second 09 is not
        // written.
        QTest::newRow("9 150 0") << QByteArray("0d000000000000 0300 09960009") << "Авария | Выключен 1 | "
                                 << "Неизвестное событие (9) | ";
        QTest::newRow("45") << QByteArray("0e000000000000 0300 2d") << "Неизвестное событие (45) | "
                            << "Неизвестное событие (45) | ";
        QTest::newRow("empty") << QByteArray("0d000000000000 0300 00") << "" << "Неизвестное событие (0) | ";
        // All seven places are filled and no 0 follows; the last code, 255, must still come out.
        QTest::newRow("seven codes") << QByteArray("0d000000000000 0300 0a0b0c1f2046ff")
                                     << "Восстановление аварии | КЗ в АШ | Воcст. после КЗ в АШ | Вскрыт | Закрыт | "
                                        "Норма в канале 1 | Неизвестное событие (255) | "
                                     << "Неизвестное событие (10) | ";
    }
    void logEventTexts()
    {
        QFETCH(QByteArray, record);
        QFETCH(QString, list);
        QFETCH(QString, unknown);
        ModelClass model;
        QCOMPARE(model.eventListText(ModelHarness::logRecord(record)), list);
        QCOMPARE(model.unknownEventText(ModelHarness::logRecord(record)), unknown);
    }

    // From 70 on the codes run in groups of eight, one for each channel or output. Code 80 is the
    // third of the group starting at 78, hence channel 3. The rows take mostly the edges of
    // groups, where an offset wrong by one would show, and codes such as 69 and 158 just outside
    // them.
    void eventText_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        const struct
        {
            int code;
            const char *text;
        } rows[] = {
            {9, "Авария"}, {12, "Воcст. после КЗ в АШ"}, {23, "Неисправность резервного питания"},
            {24, "Резервное питание в норме"}, {25, "Неисправность основного питания"},
            {26, "Основное питание в норме"}, {27, "Неисправность питания АШ"}, {28, "Питание АШ в норме"},
            {31, "Вскрыт"}, {32, "Закрыт"}, {70, "Норма в канале 1"}, {77, "Норма в канале 8"},
            {80, "Тревога в канале 3"}, {86, "Пожар в канале 1"}, {101, "КЗ в канале 8"}, {102, "Обрыв в канале 1"},
            {117, "Неисправность в канале 8"}, {118, "Восст. после КЗ в канале 1"},
            {133, "Восст. после обрыва в канале 8"}, {134, "Восст. после  неиспр. в канале 1"},
            {142, "Включен 1"}, {151, "Выключен 2"}, {157, "Выключен 8"}, {0, "Неизвестное событие (0)"},
            {8, "Неизвестное событие (8)"}, {13, "Неизвестное событие (13)"}, {29, "Неизвестное событие (29)"},
            {45, "Неизвестное событие (45)"}, {69, "Неизвестное событие (69)"}, {158, "Неизвестное событие (158)"},
            {255, "Неизвестное событие (255)"},
        };
        for (const auto &r : rows)
            QTest::newRow(qPrintable(QString::number(r.code))) << r.code << QString::fromUtf8(r.text);
    }
    void eventText()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        ModelClass model;
        QCOMPARE(model.eventText(uchar(code)), text);
    }

    // The full name goes into the settings log and the short one travels with the command. A code
    // without a text, such as 2 or 81, gives two empty strings.
    void commandTexts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shortName");
        QTest::newRow("3") << 3 << "Обновить напряжение" << "Напряжение";
        QTest::newRow("4") << 4 << "Световая индикация состояния" << "Свет.инд.";
        QTest::newRow("5") << 5 << "Индикация опознавания" << "Инд.опозн.";
        QTest::newRow("6") << 6 << "Звуковая индикация состояния" << "Звук.инд.";
        QTest::newRow("7") << 7 << "Разрешить сброс пожара" << "Сброс пожара";
        QTest::newRow("102") << 102 << "Удаление адреса" << "Удаление";
        QTest::newRow("103") << 103 << "Контроль адреса" << "Контроль ОУ";
        QTest::newRow("2") << 2 << "" << "";
        QTest::newRow("81") << 81 << "" << "";
    }
    void commandTexts()
    {
        QFETCH(int, code);
        QFETCH(QString, name);
        QFETCH(QString, shortName);
        ModelClass model;
        QCOMPARE(model.commandName(uchar(code)), name);
        QCOMPARE(model.commandShortName(uchar(code)), shortName);
    }

    // The class tree as the command layer creates it, index = model code.
    void modelTable_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("baseName");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("fireReset");
        // The row's position is its model code, so a new model goes at the end; one put in between
        // would shift the codes of those after it.
        const struct
        {
            const char *className;
            const char *baseName;
            const char *name;
        } rows[] = {
            {"ModelClass", "QObject", "Неизвестное"},
            {"FeAclass", "ModelClass", "ФЕ-А(1)"},
            {"LvAclass", "ModelClass", "ЛВ-А(2)"},
            {"GreltAclass", "ModelClass", "Grelt-А(3)"},
            {"NzvAclass", "ModelClass", "НЗВ-А(4)"},
            {"GreltVAclass", "ModelClass", "Grelt-ВА(5)"},
            {"GreltT2class", "ModelClass", "Grelt-Т-2(6)"},
            {"Lv1Aclass", "ModelClass", "ЛВ-1-А(7)"},
            {"Lv2Aclass", "ModelClass", "ЛВ-2-А(8)"},
            {"NzgAclass", "ModelClass", "НЗГ-А(9)"},
            {"NzuAclass", "ModelClass", "НЗУ-А(10)"},
            {"GreltKBMclass", "ModelClass", "Grelt-КБМ(11)"},
            {"ZoneExp2class", "ModelClass", "ФТН-2(12)"},
            {"ZoneExp4class", "ModelClass", "ЗОФ-4(13)"},
            {"ChimvarAisp1class", "ChimvarAclass", "Chimvar-А исп1(14)"},
            {"ChimvarAclass", "ModelClass", "Chimvar-А(15)"},
            {"DvMurmex5class", "GreltAclass", "ПДВ Murmex-5(16)"},
            {"SonvethAclass", "ModelClass", "Sonveth-А(17)"},
            {"ScrindelAclass", "ModelClass", "Scrindel-А(18)"},
            {"ZFLAclass", "ModelClass", "ЗФЛ-А(19)"},
            {"FeAShtoraclass", "FeAclass", "ФЕ-А-Штора(20)"},
            {"IDVMurmex5class", "ModelClass", "ИДВ Murmex-5(21)"},
        };
        // Fire reset is expected for codes 4, 9 and 10 only.
        for (int i = 0; i < int(std::size(rows)); ++i) {
            QTest::newRow(rows[i].className) << i << QString::fromLatin1(rows[i].className)
                                             << QString::fromLatin1(rows[i].baseName)
                                             << QString::fromUtf8(rows[i].name) << (i == 4 || i == 9 || i == 10);
        }
    }
    void modelTable()
    {
        QFETCH(int, index);
        QFETCH(QString, className);
        QFETCH(QString, baseName);
        QFETCH(QString, name);
        QFETCH(bool, fireReset);
        ModelWork work;
        const ModelClass *model = work.modelObject(index);
        // Stops the test here when there is no model at this index; the lines below would follow a
        // null pointer.
        QVERIFY(model);
        // The model is a child of the ModelWork, which deletes it, so the test must not.
        QCOMPARE(model->parent(), &work);
        QCOMPARE(QString::fromLatin1(model->metaObject()->className()), className);
        // className() and superClass() come from the meta-object, so a class that lacks Q_OBJECT
        // would show its base's name here.
        QCOMPARE(QString::fromLatin1(model->metaObject()->superClass()->className()), baseName);
        // The base class stands at index 0 but reports -1.
        QCOMPARE(model->modelCode(), index == 0 ? -1 : index);
        // Address 0 has no record, so this is the class's own name.
        QCOMPARE(model->modelName(0), name);
        QCOMPARE(model->supportsFireReset(), fireReset);
        QVERIFY(model->supportsStateLight());
    }

    // The letters after the hyphen are Cyrillic, the makers' names Latin.
    void modelNameLetters()
    {
        FeAShtoraclass curtain;
        ChimvarAisp1class chimvar;
        DvMurmex5class murmex;
        // Cyrillic and Latin letters can look the same on screen, so the code points are compared.
        // In "ФЕ-А" the second letter checked is at position 3, after the hyphen.
        QCOMPARE(curtain.modelName(0).at(0), QChar(0x0424)); // Cyrillic Ф
        QCOMPARE(curtain.modelName(0).at(3), QChar(0x0410)); // Cyrillic А
        // "Chimvar-" takes positions 0 to 7, which puts the Cyrillic letter at 8.
        QCOMPARE(chimvar.modelName(0).at(8), QChar(0x0410)); // Cyrillic А
        QCOMPARE(chimvar.modelName(0).at(0), QLatin1Char('C'));
        QCOMPARE(murmex.modelName(0).at(4), QLatin1Char('M'));
        QVERIFY(qobject_cast<FeAclass *>(&curtain));
    }
};

// The test class has Q_OBJECT and is defined in a source file, so the moc output has to be
// included after it, as done below.
CORVALDE_TEST_MAIN(TestVarnockModels)
#include "tst_varnock_models.moc"
