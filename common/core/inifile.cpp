/*
 * Loads an ini file into memory as lines, answers lookups by scanning them, and saves the whole
 * file after each write. m_lines holds the decoded text and m_raw the original bytes of the same
 * line, so both lists must change together. Lines that no write touched go back byte for byte,
 * which preserves comments, spacing and line ends.
 */
#include "common/core/inifile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextCodec>

#include "common/core/savefile.h"

namespace corvalde {

namespace {

// The codec is looked up once and used for both reading and saving, so text survives the round
// trip.
QTextCodec *iniCodec()
{
    static QTextCodec *codec = QTextCodec::codecForName("Windows-1251");
    return codec;
}

bool isSectionHeader(const QString &line, QString *name = nullptr)
{
    const QString t = line.trimmed();
    if (t.size() < 2 || !t.startsWith(QLatin1Char('[')) || !t.endsWith(QLatin1Char(']')))
        return false;
    if (name)
        *name = t.mid(1, t.size() - 2).trimmed();
    return true;
}

} // namespace

IniFile::IniFile(const QString &path) : m_path(path)
{
    QFile file(path);
    // A file that cannot be opened leaves no lines, and reads then give their defaults.
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    for (int start = 0; start < bytes.size();) {
        const int end = bytes.indexOf('\n', start);
        // The raw piece includes its line end, so it holds at least one byte and is never null;
        // save() relies on that.
        const int next = end < 0 ? bytes.size() : end + 1;
        const QByteArray raw = bytes.mid(start, next - start);
        QByteArray text = raw;
        if (text.endsWith('\n'))
            text.chop(1);
        if (text.endsWith('\r'))
            text.chop(1);
        m_lines.append(iniCodec()->toUnicode(text));
        m_raw.append(raw);
        start = next;
    }
}

QString IniFile::besideProgram(const QString &programPath)
{
    const QFileInfo info(programPath);
    QString base = info.fileName();
    // Only the last suffix goes: "tool.v2.exe" gives "tool.v2.ini".
    if (!info.suffix().isEmpty())
        base.chop(info.suffix().size() + 1);
    return info.dir().filePath(base + QStringLiteral(".ini"));
}

int IniFile::sectionLine(const QString &section) const
{
    // The first of several sections with the same name wins; later ones are not searched.
    for (int i = 0; i < m_lines.size(); ++i) {
        QString name;
        if (isSectionHeader(m_lines.at(i), &name) && name.compare(section, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int IniFile::keyLine(int first, const QString &key) const
{
    // first is the section's header line; the search ends at the next header, so a key of another
    // section is never found.
    for (int i = first + 1; i < m_lines.size(); ++i) {
        const QString &line = m_lines.at(i);
        if (isSectionHeader(line))
            return -1;
        const int eq = line.indexOf(QLatin1Char('='));
        // A line starting with "=" has no key and is passed over.
        if (eq > 0 && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool IniFile::sectionExists(const QString &section) const
{
    return sectionLine(section) >= 0;
}

bool IniFile::valueExists(const QString &section, const QString &key) const
{
    const int s = sectionLine(section);
    return s >= 0 && keyLine(s, key) >= 0;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const int s = sectionLine(section);
    const int k = s >= 0 ? keyLine(s, key) : -1;
    if (k < 0)
        return defaultValue;
    const QString &line = m_lines.at(k);
    // Only the first "=" separates, so "a=b=c" reads as "b=c".
    return line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    bool ok = false;
    // A missing key reads as an empty string, which fails to convert just as "12x" does, and both
    // give the default.
    const int v = readString(section, key, QString()).toInt(&ok, 10);
    return ok ? v : defaultValue;
}

bool IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    // A line break in a value would start a new key on the next read.
    QString clean = value;
    clean.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString line = key + QLatin1Char('=') + clean;
    // The null byte array marks the line as new, telling save() to encode it from its text.
    const auto insert = [this](int at, const QString &text) {
        m_lines.insert(at, text);
        m_raw.insert(at, QByteArray());
    };
    int s = sectionLine(section);
    if (s < 0) {
        // A blank line sets the new section apart unless the file is empty or already ends with
        // one.
        if (!m_lines.isEmpty() && !m_lines.last().trimmed().isEmpty())
            insert(m_lines.size(), QString());
        insert(m_lines.size(), QLatin1Char('[') + section + QLatin1Char(']'));
        insert(m_lines.size(), line);
        return save();
    }
    const int k = keyLine(s, key);
    if (k >= 0) {
        m_lines[k] = line;
        // Dropping the old bytes makes save() write the new text; otherwise the former value would
        // go back to the file.
        m_raw[k] = QByteArray();
        return save();
    }
    // After the section's last key, before any blank lines that close it.
    int at = s + 1;
    // With the header at 4, keys at 5 and 6, a blank at 7 and the next header at 8, the new key
    // goes in at 7. An empty section takes it right below its header.
    for (int i = s + 1; i < m_lines.size() && !isSectionHeader(m_lines.at(i)); ++i) {
        if (!m_lines.at(i).trimmed().isEmpty())
            at = i + 1;
    }
    insert(at, line);
    return save();
}

bool IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    return writeString(section, key, QString::number(value));
}

bool IniFile::save()
{
    QByteArray bytes;
    for (int i = 0; i < m_lines.size(); ++i) {
        const QByteArray &raw = m_raw.at(i);
        // The test is for null, not empty: only lines written here are encoded afresh, with a CRLF
        // end.
        if (raw.isNull()) {
            bytes += iniCodec()->fromUnicode(m_lines.at(i)) + "\r\n";
            continue;
        }
        bytes += raw;
        // A last line without its line end that a write put lines after.
        if (!raw.endsWith('\n') && i + 1 < m_lines.size())
            bytes += "\r\n";
    }
    // Cleared first, so an error from an earlier save does not linger after one that succeeds.
    m_error.clear();
    return SaveFile::save(m_path, bytes, &m_error);
}

} // namespace corvalde
