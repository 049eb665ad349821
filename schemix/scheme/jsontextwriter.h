#pragma once

#include <QByteArray>
#include <QLatin1String>
#include <QString>
#include <vector>

namespace cc {

// Streams JSON text in exactly the layout of QJsonDocument::toJson(Indented)
// without building a document first. Members must be given in ascending key
// order, as a QJsonObject would hold them.
class JsonTextWriter
{
public:
    void beginArray() { open('['); }
    void endArray() { close(']'); }
    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void key(QLatin1String name);

    void value(const QString &text);
    void value(int number);
    void value(bool on);
    void emptyArray()
    {
        beginArray();
        endArray();
    }

    // The text so far, with the closing new line once the root is closed.
    QByteArray text() const { return m_text; }

    static QByteArray quoted(const QString &text);

private:
    void startValue();
    void open(char bracket);
    void close(char bracket);
    void indent(std::size_t depth) { m_text.append(int(4 * depth), ' '); }

    QByteArray m_text;
    std::vector<bool> m_hasMembers; // one per open container
    bool m_afterKey = false;
};

} // namespace cc
