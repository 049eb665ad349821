#pragma once

#include <QMetaType>
#include <QtGlobal>

// State of a transmitter's port and coordinator link. Values 0 to 3 are the
// states in which the port cannot be used; the transmitter relies on that order.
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

Q_DECLARE_METATYPE(StatePort)
