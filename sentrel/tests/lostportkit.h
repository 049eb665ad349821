#pragma once

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "sentrel/exchange/comport.h"
#include "sentrel/forms/panelmainform.h"
#include "sentrel/forms/panelport.h"
#include "sentrel/tests/adaptertestkit.h"
#include "testing/support/scripteddialogs.h"

// The adapter simulator closing its end of the line in the middle of a read,
// and what either configurator's main window must show for it.
enum class LostAt { WakeUp, Identification, Image };
Q_DECLARE_METATYPE(LostAt)

inline void addLostReadRows()
{
    QTest::addColumn<LostAt>("at");
    QTest::newRow("wake-up") << LostAt::WakeUp;
    QTest::newRow("identification") << LostAt::Identification;
    QTest::newRow("image") << LostAt::Image;
}

inline void closeSimulatorAt(SimHost &host, LostAt at)
{
    using corvalde::sim::AdapterSim;
    using corvalde::sim::SimDevice;
    host.configure([at](AdapterSim *s) {
        switch (at) {
        case LostAt::WakeUp:
            s->setFault(SimDevice::Fault::Disconnect);
            break;
        case LostAt::Identification:
            QObject::connect(s, &SimDevice::requestReceived, s, [s](const QByteArray &raw) {
                if (raw == "I")
                    s->setFault(SimDevice::Fault::Disconnect);
            });
            break;
        case LostAt::Image:
            // A third of the image goes out, then the line is gone.
            s->setReadLength(AdapterSim::kImageSize / 3);
            QObject::connect(s, &SimDevice::answerSent, s, [s](const QByteArray &bytes) {
                if (bytes.size() == AdapterSim::kImageSize / 3)
                    QTimer::singleShot(0, s, [s] { s->disconnect(); });
            });
            break;
        }
    });
}

// Clicks "Прочитать" with the simulator closing at the given point, then once
// more. The port is a link in folder to the simulator's terminal, gone with the
// device (as the node of a pulled adapter), so that a terminal another test
// opens under the freed number is not taken for it.
inline void checkLostRead(PanelMainForm &form, SimHost &host, corvalde::testing::ScriptedDialogs &dialogs, LostAt at,
                          const QString &folder)
{
    const QString port = QDir(folder).filePath(QStringLiteral("adapter"));
    QVERIFY(QFile::link(host.sim->portPath(), port));
    form.Port->ComPort->setPort(port);
    const QString shown = form.LabelInfoCOM->text();
    const QString lostText = QStringLiteral("Порт %1 отключен").arg(port);
    closeSimulatorAt(host, at);
    form.ButtonRead->click();
    QTRY_COMPARE(dialogs.messageTexts().size(), 1);
    QTest::qWait(100);
    QCOMPARE(dialogs.messageTexts(), QStringList{lostText});
    QCOMPARE(dialogs.asked().first().title, QStringLiteral("Ошибка"));
    const QString log = form.MemoDescription->toPlainText();
    QVERIFY2(log.contains(lostText), qPrintable(log));
    QVERIFY2(!log.contains(QStringLiteral("Микросхема памяти")), qPrintable(log));
    QVERIFY2(!log.contains(QStringLiteral("is not a valid")), qPrintable(log));
    QVERIFY(!form.Port->ComPort->isOpen());
    QCOMPARE(form.LabelConnected->text(), QStringLiteral("Отключено от"));
    QCOMPARE(form.LabelInfoCOM->text(), shown); // the port name alone, as before
    QVERIFY(form.ButtonRead->isEnabled());
    QVERIFY(QFile::remove(port));

    // The second read opens the port anew, or says which port it could not open.
    form.ButtonRead->click();
    QTRY_COMPARE(dialogs.messageTexts().size(), 2);
    QTest::qWait(100);
    QCOMPARE(dialogs.messageTexts().size(), 2);
    QVERIFY2(dialogs.messageTexts().last().contains(port), qPrintable(dialogs.messageTexts().last()));
    QVERIFY(!dialogs.messageTexts().last().contains(QStringLiteral("Неизвестная ошибка")));
}

// An ini file that cannot be written at close, whether the window is closed or
// the menu item is chosen: one box naming the file and the reason, and the window goes.
inline void addSettingsCloseRows()
{
    QTest::addColumn<bool>("byMenu");
    QTest::newRow("window closed") << false;
    QTest::newRow("menu item") << true;
}

inline void checkSettingsNotWrittenAtClose(PanelMainForm &form, corvalde::testing::ScriptedDialogs &dialogs,
                                           const QString &ini, bool byMenu)
{
    form.show();
    if (byMenu)
        form.MainMenuClose->trigger();
    else
        form.close();
    QCOMPARE(dialogs.messageTexts().size(), 1);
    const QString text = dialogs.messageTexts().first();
    const QString head = QStringLiteral("Не удалось записать файл %1: ").arg(QDir::toNativeSeparators(ini));
    QVERIFY2(text.startsWith(head) && text.size() > head.size(), qPrintable(text));
    QCOMPARE(dialogs.asked().first().icon, corvalde::Dialogs::Icon::Critical);
    QVERIFY(!form.isVisible());
}
