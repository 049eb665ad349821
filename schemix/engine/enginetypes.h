#pragma once

#include <QMetaType>
#include <QtGlobal>

namespace cc {

// Status of a node and of a hub's port.
enum NodeStatus : qint32 { Active = 0, Inaccessible = 1 };

// State of a port and its coordinator link, as the windows show it in
// manual port mode. The transmitter reports 1 (port gone or not found) and
// 2 (any other port error).
enum StatePort : qint32 {
    Connecting_Port = 0,
    Error_Create = 1,
    Error_Open = 2,
    Port_Not_Found = 3,
    Search_Coordinator = 4,
    Coordinator_Not_Found = 5,
    Coordinator_Connected = 6,
    Coordinator_Lost = 7,
    Port_Disabled = 8,
};

} // namespace cc

Q_DECLARE_METATYPE(cc::NodeStatus)
Q_DECLARE_METATYPE(cc::StatePort)
