#pragma once

#include <QList>
#include <QString>

#include "nebrix/data/blockoftimetable.h"

// The settings of the configuration block as the windows see them: modes as
// display texts. Serves as the record decoded from a block and as the values
// for the next block to write (which uses only the fields marked W).
struct ConfigurationOfDevice
{
    bool signatureValid = false;
    QString versionText;
    QString writeTimeText;           // "dd.MM.yyyy hh:mm:ss"
    QString durationText;            // W
    bool turbo = false;              // W
    bool eco = false;                // W
    bool mute = false;               // W
    QString outputModeText;          // W, stand-alone device
    quint8 customDuration = 0;       // W, seconds for the custom duration
    bool timeTableEnabled = false;   // W, loop device
    QString relay1ModeText;          // W, loop device
    QString relay2ModeText;          // W, loop device
    quint8 minAlarmTime = 0;         // W, loop device, seconds
    bool configurationNotWritten = false; // loop device's flags
    bool timeTableNotWritten = false;
    QList<BlockOfTimeTable> timeTable; // W
};
