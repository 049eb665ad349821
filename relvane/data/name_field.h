#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The relay block's name fields: how a name travels in the block's name table.

// Byte value -> character of the relay block's name fields ("" where none).
// Windows-1251 restricted to the printable ASCII, "Ё", "«", "ё", "№", "»" and the
// Cyrillic letters, with 182 holding a line feed.
const QStringList &Name_Char_Table();

// Size of one name field of the block's name table.
constexpr int Name_Field_Size = 32;

// Name -> 32-byte field: first 32 characters, unknown characters as 0x3F, zero padded.
QByteArray Get_Name_Field(const QString &name);
// Field -> name: only the first 32 bytes count; zero bytes are passed over wherever
// they stand; a byte without a table entry gives "?".
QString Get_Name_From_Field(const QByteArray &field);

// The device text encoding under the windows' names: one implementation, the codec above.
inline const QStringList &Device_Char_Table() { return Name_Char_Table(); }
inline QByteArray Text_To_Device_Bytes(const QString &text) { return Get_Name_Field(text); }
inline QString Device_Bytes_To_Text(const QByteArray &bytes) { return Get_Name_From_Field(bytes); }
