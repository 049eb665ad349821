/*
 * Converts names to and from fixed 32-byte fields through one 256-entry table. Encoding searches
 * the table for each character and takes the position found as the byte; decoding uses the byte as
 * the index. The table is built on first use and then shared by both directions.
 */
#include "relvane/data/name_field.h"

namespace {
QStringList buildNameCharTable()
{
    QStringList table;
    table.reserve(256);
    for (int b = 0; b < 256; ++b) {
        QString entry;
        if (b >= 32 && b <= 126)
            entry = QChar(b);
        else if (b >= 192)
            entry = QChar(0x0410 + (b - 192)); // А..я are contiguous in both Windows-1251 and Unicode
        else if (b == 168)
            entry = QChar(0x0401); // Ё
        else if (b == 171)
            entry = QChar(0x00AB); // «
        else if (b == 182)
            entry = QChar('\n'); // the block stores a line break where Windows-1251 has the pilcrow
        else if (b == 184)
            entry = QChar(0x0451); // ё
        else if (b == 185)
            entry = QChar(0x2116); // №
        else if (b == 187)
            entry = QChar(0x00BB); // »
        table.append(entry);
    }
    return table;
}
} // namespace

const QStringList &Name_Char_Table()
{
    static const QStringList table = buildNameCharTable();
    return table;
}

QByteArray Get_Name_Field(const QString &name)
{
    const QStringList &table = Name_Char_Table();
    QByteArray field;
    field.reserve(Name_Field_Size);
    const QString cut = name.left(Name_Field_Size);
    for (const QChar c : cut) {
        const int pos = table.indexOf(QString(c));
        // Entry 0 is empty, so a real match is above 0; a tab or a Latin "é" gives -1 and becomes
        // "?".
        field.append(pos > 0 ? char(pos) : '?');
    }
    // The cut to 32 characters keeps this count from going negative; a name that fills the field
    // gets no zero at its end.
    field.append(QByteArray(Name_Field_Size - field.size(), '\0'));
    return field;
}

QString Get_Name_From_Field(const QByteArray &field)
{
    const QStringList &table = Name_Char_Table();
    QString name;
    const QByteArray used = field.left(Name_Field_Size);
    for (const char ch : used) {
        // char may be signed: without the cast, byte 192 would index the table at -64.
        const int b = quint8(ch);
        if (b == 0)
            continue;
        const QString &entry = table.at(b);
        name += entry.isEmpty() ? QStringLiteral("?") : entry;
    }
    return name;
}
