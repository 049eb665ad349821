// Stands for the mode tool as Varnock starts it: records its arguments, writes
// a scripted answer to its standard output and ends or stays. Steered through
// the environment, which a started program inherits:
//   CORVALDE_STUB_RECORD    record file (none: nothing is recorded)
//   CORVALDE_STUB_OUTPUT    text written to standard output; "|" separates writes
//   CORVALDE_STUB_DELAY_MS  time before each write (default 0)
//   CORVALDE_STUB_STAY      1: after the writes, run until terminated
//   CORVALDE_STUB_EXIT      exit code (default 0)
// The record gets one line each, in this order:
//   start <own file name>
//   cwd <current folder>
//   args <count>, then "arg <argument>" for each
//   wrote <count>                       after the writes
//   end                                 when it ends by itself
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>

namespace {

void recordLine(const QString &path, const QString &text)
{
    if (path.isEmpty())
        return;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(text.toUtf8() + '\n');
}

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
    const QString record = qEnvironmentVariable("CORVALDE_STUB_RECORD");
    recordLine(record, QStringLiteral("start ") + QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    recordLine(record, QStringLiteral("cwd ") + QDir::currentPath());
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    recordLine(record, QStringLiteral("args ") + QString::number(arguments.size()));
    for (const QString &argument : arguments)
        recordLine(record, QStringLiteral("arg ") + argument);

    const QByteArray output = qgetenv("CORVALDE_STUB_OUTPUT");
    const QList<QByteArray> writes = output.isEmpty() ? QList<QByteArray>() : output.split('|');
    const int delayMs = envInt("CORVALDE_STUB_DELAY_MS", 0);
    const bool stay = envInt("CORVALDE_STUB_STAY", 0) == 1;
    const int exitCode = envInt("CORVALDE_STUB_EXIT", 0);

    int next = 0;
    QTimer timer;
    timer.setInterval(delayMs);
    QObject::connect(&timer, &QTimer::timeout, &app, [&] {
        if (next < writes.size()) {
            std::fwrite(writes.at(next).constData(), 1, size_t(writes.at(next).size()), stdout);
            std::fflush(stdout);
            ++next;
            return;
        }
        timer.stop();
        recordLine(record, QStringLiteral("wrote ") + QString::number(writes.size()));
        if (!stay) {
            recordLine(record, QStringLiteral("end"));
            app.exit(exitCode);
        }
    });
    timer.start();
    return app.exec();
}
