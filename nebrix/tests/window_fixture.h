#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <memory>

#include "testing/support/scripteddialogs.h"
#include "testing/support/tempfolder.h"

// What the main window's tests share.
namespace window_fixture {

// "Setting.cfg" as the window writes its defaults; the remembered port and
// the USB filter given where a test needs them.
inline QByteArray settingFile(const QString &port = QString(), const char *pid = "5740", const char *vid = "483")
{
    return QByteArrayLiteral("Current_Language=\"ru_RU\"\n"
                             "All_Language=\"ru_RU\"(Русский);\"en_EN\"(English);\n"
                             "Last_Name_Port=\"")
           + port.toUtf8() + QByteArrayLiteral("\"\nFilter_Port_PID=") + pid + QByteArrayLiteral("\nFilter_Port_VID=")
           + vid + QByteArrayLiteral("\nFirmware=\"\"\nFormat_Date_Log=\"dd.MM.yyyy\"\n");
}

// A widget of the form by its object name; a missing one ends the test run.
template <class T> T *child(QWidget *w, const char *name)
{
    T *c = w->findChild<T *>(QLatin1String(name));
    if (!c)
        qFatal("no widget %s", name);
    return c;
}

// The offscreen platform does not maximize to the screen set: the same by
// hand, the window's frame filling the screen's available geometry.
inline void maximizeByHand(QWidget *w)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame = w->frameGeometry();
    const QRect inner = w->geometry();
    w->setGeometry(available.adjusted(inner.left() - frame.left(), inner.top() - frame.top(),
                                      inner.right() - frame.right(), inner.bottom() - frame.bottom()));
}

// A window's close ends the application's loop even where none runs, and the
// next loop would end at once: one short loop clears it.
inline void clearPendingQuit()
{
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

// Each test in a fresh working folder with its scripted answers; leaving puts
// back the previous folder and an empty extra port list.
struct TestPlace
{
    QString startFolder;
    std::unique_ptr<corvalde::testing::TempFolder> folder;
    std::unique_ptr<corvalde::testing::ScriptedDialogs> dialogs;

    bool enterPlace()
    {
        startFolder = QDir::currentPath();
        folder = std::make_unique<corvalde::testing::TempFolder>();
        dialogs = std::make_unique<corvalde::testing::ScriptedDialogs>();
        return QDir::setCurrent(folder->path());
    }
    void leavePlace()
    {
        dialogs.reset();
        qunsetenv("CORVALDE_EXTRA_PORTS");
        clearPendingQuit();
        QDir::setCurrent(startFolder);
        folder.reset();
    }
};

} // namespace window_fixture
