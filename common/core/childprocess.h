#pragma once

#include <QProcess>

namespace corvalde {

// A QProcess for a program the suite starts as its child (on a mailbox or on
// standard output): on Linux the program gets SIGTERM when the thread that
// started it ends, so it ends with its parent also when the parent is killed
// (through its own quit, see signalquit.h).
// Start it from a thread that lives as long as the child is wanted (the GUI
// thread, or the worker thread whose worker ends the child anyway). A child
// whose parent is already gone when it starts ends at once.
class ChildProcess : public QProcess
{
    Q_OBJECT
public:
    explicit ChildProcess(QObject *parent = nullptr);

protected:
    void setupChildProcess() override;

private:
    qint64 m_starter; // this process, as the child sees its parent
};

} // namespace corvalde
