/*
 * Drives the window inside the test process and checks what it writes, shows and signals. make()
 * builds a window on a fixed command line with the shared buffer as its output, and small helpers
 * map a channel index of 0 to 3 to the form's differently named controls. The tests then act as a
 * user would, through choose(), setValue() and mouse presses, and compare the buffer, the labels
 * and the closeWidget signal. Since the buffer is shared, each call of make() empties it, so a
 * test must read it before making another window.
 */
#include <QBuffer>
#include <QLayout>
#include <QSignalSpy>

#include "drevick/sonvethwidget.h"
#include "drevick/sonvethwidgetform.h"
#include "testing/support/clippedtexts.h"
#include "testing/support/testmain.h"
#include "testing/support/windowfit.h"

namespace {

// Written while the window is constructed, so it precedes the answer in the buffer, and tests
// compare against kAccepted plus the answer.
const QByteArray kAccepted = "Debug Check_Arguments: Debug _length_arguments_OK Debug _header_arguments_OK "
                             "Debug _model_device_OK ";

// argv as main() hands it over.
struct Args
{
    explicit Args(const QStringList &list)
    {
        for (const QString &a : list)
            storage.append(a.toLocal8Bit());
        // Runs over the stored arrays by reference, once storage is complete. Pointers taken from
        // loop copies would dangle, and appending later could move what they refer to.
        for (QByteArray &a : storage)
            pointers.append(a.data());
        // C's argv ends with a null pointer that argc does not count, hence argc() uses the size
        // of storage.
        pointers.append(nullptr);
    }
    int argc() const { return storage.size(); }
    char **argv() { return pointers.data(); }
    QList<QByteArray> storage;
    QVector<char *> pointers;
};

// What the user does with one channel, in this order: mode, unit, value.
struct ChannelChoice
{
    int channel = 0; // 0..3
    // Index in the mode box; 0 leaves the channel unchanged.
    int mode = 0;
    int unit = -1; // -1: not touched
    // -1 leaves the spin box alone; 0 cannot mean that, because it is a real value, the one for no
    // limit.
    int value = -1;
};

} // namespace

// Lets the list be a test data column; the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(QList<ChannelChoice>)

class TestDrevickWidget : public QObject
{
    Q_OBJECT

    QBuffer out;

    // The caller owns the window, which has no parent. The argument strings die when this returns,
    // so the window can use argv only during construction.
    SonvethWidget *make(const QString &model, const QString &address = QStringLiteral("5"))
    {
        // QBuffer ignores setData while it is open, so it must be closed first or the previous
        // window's output would remain.
        out.close();
        out.setData(QByteArray());
        out.open(QIODevice::WriteOnly);
        Args args({QStringLiteral("Drevick"), QStringLiteral("ASH"), model, address});
        return new SonvethWidget(args.argc(), args.argv(), nullptr, &out);
    }

    // The array order defines the channel index, and the helpers below must keep the same order; k
    // is not checked.
    static QComboBox *modeBox(SonvethWidget *w, int k)
    {
        Ui_SonvethWidget *ui = w->form();
        QComboBox *boxes[] = {ui->soundModeComboBox, ui->ledModeComboBox, ui->ModeComboBox_3, ui->ModeComboBox_4};
        return boxes[k];
    }
    static QComboBox *unitBox(SonvethWidget *w, int k)
    {
        Ui_SonvethWidget *ui = w->form();
        QComboBox *boxes[] = {ui->soundTimeModeBox, ui->ledTimeModeBox, ui->timeModeBox_3, ui->timeModeBox_4};
        return boxes[k];
    }
    static QSpinBox *spin(SonvethWidget *w, int k)
    {
        Ui_SonvethWidget *ui = w->form();
        QSpinBox *boxes[] = {ui->soundTimeSpinBox, ui->ledTimeSpinBox, ui->timeSpinBox_3, ui->timeSpinBox_4};
        return boxes[k];
    }
    static QLabel *result(SonvethWidget *w, int k)
    {
        Ui_SonvethWidget *ui = w->form();
        QLabel *labels[] = {ui->soundResultLabel, ui->ledResultLabel, ui->ResultLabel_3, ui->ResultLabel_4};
        return labels[k];
    }
    static QFrame *timeFrame(SonvethWidget *w, int k)
    {
        Ui_SonvethWidget *ui = w->form();
        QFrame *frames[] = {ui->soundTimeFrame, ui->ledTimeFrame, ui->TimeFrame_3, ui->TimeFrame_4};
        return frames[k];
    }
    // A user's choice: the combo moves and reports it.
    static void choose(QComboBox *box, int index)
    {
        // setCurrentIndex does not emit activated, which Qt keeps for user actions, so the signal
        // is sent by hand. This also works on a disabled box.
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

private slots:
    // Failing here stops the whole run, because the expected sizes depend on the screen.
    void initTestCase() { QVERIFY(corvalde::testing::setScreenSize(corvalde::testing::kSmallScreen)); }

    void answer_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QList<ChannelChoice>>("choices");
        QTest::addColumn<QByteArray>("answer");

        // The answer has a pair of numbers for each channel, mode and time, and 255 255 for an
        // unchanged channel. Mode indexes 1 to 4 are sent as 0 to 3, so index 4 becomes 3; unit 0
        // sends the value as it is, here 6.
        QTest::newRow("19: channel 1 at 1 Hz, 10 s x 6")
            << "19" << QList<ChannelChoice>{{0, 4, 0, 6}} << QByteArray("3 6 255 255 255 255 255 255");
        QTest::newRow("19: channel 1 off at 0")
            << "19" << QList<ChannelChoice>{{0, 1, -1, 0}} << QByteArray("0 0 255 255 255 255 255 255");
        // In seconds the time is sent as 192 plus the value: 192 + 30 = 222. Model 17 answers for
        // two channels only.
        QTest::newRow("17: channel 2 continuous, 1 s x 30")
            << "17" << QList<ChannelChoice>{{1, 2, 1, 30}} << QByteArray("255 255 1 222");
        // 273 is 256 + 17, so its low byte is 17. The time 191 is the largest in the unit of 10
        // seconds.
        QTest::newRow("273 counts as 17") << "273" << QList<ChannelChoice>{{0, 3, 0, 191}} << QByteArray("2 191 255 255");
        // A disabled spin box still sends what it holds.
        QTest::newRow("19: once after an earlier 12")
            << "19" << QList<ChannelChoice>{{0, 2, 0, 12}, {0, 5, -1, -1}}
            << QByteArray("8 12 255 255 255 255 255 255");
        // Mode indexes 5 to 7 are sent as 8 to 10, so 6 becomes 9 and 7 becomes 10. The times are
        // 192 + 1 = 193 and 192 + 62 = 254, and 0 for the untouched spin boxes.
        QTest::newRow("19: every channel")
            << "19"
            << QList<ChannelChoice>{{0, 3, 1, 1}, {1, 6, -1, -1}, {2, 4, 1, 62}, {3, 7, -1, -1}}
            << QByteArray("2 193 9 0 3 254 10 0");
        // Zero seconds is sent as 0, not as 192 + 0.
        QTest::newRow("19: seconds at 0 mean no limit")
            << "19" << QList<ChannelChoice>{{3, 2, 1, 0}} << QByteArray("255 255 255 255 255 255 1 0");
        // 100 seconds cannot be set: the maximum clamps to 62 (byte 254).
        QTest::newRow("19: seconds clamp to 62")
            << "19" << QList<ChannelChoice>{{1, 3, 0, 150}, {1, 3, 1, -1}} << QByteArray("255 255 2 254 255 255 255 255");
        // With no channel changed nothing is written, not even a row of 255s.
        QTest::newRow("19: everything unchanged") << "19" << QList<ChannelChoice>{} << QByteArray();
        // The mode alone decides: the spin box still holds 5, yet the channel counts as unchanged.
        QTest::newRow("17: back to unchanged")
            << "17" << QList<ChannelChoice>{{0, 4, 0, 5}, {0, 0, -1, -1}} << QByteArray();
    }

    void answer()
    {
        QFETCH(QString, model);
        QFETCH(QList<ChannelChoice>, choices);
        QFETCH(QByteArray, answer);
        std::unique_ptr<SonvethWidget> w(make(model));
        QSignalSpy closed(w.get(), &SonvethWidget::closeWidget);
        // The unit comes before the value because it sets the spin box's maximum, which would
        // clamp a value set earlier.
        for (const ChannelChoice &c : choices) {
            choose(modeBox(w.get(), c.channel), c.mode);
            if (c.unit >= 0)
                choose(unitBox(w.get(), c.channel), c.unit);
            if (c.value >= 0)
                spin(w.get(), c.channel)->setValue(c.value);
        }
        QTest::mousePress(w->form()->setButton, Qt::LeftButton);
        QCOMPARE(closed.count(), 1); // on the press, not the release
        QCOMPARE(out.data(), kAccepted + answer);
    }

    void cancelWritesNothing()
    {
        std::unique_ptr<SonvethWidget> w(make(QStringLiteral("19")));
        QSignalSpy closed(w.get(), &SonvethWidget::closeWidget);
        // With a mode chosen, the set button would write an answer, so an empty one here is due to
        // the cancel button.
        choose(modeBox(w.get(), 0), 4);
        QTest::mousePress(w->form()->cancelButton, Qt::LeftButton);
        QCOMPARE(closed.count(), 1);
        QCOMPARE(out.data(), kAccepted);
    }

    void acceptedLayout_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("channels");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("firstModeLabel");
        QTest::newRow("19") << "19" << 4 << QSize(550, 500) << QStringLiteral("Режим работы канала 1:  ");
        QTest::newRow("17") << "17" << 2 << QSize(500, 300) << QStringLiteral("Режим работы звука:  ");
    }

    void acceptedLayout()
    {
        QFETCH(QString, model);
        QFETCH(int, channels);
        QFETCH(QSize, size);
        QFETCH(QString, firstModeLabel);
        std::unique_ptr<SonvethWidget> w(make(model, QStringLiteral("12")));
        QSignalSpy closed(w.get(), &SonvethWidget::closeWidget);
        w->show();
        QCOMPARE(out.data(), kAccepted);
        QCOMPARE(w->windowTitle(), QStringLiteral("Адрес 12. Установить режим работы"));
        // The design size, or wider where this machine's font needs it.
        QCOMPARE(w->size(), size.expandedTo(w->layout()->minimumSize()));
        QCOMPARE(w->minimumSize(), w->maximumSize());
        QCOMPARE(w->form()->modeLabel_1->text(), firstModeLabel);
        QCOMPARE(w->form()->chFrame_3->isHidden(), channels == 2);
        QCOMPARE(w->form()->chFrame_4->isHidden(), channels == 2);
        if (channels == 2) {
            QCOMPARE(w->form()->timeLabel_1->text(), QStringLiteral("Время работы звука:  "));
            QCOMPARE(w->form()->modeLabel_2->text(), QStringLiteral("Режим работы света:  "));
            QCOMPARE(w->form()->timeLabel_2->text(), QStringLiteral("Время работы света:  "));
        }
        // Runs over all four channels for model 17 too: its hidden channels are set up like the
        // shown ones.
        for (int k = 0; k < 4; ++k) {
            QCOMPARE(modeBox(w.get(), k)->count(), 8);
            QCOMPARE(modeBox(w.get(), k)->itemText(7), QStringLiteral("Трёхкртано"));
            QCOMPARE(unitBox(w.get(), k)->currentText(), QStringLiteral("10сек"));
            // Times in seconds are sent from 193 up, so a limit of 191 keeps the two units apart.
            QCOMPARE(spin(w.get(), k)->maximum(), 191);
            QCOMPARE(result(w.get(), k)->text(), QStringLiteral("  =  без ограничений"));
            QVERIFY(!timeFrame(w.get(), k)->isEnabled());
            QVERIFY(!unitBox(w.get(), k)->isEnabled());
        }
        // Waits three times the delay after which a refused command line closes the window, so a
        // wrongly started close would be counted.
        QTest::qWait(3 * SonvethWidget::kRefusedCloseDelayMs);
        QCOMPARE(closed.count(), 0); // an accepted command line keeps the window
    }

    void everyTextReadable_data()
    {
        QTest::addColumn<QString>("model");
        QTest::newRow("19") << "19";
        QTest::newRow("17") << "17";
    }

    void everyTextReadable()
    {
        QFETCH(QString, model);
        std::unique_ptr<SonvethWidget> w(make(model));
        w->show();
        // Texts are measured only once the window is on screen with its final layout.
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        const QStringList clipped = corvalde::testing::clippedTexts(w.get());
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1String("; "))));
    }

    void timeControlsFollowTheMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("timed");
        // Only modes 2, 3 and 4 take a time.
        const bool expected[8] = {false, false, true, true, true, false, false, false};
        for (int i = 0; i < 8; ++i)
            QTest::addRow("mode %d", i) << i << expected[i];
    }

    void timeControlsFollowTheMode()
    {
        QFETCH(int, mode);
        QFETCH(bool, timed);
        std::unique_ptr<SonvethWidget> w(make(QStringLiteral("19")));
        choose(modeBox(w.get(), 2), mode);
        QCOMPARE(timeFrame(w.get(), 2)->isEnabled(), timed);
        QCOMPARE(unitBox(w.get(), 2)->isEnabled(), timed);
        // A neighbouring channel must stay disabled, which shows that the slot acted on its own
        // channel only.
        QVERIFY(!timeFrame(w.get(), 1)->isEnabled());
    }

    void resultLabelFollowsUnitAndValue()
    {
        std::unique_ptr<SonvethWidget> w(make(QStringLiteral("19")));
        choose(modeBox(w.get(), 1), 2);
        // 191 x 10 = 1910 seconds. Switching to seconds lowers the maximum to 62 and clamps the
        // value; switching back raises the maximum but does not restore 191, so the label shows 62
        // x 10 = 620.
        spin(w.get(), 1)->setValue(191);
        QCOMPARE(result(w.get(), 1)->text(), QStringLiteral("  =  1910 сек."));
        choose(unitBox(w.get(), 1), 1);
        QCOMPARE(spin(w.get(), 1)->value(), 62);
        QCOMPARE(result(w.get(), 1)->text(), QStringLiteral("  =  62 сек."));
        QVERIFY(w->secondsUnit[1]);
        choose(unitBox(w.get(), 1), 0);
        QCOMPARE(spin(w.get(), 1)->value(), 62);
        QCOMPARE(spin(w.get(), 1)->maximum(), 191);
        QCOMPARE(result(w.get(), 1)->text(), QStringLiteral("  =  620 сек."));
        spin(w.get(), 1)->setValue(0);
        QCOMPARE(result(w.get(), 1)->text(), QStringLiteral("  =  без ограничений"));
        QCOMPARE(result(w.get(), 0)->text(), QStringLiteral("  =  без ограничений"));
    }
};

// The sizes and clipped texts depend on the font, so the program's own font function is handed to
// the test's main.
CORVALDE_PROGRAM_TEST_MAIN(TestDrevickWidget, setDrevickApplicationFont)
#include "tst_drevick_widget.moc"
