/*
 * Drives the firmware dialog from its opening instruction to its end and checks what the simulated
 * device received. init prepares a new simulator, a started link and scripted answers for each
 * test; openDialog then joins dialog and transmitter by signals in both directions. A full run
 * goes from the answered instruction to the reset request, the pause and the boot frames. The
 * dialog is deleted once it closes, so the tests watch dlg become null, and the finished handler
 * saves the progress bar's last state beforehand. A scripted answer has to be pushed before the
 * instruction is asked.
 */
#include <QImageReader>
#include <QLabel>
#include <QMovie>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "nebrix/tests/transmitter_fixture.h"
#include "nebrix/link/protocol_grelt_t.h"
#include "nebrix/ui/loading.h"
#include "testing/sim/fog/foggeneratorsim.h"
#include "testing/support/clippedtexts.h"
#include "testing/support/questionbox.h"
#include "testing/support/scripteddialogs.h"
#include "testing/support/testmain.h"
#include "testing/support/windowfit.h"
#include "nebrix/ui/mainwindow.h"

using corvalde::sim::FogGeneratorSim;
using corvalde::sim::SimDevice;
using corvalde::testing::QuestionBoxWatcher;
using corvalde::testing::ScriptedDialogs;
using corvalde::testing::settle;
using corvalde::testing::waitUntil;

namespace {

const char kInstruction[] = "Для загрузки ПО проделайте следующие действия:\n"
                            "1) зажмите и удерживайте в нажатом состоянии кнопку 'TAMPER' на плате управления\n"
                            "2) нажмите кнопку 'Продолжить'";
// Longer than the time between the reset and the reopened port.
constexpr int kTestPause = 1300;

QByteArray firmware(int size)
{
    // The bytes run 3, 10, 17 and so on, so a lost or shifted byte shows when the image is
    // compared with what the loader stored.
    QByteArray image(size, '\0');
    for (int i = 0; i < size; ++i)
        image[i] = char((i * 7 + 3) & 0xFF);
    return image;
}

// LEN + 2 must equal the size, so a cut frame does not count. The reset fails this too: it is six
// bytes long while its second byte is 3, and 3 + 2 is 5.
bool isBootFrame(const QByteArray &raw)
{
    // The loader's frames have a one-byte LEN; the reset is the device's FA 03 00 10.
    return raw.size() >= 5 && quint8(raw.at(0)) == 0xFA && quint8(raw.at(1)) + 2 == raw.size()
           && !raw.startsWith(QByteArray::fromHex("fa030010"));
}

} // namespace

// The firmware dialog, offscreen, against the fog generator's boot loader
// through the transmitter in its thread on a pty.
class TestNebrixLoading : public QObject
{
    Q_OBJECT

    std::unique_ptr<FogGeneratorSim> sim;
    LinkFixture link;
    std::unique_ptr<ScriptedDialogs> dialogs;
    // Goes null by itself when the dialog is deleted, which is how the tests see its end.
    QPointer<Loading> dlg;
    QByteArray image;
    QByteArray loaded; // what the loader holds once the image is complete
    QString finalFormat;
    // -1 means that the dialog has not finished yet; 0 would be a valid bar value.
    int finalValue = -1;
    int finalMaximum = -1;

    QProgressBar *bar() const { return dlg->findChild<QProgressBar *>(QStringLiteral("progressBar")); }
    QPushButton *button(const char *name) const { return dlg->findChild<QPushButton *>(QLatin1String(name)); }
    // The boot frames the transmitter sent.
    QList<QByteArray> bootFrames() const
    {
        QList<QByteArray> frames;
        for (const QByteArray &raw : link.rec->requestLog) {
            if (isBootFrame(raw))
                frames.append(raw);
        }
        return frames;
    }
    void openDialog(bool shortPause = true)
    {
        dlg = new Loading(nullptr, image, QStringLiteral("grelt.crypt"));
        // Set before show, so the shorter interval is in place before the reset can go out.
        if (shortPause)
            dlg->findChild<QTimer *>(QStringLiteral("pauseTimer"))->setInterval(kTestPause);
        // The transmitter lives in another thread, so its answers reach the dialog through the
        // event queue: none arrives until the test lets the event loop run.
        connect(dlg.data(), &Loading::sig_SendMessage, link.tx, &Transmitter::sl_AddRequestInQueue);
        connect(link.tx, &Transmitter::sig_SendAnswer, dlg.data(), &Loading::sl_receiveMessage);
        // bar() looks the widget up inside the dialog, so its state has to be read here, before
        // the dialog is deleted.
        connect(dlg.data(), &QDialog::finished, this, [this] {
            finalFormat = bar()->format();
            finalValue = bar()->value();
            finalMaximum = bar()->maximum();
        });
        dlg->show();
    }
    // Closed and deleted (a close from the test itself posts the deletion
    // outside any event loop, where processEvents leaves it).
    bool waitGone(int ms = 2000)
    {
        return waitUntil([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return dlg.isNull();
        }, ms);
    }
    // asked() grows over the whole test, so n is a running total and not the number of new
    // questions.
    bool waitInstruction(int n) const
    {
        return waitUntil([&] { return dialogs->asked().size() >= n; }, 2000);
    }

private slots:
    void initTestCase() { QVERIFY(corvalde::testing::setScreenSize(corvalde::testing::kSmallScreen)); }

    void init()
    {
        sim = std::make_unique<FogGeneratorSim>();
        QString error;
        QVERIFY2(sim->start(&error), qPrintable(error));
        connect(sim.get(), &FogGeneratorSim::imageComplete, this, [this](const QByteArray &b) { loaded = b; });
        loaded.clear();
        finalFormat.clear();
        finalValue = finalMaximum = -1;
        image = firmware(1000);
        link.start(false);
        // Needs the simulator started above, since it opens that simulator's port.
        link.choose(sim->portPath());
        QVERIFY(link.waitState(0));
        dialogs = std::make_unique<ScriptedDialogs>();
    }
    void cleanup()
    {
        // The dialog goes first, while the transmitter it is connected to still exists, and the
        // simulator goes after the link that uses its port. If the dialog has already deleted
        // itself, this deletes null, which does nothing.
        delete dlg.data();
        link.stop();
        sim.reset();
        dialogs.reset();
    }

    void instructionCancelledSendsNothing_data()
    {
        // Answers count the buttons from 1: 1 is "Продолжить" and 2 is "Отмена". 0 stands for a
        // box left without a button.
        QTest::addColumn<int>("answer");
        QTest::newRow("Отмена") << 2;
        QTest::newRow("Escape") << 0;
    }
    void instructionCancelledSendsNothing()
    {
        QFETCH(int, answer);
        dialogs->pushChoice(answer);
        openDialog();
        QVERIFY(waitUntil([&] { return dlg.isNull(); }, 2000));
        QCOMPARE(dialogs->asked().size(), 1);
        const ScriptedDialogs::Asked asked = dialogs->asked().first();
        QCOMPARE(asked.kind, QStringLiteral("choice"));
        QCOMPARE(asked.title, QStringLiteral("Загрузка ПО"));
        QCOMPARE(asked.text, QString::fromUtf8(kInstruction));
        QCOMPARE(asked.buttons, (QStringList{QStringLiteral("Продолжить"), QStringLiteral("Отмена")}));
        // Leaves time for a request sent by mistake to reach the simulator.
        settle(200);
        QVERIFY(sim->requests().isEmpty());
        QVERIFY(link.rec->answers.isEmpty());
    }

    // The real box: a warning with exactly its two buttons; Escape and the
    // title bar's close answer "Отмена", which sends nothing.
    void instructionBoxAsShown_data()
    {
        QTest::addColumn<QuestionBoxWatcher::Answer>("answer");
        QTest::newRow("Escape") << QuestionBoxWatcher::Answer::Escape;
        QTest::newRow("closed") << QuestionBoxWatcher::Answer::Close;
    }
    void instructionBoxAsShown()
    {
        QFETCH(QuestionBoxWatcher::Answer, answer);
        // With the scripted answers gone the dialog shows a real message box, which the watcher
        // reads and dismisses.
        dialogs.reset();
        QuestionBoxWatcher watcher(answer);
        openDialog();
        QVERIFY(waitUntil([&] { return dlg.isNull(); }, 2000));
        QCOMPARE(watcher.seen().size(), 1);
        const QuestionBoxWatcher::Seen seen = watcher.seen().first();
        QCOMPARE(seen.title, QStringLiteral("Загрузка ПО"));
        QCOMPARE(seen.text, QString::fromUtf8(kInstruction));
        QCOMPARE(seen.icon, int(QMessageBox::Warning));
        QCOMPARE(seen.buttons, (QStringList{QStringLiteral("Продолжить"), QStringLiteral("Отмена")}));
        settle(200);
        QVERIFY(sim->requests().isEmpty());
        QVERIFY(link.rec->answers.isEmpty());
    }

    void continueUploadsTheImage()
    {
        dialogs->pushChoice(1);
        openDialog();
        QVERIFY(waitInstruction(1));
        QVERIFY(waitUntil([&] { return !sim->requests().isEmpty(); }, 2000));
        QCOMPARE(sim->requests().first().left(4), QByteArray::fromHex("fa030010"));
        QVERIFY(!dlg.isNull());
        // The bar already spans the 11 blocks of the 1000-byte image, though none has been sent
        // yet.
        QCOMPARE(bar()->maximum(), 11);
        QCOMPARE(bar()->value(), 0);
        // Nothing during the pause.
        settle(kTestPause - 400);
        // After 1300 - 400 = 900 ms the reset is still the only request.
        QCOMPARE(sim->requests().size(), 1);
        QVERIFY(waitUntil([&] { return dlg.isNull(); }, 10000));
        QCOMPARE(bootFrames().size(), 11);
        QCOMPARE(loaded, image);
        // These values come from the finished handler, as the bar itself is gone by now.
        QCOMPARE(finalFormat, QStringLiteral("Программирование успешно завершено"));
        QCOMPARE(finalValue, 11);
        QCOMPARE(finalMaximum, 11);
    }

    // The boot loader gets the whole pause, measured where the first frame arrives.
    void firstFrameAfterTheWholePause()
    {
        // Context object for the connection below. It dies with this function and so cuts off a
        // slot that captures local variables, while sim lives on until cleanup.
        QObject arrivals;
        qint64 firstFrameAt = -1;
        connect(sim.get(), &SimDevice::requestReceived, &arrivals, [&](const QByteArray &raw) {
            // Keeps the first arrival; the later boot frames must not overwrite it.
            if (firstFrameAt < 0 && isBootFrame(raw))
                firstFrameAt = link.rec->clock.elapsed();
        });
        dialogs->pushChoice(1);
        // false leaves the dialog's own pause in force instead of kTestPause.
        openDialog(false);
        QVERIFY(link.waitAnswers(1, 3000));
        QCOMPARE(link.rec->answers.first().getType(), qint32(protocol_Grelt_T::Type_Reset));
        // Recorded before the dialog's own slot sees the same answer.
        const qint64 resetBackAt = link.rec->answerAt.first();
        QVERIFY(waitUntil([&] { return firstFrameAt >= 0; }, Loading::kResetPause + 5000));
        // Both times come from link.rec->clock, so they can be subtracted directly.
        QVERIFY2(firstFrameAt - resetBackAt >= Loading::kResetPause,
                 qPrintable(QStringLiteral("the first boot frame came %1 ms after the reset's answer")
                                .arg(firstFrameAt - resetBackAt)));
        QVERIFY(waitUntil([&] { return dlg.isNull(); }, 10000));
        QCOMPARE(loaded, image);
    }

    void failures_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("frames");
        // Two frames are accepted before the one that fails, and that one goes out three times: 2
        // + 3 = 5. In the silent case the very first boot frame already fails, which gives 3.
        QTest::newRow("status 01 three times") << "write error" << "Ошибка записи" << 5;
        QTest::newRow("silence") << "silence" << "Прибор не отвечает" << 3;
    }
    void failures()
    {
        QFETCH(QString, fault);
        QFETCH(QString, text);
        QFETCH(int, frames);
        // The fault is set before the dialog opens. Silence therefore covers the reset as well,
        // and the boot frames are expected even though the reset got no answer.
        if (fault == QLatin1String("write error"))
            sim->logic().bootLoader().setFailBlock(0);
        else
            sim->setFault(SimDevice::Fault::Silence);
        dialogs->pushChoice(1);
        openDialog();
        // dlg is tested first because bar() searches inside it.
        QVERIFY(waitUntil([&] { return !dlg.isNull() && bar()->format() == text; }, 12000));
        QCOMPARE(bootFrames().size(), frames); // the failing frame went out three times
        // Compares the last frame with the one two places earlier: indexes 4 and 2 for the write
        // error, 2 and 0 for silence.
        QCOMPARE(bootFrames().at(frames - 1), bootFrames().at(frames - 3));
        QCOMPARE(bar()->value(), bar()->maximum());
        QCOMPARE(button("ButtonAbort")->text(), QStringLiteral("Отменить"));
        QVERIFY(button("ButtonRepeat")->isVisible());
        // Beside the visible repeat button this one keeps its right edge at 211 + 121 = 332, the
        // same as 80 + 252 when it stands alone.
        QCOMPARE(button("ButtonAbort")->geometry(), QRect(211, 200, 121, 51));
        QVERIFY2(corvalde::testing::clippedTexts(dlg).isEmpty(),
                 qPrintable(corvalde::testing::clippedTexts(dlg).join(QLatin1Char('\n'))));
        QVERIFY(loaded.isEmpty());
        // Отменить closes it.
        QTest::mouseClick(button("ButtonAbort"), Qt::LeftButton);
        // The click came from the test itself, so waitGone has to deliver the posted deletion.
        QVERIFY(waitGone());
    }

    void abortStopsAndRepeatStartsOver()
    {
        dialogs->pushChoice(1);
        openDialog();
        QVERIFY(waitUntil([&] { return !sim->requests().isEmpty(); }, 2000));
        QCOMPARE(button("ButtonAbort")->geometry(), QRect(80, 200, 252, 51));
        QVERIFY(!button("ButtonRepeat")->isVisible());
        // format() returns the template as set; the bar puts the percentage in place of %p when it
        // builds its text.
        QCOMPARE(bar()->format(), QStringLiteral("Идет программирование... %p%"));
        QVERIFY2(corvalde::testing::clippedTexts(dlg).isEmpty(),
                 qPrintable(corvalde::testing::clippedTexts(dlg).join(QLatin1Char('\n'))));
        // The delay holds back the answer to the first boot frame, so that the abort falls between
        // that frame and its answer.
        sim->setAnswerDelay(400);
        QVERIFY(waitUntil([&] { return bootFrames().size() == 1; }, 5000));
        QTest::mouseClick(button("ButtonAbort"), Qt::LeftButton);
        QCOMPARE(bar()->format(), QStringLiteral("Программирование прервано"));
        // The answer to the frame in flight comes later and changes nothing.
        QVERIFY(link.waitAnswers(2, 3000));
        // The first answer was the reset's, the second the aborted frame's. If the late answer
        // started another frame, it would show up within these 300 ms.
        settle(300);
        QCOMPARE(bar()->format(), QStringLiteral("Программирование прервано"));
        QCOMPARE(bar()->value(), bar()->maximum());
        QCOMPARE(bootFrames().size(), 1);
        QVERIFY(dlg->findChild<QLabel *>(QStringLiteral("labelTamper"))->isHidden());

        sim->setAnswerDelay(0);
        // Pushed before the click, because the instruction is asked within the click itself: the
        // count is already 2 right after it.
        dialogs->pushChoice(1);
        QTest::mouseClick(button("ButtonRepeat"), Qt::LeftButton);
        QCOMPARE(dialogs->asked().size(), 2);
        QCOMPARE(bar()->value(), 0);
        QCOMPARE(bar()->format(), QStringLiteral("Идет программирование... %p%"));
        QVERIFY(!button("ButtonRepeat")->isVisible());
        QVERIFY(waitUntil([&] { return dlg.isNull(); }, 10000));
        QCOMPARE(loaded, image);
        QCOMPARE(finalFormat, QStringLiteral("Программирование успешно завершено"));
    }

    // An abort or a close while the device restarts sends no boot frame.
    void stopDuringThePauseSendsNoFrame_data()
    {
        QTest::addColumn<bool>("close");
        QTest::newRow("abort") << false;
        QTest::newRow("close") << true;
    }
    void stopDuringThePauseSendsNoFrame()
    {
        QFETCH(bool, close);
        dialogs->pushChoice(1);
        openDialog();
        QVERIFY(link.waitAnswers(1, 3000)); // the reset is back: the pause runs
        // 50 ms puts the stop well inside the 1300 ms pause.
        settle(50);
        if (close)
            dlg->close();
        else
            QTest::mouseClick(button("ButtonAbort"), Qt::LeftButton);
        // 1300 + 400 = 1700 ms outlast the pause, so a timer left running would betray itself by a
        // boot frame.
        settle(kTestPause + 400);
        QVERIFY(bootFrames().isEmpty());
        // An abort stops the upload but leaves the dialog open for a repeat; a close ends it.
        if (close)
            QVERIFY(waitGone());
        else
            QVERIFY(dlg->isVisible());
    }

    void smokeAnimationPlays()
    {
        QImageReader reader(QStringLiteral(":/icons/smoke.gif"));
        QVERIFY(reader.canRead());
        int frames = 0;
        // Decodes the animation to its end, so a broken frame in the middle is found as well as
        // one at the start.
        while (reader.canRead()) {
            const QImage frame = reader.read();
            QVERIFY2(!frame.isNull(), qPrintable(reader.errorString()));
            QCOMPARE(frame.size(), QSize(500, 271));
            ++frames;
        }
        QVERIFY(frames > 1);
        // 0 dismisses the instruction once it is asked. The checks below follow without a wait,
        // because the dismissal closes the dialog and dlg would become null.
        dialogs->pushChoice(0);
        openDialog();
        QCOMPARE(dlg->size(), QSize(402, 270));
        // Equal minimum and maximum sizes mean that the user cannot resize the dialog.
        QCOMPARE(dlg->minimumSize(), QSize(402, 270));
        QCOMPARE(dlg->maximumSize(), QSize(402, 270));
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Загрузка ПО"));
        QMovie *movie = dlg->findChild<QLabel *>(QStringLiteral("label"))->movie();
        QVERIFY(movie && movie->isValid());
        QCOMPARE(movie->state(), QMovie::Running);
    }
};

CORVALDE_PROGRAM_TEST_MAIN(TestNebrixLoading, setNebrixApplicationFont)
#include "tst_nebrix_loading.moc"
