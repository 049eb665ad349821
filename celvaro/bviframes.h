#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <array>

// Frames of the RS485 indication units (БВИ). Every frame starts with 0xC2
// and ends with a CRC-16/MCRF4XX of the bytes in front of it, low byte
// first; nothing is byte-stuffed.
//
//   probe (10)      C2 04 addr  counter(u32 LE)  00  crc
//   colour (34)     C2 F0 addr  00 00 00  p p p p  FF FF FF FF  00 x16  c0 c1  crc
//                   green: p = 00, c = 51 00;  red: p = FF, c = FE 01
//   registers (40)  C2 FE  counter(u32 LE)  {r r 00} x8  00 x8  crc
//                   r r = 22 22 for a unit showing red, else 00 00
//   answer (11-19)  .. .. addr .. .. .. ..  len  status  [ROM 8]  crc
//                   status bit 7: tamper open; len >= 9: bytes 9-16 hold
//                   a 1-Wire ROM code (family, serial 6, CRC-8)
namespace celvaro::bvi {

constexpr quint8 kStart = 0xC2;
constexpr int kUnits = 8;
constexpr int kProbeSize = 10;
constexpr int kColourSize = 34;
constexpr int kRegistersSize = 40;
constexpr int kAnswerMin = 11;
constexpr int kAnswerMax = 19;

enum class Command : quint8 { Probe = 0x04, Colour = 0xF0, Registers = 0xFE };
enum class Colour { Green = 0, Red = 1 };
enum class Family : quint8 { DS1990A = 0x01, ProtectedKey = 0x33, DS18B20 = 0x28 };

namespace answer {
constexpr int kAddress = 2;
constexpr int kDataLength = 7;
constexpr int kStatus = 8;
constexpr int kFamily = 9;
constexpr int kRomCrc = 16;
constexpr int kRomDataLength = 9; // a data length from which bytes 9-16 hold a ROM code
constexpr quint8 kTamperOpen = 0x80;
} // namespace answer

// CRC-16/MCRF4XX of every byte of bytes.
quint16 BviCrc16(const QByteArray &bytes);
// 1-Wire CRC-8 (CRC-8/MAXIM: reflected 0x8C, initial 0).
quint8 OneWireCrc8(const QByteArray &bytes);

QByteArray ProbeFrame(int address, quint32 counter);
QByteArray ColourFrame(int address, Colour colour);
// red[a - 1]: unit a gets the red pair.
QByteArray RegistersFrame(quint32 counter, const std::array<bool, kUnits> &red);

} // namespace celvaro::bvi
