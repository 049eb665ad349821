#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include "common/serial/serialline.h"
#include "common/ui/documentopener.h"

class QWidget;

namespace corvalde {
class Clock;
}

// What the program takes from its surroundings; tests replace every piece.
struct PanelSetup
{
    // The ini file; empty: the program's own path with ".ini".
    QString IniFileName;
    // The system's serial ports (CORVALDE_EXTRA_PORTS is added to them).
    std::function<QStringList()> SystemPorts;
    // Every wait of the program and of the adapter exchange; null: real sleeps.
    corvalde::Clock *Clock = nullptr;
    // Opens the instruction document.
    std::function<corvalde::DocumentOpenResult(const QString &)> OpenDocument;
    // The port component's settings dialog; true when the user confirmed.
    std::function<bool(QWidget *, corvalde::SerialLine *, const QStringList &)> PortSettingsDialog;
    // Ends the program.
    std::function<void()> Terminate;

    // Fills every empty piece with the program's own.
    PanelSetup withDefaults() const;
};
