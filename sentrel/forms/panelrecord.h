#pragma once

#include <QByteArray>

#include "sentrel/exchange/memoryimage.h"

// The settings record a configurator's main window edits, with what was read
// beside it: the pieces of the window read and change it, the window owns it.
struct PanelRecord
{
    QByteArray DeviceConfig;
    sentrel::DeviceIdent DeviceIdent;
    quint8 ModeByte = 0;
    bool AutonomousMode = false;
    QByteArray LastKeyCode; // the 8 bytes of the last key read
};
