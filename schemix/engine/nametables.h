#pragma once

#include <QString>

#include "schemix/engine/message.h"

namespace cc {

// Texts of the packet log and the engine's debug lines; nothing the engine
// acts on.

// The answer status of a message ("<no answer>" while no byte came).
QString messageResultText(const MessagePtr &message);
// What a request is, for whom and how: "(baud).address." and the kind's text.
QString messageCommandText(const MessagePtr &message);

// The model of a coordinator from its edition (integrator) and device form
// (formatCase), both 0xFF while unknown, its repeater, relay and 868 flags
// and its number. Names pass through the translation of "cc::Coordinator".
QString coordinatorModelName(quint8 integrator, quint8 formatCase, bool repeater, bool relayPresent,
                             bool band868, int number);

} // namespace cc
