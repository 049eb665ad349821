/*
 * Holds JsonTextReader to the behaviour of QJsonDocument. A table of texts goes through both
 * parsers, which must agree on acceptance, on the error code and offset, and on the whole tree; a
 * recursive walk names the first path where the trees part. The remaining tests look at what Qt's
 * tree cannot show: members in text order with repeated names kept, the raw bytes of a string,
 * exact 64-bit integers, and a reader that is used again after a failed parse.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QVariant>

#include "schemix/scheme/jsontextreader.h"
#include "testing/support/testmain.h"

using namespace cc;

namespace {
// Where the reader's tree and Qt's document part, as a path; empty when they agree.
QString difference(const JsonTextValue &mine, const QJsonValue &qt, const QString &path = QStringLiteral("$"))
{
    using Type = JsonTextValue::Type;
    // The path grows with the recursion, so a wrong id in the second element of the root array
    // reads "$[1].id: string". Capturing it by reference is fine because the lambda stays within
    // this call.
    const auto mismatch = [&path](const char *what) { return path + QLatin1String(": ") + QLatin1String(what); };
    switch (mine.type()) {
    case Type::Undefined:
        return qt.isUndefined() ? QString() : mismatch("undefined");
    case Type::Null:
        return qt.isNull() ? QString() : mismatch("null");
    case Type::Bool:
        // toBool() gives false for a value that is no bool, so without isBool() a null in Qt's
        // tree would pass for false.
        return qt.isBool() && qt.toBool() == mine.toBool() ? QString() : mismatch("bool");
    case Type::Number: {
        // the variant tells an exact 64-bit integer from a double
        const QJsonValue value = mine.toJsonValue();
        // Equal variants are not enough: QVariant converts between number types before it
        // compares, so an integer and its nearest double can come out equal. The printed texts
        // settle it, since 9007199254740993 held as a double prints another last digit.
        if (!qt.isDouble() || value != qt || value.toVariant() != qt.toVariant()
            || value.toVariant().toString() != qt.toVariant().toString())
            return mismatch("number");
        return QString();
    }
    case Type::String:
        return qt.isString() && qt.toString() == mine.toString() ? QString() : mismatch("string");
    case Type::Array: {
        // The sizes must match before the loop: it runs over the reader's elements, so array.at(i)
        // could leave the range, and surplus elements on Qt's side would go unnoticed.
        if (!qt.isArray() || qt.toArray().size() != mine.size())
            return mismatch("array");
        const QJsonArray array = qt.toArray();
        int i = 0;
        for (const JsonTextValue element : mine) {
            const QString d = difference(element, array.at(i), path + QStringLiteral("[%1]").arg(i));
            if (!d.isEmpty())
                return d;
            ++i;
        }
        return QString();
    }
    case Type::Object: {
        if (!qt.isObject())
            return mismatch("object");
        const QJsonObject object = qt.toObject();
        // The reader keeps repeated members while QJsonObject holds one per name, so names are
        // made unique before counting. For {"b": 1, "a": 2, "b": 3} the loop meets three members,
        // the set holds two, and so does Qt's object.
        QSet<QString> keys;
        for (auto it = mine.begin(); it != mine.end(); ++it)
            keys.insert(it.key().toString());
        if (keys.size() != object.size())
            return mismatch("member count");
        for (const QString &key : keys) {
            // With equal counts, finding each name on the other side proves the two sets of names
            // are the same.
            if (!object.contains(key))
                return mismatch("member name");
            // toLatin1() replaces what it cannot hold, so a name that does not survive the way
            // there and back has characters outside Latin-1.
            const QByteArray latin1 = key.toLatin1();
            if (QString::fromLatin1(latin1) != key)
                continue; // only Latin-1 names can be asked for
            // Looked up by name rather than taken from the iterator, so for a repeated name this
            // also checks that value() picks the member Qt kept.
            const QString d = difference(mine.value(QLatin1String(latin1)), object.value(key), path + "." + key);
            if (!d.isEmpty())
                return d;
        }
        return QString();
    }
    }
    // Each case above returns, so this is reached by a type value outside the enumeration's listed
    // cases.
    return mismatch("type");
}

// Builds arrays inside one another: depth 2 gives "[[]]". The table uses 1024 and 1025 to stand on
// both sides of the nesting limit.
QByteArray nested(int depth)
{
    return QByteArray(depth, '[') + QByteArray(depth, ']');
}
} // namespace

// Every slot makes its own reader, so the tests share no state and can run alone or in any order.
class TestSchemixJsonReader : public QObject
{
    Q_OBJECT
private slots:
    // QTest calls this before sameAsQJsonDocument() and runs that test once per row. The valid and
    // invalid groups are for the human eye: a row carries no expected result, because the test
    // asks Qt for it.
    void sameAsQJsonDocument_data()
    {
        QTest::addColumn<QByteArray>("text");
        // valid
        QTest::newRow("empty array") << QByteArray("[]");
        QTest::newRow("empty object") << QByteArray("{ }");
        QTest::newRow("empty containers") << QByteArray("{\"a\": [], \"b\": {}, \"c\": [[], {}]}");
        QTest::newRow("words") << QByteArray("[true, false, null]");
        QTest::newRow("white space") << QByteArray("\t\r\n [ 1 ,\n2\t] \r\n");
        QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF{\"a\": 1}");
        // The last escape puts a NUL inside the string; comparing QStrings covers the length, so a
        // text cut short there would show.
        QTest::newRow("escapes") << QByteArray("[\"\\\"\\\\\\/\\b\\f\\n\\r\\t\", \"\\u0041\\u00e9\\u20AC\\u0000\"]");
        QTest::newRow("surrogate pair") << QByteArray("[\"\\ud83d\\ude00\", \"\\uD834\\uDD1E\"]");
        // Characters of two, three and four bytes, then U+FFFE, a noncharacter that is still
        // well-formed UTF-8.
        QTest::newRow("utf-8") << QByteArray("[\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xEF\xBF\xBE\"]");
        QTest::newRow("lone high surrogate") << QByteArray("[\"\\ud800\", \"\\ud800A\"]");
        QTest::newRow("lone low surrogate") << QByteArray("[\"\\udc00x\", \"\\ude00\\ud83d\"]");
        QTest::newRow("unknown escape") << QByteArray("[\"\\x\\q\\'\"]");
        QTest::newRow("escaped high byte") << QByteArray("[\"\\\xC3x\"]");
        QTest::newRow("control characters") << QByteArray("[\"a\x01\x1F\x7F\"]");
        QTest::newRow("integers") << QByteArray("[0, -0, 7, -12, 123456789012345678, -999999999999999999]");
        // Both ends of qint64, which must stay exact integers. The next row goes one past each
        // end, where a double has to take over.
        QTest::newRow("64-bit limits") << QByteArray("[9223372036854775807, -9223372036854775808]");
        QTest::newRow("past 64 bits")
            << QByteArray("[9223372036854775808, -9223372036854775809, 123456789012345678901234567890]");
        QTest::newRow("fractions") << QByteArray("[0.5, -2.25, 0.1, 1.0, -0.0, 0.000, 3.14159265358979]");
        QTest::newRow("exponents") << QByteArray("[1e2, 1E+2, 2.5e-3, -1e-5, 0e0, -0e5, 1.5e2, 1e308, 1e20]");
        // The first two are below the normal range of a double and the third is the smallest
        // normal one.
        QTest::newRow("smallest doubles") << QByteArray("[4.9e-324, 1e-320, 2.2250738585072014e-308]");
        // The JSON grammar allows none of these, yet they stand with the accepted texts because
        // Qt's parser is the measure here.
        QTest::newRow("lax numbers") << QByteArray("[1., .5, -.5, 1.e5]");
        QTest::newRow("deep nesting") << nested(1024);
        QTest::newRow("duplicate keys") << QByteArray("{\"b\": 1, \"a\": 2, \"b\": 3}");
        // The second name spells "id" once its escape is decoded, so names have to be matched by
        // decoded text and not by their bytes.
        QTest::newRow("escaped duplicate key") << QByteArray("{\"id\": 1, \"i\\u0064\": 2}");
        QTest::newRow("utf-8 and escaped key") << QByteArray("{\"\\u00e9\": 1, \"\xC3\xA9\": 2}");
        QTest::newRow("profile") << QByteArray("[{\"bit_length\": 8, \"comment\": \"\", \"id\": \"Zone\",\n"
            "\"is_controllable\": true, \"log_changes\": false, \"type\": \"bcd\"}, {\"id\": \"B\", \"properties\": [\"A\", \"B\"]}]");

        // invalid
        QTest::newRow("empty text") << QByteArray("");
        QTest::newRow("only space") << QByteArray("   ");
        QTest::newRow("number root") << QByteArray("12");
        QTest::newRow("string root") << QByteArray("\"x\"");
        QTest::newRow("truncated array") << QByteArray("[1, 2");
        QTest::newRow("truncated object") << QByteArray("{\"a\": 1");
        QTest::newRow("truncated string") << QByteArray("[\"abc");
        QTest::newRow("truncated after string") << QByteArray("[\"abc\"");
        QTest::newRow("truncated escape") << QByteArray("[\"\\");
        QTest::newRow("truncated unicode escape") << QByteArray("[\"\\u12\"]");
        QTest::newRow("truncated word") << QByteArray("[nul]");
        QTest::newRow("truncated at word") << QByteArray("[null");
        QTest::newRow("truncated number") << QByteArray("[1");
        QTest::newRow("trailing garbage") << QByteArray("[1] x");
        QTest::newRow("second root") << QByteArray("{}{}");
        // The explicit size is needed: built from the literal alone, the array would stop at the
        // NUL and hold just "[]".
        QTest::newRow("trailing nul") << QByteArray("[]\0", 3);
        QTest::newRow("bad unicode escape") << QByteArray("[\"\\u00G0\"]");
        QTest::newRow("bad utf-8 lead") << QByteArray("[\"\xFF\"]");
        QTest::newRow("utf-8 continuation") << QByteArray("[\"\x80\"]");
        QTest::newRow("overlong utf-8") << QByteArray("[\"\xC0\xAF\"]");
        // Three bytes spelling U+0000, which fits in one; UTF-8 demands the shortest form.
        QTest::newRow("overlong utf-8 3") << QByteArray("[\"\xE0\x80\x80\"]");
        QTest::newRow("utf-8 surrogate") << QByteArray("[\"\xED\xA0\x80\"]");
        // Well formed by its bit pattern, but it would give U+110000, one past the last code
        // point.
        QTest::newRow("past U+10FFFF") << QByteArray("[\"\xF4\x90\x80\x80\"]");
        QTest::newRow("cut utf-8") << QByteArray("[\"\xF0\x9F\x98\"]");
        QTest::newRow("leading zero") << QByteArray("[01]");
        QTest::newRow("negative leading zero") << QByteArray("[-00]");
        QTest::newRow("plus sign") << QByteArray("[+1]");
        QTest::newRow("hex number") << QByteArray("[0x1]");
        QTest::newRow("lone minus") << QByteArray("[-]");
        QTest::newRow("lone point") << QByteArray("[.]");
        QTest::newRow("empty exponent") << QByteArray("[1e]");
        QTest::newRow("signed empty exponent") << QByteArray("[1e+]");
        QTest::newRow("overflow") << QByteArray("[1e400]");
        QTest::newRow("negative overflow") << QByteArray("[-1e400]");
        // Too small for even the smallest double, and listed as an error rather than as a zero.
        QTest::newRow("underflow") << QByteArray("[1e-400]");
        QTest::newRow("bare word") << QByteArray("[True]");
        QTest::newRow("infinity") << QByteArray("[Infinity]");
        QTest::newRow("nan") << QByteArray("[NaN]");
        QTest::newRow("word with tail") << QByteArray("[nullx]");
        QTest::newRow("wrong word") << QByteArray("[nulL]");
        QTest::newRow("trailing comma") << QByteArray("[1,]");
        QTest::newRow("trailing comma object") << QByteArray("{\"a\": 1,}");
        QTest::newRow("leading comma") << QByteArray("[,1]");
        QTest::newRow("double comma") << QByteArray("[1,,2]");
        QTest::newRow("missing comma") << QByteArray("[1 2]");
        QTest::newRow("missing colon") << QByteArray("{\"a\" 1}");
        QTest::newRow("missing value") << QByteArray("{\"a\":}");
        QTest::newRow("name without value") << QByteArray("{\"a\"}");
        QTest::newRow("number as name") << QByteArray("{1: 2}");
        // C's isspace() accepts this byte, but JSON's white space is limited to space, tab, line
        // feed and carriage return.
        QTest::newRow("vertical tab") << QByteArray("[\"a\"\x0B]");
        QTest::newRow("byte order mark late") << QByteArray(" \xEF\xBB\xBF[1]");
        QTest::newRow("only byte order mark") << QByteArray("\xEF\xBB\xBF");
        QTest::newRow("too deep") << nested(1025);
        QTest::newRow("unclosed inner array") << QByteArray("[[]");
        QTest::newRow("extra close") << QByteArray("[]]");
    }

    // Qt's verdict on the row decides which half runs: a refused text is compared by error and
    // offset, an accepted one by its tree.
    void sameAsQJsonDocument()
    {
        QFETCH(QByteArray, text);
        QJsonParseError qtError;
        const QJsonDocument document = QJsonDocument::fromJson(text, &qtError);
        JsonTextReader reader;
        const bool parsed = reader.parse(text);
        QCOMPARE(parsed, qtError.error == QJsonParseError::NoError);
        if (!parsed) {
            // Compared as numbers, so the reader's codes must have the same values as those of
            // QJsonParseError.
            QCOMPARE(int(reader.error()), int(qtError.error));
            QCOMPARE(reader.errorOffset(), qtError.offset);
            QVERIFY(reader.root().isUndefined());
            return;
        }
        // The document itself is no QJsonValue, so its root is wrapped to give the recursion one
        // type to start from.
        const QJsonValue root = document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
        const QString d = difference(reader.root(), root);
        QVERIFY2(d.isEmpty(), qPrintable(d));
    }

    void members()
    {
        JsonTextReader reader;
        QVERIFY(reader.parse("{\"id\": \"A\", \"i\\u0064\": \"B\", \"n\": 5, \"list\": [1, {\"id\": \"C\"}], \"e\": \"\\u0041\"}"));
        const JsonTextValue root = reader.root();
        // Both members named "id" count, the plain one and the one spelled with an escape; a
        // QJsonObject would hold four.
        QCOMPARE(root.size(), 5);
        QCOMPARE(root.value(QLatin1String("id")).toString(), QStringLiteral("B")); // the last of one name
        QVERIFY(root.value(QLatin1String("missing")).isUndefined());
        // A lookup in a number gives undefined instead of failing, so lookups can be chained
        // without a type check at each step.
        QVERIFY(root.value(QLatin1String("n")).value(QLatin1String("id")).isUndefined());
        QCOMPARE(root.value(QLatin1String("n")).toInteger(), qint64(5));
        QVERIFY(root.value(QLatin1String("n")).toArray().isUndefined());
        const JsonTextValue list = root.value(QLatin1String("list")).toArray();
        QCOMPARE(list.size(), 2);
        QVERIFY(list.toObject().isUndefined());
        // The object element has no text as a variant, so the size shows that it was visited and
        // the first entry shows the order.
        QStringList seen;
        for (const JsonTextValue element : list)
            seen << element.toJsonValue().toVariant().toString();
        QCOMPARE(seen.size(), 2);
        QCOMPARE(seen.first(), QStringLiteral("1"));
        JsonTextValue::Iterator it = list.begin();
        ++it;
        QCOMPARE((*it).value(QLatin1String("id")).toString(), QStringLiteral("C"));

        // an escaped string equals its text but has no raw bytes
        const JsonTextValue escaped = root.value(QLatin1String("e"));
        QVERIFY(escaped.equals(QLatin1String("A")));
        QVERIFY(!escaped.equals(QLatin1String("B")));
        int size = 0;
        bool ascii = false;
        QVERIFY(!escaped.rawData(&size, &ascii));
        // This one is the number 5: rawData() gives null for it as well, though it has no escape.
        const JsonTextValue plain = root.value(QLatin1String("n"));
        QVERIFY(!plain.rawData(&size, &ascii));

        QStringList names;
        for (auto m = root.begin(); m != root.end(); ++m)
            names << m.key().toString();
        // Iteration follows the text, with the repeated name in both places and its escape
        // decoded; QJsonObject would sort the names.
        QCOMPARE(names, QStringList({"id", "id", "n", "list", "e"}));
    }

    void rawBytes()
    {
        JsonTextReader reader;
        QVERIFY(reader.parse("[\"10 3 0\", \"\xC3\xA9\"]"));
        auto it = reader.root().begin();
        int size = 0;
        bool ascii = false;
        const char *data = (*it).rawData(&size, &ascii);
        QVERIFY(data);
        // The length is passed along with the pointer, so nothing here looks for a terminator
        // after the bytes.
        QCOMPARE(QByteArray(data, size), QByteArray("10 3 0"));
        QVERIFY(ascii);
        ++it;
        QVERIFY((*it).rawData(&size, &ascii));
        // The size counts UTF-8 bytes: two for this character, which toString() gives as a single
        // QChar.
        QCOMPARE(size, 2);
        QVERIFY(!ascii);
        QCOMPARE((*it).toString(), QString(QChar(0xE9)));
        // The argument is one Latin-1 byte and the stored text two UTF-8 bytes, so equals() has to
        // compare characters, not bytes.
        QVERIFY((*it).equals(QLatin1String("\xE9")));
    }

    // One reader parses three texts in a row. The failed one must drop the earlier tree, and the
    // next good one must clear the error.
    void failedParseHoldsNothing()
    {
        JsonTextReader reader;
        QVERIFY(reader.parse("[1, 2, 3]"));
        QCOMPARE(reader.root().size(), 3);
        QVERIFY(!reader.parse("[1, 2, 3"));
        QVERIFY(reader.root().isUndefined());
        QCOMPARE(reader.root().size(), 0);
        // Begin and end are equal, so a loop over the root of a failed parse runs zero times and
        // needs no check of its own.
        QVERIFY(!(reader.root().begin() != reader.root().end()));
        QVERIFY(reader.parse("{}"));
        QCOMPARE(int(reader.error()), int(QJsonParseError::NoError));
        QVERIFY(reader.root().isObject());
    }

    // 9007199254740993 is 2^53 + 1, the first positive integer a double cannot hold; on a detour
    // through double it would come back as 9007199254740992. 1e20 is a whole number but past 64
    // bits, so it counts as a double.
    void exactIntegers()
    {
        JsonTextReader reader;
        QVERIFY(reader.parse("[9223372036854775807, 9007199254740993, 1.5, 1e20]"));
        auto it = reader.root().begin();
        QVERIFY((*it).isInteger());
        QCOMPARE((*it).toInteger(), std::numeric_limits<qint64>::max());
        ++it;
        QCOMPARE((*it).toInteger(), qint64(9007199254740993LL));
        ++it;
        QVERIFY(!(*it).isInteger());
        QCOMPARE((*it).toDouble(), 1.5);
        ++it;
        QVERIFY(!(*it).isInteger());
        QCOMPARE((*it).toDouble(), 1e20);
    }
};

// The moc output is included after this because the Q_OBJECT class is defined in a source file
// rather than a header.
CORVALDE_TEST_MAIN(TestSchemixJsonReader)
#include "tst_schemix_jsonreader.moc"
