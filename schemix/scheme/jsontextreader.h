#pragma once

#include <QByteArray>
#include <QJsonParseError>
#include <QJsonValue>
#include <QLatin1String>
#include <QString>
#include <vector>

namespace cc {

class JsonTextReader;

// A value of a parsed text, valid while its reader holds that text; undefined for a missing member, an element past
// the end or a member asked of a value that is no object.
class JsonTextValue
{
public:
    enum class Type : quint8 { Undefined, Null, Bool, Number, String, Array, Object };

    JsonTextValue() = default;

    Type type() const;
    bool isUndefined() const { return type() == Type::Undefined; }
    bool isBool() const { return type() == Type::Bool; }
    bool isNumber() const { return type() == Type::Number; }
    bool isString() const { return type() == Type::String; }
    bool isArray() const { return type() == Type::Array; }
    bool isObject() const { return type() == Type::Object; }

    bool toBool() const;
    // A number that has an integral value within 64 bits is kept as one, as
    // QJsonValue keeps it.
    bool isInteger() const;
    // The integer (0 for any other value).
    qint64 toInteger() const;
    double toDouble() const;
    // The text of a string (empty for other values).
    QString toString() const;
    // True when the string is exactly these Latin-1 characters.
    bool equals(QLatin1String text) const;
    // The raw UTF-8 bytes of a string that has no escapes, else null.
    const char *rawData(int *size, bool *ascii) const;

    // Elements of an array, members of an object.
    int size() const;
    // This value when it is an array (an object), else undefined: as
    // QJsonValue::toArray() (toObject()) gives an empty one.
    JsonTextValue toArray() const { return isArray() ? *this : JsonTextValue(); }
    JsonTextValue toObject() const { return isObject() ? *this : JsonTextValue(); }
    // The value of the member; of several of one name, the last, as QJsonObject keeps it.
    JsonTextValue value(QLatin1String key) const;

    // The same value as QJsonDocument gives for this text; inside a container
    // an integer past 2^53 turns double, as QJsonArray and QJsonObject keep it.
    QJsonValue toJsonValue() const;

    // Walks the elements of an array or the members of an object in the text's order.
    class Iterator
    {
    public:
        JsonTextValue operator*() const { return JsonTextValue(m_reader, m_index); }
        // The member's name (objects only).
        JsonTextValue key() const { return JsonTextValue(m_reader, m_index - 1); }
        Iterator &operator++();
        bool operator!=(const Iterator &other) const { return m_index != other.m_index; }

    private:
        friend class JsonTextValue;
        Iterator(const JsonTextReader *reader, quint32 index, quint32 step)
            : m_reader(reader), m_index(index), m_step(step)
        {
        }
        const JsonTextReader *m_reader;
        quint32 m_index;
        quint32 m_step; // 1 in an object: past the next member's name
    };
    Iterator begin() const;
    Iterator end() const;

private:
    friend class JsonTextReader;
    JsonTextValue(const JsonTextReader *reader, quint32 index) : m_reader(reader), m_index(index) {}
    static constexpr quint32 kNone = 0xFFFFFFFFu;

    const JsonTextReader *m_reader = nullptr;
    quint32 m_index = kNone;
};

// Parses JSON text (UTF-8) into a compact tree of its own, accepting and
// refusing exactly the texts QJsonDocument::fromJson does and giving the same
// values: a root array or object, Qt's laxer numbers (".5", "1.") and escapes
// ("\x" for "x"), lone surrogates kept; invalid UTF-8 refused.
class JsonTextReader
{
public:
    // False when the text does not parse; the reader then holds nothing.
    bool parse(const QByteArray &text);
    void clear();

    JsonTextValue root() const { return JsonTextValue(this, m_nodes.empty() ? JsonTextValue::kNone : 0); }
    QJsonParseError::ParseError error() const { return m_error; }
    int errorOffset() const { return m_errorOffset; }

private:
    friend class JsonTextValue;
    enum Flag : quint8 { Ascii = 1, Escaped = 2, Integer = 4, True = 8 };
    struct Node
    {
        JsonTextValue::Type type;
        quint8 flags;
        // string: bytes in the text; container: elements or members
        quint32 size;
        union {
            qint64 integer;
            double real;
            // string: first byte in the text, or index of its decoded text;
            // container: index just past its last descendant
            quint32 ref;
        };
    };

    bool parseArray();
    bool parseObject();
    bool parseMember();
    bool parseValue();
    bool parseNumber();
    bool parseString();
    bool decodeString(const char *start);
    bool eatSpace();
    char nextToken();
    bool fail(QJsonParseError::ParseError error);
    bool failPastEnd(QJsonParseError::ParseError error);

    QByteArray m_text;
    const char *m_head = nullptr;
    const char *m_pos = nullptr;
    const char *m_end = nullptr;
    int m_nesting = 0;
    std::vector<Node> m_nodes;
    std::vector<QString> m_decoded;
    QJsonParseError::ParseError m_error = QJsonParseError::NoError;
    int m_errorOffset = 0;
};

} // namespace cc
