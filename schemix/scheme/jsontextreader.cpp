/*
 * Parses JSON text into one flat list of nodes that JsonTextValue then walks without building a
 * tree. A container's node comes before its contents and stores the index just past them, so that
 * iteration can jump over it. Strings without escapes stay as offsets into the kept text; those
 * with escapes are decoded into m_decoded. A JsonTextValue refers to its reader and an index in
 * that list, so clear or another parse makes it stale. The nesting limit, number scan and error
 * offsets imitate QJsonDocument.
 */
#include "schemix/scheme/jsontextreader.h"

#include <QJsonArray>
#include <QJsonObject>
#include <cstring>

namespace cc {

namespace {
// QJsonDocument refuses deeper texts.
constexpr int kNestingLimit = 1024;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Appends one hex digit to result, which must start at 0: for "20ac" it goes 0x2, 0x20, 0x20a,
// 0x20ac. A bad digit returns false with result already shifted.
bool addHexDigit(char digit, uint *result)
{
    *result <<= 4;
    if (digit >= '0' && digit <= '9')
        *result |= uint(digit - '0');
    else if (digit >= 'a' && digit <= 'f')
        *result |= uint(digit - 'a' + 10);
    else if (digit >= 'A' && digit <= 'F')
        *result |= uint(digit - 'A' + 10);
    else
        return false;
    return true;
}

// One UTF-8 sequence; overlong forms, surrogates, code points past U+10FFFF
// and cut sequences are refused, noncharacters kept.
bool scanUtf8Char(const char *&pos, const char *end, uint *result)
{
    const auto *s = reinterpret_cast<const uchar *>(pos);
    const auto *e = reinterpret_cast<const uchar *>(end);
    const uchar lead = *s;
    if (lead < 0x80) {
        *result = lead;
        ++pos;
        return true;
    }
    int follow;
    uint minimum;
    uint code;
    // 0x80 to 0xBF can only continue a sequence, and 0xC0 and 0xC1 could only start overlong
    // forms.
    if (lead < 0xC2) {
        return false;
    } else if (lead < 0xE0) {
        follow = 1;
        minimum = 0x80;
        code = lead & 0x1Fu;
    } else if (lead < 0xF0) {
        follow = 2;
        minimum = 0x800;
        code = lead & 0x0Fu;
    } else if (lead < 0xF5) {
        follow = 3;
        minimum = 0x10000;
        code = lead & 0x07u;
    } else {
        return false;
    }
    if (e - s - 1 < follow)
        return false;
    for (int i = 1; i <= follow; ++i) {
        if ((s[i] & 0xC0) != 0x80)
            return false;
        // Each following byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        code = (code << 6) | (s[i] & 0x3Fu);
    }
    // minimum catches overlong forms: E0 80 80 gives 0, below 0x800.
    if (code < minimum || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
        return false;
    *result = code;
    pos += follow + 1;
    return true;
}

// An unknown escape stands for the character after the backslash, taken
// from a plain char as QJsonDocument takes it.
bool scanEscapeSequence(const char *&pos, const char *end, uint *result)
{
    ++pos;
    if (pos >= end)
        return false;
    const uint escaped = uint(*pos++);
    switch (escaped) {
    case 'b': *result = 0x08; break;
    case 'f': *result = 0x0C; break;
    case 'n': *result = 0x0A; break;
    case 'r': *result = 0x0D; break;
    case 't': *result = 0x09; break;
    case 'u':
        *result = 0;
        if (pos > end - 4)
            return false;
        for (int i = 0; i < 4; ++i) {
            if (!addHexDigit(*pos, result))
                return false;
            ++pos;
        }
        break;
    default: *result = escaped; break;
    }
    return true;
}

bool toInteger(double value, qint64 *result)
{
    // 2^63 is exact as a double; below -2^63 or from 2^63 on there is no qint64
    constexpr double kLimit = 9223372036854775808.0;
    if (value < -kLimit || value >= kLimit)
        return false;
    *result = qint64(value);
    // The cast drops a fraction, so 2.5 compares unequal and stays a double, while 1000.0 passes.
    return double(*result) == value;
}
} // namespace

void JsonTextReader::clear()
{
    m_nodes.clear();
    m_decoded.clear();
    m_text.clear();
    m_head = m_pos = m_end = nullptr;
    m_nesting = 0;
}

bool JsonTextReader::parse(const QByteArray &text)
{
    clear();
    // The nodes hold offsets into these bytes, so the reader keeps its own QByteArray; Qt's
    // implicit sharing makes this cheap.
    m_text = text;
    m_head = m_pos = m_text.constData();
    m_end = m_head + m_text.size();
    m_error = QJsonParseError::NoError;
    m_errorOffset = 0;
    // indented files hold a value in every eight bytes or more
    const std::size_t expected = std::size_t(text.size() / 8);
    if (m_nodes.capacity() < expected)
        m_nodes.reserve(expected);

    // Skips a UTF-8 byte order mark; error offsets still count it, being measured from m_head.
    if (m_end - m_pos > 3 && uchar(m_pos[0]) == 0xEF && uchar(m_pos[1]) == 0xBB && uchar(m_pos[2]) == 0xBF)
        m_pos += 3;
    const char token = nextToken();
    bool ok;
    if (token == '[')
        ok = parseArray();
    else if (token == '{')
        ok = parseObject();
    else
        ok = fail(QJsonParseError::IllegalValue);
    if (ok) {
        eatSpace();
        if (m_pos < m_end)
            ok = fail(QJsonParseError::GarbageAtEnd);
    }
    if (ok)
        return true;
    // Adds to the 1 that failPastEnd may have left, and must come before clear, which resets both
    // pointers.
    m_errorOffset += int(m_pos - m_head);
    const QJsonParseError::ParseError error = m_error;
    clear();
    m_error = error;
    return false;
}

bool JsonTextReader::fail(QJsonParseError::ParseError error)
{
    m_error = error;
    return false;
}

bool JsonTextReader::failPastEnd(QJsonParseError::ParseError error)
{
    // QJsonDocument reports the offset one past where the scan stopped
    m_errorOffset = 1;
    return fail(error);
}

bool JsonTextReader::eatSpace()
{
    while (m_pos < m_end) {
        const char c = *m_pos;
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            break;
        ++m_pos;
    }
    return m_pos < m_end;
}

// Consumes the next non-space character even when it is no token, so a caller that gets 0 has
// already passed it; at the end of the text it consumes nothing.
char JsonTextReader::nextToken()
{
    if (!eatSpace())
        return 0;
    const char token = *m_pos++;
    switch (token) {
    case '[':
    case '{':
    case ':':
    case ',':
    case ']':
    case '}':
    case '"':
        return token;
    default:
        return 0;
    }
}

bool JsonTextReader::parseArray()
{
    // 1024 levels pass and the next one is refused, which also bounds the recursion here and in
    // toJsonValue.
    if (++m_nesting > kNestingLimit)
        return fail(QJsonParseError::DeepNesting);
    const std::size_t self = m_nodes.size();
    // Pushed before the elements so that it precedes them. For [1,[2,3],4] the nodes are array, 1,
    // array, 2, 3, 4; the outer one ends with size 3 and ref 6, the inner with size 2 and ref 5.
    m_nodes.push_back(Node{JsonTextValue::Type::Array, 0, 0, {0}});
    quint32 count = 0;
    if (!eatSpace())
        return fail(QJsonParseError::UnterminatedArray);
    if (*m_pos == ']') {
        nextToken();
    } else {
        for (;;) {
            if (!eatSpace())
                return fail(QJsonParseError::UnterminatedArray);
            if (!parseValue())
                return false;
            ++count;
            const char token = nextToken();
            if (token == ']')
                break;
            // nextToken has already taken the wrong character, so what is left decides the error:
            // "[1 2]" misses a separator, "[1 2" is unterminated.
            if (token != ',')
                return fail(eatSpace() ? QJsonParseError::MissingValueSeparator
                                       : QJsonParseError::UnterminatedArray);
        }
    }
    // Looked up again by index because adding nodes may have moved the list.
    Node &node = m_nodes[self];
    node.size = count;
    node.ref = quint32(m_nodes.size());
    --m_nesting;
    return true;
}

bool JsonTextReader::parseObject()
{
    if (++m_nesting > kNestingLimit)
        return fail(QJsonParseError::DeepNesting);
    const std::size_t self = m_nodes.size();
    m_nodes.push_back(Node{JsonTextValue::Type::Object, 0, 0, {0}});
    quint32 count = 0;
    char token = nextToken();
    // Each pass starts just after a key's opening quote. A repeated key adds another member and
    // counts again; value picks between them.
    while (token == '"') {
        if (!parseMember())
            return false;
        ++count;
        token = nextToken();
        if (token != ',')
            break;
        // A comma must be followed by another key: a closing brace gives MissingObject, and other
        // tokens leave the loop as UnterminatedObject.
        token = nextToken();
        if (token == '}')
            return fail(QJsonParseError::MissingObject);
    }
    if (token != '}')
        return fail(QJsonParseError::UnterminatedObject);
    Node &node = m_nodes[self];
    node.size = count;
    node.ref = quint32(m_nodes.size());
    --m_nesting;
    return true;
}

// Adds the key's string node and then the value's nodes; the object iterators rely on a key taking
// exactly one node.
bool JsonTextReader::parseMember()
{
    if (!parseString())
        return false;
    if (nextToken() != ':')
        return fail(QJsonParseError::MissingNameSeparator);
    if (!eatSpace())
        return fail(QJsonParseError::UnterminatedObject);
    return parseValue();
}

// Callers must have checked with eatSpace that a character is left, as the first one is read
// unchecked.
bool JsonTextReader::parseValue()
{
    // the words are compared one character at a time, stopping past the first that differs
    switch (*m_pos++) {
    case 'n':
        // Asks for one character more than the word needs: a value sits inside a container, so at
        // least a closing bracket has to follow. The same holds for the other two words.
        if (m_end - m_pos < 4)
            return fail(QJsonParseError::IllegalValue);
        if (*m_pos++ == 'u' && *m_pos++ == 'l' && *m_pos++ == 'l') {
            m_nodes.push_back(Node{JsonTextValue::Type::Null, 0, 0, {0}});
            return true;
        }
        return fail(QJsonParseError::IllegalValue);
    case 't':
        if (m_end - m_pos < 4)
            return fail(QJsonParseError::IllegalValue);
        if (*m_pos++ == 'r' && *m_pos++ == 'u' && *m_pos++ == 'e') {
            m_nodes.push_back(Node{JsonTextValue::Type::Bool, True, 0, {0}});
            return true;
        }
        return fail(QJsonParseError::IllegalValue);
    case 'f':
        if (m_end - m_pos < 5)
            return fail(QJsonParseError::IllegalValue);
        if (*m_pos++ == 'a' && *m_pos++ == 'l' && *m_pos++ == 's' && *m_pos++ == 'e') {
            m_nodes.push_back(Node{JsonTextValue::Type::Bool, 0, 0, {0}});
            return true;
        }
        return fail(QJsonParseError::IllegalValue);
    case '"':
        return parseString();
    case '[':
        return parseArray();
    case '{':
        return parseObject();
    case ',':
        return fail(QJsonParseError::IllegalValue);
    case ']':
    case '}':
        return fail(QJsonParseError::MissingObject);
    default:
        --m_pos;
        return parseNumber();
    }
}

bool JsonTextReader::parseNumber()
{
    // Scanned as QJsonDocument scans it, then converted by the same calls,
    // so that what it accepts (".5", "1.") and refuses ("1e400") is the same.
    const char *start = m_pos;
    bool isInt = true;
    if (m_pos < m_end && *m_pos == '-')
        ++m_pos;
    const char *digits = m_pos;
    if (m_pos < m_end && *m_pos == '0') {
        // Nothing may follow a leading zero but a fraction or exponent: [01] reads 0 and then
        // fails on the 1.
        ++m_pos;
    } else {
        while (m_pos < m_end && isDigit(*m_pos))
            ++m_pos;
    }
    const int intDigits = int(m_pos - digits);
    if (m_pos < m_end && *m_pos == '.') {
        isInt = false;
        ++m_pos;
        while (m_pos < m_end && isDigit(*m_pos))
            ++m_pos;
    }
    if (m_pos < m_end && (*m_pos == 'e' || *m_pos == 'E')) {
        isInt = false;
        ++m_pos;
        if (m_pos < m_end && (*m_pos == '-' || *m_pos == '+'))
            ++m_pos;
        while (m_pos < m_end && isDigit(*m_pos))
            ++m_pos;
    }
    // A number cannot be the last thing in the text, as its container still has to be closed.
    if (m_pos >= m_end)
        return fail(QJsonParseError::TerminationByNumber);

    Node node{JsonTextValue::Type::Number, Integer, 0, {0}};
    // 18 digits stay below 2^63 (about 9.2e18), so this loop cannot overflow; longer integers go
    // to toLongLong, which checks.
    if (isInt && intDigits > 0 && intDigits <= 18) {
        qint64 value = 0;
        for (const char *p = digits; p != m_pos; ++p)
            value = value * 10 + (*p - '0');
        node.integer = digits != start ? -value : value;
        m_nodes.push_back(node);
        return true;
    }
    const QByteArray number = QByteArray::fromRawData(start, int(m_pos - start));
    bool ok = false;
    if (isInt) {
        const qlonglong value = number.toLongLong(&ok);
        if (ok) {
            node.integer = value;
            m_nodes.push_back(node);
            return true;
        }
    }
    // Also reached by integers too big for qint64: 9223372036854775808 is kept as a double.
    const double value = number.toDouble(&ok);
    if (!ok)
        return fail(QJsonParseError::IllegalNumber);
    // 1.0 and 1e3 become the integers 1 and 1000, so isInteger goes by the value, not by the
    // spelling.
    if (!toInteger(value, &node.integer)) {
        node.flags = 0;
        node.real = value;
    }
    m_nodes.push_back(node);
    return true;
}

bool JsonTextReader::parseString()
{
    const char *start = m_pos;
    quint8 flags = Ascii;
    while (m_pos < m_end) {
        const char c = *m_pos;
        if (c == '"')
            break;
        if (c == '\\') {
            if (m_pos + 1 >= m_end)
                break;
            return decodeString(start);
        }
        if (uchar(c) < 0x80) {
            ++m_pos;
            continue;
        }
        uint ch;
        if (!scanUtf8Char(m_pos, m_end, &ch))
            return fail(QJsonParseError::IllegalUTF8String);
        // Ascii holds only while all bytes are below 0x80; toString and equals rely on it to skip
        // UTF-8 decoding.
        flags = 0;
    }
    // True when no closing quote was found and also when the quote is the last byte, as a
    // container must still be closed.
    if (m_pos + 1 >= m_end)
        return failPastEnd(QJsonParseError::UnterminatedString);
    Node node{JsonTextValue::Type::String, flags, quint32(m_pos - start), {0}};
    node.ref = quint32(start - m_head);
    m_nodes.push_back(node);
    ++m_pos;
    return true;
}

bool JsonTextReader::decodeString(const char *start)
{
    // UTF-16 as it comes, so that a lone surrogate escape stays as it is
    QString text;
    text.reserve(int(m_end - start < 64 ? m_end - start : 64));
    m_pos = start;
    while (m_pos < m_end) {
        if (*m_pos == '"')
            break;
        uint ch;
        if (*m_pos == '\\') {
            if (!scanEscapeSequence(m_pos, m_end, &ch))
                return fail(QJsonParseError::IllegalEscapeSequence);
        } else if (!scanUtf8Char(m_pos, m_end, &ch)) {
            return fail(QJsonParseError::IllegalUTF8String);
        }
        if (QChar::requiresSurrogates(ch)) {
            text.append(QChar(QChar::highSurrogate(ch)));
            text.append(QChar(QChar::lowSurrogate(ch)));
        } else {
            text.append(QChar(ushort(ch)));
        }
    }
    if (m_pos + 1 >= m_end)
        return failPastEnd(QJsonParseError::UnterminatedString);
    Node node{JsonTextValue::Type::String, Escaped, 0, {0}};
    // For an Escaped node ref is an index into m_decoded, not an offset into the text, and size
    // stays 0.
    node.ref = quint32(m_decoded.size());
    m_decoded.push_back(std::move(text));
    m_nodes.push_back(node);
    ++m_pos;
    return true;
}

JsonTextValue::Type JsonTextValue::type() const
{
    return m_index == kNone ? Type::Undefined : m_reader->m_nodes[m_index].type;
}

bool JsonTextValue::toBool() const
{
    return isBool() && (m_reader->m_nodes[m_index].flags & JsonTextReader::True);
}

bool JsonTextValue::isInteger() const
{
    return isNumber() && (m_reader->m_nodes[m_index].flags & JsonTextReader::Integer);
}

qint64 JsonTextValue::toInteger() const
{
    if (!isNumber())
        return 0;
    const JsonTextReader::Node &node = m_reader->m_nodes[m_index];
    return node.flags & JsonTextReader::Integer ? node.integer : qint64(0);
}

double JsonTextValue::toDouble() const
{
    if (!isNumber())
        return 0;
    const JsonTextReader::Node &node = m_reader->m_nodes[m_index];
    return node.flags & JsonTextReader::Integer ? double(node.integer) : node.real;
}

QString JsonTextValue::toString() const
{
    if (!isString())
        return QString();
    const JsonTextReader::Node &node = m_reader->m_nodes[m_index];
    if (node.flags & JsonTextReader::Escaped)
        return m_reader->m_decoded[node.ref];
    const char *data = m_reader->m_head + node.ref;
    if (node.flags & JsonTextReader::Ascii)
        return QString::fromLatin1(data, int(node.size));
    return QString::fromUtf8(data, int(node.size));
}

bool JsonTextValue::equals(QLatin1String text) const
{
    if (!isString())
        return false;
    const JsonTextReader::Node &node = m_reader->m_nodes[m_index];
    // Compares bytes without building a QString; the lengths are tested first, so memcmp stays
    // inside both.
    if (node.flags & JsonTextReader::Ascii)
        return int(node.size) == text.size() && std::memcmp(m_reader->m_head + node.ref, text.data(), node.size) == 0;
    return toString() == text;
}

const char *JsonTextValue::rawData(int *size, bool *ascii) const
{
    if (!isString())
        return nullptr;
    const JsonTextReader::Node &node = m_reader->m_nodes[m_index];
    // The raw bytes would still hold the escapes, so no pointer is given and size and ascii are
    // not set; toString returns the decoded text.
    if (node.flags & JsonTextReader::Escaped)
        return nullptr;
    *size = int(node.size);
    *ascii = node.flags & JsonTextReader::Ascii;
    return m_reader->m_head + node.ref;
}

int JsonTextValue::size() const
{
    return isArray() || isObject() ? int(m_reader->m_nodes[m_index].size) : 0;
}

JsonTextValue JsonTextValue::value(QLatin1String key) const
{
    JsonTextValue found;
    if (!isObject())
        return found;
    // Goes through all members without stopping, so the last of repeated keys wins: {"a":1,"a":2}
    // gives 2 for "a".
    for (Iterator it = begin(), last = end(); it != last; ++it) {
        if (it.key().equals(key))
            found = *it;
    }
    return found;
}

JsonTextValue::Iterator &JsonTextValue::Iterator::operator++()
{
    const JsonTextReader::Node &node = m_reader->m_nodes[m_index];
    const bool container = node.type == Type::Array || node.type == Type::Object;
    // A container is left by its stored end, skipping its contents. The step of 1 in objects then
    // passes over the next key, from value to value.
    m_index = (container ? node.ref : m_index + 1) + m_step;
    return *this;
}

JsonTextValue::Iterator JsonTextValue::begin() const
{
    if (isArray())
        return Iterator(m_reader, m_index + 1, 0);
    // Object iterators stand on values, the first being two nodes after the object.
    // {"a":1,"b":[2]} has nodes 0 to 5: begin is 2, the next is 4, then 7, which is the end.
    if (isObject())
        return Iterator(m_reader, m_index + 2, 1);
    return Iterator(m_reader, kNone, 0);
}

JsonTextValue::Iterator JsonTextValue::end() const
{
    if (isArray())
        return Iterator(m_reader, m_reader->m_nodes[m_index].ref, 0);
    // One past ref matches the step that ++ adds after the last value; for an empty object begin
    // and end are then both m_index + 2.
    if (isObject())
        return Iterator(m_reader, m_reader->m_nodes[m_index].ref + 1, 1);
    return Iterator(m_reader, kNone, 0);
}

QJsonValue JsonTextValue::toJsonValue() const
{
    switch (type()) {
    case Type::Undefined: return QJsonValue(QJsonValue::Undefined);
    case Type::Null: return QJsonValue(QJsonValue::Null);
    case Type::Bool: return QJsonValue(toBool());
    case Type::Number: return isInteger() ? QJsonValue(toInteger()) : QJsonValue(toDouble());
    case Type::String: return QJsonValue(toString());
    case Type::Array: {
        QJsonArray array;
        for (const JsonTextValue element : *this)
            array.append(element.toJsonValue());
        return array;
    }
    case Type::Object: {
        QJsonObject object;
        // insert replaces an earlier member of the same key, so repeated keys end up as in value.
        for (Iterator it = begin(), last = end(); it != last; ++it)
            object.insert(it.key().toString(), (*it).toJsonValue());
        return object;
    }
    }
    return QJsonValue(QJsonValue::Undefined);
}

} // namespace cc
