#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

// The port list a port check starts from, set by the test and read in the
// port-check thread.
class PortList
{
public:
    void set(const QStringList &names)
    {
        QMutexLocker lock(&m_lock);
        m_names = names;
    }
    QStringList get() const
    {
        QMutexLocker lock(&m_lock);
        return m_names;
    }

private:
    mutable QMutex m_lock;
    QStringList m_names;
};
