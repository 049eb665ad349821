#pragma once

#include <QByteArray>
#include <QString>

// Texts the packet logger shows for the frames a transmitter sends and receives.
// They are for display only and accept any bytes: a frame cut short, wrongly
// stuffed or empty gives "---" or "???", never a read past its end.

// Display form of a frame: unchanged when shorter than 3 bytes; otherwise a
// boot-loader frame (0xFA ...) as it is and a relay-block frame with every pair
// 0xC0, b (b below 3) turned into 0xC0 + b, then the two checksum bytes dropped.
// Unlike the link's strict unstuffing this never refuses: a stray 0xC0 stays.
QByteArray Unstuff_Frame(const QByteArray &frame);

// One short text per request frame, such as "Read Script\n(№4)".
QString Describe_Request(const QByteArray &frame);
// The device's status text of an answer frame, or a boot-loader result.
QString Describe_Answer(const QByteArray &frame);
