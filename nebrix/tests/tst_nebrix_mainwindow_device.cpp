/*
 * Drives a MainWindow from outside and checks what its port panel, switch pictures, time label and
 * message boxes show. Most tests build the window without a device and hand finished requests
 * straight to sl_ReceiveMessage or link states to sl_ChangeStatePort, so one answer can be checked
 * at a time. The last tests run the same window against a FogGeneratorSim, where the requests
 * travel through the port and the window's own polling sets the pace. Each test gets a fresh place
 * from init, builds its window through makeWindow, and leaves the teardown to cleanup, which drops
 * the window before the simulator and the place.
 */
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QtTest>

#include <memory>

#include "nebrix/data/datainformation.h"
#include "nebrix/link/protocol_grelt_t.h"
#include "nebrix/link/transmitter.h"
#include "nebrix/ui/mainwindow.h"
#include "nebrix/ui/settingtime.h"
#include "testing/sim/fog/foggeneratorsim.h"
#include "testing/support/scripteddialogs.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"
#include "window_fixture.h"

using corvalde::Dialogs;
using corvalde::sim::FogGeneratorSim;
using corvalde::sim::SimDevice;
using corvalde::testing::ScriptedDialogs;
using corvalde::testing::TempFolder;
using window_fixture::child;

namespace {

// The three colours are compared with styleSheet() as whole strings, so a changed space or
// semicolon in the window's style fails the tests just as a changed colour does.
const QString kYellow = QStringLiteral("background-color: rgb(225, 200, 0);");
const QString kGreen = QStringLiteral("background-color: rgb(100, 200, 100);");
const QString kRed = QStringLiteral("background-color: rgb(220, 100, 100);");

// A finished request as the transmitter hands it on.
message answerOf(int type, const QByteArray &data, int state = 0)
{
    // The whole of data becomes the payload: it is appended as the raw answer and then extracted
    // from offset 0 over its full length. An empty array therefore gives an answered request with
    // a payload of zero bytes, which differs from silentAnswer, where no answer is recorded.
    message m;
    m.setType(type);
    m.setState(state);
    m.setError(0);
    m.appendAnswer(data);
    m.extractData(0, quint16(data.size()));
    return m;
}

// Builds a request that got no answer on its given try. With tries 3 the loop resets the message
// twice, for i = 1 and i = 2, before the last setNoAnswer; with tries 1 the loop does not run and
// the message has never been reset.
message silentAnswer(int type, quint8 tries)
{
    message m;
    m.setType(type);
    m.setNoAnswer();
    for (int i = 1; i < tries; ++i)
        m.resetForRetry();
    m.setNoAnswer();
    return m;
}

// Returns a null image when the label has no pixmap, so a missing picture compares unequal to a
// loaded icon instead of crashing. The comparison is made on images because two pixmaps loaded
// separately have no content comparison of their own.
QImage pictureOf(QWidget *w, const char *name)
{
    const QPixmap *p = child<QLabel>(w, name)->pixmap();
    return p ? p->toImage() : QImage();
}

// Takes the byte at index 3 of each recorded request as its command, keeping the order of arrival.
// A request of three bytes or fewer has no such byte and is left out, so the result can be shorter
// than the input.
QList<quint8> commands(const QList<QByteArray> &requests)
{
    QList<quint8> out;
    for (const QByteArray &r : requests) {
        if (r.size() > 3)
            out << quint8(r.at(3));
    }
    return out;
}

} // namespace

// The private base supplies what the tests share: the folder the settings are written to and the
// scripted dialogs that record each box instead of waiting for a user.
class TestNebrixMainWindowDevice : public QObject, private window_fixture::TestPlace
{
    Q_OBJECT

    std::unique_ptr<FogGeneratorSim> sim;
    // Declared after sim, so that the window would also go first if the members were destroyed
    // without cleanup.
    std::unique_ptr<MainWindow> window;

    // Without a simulator the USB filter matches no device, so that the
    // window's own search never opens a port of the machine.
    MainWindow *makeWindow(const QString &remembered, const QString &extraPorts, const char *filter = "ffff")
    {
        // The settings file and the environment variable are both in place before the constructor
        // runs, because the window chooses its first port during construction. The one filter text
        // is written for both of the filter's values.
        folder->writeFile(QStringLiteral("Setting.cfg"), window_fixture::settingFile(remembered, filter, filter));
        qputenv("CORVALDE_EXTRA_PORTS", extraPorts.toUtf8());
        window = std::make_unique<MainWindow>(StartArguments(), 1); // the stand-alone window
        return window.get();
    }

    // Starts the simulator first, since its port path is known only then, and names that path both
    // as the remembered port and as an extra port. A failed start ends the program through qFatal:
    // QVERIFY returns without a value and cannot be used in a function that returns a pointer.
    MainWindow *connectToSim()
    {
        sim = std::make_unique<FogGeneratorSim>();
        QString error;
        if (!sim->start(&error))
            qFatal("%s", qPrintable(error));
        MainWindow *w = makeWindow(sim->portPath(), sim->portPath(), "0");
        w->show();
        return w;
    }

    QString portState() const { return child<QLabel>(window.get(), "labelStatePort")->text(); }
    QString portStyle() const { return child<QFrame>(window.get(), "F_SettingPort")->styleSheet(); }

    // Counts the recorded boxes by title, so that a test can wait for one kind of box and ignore
    // others that come up meanwhile.
    int boxesTitled(const QString &title) const
    {
        int n = 0;
        for (const auto &a : dialogs->asked())
            n += a.title == title ? 1 : 0;
        return n;
    }

private slots:
    void init()
    {
        QVERIFY(enterPlace());
    }

    void cleanup()
    {
        // The window goes first, while the simulated port it may still have open exists; the place
        // with its folder is left last, after both of its users are gone.
        window.reset();
        sim.reset();
        leavePlace();
    }

    // ---- port list and choice, without a device ----

    void portList_data()
    {
        QTest::addColumn<QString>("remembered");
        QTest::addColumn<QStringList>("ports");
        QTest::addColumn<QString>("chosen");
        // The two names differ in their last letter, so the order of the list decides which one is
        // the first entry.
        const QString a = corvalde::testing::missingPort(QStringLiteral("nebrix-test-a"));
        const QString b = corvalde::testing::missingPort(QStringLiteral("nebrix-test-b"));
        QTest::newRow("remembered port listed") << b << QStringList{a, b} << b;
        // A remembered port that is not in the list gives way to the first entry, here a. The row
        // above has b remembered and listed second, which shows that the remembered port wins over
        // the order.
        QTest::newRow("remembered port absent")
            << corvalde::testing::missingPort(QStringLiteral("other")) << QStringList{a, b} << a;
        QTest::newRow("remembered first") << a << QStringList{a, b} << a;
        // The empty chosen text tells the test that nothing may be announced.
        QTest::newRow("empty list") << a << QStringList() << QString();
    }

    void portList()
    {
        QFETCH(QString, remembered);
        QFETCH(QStringList, ports);
        QFETCH(QString, chosen);
        MainWindow *w = makeWindow(remembered, QString());
        QComboBox *box = child<QComboBox>(w, "comboBoxPorts");
        QCOMPARE(box->currentText(), QStringLiteral("Нет COM-портов"));
        // The spy is attached after the construction, so the signal for the construction's own
        // choice is not counted and the first count below belongs to the new list.
        QSignalSpy newPort(w, &MainWindow::sig_newPort);
        // At once after the construction's own choice: a new text is never dropped.
        w->sl_ChangePortList(ports);
        if (chosen.isEmpty()) {
            QCOMPARE(newPort.count(), 0);
            QCOMPARE(box->currentText(), QStringLiteral("Нет COM-портов"));
            // The text stands in the box although it holds no items, so it must not be looked up
            // as an entry.
            QCOMPARE(box->count(), 0);
            return;
        }
        QCOMPARE(newPort.count(), 1);
        QCOMPARE(newPort.at(0).at(0).toString(), chosen);
        QCOMPARE(box->currentText(), chosen);
        QCOMPARE(portState(), QStringLiteral("Идет подключение..."));
        QCOMPARE(portStyle(), kYellow);
        // The box stays locked while the connection is being tried, so the port cannot be changed
        // halfway through.
        QVERIFY(!box->isEnabled());

        // A new list while a port is shown: the text stays, nothing is announced.
        w->sl_ChangePortList({corvalde::testing::missingPort(QStringLiteral("nebrix-test-c"))});
        // The shown port is not in the new list, which has one other entry; the text is kept all
        // the same, and it also survives the empty list that follows.
        QCOMPARE(box->currentText(), chosen);
        QCOMPARE(box->count(), 1);
        w->sl_ChangePortList({});
        QCOMPARE(box->currentText(), chosen);
        // Lets the event loop run, so that an announcement posted with a delay would be counted as
        // well.
        QTest::qWait(30);
        QCOMPARE(newPort.count(), 1);
    }

    // A repeated text is dropped when it follows at once and passes again after a pause. Traced by
    // the count: x gives 1, the second x still 1, y at once gives 2, and y again after 20 ms gives
    // 3.
    void portChangeGuard()
    {
        MainWindow *w = makeWindow(QString(), QString());
        // Waits out the guard started by the construction's own choice, so that the calls below
        // begin from a quiet state.
        QTest::qWait(20);
        QSignalSpy newPort(w, &MainWindow::sig_newPort);
        w->on_comboBoxPorts_currentTextChanged(corvalde::testing::missingPort(QStringLiteral("x")));
        w->on_comboBoxPorts_currentTextChanged(corvalde::testing::missingPort(QStringLiteral("x")));
        QCOMPARE(newPort.count(), 1);
        w->on_comboBoxPorts_currentTextChanged(corvalde::testing::missingPort(QStringLiteral("y")));
        QCOMPARE(newPort.count(), 2);
        QTest::qWait(20);
        // The same text as the last one sent, but after the pause: the guard works on time and
        // text together and does not block a later new attempt on the same port.
        w->on_comboBoxPorts_currentTextChanged(corvalde::testing::missingPort(QStringLiteral("y")));
        QCOMPARE(newPort.count(), 3);

        // An emptied text: "-------" on yellow, nothing sent.
        QTest::qWait(20);
        child<QComboBox>(w, "comboBoxPorts")->setCurrentText(QString());
        QCOMPARE(newPort.count(), 3);
        QCOMPARE(portState(), QStringLiteral("-------"));
        QCOMPARE(portStyle(), kYellow);
    }

    void pressOnPortBoxSearches()
    {
        MainWindow *w = makeWindow(QString(), QString());
        w->show();
        QSignalSpy search(w, &MainWindow::sig_refreshPortList);
        QComboBox *box = child<QComboBox>(w, "comboBoxPorts");
        // The construction's connection attempt has locked the box, and a disabled widget would
        // ignore the press.
        box->setEnabled(true);
        QTest::mousePress(box, Qt::LeftButton);
        QTest::mouseRelease(box, Qt::LeftButton);
        QCOMPARE(search.count(), 1);
        // The text "ffff" from the settings file arrives as the number 0xffff, which shows that
        // both filter values are read as hexadecimal. Press and release together ask for a single
        // search.
        QCOMPARE(search.at(0).at(0).toInt(), 0xffff);
        QCOMPARE(search.at(0).at(1).toInt(), 0xffff);
    }

    void constructionChoosesTheNoPortText()
    {
        // The construction hands "Нет COM-портов" to the link as a port name;
        // no port has it, and the failure is shown as any other.
        MainWindow *w = makeWindow(QString(), QString());
        QCOMPARE(portState(), QStringLiteral("Идет подключение..."));
        QVERIFY(!child<QComboBox>(w, "comboBoxPorts")->isEnabled());
        // The failure comes back through the event loop, so it is waited for, whereas the
        // connecting text above is there as soon as the constructor returns.
        QTRY_COMPARE(portState(), QStringLiteral("Порт не найден"));
        QCOMPARE(portStyle(), kRed);
        QVERIFY(child<QComboBox>(w, "comboBoxPorts")->isEnabled());
        QCOMPARE(child<QComboBox>(w, "comboBoxPorts")->currentText(), QStringLiteral("Нет COM-портов"));
    }

    void linkStates()
    {
        MainWindow *w = makeWindow(QString(), QString());
        // Text and style come from the Transmitter's own functions, the pair the window gets with
        // a real change of state. State 4 unlocks the port box and locks writing; state 0 puts the
        // panel back to connecting.
        w->sl_ChangeStatePort(Transmitter::statePortText(4), Transmitter::statePortStyle(4));
        QCOMPARE(portState(), QStringLiteral("Порт не найден"));
        QCOMPARE(portStyle(), kRed);
        QVERIFY(child<QComboBox>(w, "comboBoxPorts")->isEnabled());
        QVERIFY(!child<QPushButton>(w, "pushButtonWriteConfig")->isEnabled());
        w->sl_ChangeStatePort(Transmitter::statePortText(0), Transmitter::statePortStyle(0));
        QCOMPARE(portState(), QStringLiteral("Идет подключение..."));
        QCOMPARE(portStyle(), kYellow);
    }

    // ---- answers, without a device ----

    void dipBytes_data()
    {
        QTest::addColumn<int>("dip");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("allowed");
        const QString pc = QStringLiteral("Режим конфигурирования прибора с ПК");
        const QString volume = QStringLiteral("Объем помещения (1м/3м видимость): ");
        // Supplies the volume texts, so that the rows test the choice of the index and not the
        // wording.
        DataInformation data(false);
        QTest::newRow("00") << 0x00 << pc << true;
        // 0x38 is binary 111000: the lower three bits are zero, and these alone decide whether
        // configuring from the PC is allowed. The upper three set switches do not matter for it.
        QTest::newRow("38") << 0x38 << pc << true;
        // The lower three bits are read in reverse for the volume index: 0x01 is 001 and becomes
        // 100, which is 4, while 0x04 becomes 1. 0x07 reads the same both ways and stays 7.
        QTest::newRow("01") << 0x01 << volume + data.getVolumeText(4) << false;
        QTest::newRow("04") << 0x04 << volume + data.getVolumeText(1) << false;
        QTest::newRow("07") << 0x07 << volume + data.getVolumeText(7) << false;
        // Bits 6 and 7 belong to none of the six pictures and must change neither the label nor
        // the permission.
        QTest::newRow("C0") << 0xC0 << pc << true;
    }

    void dipBytes()
    {
        QFETCH(int, dip);
        QFETCH(QString, label);
        QFETCH(bool, allowed);
        MainWindow *w = makeWindow(QString(), QString());
        QSignalSpy state(w, &MainWindow::sig_StateUserDip);
        // One answer must update the label, the configuration frame, the permission and the signal
        // together, and it also turns the port state to connected without any message from the
        // link.
        w->sl_ReceiveMessage(answerOf(protocol_Grelt_T::Type_ReadDip, QByteArray(1, char(dip))));
        QCOMPARE(child<QLabel>(w, "label_ConvertDIP")->text(), label);
        QCOMPARE(child<QFrame>(w, "F_ConfigDevice")->isEnabled(), allowed);
        QCOMPARE(w->isPcConfigAllowed(), allowed);
        QCOMPARE(state.count(), 1);
        QCOMPARE(state.at(0).at(0).toBool(), allowed);
        const QImage on = QPixmap(QStringLiteral(":/icons/ON.png")).toImage();
        const QImage off = QPixmap(QStringLiteral(":/icons/OFF.png")).toImage();
        const char *names[] = {"label_DIP_T1", "label_DIP_T2", "label_DIP_T3",
                               "label_DIP_TURBO", "label_DIP_ECO", "label_DIP_MUTE"};
        // Bit n of the byte belongs to the name at index n, lowest bit first. For 0x38 the bits 3,
        // 4 and 5 are set, so the TURBO, ECO and MUTE pictures show ON and the three T pictures
        // show OFF.
        for (int bit = 0; bit < 6; ++bit)
            QVERIFY2(pictureOf(w, names[bit]) == ((dip >> bit) & 1 ? on : off), names[bit]);
        QCOMPARE(portState(), QStringLiteral("Прибор подключен"));
        QVERIFY(child<QPushButton>(w, "pushButtonSetDeviceTime")->isEnabled());
    }

    // dipGate holds the caller in a modal box until a button is pressed, so each action on the box
    // is scheduled before the call and runs inside the box's event loop. What the box showed is
    // stored in locals and checked once dipGate has returned.
    void dipGate()
    {
        MainWindow *w = makeWindow(QString(), QString());
        w->sl_ReceiveMessage(answerOf(protocol_Grelt_T::Type_ReadDip, QByteArray(1, '\x01')));
        QString text;
        bool retryAtFirst = true;
        bool retryAfterOff = false;
        // While the box is open the next DIP answer allows configuring: Retry goes on.
        QTimer::singleShot(50, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            text = box->text();
            retryAtFirst = box->button(QMessageBox::Retry)->isEnabled();
            // The lower three bits change from 001 to 000 while the box is open. Retry must become
            // enabled at once, without the box being closed and opened again.
            w->sl_ReceiveMessage(answerOf(protocol_Grelt_T::Type_ReadDip, QByteArray(1, '\0')));
            retryAfterOff = box->button(QMessageBox::Retry)->isEnabled();
            QCOMPARE(box->button(QMessageBox::Retry)->text(), QStringLiteral("Повторить"));
            box->button(QMessageBox::Retry)->click();
        });
        QVERIFY(w->dipGate(false));
        QVERIFY(!retryAtFirst);
        QVERIFY(retryAfterOff);
        QVERIFY(text.startsWith(QStringLiteral("Выставленное положение dip-переключателей Т1, Т2, Т3 запрещает запись")));

        // "Закрыть" gives up; the factory reset has its own text.
        w->sl_ReceiveMessage(answerOf(protocol_Grelt_T::Type_ReadDip, QByteArray(1, '\x02')));
        // With 0x02 the gate is shut again, since the permission given by the earlier zero byte
        // does not last beyond the next answer. Cancel makes dipGate return false.
        QTimer::singleShot(50, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            text = box->text();
            box->button(QMessageBox::Cancel)->click();
        });
        QVERIFY(!w->dipGate(true));
        QVERIFY(text.contains(QStringLiteral("запрещает сброс до заводских настроек")));
    }

    void dipWithoutPayloadIsBad()
    {
        MainWindow *w = makeWindow(QString(), QString());
        QSignalSpy sent(w, &MainWindow::sig_SendMessage);
        w->sl_ReceiveMessage(answerOf(protocol_Grelt_T::Type_ReadDip, QByteArray()));
        // An answer that came but has no switch byte is treated as a failed read: the request goes
        // out once more, now as try 2, and the device does not count as connected.
        QCOMPARE(sent.count(), 1); // sent again
        QCOMPARE(sent.at(0).at(0).value<message>().getTryCount(), quint8(2));
        QVERIFY(portState() != QStringLiteral("Прибор подключен"));
        // The third failure: silent device, unknown switches.
        w->sl_ChangeStatePort(Transmitter::statePortText(0), Transmitter::statePortStyle(0));
        // The third try is not repeated, so the count of sent messages stays at 1. The port state
        // was set back to connecting just before, which lets the change to silent be seen as the
        // effect of this message.
        w->sl_ReceiveMessage(silentAnswer(protocol_Grelt_T::Type_ReadDip, 3));
        QCOMPARE(sent.count(), 1);
        QCOMPARE(portState(), QStringLiteral("Прибор не отвечает"));
        QCOMPARE(portStyle(), kRed);
        const QImage unknown = QPixmap(QStringLiteral(":/icons/UnActive.png")).toImage();
        QVERIFY(pictureOf(w, "label_DIP_T1") == unknown);
        QVERIFY(!child<QFrame>(w, "F_ConfigDevice")->isEnabled());
    }

    // A retried DIP read can be overtaken by the next second's fresh one: three
    // failed reads in a row make the device silent whichever tries they were.
    // Try 0 stands for a good answer.
    void silentAfterThreeFailedReads_data()
    {
        QTest::addColumn<QList<int>>("tries");
        QTest::addColumn<bool>("silent");
        QTest::newRow("first and two retries") << QList<int>{1, 2, 3} << true;
        QTest::newRow("retries overtaken") << QList<int>{1, 1, 1} << true;
        QTest::newRow("one retry served") << QList<int>{1, 2, 1} << true;
        // The good answer ends the run of failures: four reads fail in total, but only two follow
        // the 0, so the device is not silent yet.
        QTest::newRow("good answer between") << QList<int>{1, 1, 0, 1, 2} << false;
        QTest::newRow("two failures") << QList<int>{1, 1} << false;
    }

    void silentAfterThreeFailedReads()
    {
        QFETCH(QList<int>, tries);
        QFETCH(bool, silent);
        MainWindow *w = makeWindow(QString(), QString());
        // Each row starts from the same connecting state, whatever the construction's own port
        // choice has brought up.
        w->sl_ChangeStatePort(Transmitter::statePortText(0), Transmitter::statePortStyle(0));
        for (int t : tries) {
            if (t == 0)
                w->sl_ReceiveMessage(answerOf(protocol_Grelt_T::Type_ReadDip, QByteArray(1, '\0')));
            else
                w->sl_ReceiveMessage(silentAnswer(protocol_Grelt_T::Type_ReadDip, quint8(t)));
        }
        // Both outcomes go through one comparison: the text must be the silent one for the rows
        // marked true and must be anything else for the others.
        QCOMPARE(portState() == QStringLiteral("Прибор не отвечает"), silent);
    }

    void timeAnswers_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QString>("shown");
        // Four zero bytes are a valid time and are shown as the start of 1970. The question marks
        // are kept for a payload of the wrong length, be it too short or too long.
        QTest::newRow("zero") << QByteArray(4, '\0') << QStringLiteral("01.01.1970 00:00:00");
        QTest::newRow("three bytes") << QByteArray(3, '\0') << QStringLiteral("??????????");
        QTest::newRow("five bytes") << QByteArray(5, '\0') << QStringLiteral("??????????");
        // The bytes are read lowest first: 7f 99 cf 61 is 0x61cf997f, or 1640995199 seconds, one
        // second before the year 2022.
        QTest::newRow("2021") << QByteArray::fromHex("7f99cf61") << QStringLiteral("31.12.2021 23:59:59");
    }

    void timeAnswers()
    {
        QFETCH(QByteArray, payload);
        QFETCH(QString, shown);
        MainWindow *w = makeWindow(QString(), QString());
        w->sl_ReceiveMessage(answerOf(protocol_Grelt_T::Type_ReadTime, payload));
        QCOMPARE(child<QLabel>(w, "labelDeviceTime")->text(), shown);
        // A bad answer leaves the label as it was.
        w->sl_ReceiveMessage(silentAnswer(protocol_Grelt_T::Type_ReadTime, 1));
        QCOMPARE(child<QLabel>(w, "labelDeviceTime")->text(), shown);
    }

    void timeNotSetWarning()
    {
        MainWindow *w = makeWindow(QString(), QString());
        // The port state is led through connecting to connected first, because the warning is
        // counted once per connection and this connection has to be a new one.
        w->sl_ChangeStatePort(Transmitter::statePortText(0), Transmitter::statePortStyle(0));
        w->sl_ReceiveMessage(answerOf(protocol_Grelt_T::Type_ReadDip, QByteArray(1, '\0')));
        QCOMPARE(portState(), QStringLiteral("Прибор подключен"));
        QSignalSpy setTime(child<QPushButton>(w, "pushButtonSetDeviceTime"), &QPushButton::clicked);
        const QString title = QStringLiteral("Ошибка времени прибора");
        // The warning opens the clock dialog: closed as soon as it shows.
        QTimer closer;
        // Runs every 20 ms rather than once, since the moment at which the clock dialog opens
        // depends on the delayed warning. Without it the dialog would stay open with nobody to
        // close it.
        connect(&closer, &QTimer::timeout, w, [w] {
            if (w->getSettingTime()->isVisible())
                w->getSettingTime()->close();
        });
        closer.start(20);
        // State 3 with an empty payload is the device's answer that its clock is not set, as
        // opposed to a request without an answer.
        w->sl_ReceiveMessage(answerOf(protocol_Grelt_T::Type_ReadTime, QByteArray(), 3));
        QCOMPARE(boxesTitled(title), 0); // 200 ms later
        QTRY_COMPARE(boxesTitled(title), 1);
        QCOMPARE(setTime.count(), 1);
        w->sl_ReceiveMessage(answerOf(protocol_Grelt_T::Type_ReadTime, QByteArray(), 3));
        // Longer than the 200 ms delay of the warning, so a second box would have shown up by now.
        QTest::qWait(300);
        QCOMPARE(boxesTitled(title), 1); // once per connection
        for (const auto &a : dialogs->asked()) {
            if (a.title == title)
                QCOMPARE(a.text, QStringLiteral("Время прибора не установлено! Установите время в прибор"));
        }
    }

    void setTimeAnswers()
    {
        MainWindow *w = makeWindow(QString(), QString());
        w->sl_ReceiveMessage(answerOf(protocol_Grelt_T::Type_SetTime, QByteArray()));
        QCOMPARE(dialogs->asked().size(), 1);
        QCOMPARE(dialogs->asked().at(0).text, QStringLiteral("Время успешно установлено"));
        // The success message closes itself after 2000 ms. The same request answered with state 3
        // gives a critical box instead.
        QCOMPARE(dialogs->asked().at(0).closeAfterMs, 2000);
        w->sl_ReceiveMessage(answerOf(protocol_Grelt_T::Type_SetTime, QByteArray(), 3));
        QCOMPARE(dialogs->asked().size(), 2);
        QCOMPARE(dialogs->asked().at(1).icon, Dialogs::Icon::Critical);
        QCOMPARE(dialogs->asked().at(1).title, QStringLiteral("Установка времени"));
        QCOMPARE(dialogs->asked().at(1).text, QStringLiteral("Ошибка установки времени.\nВремя не было установлено"));
    }

    void typeZeroChangesNothing()
    {
        MainWindow *w = makeWindow(QString(), QString());
        QSignalSpy sent(w, &MainWindow::sig_SendMessage);
        const QString before = portState();
        // The payload would be a valid switch byte; with type 0 it must not be taken as one, nor
        // may the message be sent again as a failure.
        w->sl_ReceiveMessage(answerOf(0, QByteArray(1, '\0')));
        QCOMPARE(portState(), before);
        QCOMPARE(sent.count(), 0);
    }

    // ---- against the simulated device ----

    void connectsAndPolls()
    {
        MainWindow *w = connectToSim();
        QTRY_COMPARE_WITH_TIMEOUT(portState(), QStringLiteral("Прибор подключен"), 8000);
        QCOMPARE(portStyle(), kGreen);
        QCOMPARE(child<QTabWidget>(w, "tabWidget")->currentIndex(), 0);
        QCOMPARE(child<QComboBox>(w, "comboBoxPorts")->currentText(), sim->portPath());
        QTRY_VERIFY_WITH_TIMEOUT(child<QLabel>(w, "labelNameDevice")->text() != QStringLiteral("----------"), 8000);
        QTRY_VERIFY(child<QLabel>(w, "labelConsumSerNumber")->text() != QStringLiteral("----------"));
        // Command 0x18 is awaited before the list is copied, so that the copy is not taken in the
        // middle of the first reading. The counts that follow then prove that 0x11, 0x16 and 0x18
        // went out once each.
        QTRY_COMPARE_WITH_TIMEOUT(commands(sim->requests()).count(0x18), 1, 8000);
        const QList<quint8> seen = commands(sim->requests());
        QCOMPARE(seen.count(0x11), 1);
        QCOMPARE(seen.count(0x16), 1);
        QCOMPARE(seen.count(0x18), 1);
        QVERIFY(!child<QLabel>(w, "labelDeviceTime")->text().contains(QLatin1String("---")));

        // The read-all done, each polled second asks the time, then the DIP
        // switches, and nothing else. Two seconds handled back to back (a
        // busy window) queue the second one's requests only where the same
        // request does not wait yet, so the pairs may merge.
        QTest::qWait(300);
        sim->clearRequests();
        // 2600 ms hold two full polling seconds with two requests each, hence the lower bound of 4
        // below.
        QTest::qWait(2600);
        const QList<quint8> polled = commands(sim->requests());
        QVERIFY2(polled.size() >= 4, qPrintable(QString::number(polled.size())));
        for (quint8 command : polled)
            QVERIFY2(command == 0x12 || command == 0x17, qPrintable(QString::number(command, 16)));
        QVERIFY(polled.contains(0x12));
        QVERIFY(polled.contains(0x17));
        QCOMPARE(w->settings().lastNamePort, sim->portPath());
    }

    void silentDeviceAndBack()
    {
        MainWindow *w = connectToSim();
        QTRY_COMPARE_WITH_TIMEOUT(portState(), QStringLiteral("Прибор подключен"), 8000);
        QTRY_VERIFY_WITH_TIMEOUT(child<QLabel>(w, "labelNameDevice")->text() != QStringLiteral("----------"), 8000);
        QTest::qWait(300);
        sim->setFault(SimDevice::Fault::Silence);
        // Two failed DIP reads change nothing visible; the third does.
        QTest::qWait(1500);
        QCOMPARE(portState(), QStringLiteral("Прибор подключен"));
        // The DIP read and its repeats, each after the transmitter's own, take
        // some 10 s unloaded: room for a machine that runs other tests beside.
        QTRY_COMPARE_WITH_TIMEOUT(portState(), QStringLiteral("Прибор не отвечает"), 20000);
        QCOMPARE(portStyle(), kRed);
        QCOMPARE(child<QLabel>(w, "labelDeviceTime")->text(), QStringLiteral("----------"));
        QVERIFY(!child<QPushButton>(w, "pushButtonSetDeviceTime")->isEnabled());

        // The record is emptied while the device is still silent, so that no request sent after
        // its return can be lost from the count.
        sim->clearRequests();
        sim->setFault(SimDevice::Fault::None);
        QTRY_COMPARE_WITH_TIMEOUT(portState(), QStringLiteral("Прибор подключен"), 8000);
        QTest::qWait(2500);
        QCOMPARE(commands(sim->requests()).count(0x11), 1); // one new read-all, later answers none
    }

    void disconnectShowsPortState()
    {
        MainWindow *w = connectToSim();
        QTRY_COMPARE_WITH_TIMEOUT(portState(), QStringLiteral("Прибор подключен"), 8000);
        // The port itself vanishes here, unlike the silence above where it stays open. The panel
        // shows the link's text for a missing port, not the one for a silent device, and the port
        // box is free for a new choice.
        sim->disconnect();
        QTRY_COMPARE_WITH_TIMEOUT(portState(), QStringLiteral("Порт не найден"), 8000);
        QCOMPARE(portStyle(), kRed);
        QVERIFY(child<QComboBox>(w, "comboBoxPorts")->isEnabled());
        QVERIFY(!child<QPushButton>(w, "pushButtonWriteConfig")->isEnabled());
        QCOMPARE(child<QLabel>(w, "labelDeviceTime")->text(), QStringLiteral("----------"));
    }
};

// Supplies main() for the test class. The class is declared in a .cpp file, so its generated moc
// code has to be included below it.
CORVALDE_PROGRAM_TEST_MAIN(TestNebrixMainWindowDevice, setNebrixApplicationFont)
#include "tst_nebrix_mainwindow_device.moc"
