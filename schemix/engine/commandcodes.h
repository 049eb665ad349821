#pragma once

#include <QtGlobal>
#include <map>

#include "schemix/engine/message.h"

namespace cc {

// Message kinds with a rule of their own somewhere in the engine.
namespace kind {
constexpr quint8 Getter = 0;
constexpr quint8 Setter = 1;
constexpr quint8 CheckRelay = 3;
constexpr quint8 ClearMemory = 14;
constexpr quint8 GetPower = 17;
constexpr quint8 RestartCoordinator = 19;
constexpr quint8 Firmware = 20;
constexpr quint8 UserPackage = 21;
constexpr quint8 SearchCoordinator = 25;
constexpr quint8 SearchCoordinatorByZero = 26;
constexpr quint8 RelayCommand = 28;
} // namespace kind

// Command code of each message kind; kinds without one are absent.
const std::map<quint8, quint8> &commandCodeTable();
// The table's code, 0 for a kind it does not hold.
quint8 commandCode(quint8 kind);
// Bits of the channel class ORed into the command byte.
quint8 classCommandBits(quint8 channelClass);

// value >> firstBit masked to lastBit - firstBit + 1 bits; 0 for a span above 8 bits.
quint8 extractBits(quint8 value, quint8 firstBit, quint8 lastBit);
// Binary-coded decimal, most significant byte first, the sign in the first byte.
int bcdToInt(const Bytes &bytes, quint8 signMask);
Bytes intToBcd(int value, quint8 signMask, int minimumLength);

} // namespace cc
