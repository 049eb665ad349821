/*
 * Checks the connection object of one coordinator on its own, with no serial port and no threads:
 * the tests feed it statuses, packets and commands by direct calls and watch the signals it emits.
 * Small helpers turn plain numbers into records, and spied signals back into numbers and texts.
 * Two signal families run through the tests: the update signals, held back until the object's
 * address is the chosen one, and the selfUpdate signals, which come out regardless. Every test
 * builds its own object with address 2, so no state passes from one test to the next.
 */
#include <QRegularExpression>
#include <QSignalSpy>

#include "testing/support/testmain.h"
#include "varnock/link/connectionclass.h"

namespace {
// The byte is taken over bit for bit, so the tests can write a status as a hex mask: 0x44 stands
// for bits 2 and 6.
coordStatus_t coordStatus(quint8 byte)
{
    return recordFromBytes<coordStatus_t>(QByteArray(1, char(byte)));
}

// The low byte goes in first, so 0x0102 becomes the bytes 02 01. The low byte carries the same
// bits as coordStatus and the high byte the further faults: 0x0344 is status 0x44 plus bits 0 and
// 1 of the high byte.
fullStatusDevice_t fullStatus(quint16 word)
{
    QByteArray b;
    b.append(char(word & 0xFF)).append(char(word >> 8));
    return recordFromBytes<fullStatusDevice_t>(b);
}

// Flattens the record to one number, so a comparison covers the whole set of flags and an
// unexpected extra bit fails the test too.
quint8 byteOf(const flagsCoordDisable_t &flags)
{
    return quint8(recordBytes(flags).at(0));
}

// Looks at the latest emission only, so it must follow a call that has emitted: last() must not be
// used on an empty spy. The flags are argument 0 in both the shared and the self signal.
quint8 lastFlags(const QSignalSpy &spy)
{
    return byteOf(spy.last().at(0).value<flagsCoordDisable_t>());
}

// The ID is fixed because only currentFilter looks at it. Version and loopBoard are open because
// together they decide which status message gets logged, see fullStatusRule.
coordinatorInfo_t info(quint16 version, quint8 loopBoard)
{
    coordinatorInfo_t i;
    i.id = 123456;
    i.version = version;
    i.loopBoard = loopBoard;
    return i;
}

// Keeps the order of emission, so comparing the list checks order and count as well as the
// wording.
QStringList texts(const QSignalSpy &spy)
{
    QStringList list;
    for (const QList<QVariant> &args : spy)
        list.append(args.at(0).toString());
    return list;
}

// The 2 in the prefix must match the address given to the ConnectionClass constructor in the
// tests. An empty list stays empty, which is how the silent cases expect no line at all.
QStringList prefixed(const QStringList &lines)
{
    QStringList out;
    for (const QString &l : lines)
        out.append(QStringLiteral("Координатор 2: ") + l);
    return out;
}
} // namespace

class TestVarnockConnection : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test. The spies store their arguments as QVariant, so Qt must
    // know the record types before any spy is made.
    void initTestCase() { registerLinkRecords(); }

    // Nothing reaches the shared windows before the address is chosen; then the cache goes out in order.
    void currentFilter()
    {
        ConnectionClass c(QStringLiteral("COM3"), 2);
        // Each handler notes its name in order and its payload in values. Separate spies would
        // show how often each signal came, but not the order between different signals.
        QStringList order;
        QVariantList values;
        connect(&c, &ConnectionClass::updateCoordinatorInfo, this, [&](coordinatorInfo_t i, quint32 crc) {
            order << "info";
            values << QVariant::fromValue(i.id) << crc;
        });
        connect(&c, &ConnectionClass::updateConnectionStatus, this, [&](quint8 s) {
            order << "connection";
            values << int(s);
        });
        connect(&c, &ConnectionClass::updateFlagsDisable, this, [&](flagsCoordDisable_t f) {
            order << "flags";
            values << int(byteOf(f));
        });
        connect(&c, &ConnectionClass::updateCoordStatus, this, [&](QString text, coordStatus_t s) {
            order << "status";
            values << text << int(recordBytes(s).at(0));
        });
        connect(&c, &ConnectionClass::updateCoordFullStatus, this, [&](fullStatusDevice_t f) {
            order << "full";
            values << recordBytes(f).toHex();
        });
        // The models are compared by pointer: the receiver must get the object's own tables, not
        // copies. Nothing is added to values here.
        connect(&c, &ConnectionClass::setModelSettingsTable, this, [&](QPointer<QStandardItemModel> m) {
            order << "settings";
            QCOMPARE(m.data(), c.settingsTable().data());
        });
        connect(&c, &ConnectionClass::setModelMonitorTable, this, [&](QPointer<QStandardItemModel> m) {
            order << "monitor";
            QCOMPARE(m.data(), c.monitorTable().data());
        });
        QSignalSpy events(&c, &ConnectionClass::setNewEvent);
        QSignalSpy comLog(&c, &ConnectionClass::eventComLog);
        QSignalSpy packets(&c, &ConnectionClass::transmitPacket);
        QSignalSpy power(&c, &ConnectionClass::updatePowerRele);
        QSignalSpy restart(&c, &ConnectionClass::restartCoord);
        QSignalSpy voltage(&c, &ConnectionClass::updateAllVoltage);
        QSignalSpy widget(&c, &ConnectionClass::openCoordWidget);

        // The link state is set before the coordinator status because a link change makes the
        // object forget that status, and the cached 0x02 is expected further down.
        c.changeConnectionStatus(1);
        c.changeCoordinatorInfo(info(0x0140, 0));
        c.changeConfigCRC32(0x1234);
        c.changeStatusCoord(QStringLiteral("Мониторинг"));
        c.changeCoordStatus(coordStatus(0x02));
        c.changeFullStatusCoord(fullStatus(0x0102));
        c.prepareTransmitPacket(QStringLiteral("C1"));
        c.prepareUpdatePowerRele(reportPowerRele_t());
        c.checkRestartCoord();
        c.checkUpdateAllVoltage();
        c.checkOpenCoordWidget();
        // The object is number 2, so choosing 3 is still choosing another coordinator and must let
        // nothing out.
        c.changeCurrentAddres(3);
        QVERIFY(order.isEmpty());
        // Sizes cannot be negative, so a zero sum means that none of the five signals was emitted.
        QCOMPARE(packets.size() + power.size() + restart.size() + voltage.size() + widget.size(), 0);
        // The event texts and packet lines flow from the start.
        QCOMPARE(texts(events), prefixed({"Соединение: норма", "Координатор вскрыт"}));
        // The packet C1 has its log line although its transmitPacket signal was held back.
        QCOMPARE(comLog.size(), 1);

        c.changeCurrentAddres(2);
        // The choice of the address itself sets off the replay; no further call is needed.
        QCOMPARE(order, (QStringList{"info", "connection", "flags", "status", "full", "settings", "monitor"}));
        // Connection field 0, status bit 2 clear.
        QCOMPARE(values, (QVariantList{QVariant::fromValue(quint32(123456)), quint32(0x1234), 1, 0, "Мониторинг", 2,
                                       QByteArray("0201")}));

        c.checkRestartCoord();
        c.checkUpdateAllVoltage();
        c.checkOpenCoordWidget();
        c.prepareUpdatePowerRele(reportPowerRele_t());
        c.prepareTransmitPacket(QStringLiteral("C1"));
        // Exactly one of each shows that the calls made before the choice were dropped and not
        // queued: state is cached, requests are not.
        QCOMPARE(restart.size(), 1);
        QCOMPARE(voltage.size(), 1);
        QCOMPARE(widget.size(), 1);
        QCOMPARE(widget.at(0).at(0).value<quint8>(), quint8(2));
        QCOMPARE(power.size(), 1);
        QCOMPARE(packets.size(), 1);

        // Another coordinator chosen: filtered again.
        c.changeCurrentAddres(1);
        c.checkRestartCoord();
        QCOMPARE(restart.size(), 1);
    }

    void selfUpdate()
    {
        // No address is chosen in this test, yet all seven signals come, in the same order as in
        // the shared replay.
        ConnectionClass c(QStringLiteral("COM3"), 2);
        QStringList order;
        // The handlers take no parameters: Qt lets a slot accept fewer arguments than the signal
        // carries, and only the order matters here.
        connect(&c, &ConnectionClass::selfUpdateCoordinatorInfo, this, [&] { order << "info"; });
        connect(&c, &ConnectionClass::selfUpdateConnectionStatus, this, [&] { order << "connection"; });
        connect(&c, &ConnectionClass::selfUpdateFlagsDisable, this, [&] { order << "flags"; });
        connect(&c, &ConnectionClass::selfUpdateCoordStatus, this, [&] { order << "status"; });
        connect(&c, &ConnectionClass::selfUpdateCoordFullStatus, this, [&] { order << "full"; });
        connect(&c, &ConnectionClass::selfSetModelSettingsTable, this, [&] { order << "settings"; });
        connect(&c, &ConnectionClass::selfSetModelMonitorTable, this, [&] { order << "monitor"; });
        QSignalSpy flags(&c, &ConnectionClass::selfUpdateFlagsDisable);
        c.selfUpdateData();
        QCOMPARE(order, (QStringList{"info", "connection", "flags", "status", "full", "settings", "monitor"}));
        // Checking at construction.
        QCOMPARE(lastFlags(flags), quint8(0x02));
    }

    // A row holds a run of status bytes and the lines expected from the whole run. A line comes
    // from a bit that differs from the byte before, and the object starts as if 0x00 had come.
    void statusTexts_data()
    {
        QTest::addColumn<QList<int>>("statuses");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("0x00 to 0x44") << QList<int>{0x44}
                                      << QStringList{"Короткое замыкание в линии 1", "Инициализация: старт"};
        // 0xF6 sets the six reported bits and 0x00 clears them, so six fault lines are followed by
        // six recovery lines in the same order. That order does not follow the bit numbers: bit 6
        // comes first, and bit 1 comes before bit 2.
        QTest::newRow("every bit, set and cleared")
            << QList<int>{0xF6, 0x00}
            << QStringList{"Короткое замыкание в линии 1",
                           "Короткое замыкание в линии 2",
                           "Разрыв кольцевого адресного шлейфа",
                           "Координатор вскрыт",
                           "Неисправность питания АШ",
                           "Инициализация: старт",
                           "Восстановление после короткого замыкания в линии 1",
                           "Восстановление после короткого замыкания в линии 2",
                           "Восстановление кольцевого адресного шлейфа",
                           "Координатор закрыт",
                           "Восстановление напряжения питания АШ",
                           "Инициализация: завершена"};
        QTest::newRow("busy and bit 3 are silent") << QList<int>{0x09, 0x00} << QStringList();
        // The second 0x40 changes nothing and adds no line. 0x42 differs from it only in bit 1, so
        // only the opened case is added.
        QTest::newRow("only changes") << QList<int>{0x40, 0x40, 0x42}
                                      << QStringList{"Короткое замыкание в линии 1", "Координатор вскрыт"};
    }
    void statusTexts()
    {
        QFETCH(QList<int>, statuses);
        QFETCH(QStringList, lines);
        ConnectionClass c(QStringLiteral("COM3"), 2);
        QSignalSpy events(&c, &ConnectionClass::setNewEvent);
        for (int s : statuses)
            c.changeCoordStatus(coordStatus(quint8(s)));
        QCOMPARE(texts(events), prefixed(lines));
    }

    void statusFlags()
    {
        ConnectionClass c(QStringLiteral("COM3"), 2);
        QSignalSpy flags(&c, &ConnectionClass::selfUpdateFlagsDisable);
        // Link state 1 takes the connection field from 2 to 0, so the bytes expected below hold
        // only the bits under test.
        c.changeConnectionStatus(1);
        c.changeCoordStatus(coordStatus(0x44));
        // Status bit 2, set in 0x44, becomes flag 0x08, and status bit 0 becomes flag 0x10. The
        // flags follow the latest status: 0x08 is gone once 0x01 arrives.
        QCOMPARE(lastFlags(flags), quint8(0x08));
        c.changeCoordStatus(coordStatus(0x01));
        QCOMPARE(lastFlags(flags), quint8(0x10));
        c.resetDeviceList();
        // The reset bit stands alone: the 0x10 left by the status before it has to go as well.
        QCOMPARE(lastFlags(flags), quint8(0x04));
        // The next status clears the reset bit.
        c.changeCoordStatus(coordStatus(0x00));
        QCOMPARE(lastFlags(flags), quint8(0x00));
        c.disableInterface(true);
        // Bit 0x40 follows the argument of disableInterface and needs no new status to appear or
        // to go.
        QCOMPARE(lastFlags(flags), quint8(0x40));
        c.disableInterface(false);
        QCOMPARE(lastFlags(flags), quint8(0x00));
    }

    // Parameter 3 is sent first in every row, so the value is what remains after the second
    // command. 0x30 is 0x10, common to all three parameters, plus 0x20, which only 3 gives among
    // them.
    void commandFlags_data()
    {
        QTest::addColumn<int>("param");
        QTest::addColumn<int>("flags");
        QTest::newRow("parameter 3") << 3 << 0x30;
        QTest::newRow("parameter 10") << 10 << 0x10;
        QTest::newRow("parameter 2") << 2 << 0x10;
    }
    void commandFlags()
    {
        QFETCH(int, param);
        QFETCH(int, flags);
        ConnectionClass c(QStringLiteral("COM3"), 2);
        QSignalSpy self(&c, &ConnectionClass::selfUpdateFlagsDisable);
        QSignalSpy shared(&c, &ConnectionClass::updateFlagsDisable);
        c.changeConnectionStatus(1);
        commandToSend_t first;
        first.param = 3;
        c.startCommandToSend(first);
        commandToSend_t command;
        command.param = quint8(param);
        // With parameter 10 or 2 this must drop the 0x20 left by the first command, so 0x30
        // becomes 0x10: the bit is set anew for the command and does not add up.
        c.startCommandToSend(command);
        QCOMPARE(int(lastFlags(self)), flags);
        QVERIFY(shared.isEmpty());
        // The shared signal was silent while no address was chosen. After the choice it must carry
        // the same byte as the self signal, with nothing lost in between.
        c.changeCurrentAddres(2);
        c.checkNeedUpdateFlagsDisable();
        QCOMPARE(int(lastFlags(shared)), flags);
        // A link change clears the command bits.
        c.changeConnectionStatus(1);
        // The link was already at 1, so the clearing does not depend on the status value having
        // changed.
        QCOMPARE(int(lastFlags(self)), 0);
    }

    // The field is the value of the two low flag bits, which differs from the status: 0 maps to 2,
    // 1 to 0 and 2 to 1. The row with 7 shows that a value outside this set is treated as an
    // error.
    void connectionTexts_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("field");
        QTest::newRow("0") << 0 << "Соединение: проверка" << 2;
        QTest::newRow("1") << 1 << "Соединение: норма" << 0;
        QTest::newRow("2") << 2 << "Соединение: ошибка" << 1;
        QTest::newRow("7") << 7 << "Соединение: ошибка" << 1;
    }
    void connectionTexts()
    {
        QFETCH(int, status);
        QFETCH(QString, text);
        QFETCH(int, field);
        ConnectionClass c(QStringLiteral("COM3"), 2);
        QSignalSpy events(&c, &ConnectionClass::setNewEvent);
        QSignalSpy flags(&c, &ConnectionClass::selfUpdateFlagsDisable);
        QSignalSpy connection(&c, &ConnectionClass::selfUpdateConnectionStatus);
        c.changeConnectionStatus(quint8(status));
        QCOMPARE(texts(events), prefixed({text}));
        QCOMPARE(int(lastFlags(flags) & 0x03), field);
        // The number goes out as it came: for 7 the text and the flags say error, but the signal
        // still carries 7 and not 2.
        QCOMPARE(int(connection.last().at(0).value<quint8>()), status);
    }

    // A link change forgets the coordinator status: the same status logs again.
    void connectionForgetsStatus()
    {
        // Without the link change the second 0x40 would be no change and stay silent. Forgetting
        // the status logs no recovery line either, hence exactly three lines.
        ConnectionClass c(QStringLiteral("COM3"), 2);
        QSignalSpy events(&c, &ConnectionClass::setNewEvent);
        c.changeCoordStatus(coordStatus(0x40));
        c.changeConnectionStatus(1);
        c.changeCoordStatus(coordStatus(0x40));
        QCOMPARE(texts(events), prefixed({"Короткое замыкание в линии 1", "Соединение: норма",
                                          "Короткое замыкание в линии 1"}));
    }

    // Decides which of the two messages logs the status bits, so one fault does not give two
    // lines. 0xFF19 is the larger number but still goes by the plain status, so a simple "at least
    // 0x0142" test on the version would fail here.
    void fullStatusRule_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("loopBoard");
        QTest::addColumn<bool>("byFullStatus");
        QTest::newRow("0142, board 1") << 0x0142 << 1 << true;
        QTest::newRow("FF19, board 1") << 0xFF19 << 1 << false;
        QTest::newRow("0142, board 0") << 0x0142 << 0 << false;
        QTest::newRow("0142, board 2") << 0x0142 << 2 << false;
    }
    void fullStatusRule()
    {
        QFETCH(int, version);
        QFETCH(int, loopBoard);
        QFETCH(bool, byFullStatus);
        ConnectionClass c(QStringLiteral("COM3"), 2);
        QSignalSpy events(&c, &ConnectionClass::setNewEvent);
        c.changeCoordinatorInfo(info(quint16(version), quint8(loopBoard)));
        c.changeCoordStatus(coordStatus(0x44));
        const QStringList byStatus = texts(events);
        // Cleared between the two messages so that the lines of each can be judged apart.
        events.clear();
        // The low byte 0x44 repeats the status sent above, and the high byte 0x03 adds the two
        // power faults. When the plain status is in charge, even these two stay out of the log.
        c.changeFullStatusCoord(fullStatus(0x0344));
        const QStringList byFull = texts(events);
        const QStringList statusLines = prefixed({"Короткое замыкание в линии 1", "Инициализация: старт"});
        if (byFullStatus) {
            QVERIFY(byStatus.isEmpty());
            QCOMPARE(byFull, statusLines + prefixed({"Неисправность основного питания",
                                                     "Неисправность резервного питания"}));
        } else {
            QCOMPARE(byStatus, statusLines);
            QVERIFY(byFull.isEmpty());
        }
    }

    void fullStatusTexts()
    {
        ConnectionClass c(QStringLiteral("COM3"), 2);
        // Version 0x0142 with loop board 1 is the combination in which the full status is logged;
        // with another one from fullStatusRule no line would come.
        c.changeCoordinatorInfo(info(0x0142, 1));
        QSignalSpy events(&c, &ConnectionClass::setNewEvent);
        QSignalSpy self(&c, &ConnectionClass::selfUpdateCoordFullStatus);
        // 0x7F00 sets seven bits of the high byte and leaves the status byte at zero, so seven
        // fault lines come and no status line. The 0x0000 after it gives the seven recoveries in
        // the same order.
        c.changeFullStatusCoord(fullStatus(0x7F00));
        c.changeFullStatusCoord(fullStatus(0x0000));
        QCOMPARE(texts(events), prefixed({"Неисправность основного питания", "Неисправность резервного питания",
                                          "Критическая неисправность", "Неисправность батарейки часов",
                                          "Неисправность часов", "Неисправность журнала", "Некорректное время",
                                          "Основное питание в норме", "Резервное питание в норме",
                                          "Вост. после критической неисправности", "Батарейка часов в норме",
                                          "Часы в норме", "Журнал в норме", "Установлено корректное время"}));
        QCOMPARE(self.size(), 2);
    }

    void packetLines()
    {
        ConnectionClass c(QStringLiteral("COM3"), 2);
        QSignalSpy log(&c, &ConnectionClass::eventComLog);
        QSignalSpy manual(&c, &ConnectionClass::transmitManualPacket);
        c.prepareTransmitPacket(QStringLiteral("C11102000204611C2A (57600)"));
        // The port name is read when a line is made: the line logged before this call says COM3,
        // the one after it COM7.
        c.setPortName(QStringLiteral("COM7"));
        c.prepareReceivePacket(QStringLiteral("C21102000100AB"));
        c.prepareTransmitManualPacket(QStringLiteral("C1"));
        // Two lines for three calls: with no address chosen, the manual packet is neither emitted
        // nor logged.
        QCOMPARE(log.size(), 2);
        // The time differs from run to run, so only its shape is matched, down to three digits of
        // milliseconds. The rest is matched literally, which is why the brackets around 57600 are
        // escaped; unescaped they would form a group.
        const QString stamp = QStringLiteral("^\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d:\\d{3} ");
        const QRegularExpression sent(stamp + QStringLiteral("COM3 Address: 2 S: C11102000204611C2A \\(57600\\)$"));
        const QRegularExpression received(stamp + QStringLiteral("COM7 Address: 2 R: C21102000100AB$"));
        QVERIFY2(sent.match(log.at(0).at(0).toString()).hasMatch(), qPrintable(log.at(0).at(0).toString()));
        QVERIFY2(received.match(log.at(1).at(0).toString()).hasMatch(), qPrintable(log.at(1).at(0).toString()));
        QVERIFY(manual.isEmpty());
    }

    void tables()
    {
        ConnectionClass c(QStringLiteral("COM3"), 2);
        QStandardItemModel *settings = c.settingsTable();
        QStandardItemModel *monitor = c.monitorTable();
        QCOMPARE(settings->columnCount(), 10);
        QCOMPARE(monitor->columnCount(), 19);
        // The connection is the Qt parent of the model, so the model is deleted with it and must
        // not be used after that.
        QCOMPARE(settings->parent(), &c);
        const QStringList settingsHeaders{"Имя",      "ID",      "Версия",  "Дата",    "Каналы",
                                          "Изолятор", "Св.Инд.", "Инд.Оп.", "Зв.Инд.", "Дополнительно"};
        const QStringList settingsTips{"Имя",
                                       "Серийный номер",
                                       "Версия ПО",
                                       "Дата выпуска",
                                       "Задействованные каналы",
                                       "Наличие изолятора КЗ",
                                       "Световая индикация состояния",
                                       "Индикация опознавания",
                                       "Звуковая индикация состояния",
                                       "Дополнительно"};
        const QList<int> settingsWidths{120, 70, 60, 60, 60, 60, 60, 60, 60, 300};
        for (int i = 0; i < 10; ++i) {
            QCOMPARE(settings->headerData(i, Qt::Horizontal).toString(), settingsHeaders.at(i));
            QCOMPARE(settings->headerData(i, Qt::Horizontal, Qt::ToolTipRole).toString(), settingsTips.at(i));
            QCOMPARE(int(c.settingsWidths[size_t(i)]), settingsWidths.at(i));
        }
        const QStringList monitorHeaders{"Имя", "Потеря", "Авария", "Вскрытие", "КЗ", "Питание", "U, В",
                                         "Осн", "Рез",    "1",      "2",        "3",  "4",       "5",
                                         "6",   "7",      "8",      "Не готов", "Дополнительно"};
        QStringList monitorTips{"Имя",
                                "Потеря связи",
                                "Авария",
                                "Вскрытие",
                                "Короткое замыкание",
                                "Неисправность питания",
                                "Напряжение линии, В",
                                "Неисправность основного питания",
                                "Неисправность резервного питания"};
        // Columns 9 to 16 share one tip. With the nine tips before them and the two after, the
        // list reaches the 19 columns.
        for (int k = 0; k < 8; ++k)
            monitorTips << "Состояния каналов";
        monitorTips << "Не готов" << "Дополнительно";
        for (int i = 0; i < 19; ++i) {
            QCOMPARE(monitor->headerData(i, Qt::Horizontal).toString(), monitorHeaders.at(i));
            QCOMPARE(monitor->headerData(i, Qt::Horizontal, Qt::ToolTipRole).toString(), monitorTips.at(i));
            QCOMPARE(int(c.monitorWidths[size_t(i)]), i == 0 ? 120 : i == 18 ? 300 : 70);
        }

        // Writing to row 4 is enough to give the table five rows. The second write goes to the
        // same cell and must replace both the text and the gray background.
        c.setSettingsTable(4, 1, QStringLiteral("1001"), QBrush(Qt::gray));
        c.setSettingsTable(4, 1, QStringLiteral("1002"), QBrush(Qt::NoBrush));
        c.setMonitorTable(16, 6, QStringLiteral("12,3 V"), QBrush(Qt::red));
        QCOMPARE(settings->rowCount(), 5);
        const QModelIndex cell = settings->index(4, 1);
        QCOMPARE(cell.data().toString(), QStringLiteral("1002"));
        QCOMPARE(cell.data(Qt::BackgroundRole).value<QBrush>().style(), Qt::NoBrush);
        // 0x84 is Qt::AlignCenter: AlignVCenter 0x80 plus AlignHCenter 0x04.
        QCOMPARE(cell.data(Qt::TextAlignmentRole).toInt(), 0x84);
        QCOMPARE(monitor->index(16, 6).data().toString(), QStringLiteral("12,3 V"));
        QCOMPARE(monitor->index(16, 6).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::red));
        // Columns beyond the table are not made.
        c.setMonitorTable(0, 19, QStringLiteral("x"), QBrush());
        // Columns run from 0 to 18, so 19 is the first one past the end. Rows grow on demand,
        // columns do not.
        QCOMPARE(monitor->columnCount(), 19);
    }

    // The coordinator's number goes in front of the given title, while the address 9 and the 4
    // pass through unchanged.
    void additionalStatusTitle()
    {
        ConnectionClass c(QStringLiteral("COM3"), 2);
        QSignalSpy shown(&c, &ConnectionClass::showAdditionalStatus);
        c.changeCurrentAddres(2);
        c.prepareShowAdditionalStatus(9, QStringLiteral("Адрес 9"), 4);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.at(0).at(0).value<quint8>(), quint8(9));
        QCOMPARE(shown.at(0).at(1).toString(), QStringLiteral("Координатор 2. Адрес 9"));
        QCOMPARE(shown.at(0).at(2).value<quint8>(), quint8(4));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the output of moc has to be included here,
// after the class.
CORVALDE_TEST_MAIN(TestVarnockConnection)
#include "tst_varnock_connection.moc"
