#pragma once

#include <QAction>
#include <QByteArray>
#include <QString>

#include "varnock/models/modelclass.h"
#include "varnock/models/modetoollink.h"

// What the two models that set their modes through the mode tool share.
namespace modetool {

constexpr quint8 kCommandSetMode = 81;

inline QString setModeName() { return QStringLiteral("Установить режим работы"); }
inline QString setModeShortName() { return QStringLiteral("Уст.режим"); }

// The state cell of a channel: "ВКЛ" on green, or "ВЫКЛ".
inline bool isOn(quint8 state) { return state & 0x01; }
inline QString onOffText(quint8 state) { return isOn(state) ? QStringLiteral("ВКЛ") : QStringLiteral("ВЫКЛ"); }
inline QBrush onOffBrush(quint8 state)
{
    return isOn(state) ? QBrush(QColor(0, 255, 0, 100), Qt::SolidPattern) : QBrush();
}
// "ВКЛ-Режим: ..." or "ВЫКЛ": the mode only for a channel that is on.
inline QString stateWithMode(quint8 state)
{
    QString text = onOffText(state);
    const quint8 mode = state >> 4;
    if (isOn(state) && mode != 0)
        text += QLatin1Char('-') + ModeToolLink::modeText(mode);
    return text;
}

} // namespace modetool
