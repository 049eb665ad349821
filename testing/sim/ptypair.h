#pragma once

#include <QString>

#include <memory>

class QLockFile;

namespace corvalde::sim {

// A pseudo-terminal pair in raw mode: the simulator works on the master, the
// program under test opens portPath() as its serial port.
//  - A slave descriptor of our own keeps the master alive while the port is
//    closed and reopened, and lets the line speed the program set be read back.
//  - The port is published under a name of its own, a link in portFolder()
//    ("/tmp/corvalde-ports/radio-3f9a2c") that is removed before the pty goes
//    away and is never used again: the system hands a pty's number to the next
//    one as soon as it is free, so a program still polling /dev/pts/N after
//    its simulator ended would reach whichever simulator comes next.
//  - A link left by an owner that was killed points at nothing; the next pair
//    to open sweeps such links, and any pointing at its own new pty, before it
//    publishes.
//  - A pair may instead be given a name to keep (setKeptName): a run folder's
//    own, so that what its program names after the port stays the same from
//    run to run (the run ends its program before its simulator, so no program
//    of an earlier run is left polling it).
//  - A lock beside the link ("." + name + ".lock") holds the name for as long
//    as the link is published; while another living pair holds it, or a living
//    link of any owner has it, the pair takes a fresh name.
class PtyPair
{
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair &) = delete;
    PtyPair &operator=(const PtyPair &) = delete;

    // The folder every pair publishes its link in.
    static QString portFolder();

    // The first part of the link's name ("radio" gives "radio-3f9a2c"); "pty" by default.
    void setStem(const QString &stem) { m_stem = stem; }
    // The link's whole name, taken while no living owner has it; empty: a fresh name.
    void setKeptName(const QString &name) { m_keptName = name; }
    // A name setKeptName() takes: one part of a path, no hidden name.
    static bool isKeptName(const QString &name);

    bool open(QString *error = nullptr);
    bool isOpen() const { return m_master >= 0; }
    int masterFd() const { return m_master; }
    // The port a program opens: the link. After close() the name it had,
    // which is gone and never comes back.
    QString portPath() const { return m_portPath; }
    // The pseudo-terminal the link points at (/dev/pts/N).
    QString devicePath() const { return m_devicePath; }
    // Baud rate the slave side is set to (what the program asked for), 0 if unknown.
    int slaveSpeed() const;
    // Removes the link and closes the master: the port goes away, as a pulled
    // adapter does. Our slave descriptor is held until the pair is reopened or
    // destroyed, so that tests running beside this one cannot get a new
    // pseudo-terminal under the same number meanwhile.
    void close();

private:
    void release();
    bool publish(QString *error);
    bool publishKept(const QByteArray &folder, const QByteArray &device);

    int m_master = -1;
    int m_slave = -1;
    int m_held = -1;
    QString m_stem = QStringLiteral("pty");
    QString m_keptName;
    std::unique_ptr<QLockFile> m_nameLock; // held while the kept name is published
    QString m_devicePath;
    QString m_portPath;
    bool m_linked = false;
};

} // namespace corvalde::sim
