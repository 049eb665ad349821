/*
 * Registers the baud rate list type so that queued signals can carry it.
 */
#include "schemix/engine/checkports.h"

#include <QMetaType>

namespace cc {

CheckPorts::CheckPorts(QObject *parent) : QObject(parent)
{
    qRegisterMetaType<QList<qint32>>("QList<qint32>");
}

} // namespace cc
