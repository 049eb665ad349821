/*
 * Stateless helpers for building and reading commands. Message kinds map to command codes through
 * one constant table, channel classes map to bits for the command byte, and numbers are cut from
 * bit fields or turned to and from packed decimal. bcdToInt() and intToBcd() need the same sign
 * mask to undo each other.
 */
#include "schemix/engine/commandcodes.h"

#include <algorithm>
#include <cstdlib>

namespace cc {

const std::map<quint8, quint8> &commandCodeTable()
{
    static const std::map<quint8, quint8> table = {
        {2, 0x61},  {3, 0x61},  {4, 0x60},  {5, 0x6C},  {6, 0x6D},  {7, 0x15},  {8, 0x15},
        {9, 0x14},  {10, 0x63}, {11, 0x03}, {12, 0x64}, {13, 0x62}, {14, 0x6E}, {15, 0x69},
        {16, 0x69}, {17, 0x0A}, {18, 0x0E}, {19, 0x6F}, {22, 0x1C}, {23, 0x1A}, {24, 0x1B},
        {25, 0x61}, {26, 0x61}, {27, 0x1E},
    };
    return table;
}

quint8 commandCode(quint8 kind)
{
    const auto &table = commandCodeTable();
    const auto it = table.find(kind);
    return it == table.end() ? 0 : it->second;
}

quint8 classCommandBits(quint8 channelClass)
{
    switch (channelClass) {
    case 0x00: return 0x60;
    case 0x10: return 0x00;
    case 0x20: return 0x20;
    case 0x30: return 0x40;
    case 0x40: return 0x80;
    default: return 0x01;
    }
}

quint8 extractBits(quint8 value, quint8 firstBit, quint8 lastBit)
{
    const unsigned span = unsigned(lastBit) - unsigned(firstBit);
    // Unsigned wraparound turns a lastBit below firstBit into a huge span, so that case gives 0
    // too.
    if (span > 7 || firstBit > 7)
        return 0;
    return quint8((value >> firstBit) & ((1u << (span + 1)) - 1));
}

int bcdToInt(const Bytes &bytes, quint8 signMask)
{
    if (bytes.empty())
        return 0;
    // The first byte yields one digit, as its high half is left for the sign: 81 23 with mask 0x80
    // is -123.
    int value = bytes[0] & 0x0F;
    for (size_t i = 1; i < bytes.size(); ++i)
        value = value * 100 + (bytes[i] >> 4) * 10 + (bytes[i] & 0x0F);
    return (bytes[0] & signMask) ? -value : value;
}

Bytes intToBcd(int value, quint8 signMask, int minimumLength)
{
    Bytes bytes; // least significant pair first while building
    // Widened first, so that the lowest int has an absolute value.
    long long rest = std::llabs(static_cast<long long>(value));
    while (rest > 0) {
        const int low = int(rest % 10);
        rest /= 10;
        const int high = int(rest % 10);
        rest /= 10;
        bytes.push_back(quint8(high << 4 | low));
    }
    while (int(bytes.size()) < minimumLength)
        bytes.push_back(0);
    // A high half in use would clash with the sign, so -1234 with mask 0x80 becomes 80 12 34.
    if (signMask && !bytes.empty() && (bytes.back() & 0xF0))
        bytes.push_back(0);
    if (value < 0 && !bytes.empty())
        bytes.back() |= signMask;
    std::reverse(bytes.begin(), bytes.end());
    return bytes;
}

} // namespace cc
