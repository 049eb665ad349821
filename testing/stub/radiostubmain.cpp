// An outside radio configurator as the panel configurators start it: by file
// name, without arguments, in their own current folder. It appends what it
// was given to a record file, opens the port named on the first line of
// "configurator.ini" in its current folder (as the real ones do), keeps it for
// a while and ends. Tests steer it through the environment, which a started
// program inherits:
//   CORVALDE_STUB_RECORD    record file (none: nothing is recorded)
//   CORVALDE_STUB_DELAY_MS  time the port is held before the end (default 0)
//   CORVALDE_STUB_SEND      bytes written to the port once it is open
//   CORVALDE_STUB_EXIT      exit code (default 0)
// The record gets one line each, in this order:
//   start <own file name>
//   cwd <current folder>
//   args <count>, then "arg <argument>" for each
//   port <name from configurator.ini>   or "no-ini"
//   opened                              or "open-failed <error>"
//   sent <count>                        when CORVALDE_STUB_SEND is set
//   end
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSerialPort>
#include <QThread>

namespace {

class Record
{
public:
    explicit Record(const QString &path) : m_file(path)
    {
        if (!path.isEmpty())
            m_file.open(QIODevice::WriteOnly | QIODevice::Append);
    }
    void line(const QString &text)
    {
        if (!m_file.isOpen())
            return;
        m_file.write(text.toUtf8() + '\n');
        // The starting program may look at the record while this one still runs.
        m_file.flush();
    }

private:
    QFile m_file;
};

int envInt(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Record record(qEnvironmentVariable("CORVALDE_STUB_RECORD"));
    record.line(QStringLiteral("start ") + QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    record.line(QStringLiteral("cwd ") + QDir::currentPath());
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    record.line(QStringLiteral("args ") + QString::number(arguments.size()));
    for (const QString &argument : arguments)
        record.line(QStringLiteral("arg ") + argument);

    QSerialPort port;
    QFile ini(QDir::current().filePath(QStringLiteral("configurator.ini")));
    if (ini.open(QIODevice::ReadOnly)) {
        const QString name = QString::fromLocal8Bit(ini.readLine()).trimmed();
        record.line(QStringLiteral("port ") + name);
        port.setPortName(name);
        if (port.open(QIODevice::ReadWrite)) {
            record.line(QStringLiteral("opened"));
            const QByteArray send = qgetenv("CORVALDE_STUB_SEND");
            if (!send.isEmpty()) {
                port.write(send);
                port.waitForBytesWritten(2000);
                record.line(QStringLiteral("sent ") + QString::number(send.size()));
            }
        } else {
            record.line(QStringLiteral("open-failed ") + port.errorString());
        }
    } else {
        record.line(QStringLiteral("no-ini"));
    }

    const int delayMs = envInt("CORVALDE_STUB_DELAY_MS", 0);
    if (delayMs > 0)
        QThread::msleep(static_cast<unsigned long>(delayMs));
    port.close();
    record.line(QStringLiteral("end"));
    return envInt("CORVALDE_STUB_EXIT", 0);
}
