/*
 * Drives AdapterExchange through a real ComPort against a simulated adapter and checks the three
 * traces an exchange leaves: the command letters the simulator received, the waits asked of the
 * recording clock, and the memo lines. Each test sets the simulator's behaviour through configure,
 * runs one exchange method, then compares these traces with literal expectations, so a changed
 * order or pause fails as surely as a wrong result. Panel and communicator profiles share the test
 * bodies, with the profile chosen by a data column. Failure cases also check what the caller is
 * left with, such as a zero-filled image, an unchanged identification or a closed port.
 */
#include <QSignalSpy>
#include <QThread>

#include <functional>
#include <memory>

#include "sentrel/exchange/adapterexchange.h"
#include "sentrel/exchange/comport.h"
#include "sentrel/tests/adaptertestkit.h"
#include "testing/sim/adapter/adaptersim.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"

using corvalde::sim::AdapterSim;
using corvalde::sim::SimDevice;
using namespace sentrel;

namespace {

// Fills an image from a linear congruential generator, so the same seed gives the same bytes on
// every run and a failing comparison can be reproduced.
QByteArray randomImage(quint32 seed)
{
    QByteArray image(kImageSize, '\0');
    quint32 x = seed;
    for (int i = 0; i < image.size(); ++i) {
        // The quint32 arithmetic wraps modulo 2^32, which is well defined for unsigned types and
        // is what the generator relies on.
        x = x * 1103515245u + 12345u;
        // The top byte is taken because the low bits of such a generator repeat after very short
        // periods; the lowest one merely alternates.
        image[i] = char(x >> 24);
    }
    return image;
}

} // namespace

// Qt Test keeps one object of this class for all rows, so everything a test touches is rebuilt or
// cleared in init and taken down in cleanup.
class TestSentrelExchange : public QObject
{
    Q_OBJECT

    std::unique_ptr<SimHost> host;
    std::unique_ptr<ComPort> port;
    // Works on the raw pointers of port and clock without owning them, so both have to outlive it.
    std::unique_ptr<AdapterExchange> exchange;
    RecordingClock clock;
    std::unique_ptr<LineSync> sync; // follows the clock
    // Collects the memoLine texts in the order they are emitted. Tests compare the whole list, so
    // an extra or missing line fails too.
    QStringList memo;
    QStringList messages;

    // Builds the port, the exchange and the line sync for one profile. init calls it with the
    // panel profile, and the communicator rows call it again before their first exchange, which
    // replaces all three.
    void makeExchange(const ExchangeProfile &profile)
    {
        port = std::make_unique<ComPort>();
        ComPort::Settings settings = profile.port;
        // Shorter read time-outs than the communicator's 100 / 500 ms keep the suite quick.
        if (settings.readTotalTimeoutMs > 0) {
            // Only a profile with a positive total time-out is shortened; one with zero keeps its
            // own read settings.
            settings.readIntervalTimeoutMs = 20;
            settings.readTotalTimeoutMs = 100;
        }
        settings.port = host->sim->portPath();
        port->setSettings(settings);
        exchange = std::make_unique<AdapterExchange>(port.get(), profile);
        sync = std::make_unique<LineSync>(host.get(), port.get(), clock);
        // From here on the pauses of the exchange go to the recording clock, which is what lets
        // tests compare clock.waits with exact lists.
        exchange->setClock(&clock);
        connect(exchange.get(), &AdapterExchange::memoLine, this, [this](const QString &t) { memo.append(t); });
        connect(exchange.get(), &AdapterExchange::errorMessage, this, [this](const QString &t) { messages.append(t); });
    }
    // Returns the log of command letters seen so far. Bytes may still be on their way when an
    // exchange method returns, so tests that check a letter sent just before the port closes poll
    // this with QTRY_COMPARE.
    QByteArray simCommands() { return host->get<QByteArray>([this] { return host->sim->commands(); }); }
    // Runs a setting function on the simulator through the host. Call it before the exchange
    // starts, since the simulator's answers depend on it.
    void configure(const std::function<void(AdapterSim *)> &f)
    {
        AdapterSim *s = host->sim;
        // Pointer and function are captured by value, so the closure holds no reference to this
        // method's locals.
        host->call([s, f] { f(s); });
    }

private slots:
    // Runs before each test function and again before each data row.
    void init()
    {
        host = std::make_unique<SimHost>();
        QString error;
        // The host has to be started before makeExchange, which asks the simulator for its port
        // path.
        QVERIFY2(host->start(&error), qPrintable(error));
        // The clock and the lists are members that outlive a row; without clearing, the waits and
        // lines of the previous row would lead the next comparison.
        clock.waits.clear();
        memo.clear();
        messages.clear();
        makeExchange(ExchangeProfile::sentrel());
    }
    // The exchange goes first because it points at the port, then the sync that points at both
    // port and host, then the port, and the host with the far end of the line last.
    void cleanup()
    {
        exchange.reset();
        sync.reset();
        port.reset();
        host.reset();
    }

    void readIdentifiesAndReturnsImage_data()
    {
        QTest::addColumn<bool>("communicator");
        QTest::addColumn<QString>("adapter");
        QTest::addColumn<QByteArray>("commands");
        QTest::addColumn<QVector<int>>("leadingWaits");
        QTest::newRow("serial adapter") << false << QStringLiteral("УС-ППК") << QByteArray("HHHHHHIR")
                                        << QVector<int>{100, 100, 100, 100, 100, 100, 50, 200, 500};
        QTest::newRow("usb adapter") << false << QStringLiteral("УСБ-ППК") << QByteArray("HHIR")
                                     << QVector<int>{500, 500, 50, 200, 500};
        QTest::newRow("communicator") << true << QString() << QByteArray("HHHIR")
                                      << QVector<int>{100, 100, 100, 0, 300, 500};
    }
    // Follows a complete successful read from wake-up to EndReadExchange, including what has to
    // stay open in between.
    void readIdentifiesAndReturnsImage()
    {
        QFETCH(bool, communicator);
        QFETCH(QString, adapter);
        QFETCH(QByteArray, commands);
        QFETCH(QVector<int>, leadingWaits);
        if (communicator)
            makeExchange(ExchangeProfile::celvaro());
        else
            exchange->setProgrammingAdapterType(adapter);
        const QByteArray expected = randomImage(7);
        configure([expected](AdapterSim *s) { s->setImage(expected); });
        // The spy is set up before the read, as it counts only signals emitted after its
        // construction.
        QSignalSpy identified(exchange.get(), &AdapterExchange::deviceIdentified);

        QByteArray image;
        QVERIFY(exchange->ReadDeviceMemory(image));
        QCOMPARE(image.size(), 8192);
        QVERIFY(image == expected);
        const DeviceIdent ident = exchange->deviceIdent();
        // The four values are the simulator's answer read as pairs of hex digits, as the spoilt
        // answers in readRefusesBadIdentification_data show: 0A, 1B, 2C and 3D.
        QCOMPARE(ident.values[0], 0x0A);
        QCOMPARE(ident.values[1], 0x1B);
        QCOMPARE(ident.values[2], 0x2C);
        QCOMPARE(ident.values[3], 0x3D);
        QCOMPARE(identified.count(), 1);
        QCOMPARE(simCommands(), commands);
        // Only the leading waits are compared, so later waits of the read do not matter here.
        QCOMPARE(clock.waits.mid(0, leadingWaits.size()), leadingWaits);
        QCOMPARE(memo, (QStringList{QStringLiteral("Чтение данных"), QStringLiteral("----------------------"),
                                    QStringLiteral("Данные прочитаны успешно")}));
        QVERIFY(messages.isEmpty());
        // A successful read leaves the port open. It is the caller who ends the exchange with
        // EndReadExchange.
        QVERIFY(port->isOpen());

        exchange->EndReadExchange();
        QVERIFY(!port->isOpen());
        // Ending the exchange sends one more character, the full stop. It is polled for because it
        // may reach the simulator only after the port has been closed on this side.
        QTRY_COMPARE(simCommands(), commands + '.');
    }

    // Each row spoils the answer in one way: a lower-case hex digit, five characters without the
    // closing carriage return, and a G that is no hex digit.
    void readRefusesBadIdentification_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("lower case") << QByteArray("0a1B2C3D\r");
        QTest::newRow("short") << QByteArray("0A1B2");
        QTest::newRow("letter") << QByteArray("0A1G2C3D\r");
    }
    // A refused identification has to stop the read before the R command, close the port and leave
    // the previously stored identification alone.
    void readRefusesBadIdentification()
    {
        QFETCH(QByteArray, answer);
        configure([answer](AdapterSim *s) { s->setIdentAnswer(answer); });
        DeviceIdent before;
        // Four values that differ from the simulator's own, so that a partly or wholly overwritten
        // identification would show.
        before.values = {1, 2, 3, 4};
        exchange->setDeviceIdent(before);
        QByteArray image;
        QVERIFY(!exchange->ReadDeviceMemory(image));
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages.first().startsWith(QStringLiteral("Ошибка'")));
        QVERIFY(!port->isOpen());
        QVERIFY(!simCommands().contains('R'));
        QVERIFY(exchange->deviceIdent() == before);
        // The image handed back is full size and zeroed even though no byte of it was requested.
        QVERIFY(image == QByteArray(8192, '\0'));
    }

    // No bytes at all is reported as a missing or badly seated memory chip, while any other tested
    // shortfall names the count. 8191 is the boundary case, a single byte short.
    void readShortImageFails_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("nothing") << 0
                                 << QStringList{QStringLiteral("Чтение данных"), QStringLiteral("----------------------"),
                                                QStringLiteral("Микросхема памяти отсутствует"),
                                                QStringLiteral("или установлена неверно")};
        QTest::newRow("8191 bytes") << 8191
                                    << QStringList{QStringLiteral("Чтение данных"), QStringLiteral("----------------------"),
                                                   QStringLiteral("Ошибка - прочитано 8191 байт из 8192")};
        QTest::newRow("8100 bytes") << 8100
                                    << QStringList{QStringLiteral("Чтение данных"), QStringLiteral("----------------------"),
                                                   QStringLiteral("Ошибка - прочитано 8100 байт из 8192")};
    }
    void readShortImageFails()
    {
        QFETCH(int, length);
        QFETCH(QStringList, lines);
        configure([length](AdapterSim *s) { s->setReadLength(length); });
        QByteArray image;
        QVERIFY(!exchange->ReadDeviceMemory(image));
        // The bytes that did arrive are not passed on: after 8191 good bytes the caller still gets
        // 8192 zeros, so a partial image cannot be mistaken for a whole one.
        QVERIFY(image == QByteArray(8192, '\0'));
        QCOMPARE(memo, lines);
    }

    // The profiles differ in the first memo line, and the body checks the communicator's opening
    // waits as well.
    void writeLeavesIdenticalImage_data()
    {
        QTest::addColumn<bool>("communicator");
        QTest::addColumn<QString>("requestLine");
        QTest::newRow("panel") << false << QStringLiteral("Запрос на запись настроек через УС ППК");
        QTest::newRow("communicator") << true << QStringLiteral("Запрос на запись настроек");
    }
    void writeLeavesIdenticalImage()
    {
        QFETCH(bool, communicator);
        QFETCH(QString, requestLine);
        if (communicator)
            makeExchange(ExchangeProfile::celvaro());
        // The old content is a uniform 0x55, so the image can match afterwards only if the write
        // replaced it.
        configure([](AdapterSim *s) { s->setImage(QByteArray(8192, '\x55')); });
        const QByteArray image = randomImage(42);
        QVERIFY(exchange->WriteDeviceMemory(image));
        // 8192 bytes in 128 blocks makes 64 bytes per block.
        QCOMPARE(host->get<int>([this] { return host->sim->blocksReceived(); }), 128);
        QVERIFY(host->get<QByteArray>([this] { return host->sim->image(); }) == image);
        QCOMPARE(memo, (QStringList{requestLine, QStringLiteral("Запись данных"), QStringLiteral("Прибор завершил прием данных"),
                                    QStringLiteral("----------------------"),
                                    QStringLiteral("Запись данных в память завершена")}));
        if (communicator)
            QCOMPARE(clock.waits.mid(0, 4), (QVector<int>{100, 100, 100, 1000}));
        // The log still ends with W after all the blocks, so the simulator does not count image
        // data as commands.
        QCOMPARE(simCommands().right(1), QByteArray("W"));
    }

    // The answers string scripts the panel letter by letter: s asks for the next block and o
    // confirms the end. The blocks column is therefore the number of s answered before the stop;
    // "ssw" gives two blocks and then the EEPROM error.
    void writeStopsOnPanelError_data()
    {
        QTest::addColumn<QByteArray>("answers");
        QTest::addColumn<int>("blocks");
        QTest::addColumn<QStringList>("tail");
        const QString request = QStringLiteral("Запрос на запись настроек через УС ППК");
        const QString data = QStringLiteral("Запись данных");
        // When the very first letter is an error, the line announcing the data is absent, because
        // it is written only once the panel has asked for a block.
        QTest::newRow("t") << QByteArray("t") << 0 << QStringList{request, QStringLiteral("Ошибка - таймаут по приему в прибор")};
        QTest::newRow("r") << QByteArray("r") << 0 << QStringList{request, QStringLiteral("Ошибка - ошибка по приему в прибор")};
        QTest::newRow("w") << QByteArray("w") << 0
                           << QStringList{request, QStringLiteral("Ошибка - ошибка записи в EEPROM прибора")};
        QTest::newRow("w after two blocks")
            << QByteArray("ssw") << 2 << QStringList{request, data, QStringLiteral("Ошибка - ошибка записи в EEPROM прибора")};
        // The write stops at x after two blocks, and the letters "sso" behind it must not be
        // served. The memo shows the letter itself, preceded by a 2.
        QTest::newRow("unknown letter") << QByteArray("ssxsso") << 2
                                        << QStringList{request, data, QStringLiteral("2: x"),
                                                       QStringLiteral("Ошибка - неизвестный ответ прибора, запись прервана")};
        // 128 requests use up the whole image, since 128 times 64 is 8192. Serving a 129th would
        // read past its end, so it has to be refused even though an o follows.
        QTest::newRow("129th request") << QByteArray(129, 's') + 'o' << 128
                                       << QStringList{request, data,
                                                      QStringLiteral("Ошибка - прибор запросил данные за пределами памяти")};
        // All the data has been sent, yet without the closing o the write counts as failed.
        QTest::newRow("no final o") << QByteArray(128, 's') << 128
                                    << QStringList{request, data, QStringLiteral("Ошибка записи в порт")};
    }
    void writeStopsOnPanelError()
    {
        QFETCH(QByteArray, answers);
        QFETCH(int, blocks);
        QFETCH(QStringList, tail);
        configure([answers](AdapterSim *s) { s->setWriteAnswers(answers); });
        // The image content is irrelevant here; only the number of blocks and the memo lines are
        // checked.
        QVERIFY(!exchange->WriteDeviceMemory(randomImage(3)));
        QCOMPARE(memo, tail);
        // Nothing follows the stop: no further block reaches the panel.
        QTest::qWait(30);
        QCOMPARE(host->get<int>([this] { return host->sim->blocksReceived(); }), blocks);
    }

    // With no answer to the write request the memo ends with the same line as a missing final o,
    // but without the line announcing the data.
    void writeToSilentAdapter()
    {
        configure([](AdapterSim *s) { s->setFault(SimDevice::Fault::Silence); });
        QVERIFY(!exchange->WriteDeviceMemory(randomImage(5)));
        QCOMPARE(memo, (QStringList{QStringLiteral("Запрос на запись настроек через УС ППК"),
                                    QStringLiteral("Ошибка записи в порт")}));
    }

    // The communicator write opens the port before anything else visible happens: no request line,
    // no progress range and no command may come before the failure.
    void communicatorWriteWithoutPort()
    {
        makeExchange(ExchangeProfile::celvaro());
        ComPort::Settings s = port->settings();
        s.port = QStringLiteral("/nonexistent/ttyCorvalde");
        port->setSettings(s);
        QSignalSpy range(exchange.get(), &AdapterExchange::progressRange);
        QVERIFY(!exchange->WriteDeviceMemory(randomImage(1)));
        QCOMPARE(memo, QStringList{QStringLiteral("Не удалось открыть порт!")});
        QCOMPARE(range.count(), 0);
        QVERIFY(simCommands().isEmpty());
    }

    // In contrast to the communicator write, the read puts out its first memo line before it opens
    // the port, so that line stays as the only one. The failure itself is reported by the port's
    // error signal.
    void readWithoutPort()
    {
        ComPort::Settings s = port->settings();
        s.port = QStringLiteral("/nonexistent/ttyCorvalde");
        port->setSettings(s);
        QSignalSpy portErrors(port.get(), &ComPort::error);
        QByteArray image;
        QVERIFY(!exchange->ReadDeviceMemory(image));
        QCOMPARE(portErrors.count(), 1);
        QVERIFY(!portErrors.first().first().toString().isEmpty());
        QCOMPARE(memo, QStringList{QStringLiteral("Чтение данных")});
        QVERIFY(image == QByteArray(8192, '\0'));
    }

    void portVanishesDuringWrite()
    {
        configure([](AdapterSim *s) { s->setFault(SimDevice::Fault::Disconnect); });
        QSignalSpy portErrors(port.get(), &ComPort::error);
        // The adapter goes away at the first letter: the write ends with the
        // missing-answer line, and the port is closed instead of flooding errors.
        QVERIFY(!exchange->WriteDeviceMemory(randomImage(9)));
        QCOMPARE(memo.last(), QStringLiteral("Ошибка записи в порт"));
        QVERIFY(!port->isOpen());
        // At least one report has to come, while a stream of them, such as one for each retry,
        // would break the upper bound.
        QVERIFY(portErrors.count() >= 1);
        QVERIFY(portErrors.count() <= 3);
    }

    // Checks the port alone, without an exchange: once the far end has gone, it closes itself,
    // reports this a single time, and further calls do nothing.
    void vanishedAdapterIsReportedOnce()
    {
        QSignalSpy portErrors(port.get(), &ComPort::error);
        QVERIFY(port->open());
        host->call([this] { host->sim->disconnect(); });
        // qWaitFor keeps processing events while it repeats the check, for at most three seconds.
        QVERIFY(QTest::qWaitFor([&] { return port->inputCount() == 0 && !port->isOpen(); }, 3000));
        // Calls on the closed port return zero or nothing and must not raise a second error, which
        // the count of one below confirms.
        QCOMPARE(port->write("H"), 0);
        QCOMPARE(port->inputCount(), 0);
        QVERIFY(port->read(4).isEmpty());
        QCOMPARE(portErrors.count(), 1);
        QCOMPARE(portErrors.first().at(0).toString(), QStringLiteral("Порт %1 отключен").arg(port->port()));
        QCOMPARE(portErrors.first().at(1).toBool(), false);
        // Opened again on the node that has gone: a plain open failure.
        QVERIFY(!port->open());
        QCOMPARE(portErrors.count(), 2);
    }

    // A key read needs just one wake letter, followed by a wait of 3000 ms, before K is sent. The
    // simulator holds the key back for a while, so the read has to bear a silent line first.
    void readKeyCode()
    {
        configure([](AdapterSim *s) { s->setKeyDelay(100); });
        QSignalSpy portErrors(port.get(), &ComPort::error);
        const QByteArray key = exchange->ReadKeyCode();
        // Eight bytes are expected, the same size as the zero-filled result of a failed read.
        QCOMPARE(key.toHex(' '), QByteArray("01 a1 b2 c3 d4 e5 f6 7c"));
        QCOMPARE(memo, (QStringList{QStringLiteral("Чтение данных"), QStringLiteral("----------------------"),
                                    QStringLiteral("Ключ успешно прочитан")}));
        QCOMPARE(simCommands(), QByteArray("HK"));
        QCOMPARE(clock.waits.mid(0, 2), (QVector<int>{3000, 100}));
        // As after a successful image read, the port stays open.
        QVERIFY(port->isOpen());
        QCOMPARE(portErrors.count(), 0);
    }

    void readKeyCodeWithoutKey()
    {
        configure([](AdapterSim *s) { s->setFault(SimDevice::Fault::Silence); });
        QSignalSpy portErrors(port.get(), &ComPort::error);
        const QByteArray key = exchange->ReadKeyCode();
        // Failure is signalled by eight zero bytes rather than by an empty array, so a caller
        // cannot detect it by size.
        QVERIFY(key == QByteArray(8, '\0'));
        QCOMPARE(memo, (QStringList{QStringLiteral("Чтение данных"), QStringLiteral("Ключ не прочитан")}));
        // A plus is logged after K when no key comes. It is polled for, as it may arrive after the
        // method has returned.
        QTRY_COMPARE(simCommands(), QByteArray("HK+"));
        // The DTR restart pulse ends the exchange; a pseudo-terminal has no DTR line and that is no port error.
        QCOMPARE(clock.waits.mid(clock.waits.size() - 2), (QVector<int>{100, 1000}));
        QCOMPARE(portErrors.count(), 0);
    }

    // The method reports failure twice over: it returns false and also puts the literal text "not"
    // into the output string, so that text must not be taken for an address.
    void readMacAddress_data()
    {
        QTest::addColumn<bool>("silent");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("lastLine");
        QTest::newRow("answered") << false << QStringLiteral("00 12 AB 34 CD 56") << QStringLiteral("MAC адрес успешно прочитан");
        QTest::newRow("silent") << true << QStringLiteral("not") << QStringLiteral("MAC адрес не прочитан");
    }
    void readMacAddress()
    {
        QFETCH(bool, silent);
        QFETCH(QString, text);
        QFETCH(QString, lastLine);
        if (silent)
            configure([](AdapterSim *s) { s->setFault(SimDevice::Fault::Silence); });
        QString mac;
        QCOMPARE(exchange->ReadMacAddress(mac), !silent);
        QCOMPARE(mac, text);
        QCOMPARE(memo.last(), lastLine);
        QCOMPARE(simCommands(), QByteArray("HM"));
    }

    // Texts shorter than the field are filled up with the character 0, to six characters for B and
    // eight for S: "k9" becomes "k90000" and "123" becomes "12300000". Only > counts as success;
    // the rows with e and ? both end as refused.
    void writeCodes_data()
    {
        QTest::addColumn<char>("command");
        QTest::addColumn<QString>("text");
        QTest::addColumn<char>("answer");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QByteArray>("received");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("key") << 'B' << QStringLiteral("aB3dE6") << '>' << true << QByteArray("aB3dE6")
                             << QStringList{QStringLiteral("Запись ключа шифрования..."),
                                            QStringLiteral("Ключ шифрования записан в прибор")};
        QTest::newRow("short key padded") << 'B' << QStringLiteral("k9") << '>' << true << QByteArray("k90000")
                                          << QStringList{QStringLiteral("Запись ключа шифрования..."),
                                                         QStringLiteral("Ключ шифрования записан в прибор")};
        QTest::newRow("key refused by panel") << 'B' << QStringLiteral("abcdef") << 'e' << false << QByteArray("abcdef")
                                              << QStringList{QStringLiteral("Запись ключа шифрования..."),
                                                             QStringLiteral("Ключ шифрования не записан")};
        QTest::newRow("code 123") << 'S' << QStringLiteral("123") << '>' << true << QByteArray("12300000")
                                  << QStringList{QStringLiteral("Запись кода для защищенных ключей..."),
                                                 QStringLiteral("Код записан в прибор")};
        QTest::newRow("code refused by panel") << 'S' << QStringLiteral("87654321") << '?' << false << QByteArray("87654321")
                                               << QStringList{QStringLiteral("Запись кода для защищенных ключей..."),
                                                              QStringLiteral("Код не записан")};
    }
    // Covers both code commands with one body, as they differ only in letter, field length and
    // memo texts.
    void writeCodes()
    {
        QFETCH(char, command);
        QFETCH(QString, text);
        QFETCH(char, answer);
        QFETCH(bool, written);
        QFETCH(QByteArray, received);
        QFETCH(QStringList, lines);
        configure([answer](AdapterSim *s) { s->setCodeAnswer(answer); });
        const bool result = command == 'B' ? exchange->WriteEncryptionKey(text) : exchange->WriteProtectedKeysCode(text);
        QCOMPARE(result, written);
        QCOMPARE(memo, lines);
        QCOMPARE(simCommands(), QByteArray("HHHHH") + command);
        // The simulator keeps the text per command letter. A refused code has still been received
        // in full, so this holds for the failing rows too.
        QCOMPARE(host->get<QByteArray>([this, command] { return host->sim->codeReceived(command); }), received);
        // One transmission per character: with 10-20 ms between them they arrive apart.
        const int arrivals = host->get<int>([this, command] { return host->sim->codeArrivals(command); });
        // Half the characters is the lower limit because neighbours may still arrive together: a
        // key of six needs at least three arrivals, a code of eight at least four.
        QVERIFY2(arrivals >= received.size() / 2, qPrintable(QString::number(arrivals)));
        // Four quick wake letters, the long one, then 200 ms per typed character and 100 ms per padding "0".
        QVector<int> waits{100, 100, 100, 100, 3000, 100};
        // For "k9" this adds two waits of 200 ms and then four of 100 ms for the padding.
        for (int i = 0; i < text.size(); ++i)
            waits.append(200);
        for (int i = text.size(); i < received.size(); ++i)
            waits.append(100);
        // The list is compared as a whole, so any additional pause fails the test. Its last two
        // entries, 100 and 1000, are the pair that also ends readKeyCodeWithoutKey.
        waits << 500 << 50 << 100 << 1000;
        QCOMPARE(clock.waits, waits);
    }

    // Two rows exceed the limit by one character. The Cyrillic key has only four letters, so its
    // length is acceptable and the character check alone refuses it.
    void writeCodesRefusesLongText_data()
    {
        QTest::addColumn<char>("command");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("line");
        QTest::newRow("key of 7") << 'B' << QStringLiteral("abcdefg") << QStringLiteral("Длинна ключа шифрования - 6 символов");
        QTest::newRow("code of 9") << 'S' << QStringLiteral("123456789")
                                   << QStringLiteral("Длина кода для защищенных ключей - 8 символов");
        QTest::newRow("cyrillic key") << 'B' << QStringLiteral("ключ") << QStringLiteral("Допустимы только латинские буквы, цифры и знаки");
    }
    // The text is checked before the port is touched, so a refused code cannot wake the adapter.
    void writeCodesRefusesLongText()
    {
        QFETCH(char, command);
        QFETCH(QString, text);
        QFETCH(QString, line);
        const bool result = command == 'B' ? exchange->WriteEncryptionKey(text) : exchange->WriteProtectedKeysCode(text);
        QVERIFY(!result);
        QCOMPARE(memo, QStringList{line});
        QVERIFY(!port->isOpen());
        // Gives a letter sent by mistake time to reach the simulator; checked at once, the log
        // could be empty merely because the letter was still under way.
        QTest::qWait(20);
        QVERIFY(simCommands().isEmpty());
    }

    void passThrough()
    {
        QVERIFY(exchange->SwitchToPassThrough());
        // Unlike the reads, a successful switch closes the port, leaving the line free for another
        // program.
        QVERIFY(!port->isOpen());
        QCOMPARE(memo, QStringList{QStringLiteral("Настройка радиошлейфов")});
        QTRY_VERIFY(host->get<bool>([this] { return host->sim->inPassThrough(); }));
        QCOMPARE(simCommands(), QByteArray("HHHHHHX"));
        // Skips the six wake waits and checks that exactly two more follow.
        QCOMPARE(clock.waits.mid(6), (QVector<int>{3000, 1000}));
    }

    // The wake pattern depends on the adapter type for the panel and on the profile for the
    // communicator. The serial adapter has a wait of 100 ms for each of its six letters and then
    // the 3000 ms in addition.
    void passThroughWakesByProfile_data()
    {
        QTest::addColumn<bool>("communicator");
        QTest::addColumn<QString>("adapter");
        QTest::addColumn<QByteArray>("commands");
        QTest::addColumn<QVector<int>>("waits");
        QTest::newRow("serial adapter") << false << QStringLiteral("УС-ППК") << QByteArray("HHHHHHX")
                                        << QVector<int>{100, 100, 100, 100, 100, 100, 3000, 1000};
        QTest::newRow("usb adapter") << false << QStringLiteral("УСБ-ППК") << QByteArray("HHX")
                                     << QVector<int>{500, 500, 3000, 1000};
        // Six letters, not the communicator's three of a read; the sixth waits 3000 ms alone.
        QTest::newRow("communicator") << true << QString() << QByteArray("HHHHHHX")
                                      << QVector<int>{100, 100, 100, 100, 100, 3000, 1000};
    }
    void passThroughWakesByProfile()
    {
        QFETCH(bool, communicator);
        QFETCH(QString, adapter);
        QFETCH(QByteArray, commands);
        QFETCH(QVector<int>, waits);
        if (communicator)
            makeExchange(ExchangeProfile::celvaro());
        else
            exchange->setProgrammingAdapterType(adapter);
        QVERIFY(exchange->SwitchToPassThrough());
        QVERIFY(!port->isOpen());
        QCOMPARE(memo, QStringList{QStringLiteral("Настройка радиошлейфов")});
        QTRY_VERIFY(host->get<bool>([this] { return host->sim->inPassThrough(); }));
        QCOMPARE(simCommands(), commands);
        QCOMPARE(clock.waits, waits);
    }

    // A failed open has to end the switch before the memo line, the first wait and the first
    // letter; the port's error signal is the only trace.
    void passThroughStopsOnPortThatWillNotOpen()
    {
        ComPort::Settings settings = port->settings();
        settings.port = corvalde::testing::missingPort(QStringLiteral("corvalde-no-such-port"));
        port->setSettings(settings);
        QSignalSpy errors(port.get(), &ComPort::error);
        QVERIFY(!exchange->SwitchToPassThrough());
        QCOMPARE(errors.count(), 1);
        QVERIFY(memo.isEmpty());
        QVERIFY(clock.waits.isEmpty());
        QTest::qWait(20);
        QVERIFY(simCommands().isEmpty());
    }
};

// The Q_OBJECT class is defined in a .cpp, so the moc output has to be included below it; without
// that its meta-object would be missing at link time.
CORVALDE_TEST_MAIN(TestSentrelExchange)
#include "tst_sentrel_exchange.moc"
