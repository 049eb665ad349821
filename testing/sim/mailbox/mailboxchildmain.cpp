// The engine's Relvane child as a stand-in, started by the engine as Relvane is:
//   corvalde-mailbox-child LANGUAGE KEY DEVICE VERSION
// It attaches to the segment under KEY and logs to "mailbox-child.log" beside
// itself; "mailbox-child.script" there holds the lines it writes (see
// MailboxChild; the word "deaf" there makes it ignore SIGTERM). It ends on "0: Exit", when it cannot attach (exit code 1), or
// after a minute, so that a test that lost it leaves nothing behind.
#include <csignal>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

#include "testing/sim/mailbox/mailboxchild.h"

using corvalde::sim::MailboxChild;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QDir folder(QCoreApplication::applicationDirPath());
    MailboxChild child(folder.filePath(QStringLiteral("mailbox-child.log")));
    const QStringList args = app.arguments().mid(1);
    child.log("args: " + args.join(QLatin1Char('|')).toLocal8Bit());
    QFile script(folder.filePath(QStringLiteral("mailbox-child.script")));
    if (script.open(QIODevice::ReadOnly)) {
        QList<QByteArray> lines = script.readAll().split('\n');
        // "deaf": SIGTERM is ignored too, as by a hung Relvane; only a kill ends it.
        if (lines.removeAll("deaf") > 0)
            ::signal(SIGTERM, SIG_IGN);
        child.setScript(lines);
    }
    if (args.size() != 4 || !child.attach(args.at(1)))
        return 1;
    QObject::connect(&child, &MailboxChild::exitRequested, &app, &QCoreApplication::quit);
    QTimer::singleShot(60000, &app, &QCoreApplication::quit);
    return app.exec();
}
