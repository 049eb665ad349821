#pragma once

#include <QString>

namespace corvalde::sim {

// A pseudo-terminal pair in raw mode. The simulator works on the master; the
// program under test opens slavePath() as its serial port. We keep a slave
// descriptor of our own so that the master survives the port being closed and
// reopened, and so that the line speed the program set can be read back.
class PtyPair
{
public:
    PtyPair() = default;
    ~PtyPair();
    PtyPair(const PtyPair &) = delete;
    PtyPair &operator=(const PtyPair &) = delete;

    bool open(QString *error = nullptr);
    bool isOpen() const { return m_master >= 0; }
    int masterFd() const { return m_master; }
    QString slavePath() const { return m_slavePath; }
    // Baud rate the slave side is set to (what the program asked for), 0 if unknown.
    int slaveSpeed() const;
    // Closes the master: the slave device node goes away, as a pulled adapter
    // does. Our slave descriptor is held until the pair is reopened or
    // destroyed, so that tests running beside this one cannot get a new
    // pseudo-terminal under the same path meanwhile.
    void close();

private:
    void release();

    int m_master = -1;
    int m_slave = -1;
    int m_held = -1;
    QString m_slavePath;
};

} // namespace corvalde::sim
