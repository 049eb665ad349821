#pragma once

class ConnectionClass;
class ConnectionStateMachine;
class ModelWork;

// Wires one coordinator's three objects to each other, all queued: the link
// (serial thread) to its command layer and connection (GUI thread), the
// command layer to the connection and back. The port owner, the windows and
// the logs are the main window's to connect.
void connectCoordinator(ConnectionClass *connection, ModelWork *work, ConnectionStateMachine *link);
