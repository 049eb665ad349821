/*
 * Appends JSON tokens straight to one byte buffer, while a stack of flags records for each open
 * container whether it already holds something. Keys, values and opening brackets go through
 * startValue, which puts the separator and indent before them. Each key in an object must be
 * followed by its value.
 */
#include "schemix/scheme/jsontextwriter.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace cc {

void JsonTextWriter::startValue()
{
    // A value stays on the line of its key, so it gets no separator or indent.
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (m_hasMembers.empty())
        return;
    if (m_hasMembers.back())
        m_text.append(",\n", 2);
    m_hasMembers.back() = true;
    indent(m_hasMembers.size());
}

// The name is copied as raw bytes without escaping, so it must be ASCII free of quotes,
// backslashes and control characters.
void JsonTextWriter::key(QLatin1String name)
{
    startValue();
    m_text.append('"');
    m_text.append(name.data(), name.size());
    m_text.append("\": ", 3);
    m_afterKey = true;
}

void JsonTextWriter::open(char bracket)
{
    startValue();
    m_text.append(bracket);
    m_text.append('\n');
    m_hasMembers.push_back(false);
}

void JsonTextWriter::close(char bracket)
{
    if (m_hasMembers.empty())
        return;
    if (m_hasMembers.back())
        m_text.append('\n');
    // Popping first puts the bracket at the parent's depth; a nested array at depth 2 closes after
    // four spaces.
    m_hasMembers.pop_back();
    indent(m_hasMembers.size());
    m_text.append(bracket);
    if (m_hasMembers.empty())
        m_text.append('\n');
}

QByteArray JsonTextWriter::quoted(const QString &text)
{
    bool plain = true;
    int specials = 0;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u < 0x20 || (u >= 0xD800 && u <= 0xDFFF)) {
            plain = false;
            break;
        }
        if (u == '"' || u == '\\')
            ++specials;
    }
    if (!plain) {
        // control characters and surrogates: let Qt's own writer escape them
        const QByteArray compact = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
        // Cuts off the array's brackets and leaves the quoted string.
        return compact.mid(1, compact.size() - 2);
    }
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    out.reserve(utf8.size() + specials + 2);
    out.append('"');
    if (specials == 0) {
        out.append(utf8);
    } else {
        // Bytes of multi-byte UTF-8 characters are 0x80 or above, so none is mistaken for a quote
        // or backslash.
        for (const char c : utf8) {
            if (c == '"' || c == '\\')
                out.append('\\');
            out.append(c);
        }
    }
    out.append('"');
    return out;
}

void JsonTextWriter::value(const QString &text)
{
    startValue();
    m_text.append(quoted(text));
}

void JsonTextWriter::value(int number)
{
    startValue();
    m_text.append(QByteArray::number(number));
}

void JsonTextWriter::value(bool on)
{
    startValue();
    if (on)
        m_text.append("true", 4);
    else
        m_text.append("false", 5);
}

} // namespace cc
