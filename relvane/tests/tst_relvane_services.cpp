/*
 * Checks small look and path helpers, the bundled pictures and, in most depth, the conversion
 * between text and 32-byte fields holding one byte per character. The conversion is tested in
 * layers: the 256-entry character table against Qt's Windows-1251 codec, then encoding, decoding
 * and the round trip, and the same encoding once more under its second set of names. Table-driven
 * slots take their rows from the slot of the same name ending in _data, and QFETCH reads the
 * columns by name. The slots share no state, so each can run alone.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGraphicsDropShadowEffect>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QTextCodec>

#include "relvane/data/name_field.h"
#include "relvane/data/setting_path.h"
#include "relvane/resources/relvane_resources.h"
#include "relvane/ui/relvane_services.h"
#include "testing/support/testmain.h"

namespace {
QByteArray padded(const QByteArray &head)
{
    return head + QByteArray(32 - head.size(), '\0');
}
} // namespace

// Qt Test runs the private slots in order of declaration. Because Q_OBJECT stands in a .cpp file,
// the generated .moc has to be included at the end.
class TestRelvaneServices : public QObject
{
    Q_OBJECT
private slots:
    void pathSetting()
    {
        const QString path = Get_Path_Setting();
        QCOMPARE(path, QCoreApplication::applicationDirPath() + QStringLiteral("/Setting_ZOD"));
        // Qt paths use forward slashes on Windows too, and without a trailing slash a caller
        // appending a file name must add its own.
        QVERIFY(!path.contains(QLatin1Char('\\')));
        QVERIFY(!path.endsWith(QLatin1Char('/')));
    }

    void fonts()
    {
        const QFont bold = Get_Font(true);
        QCOMPARE(bold.family(), QStringLiteral("Arial"));
        QCOMPARE(bold.pixelSize(), 15);
        // 75 and 50 are QFont::Bold and QFont::Normal on the Qt 5 weight scale; Qt 6 uses 700 and
        // 400.
        QCOMPARE(bold.weight(), 75);
        QCOMPARE(Get_Font(false).weight(), 50);
        QCOMPARE(Get_Font_Normal(), Get_Font(false));
    }

    void shadow()
    {
        QObject parent;
        QGraphicsDropShadowEffect *effect = Get_Shadow_Effect(&parent);
        // The parent owns the effect, so both effects made here are deleted when parent goes out
        // of scope.
        QCOMPARE(effect->parent(), &parent);
        QCOMPARE(effect->offset(), QPointF(3, 3));
        QCOMPARE(effect->blurRadius(), 5.0);
        // Compared with a fresh effect, so the expected value is Qt's own default colour and not a
        // literal.
        QCOMPARE(effect->color(), QGraphicsDropShadowEffect().color());
        // Every call must give a new object, since a graphics effect serves one widget at a time
        // and leaves the first when set on a second.
        QVERIFY(Get_Shadow_Effect(&parent) != effect);
    }

    void rgbaText_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("text");
        QTest::newRow("opaque white") << QColor(255, 255, 255, 255) << "rgba(255, 255, 255, 255)";
        QTest::newRow("transparent black") << QColor(0, 0, 0, 0) << "rgba(0, 0, 0, 0)";
        // Alpha is written as an integer from 0 to 255, not as a fraction: 128 stays "128".
        QTest::newRow("mixed") << QColor(13, 119, 7, 128) << "rgba(13, 119, 7, 128)";
    }
    void rgbaText()
    {
        QFETCH(QColor, color);
        QFETCH(QString, text);
        QCOMPARE(Get_Rgba_Text(color), text);
    }

    void smallFont()
    {
        const QFont bold = Get_Font_Small(true);
        QCOMPARE(bold.family(), QStringLiteral("Arial"));
        QCOMPARE(bold.pixelSize(), 12);
        QCOMPARE(bold.weight(), 75);
        QCOMPARE(Get_Font_Small(false).weight(), 50);
        QCOMPARE(Get_Font_Small(false).pixelSize(), 12);
    }

    // The windows' names of the look constants stand for the same texts.
    void lookConstants()
    {
        // Compares addresses, not texts: both names must refer to one object, and an equal copy
        // would fail.
        QCOMPARE(&Style_Title, &Button_Style);
        QCOMPARE(&Style_Background, &Window_Background_Style);
        QCOMPARE(Style_Title, QStringLiteral("background-color:rgb(13,119,236); color: white;"));
        QCOMPARE(Style_Background, QStringLiteral("background-color:rgb(215,233,253);"));
        QCOMPARE(Style_Selected, QStringLiteral("background-color:rgb(130, 180, 249);"));
        QCOMPARE(Style_Output_Empty, QStringLiteral("background-color:rgb(220,220,220);"));
        QCOMPARE(Style_Output_Used, QStringLiteral("background-color:rgb(255, 255, 255);"));
        QCOMPARE(Style_Button_Off, QStringLiteral("background-color:rgb(240,240,240);"));
        QCOMPARE(Style_Button_Disabled, QStringLiteral("background-color:rgb(150,150,150); color:white;"));
        QCOMPARE(File_Check_Ravelin, QStringLiteral("Check_Ravelin.bat"));
    }

    // Every picture the sheets and windows name is in the bundle and can be read.
    void pictureBundle()
    {
        // Has to come before the first ":/icons" path is opened, as those paths resolve through
        // Qt's resource system.
        Init_Relvane_Resources();
        const QStringList pictures{
            "Scroll_Down", "Scroll_Up", "Scroll_Left", "Scroll_Right", "checked", "unchecked", "checked_disabled",
            "unchecked_disabled", "Green_Arrow_UP", "Red_Arrow_Down", "UnActive_Arrow_Up", "UnActive_Arrow_Down",
            "Green_Arrow", "Red_Arrow", "Show", "Hide", "up_arrow", "down_arrow", "red", "yellow", "green",
            "Editor_Scripts", "add", "delete", "rename", "Empty", "UnActive_Arrow_Left", "UnActive_Arrow_Right",
            "Температура-1", "Температура-2", "Температура-3", "Пожар"};
        QStringList names;
        for (const QString &p : pictures)
            names << p + ".png";
        const QStringList pairs{"взят_снят", "Осн_батарея", "Резерв_батарея", "Осн_питание", "Резерв_питание",
                                "Кодирование", "Вскрытие", "Оповещение", "Радиосвязь", "Провод-связь", "ФГН",
                                "ИК", "МК", "Звук"};
        for (const QString &p : pairs)
            names << p + "-1.png" << p + "-2.png";
        // 32 single pictures plus 14 pairs of two make 60. The count catches a missing comma,
        // which would silently join two neighbouring literals into one name.
        QCOMPARE(names.size(), 60);
        for (const QString &name : qAsConst(names)) {
            // Loading decodes the picture, so a file that is present but unreadable fails as well
            // as a missing one.
            const QImage image(":/icons/" + name);
            QVERIFY2(!image.isNull(), qPrintable(name));
        }
        // Only the header bytes are read, so the test needs no image plugin for the ICO format.
        QFile icon(":/icons/main.ico");
        QVERIFY(icon.open(QIODevice::ReadOnly));
        QCOMPARE(icon.read(4), QByteArray::fromHex("00000100")); // an icon file header
        for (const QString &sheet : {Style_Scroll_Bars, Style_Check_Box_Indicators}) {
            // Captures the path between the brackets: url(:/icons/add.png) would give
            // ":/icons/add.png".
            const QRegularExpression url(QStringLiteral("url\\((:/icons/[^)]+)\\)"));
            auto it = url.globalMatch(sheet);
            int count = 0;
            while (it.hasNext()) {
                const QString path = it.next().captured(1);
                QVERIFY2(QFile::exists(path), qPrintable(path));
                ++count;
            }
            // Without this count a sheet with no matching url would pass, as the loop body would
            // never run.
            QCOMPARE(count, 4);
        }
    }

    // The device text encoding under the windows' names.
    void deviceText_data()
    {
        // "back" is a column of its own because cut or replaced characters do not return as the
        // original text.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("back");
        QTest::newRow("Выход 1") << QStringLiteral("Выход 1") << padded(QByteArray::fromHex("c2fbf5eee42031"))
                                 << QStringLiteral("Выход 1");
        QTest::newRow("empty") << QString() << padded({}) << QString();
        // 40 characters are cut to 32, which leaves no zero byte at the end for a decoder to rely
        // on.
        QTest::newRow("40 characters") << QString(40, QLatin1Char('w')) << QByteArray(32, 'w') << QString(32, QLatin1Char('w'));
        QTest::newRow("line feed") << QStringLiteral("\n") << padded("\xb6") << QStringLiteral("\n");
        QTest::newRow("unmapped") << QStringLiteral("\r\t\u00e9\u20ac") << padded("????") << QStringLiteral("????");
        // A character beyond U+FFFF is two UTF-16 units, and each unit becomes its own question
        // mark.
        QTest::newRow("outside the BMP") << QString::fromUcs4(U"\U0001F600") << padded("??") << QStringLiteral("??");
    }
    void deviceText()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, back);
        QCOMPARE(Device_Char_Table(), Name_Char_Table());
        const QByteArray got = Text_To_Device_Bytes(text);
        QCOMPARE(got.toHex(' '), bytes.toHex(' '));
        QCOMPARE(Device_Bytes_To_Text(got), back);
    }

    void deviceTextDecode()
    {
        // Zero bytes are skipped and do not end the text, so the C after the zero survives.
        QCOMPARE(Device_Bytes_To_Text(padded(QByteArray::fromHex("41420043"))), QStringLiteral("ABC"));
        // Starts at 1 because byte 0 decodes to nothing, not to a question mark.
        for (int b = 1; b < 32; ++b)
            QCOMPARE(Device_Bytes_To_Text(QByteArray(1, char(b))), QStringLiteral("?"));
        // Covers the gap from 127 to 167; 168 is the next byte with a character. Where char is
        // signed, char(b) is negative from 128 up, so a table index must be taken as unsigned.
        for (int b = 127; b < 168; ++b)
            QCOMPARE(Device_Bytes_To_Text(QByteArray(1, char(b))), QStringLiteral("?"));
    }

    void styles()
    {
        QCOMPARE(Button_Style, QStringLiteral("background-color:rgb(13,119,236); color: white;"));
        QCOMPARE(Window_Background_Style, QStringLiteral("background-color:rgb(215,233,253);"));
        QCOMPARE(File_List_Device, QStringLiteral("List_Device.ini"));
    }

    // Checked position by position against the Windows-1251 code page.
    void charTableIsWindows1251()
    {
        const QStringList &table = Name_Char_Table();
        QCOMPARE(table.size(), 256);
        QTextCodec *codec = QTextCodec::codecForName("Windows-1251");
        QVERIFY(codec);
        int filled = 0;
        for (int b = 0; b < 256; ++b) {
            // The bytes that carry a character: 95 from 32 to 126, six single ones, and 64 from
            // 192 to 255, together 165. All others must have an empty entry.
            const bool listed = (b >= 32 && b <= 126) || b == 168 || b == 171 || b == 182 || b == 184
                || b == 185 || b == 187 || b >= 192;
            QString expected;
            // Windows-1251 has the pilcrow at 182, but this table puts the line feed there, so the
            // codec cannot supply the expected value.
            if (b == 182)
                expected = QStringLiteral("\n");
            else if (listed)
                expected = codec->toUnicode(QByteArray(1, char(b)));
            QCOMPARE(table.at(b), expected);
            if (!table.at(b).isEmpty())
                ++filled;
        }
        QCOMPARE(filled, 165);
        // Fixed spot checks that do not depend on the codec.
        QCOMPARE(table.at(192), QStringLiteral("А"));
        QCOMPARE(table.at(255), QStringLiteral("я"));
        QCOMPARE(table.at(185), QStringLiteral("№"));
        // The set drops repeats, so a size equal to the number of filled entries shows that
        // looking up a character's byte is unambiguous.
        QSet<QString> distinct;
        for (const QString &entry : table)
            if (!entry.isEmpty())
                distinct.insert(entry);
        QCOMPARE(distinct.size(), 165); // each character has exactly one byte
    }

    void encode_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("field");
        QTest::newRow("empty") << QString() << padded({});
        QTest::newRow("Выход 1") << QStringLiteral("Выход 1")
                                 << padded(QByteArray::fromHex("c2fbf5eee42031"));
        // These two letters lie outside the run from 192 to 255 that holds the rest of the Russian
        // alphabet.
        QTest::newRow("Ёё") << QStringLiteral("Ёё") << padded(QByteArray::fromHex("a8b8"));
        QTest::newRow("number sign") << QStringLiteral("№5") << padded(QByteArray::fromHex("b935"));
        QTest::newRow("guillemets") << QStringLiteral("«Я»") << padded(QByteArray::fromHex("abdfbb"));
        QTest::newRow("line feed") << QStringLiteral("a\nb") << padded(QByteArray::fromHex("61b662"));
        QTest::newRow("unmapped") << QStringLiteral("\r\t\u00e9\u20ac") << padded("????");
        // Byte 182 already stands for the line feed, so a real pilcrow has no byte and is
        // replaced.
        QTest::newRow("pilcrow is not mapped") << QStringLiteral("\u00b6") << padded("?");
        QTest::newRow("outside the BMP") << QString::fromUcs4(U"\U0001F600") << padded("??");
        QTest::newRow("cut at 32") << QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyz0123")
                                   << QByteArray("0123456789abcdefghijklmnopqrstuv");
    }
    void encode()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, field);
        const QByteArray got = Get_Name_Field(name);
        QCOMPARE(got.size(), 32);
        QCOMPARE(got.toHex(), field.toHex());
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("cyrillic") << QStringLiteral("Насос подкачки ЁЖЗ ёжз");
        QTest::newRow("signs") << QStringLiteral("№12 «Зал» ~!@#$%^&*()_+{}|:\"<>?");
        QTest::newRow("line feed") << QStringLiteral("Строка 1\nСтрока 2");
        // Exactly 32 letters, the longest name that survives unchanged, with no padding in the
        // field.
        QTest::newRow("full 32") << QStringLiteral("абвгдеёжзийклмнопрстуфхцчшщъыьэю");
    }
    void roundTrip()
    {
        QFETCH(QString, name);
        // A guard on the rows: a longer name would be cut and could not come back whole.
        QVERIFY(name.size() <= 32);
        QCOMPARE(Get_Name_From_Field(Get_Name_Field(name)), name);
    }

    void decode_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QString>("name");
        QTest::newRow("zeros") << padded({}) << QString();
        QTest::newRow("zero inside") << padded(QByteArray::fromHex("41420043")) << "ABC";
        QTest::newRow("leading zero") << QByteArray::fromHex("0000c0") << "А";
        // Twelve non-zero bytes at the edges of the table's gaps, each giving one question mark.
        // Byte 0 has an empty entry too, yet is dropped.
        QTest::newRow("empty entries") << QByteArray::fromHex("011f7f98a7a9acb5b7babcbf") << "????????????";
        QTest::newRow("b6 line feed") << QByteArray::fromHex("b6") << "\n";
        // 34 bytes go in, and the last two are ignored.
        QTest::newRow("only 32 count") << QByteArray(32, 'x') + QByteArray("yz") << QString(32, QLatin1Char('x'));
        // A field shorter than 32 bytes is accepted and read to its end.
        QTest::newRow("short") << QByteArray("Hi") << "Hi";
    }
    void decode()
    {
        QFETCH(QByteArray, field);
        QFETCH(QString, name);
        QCOMPARE(Get_Name_From_Field(field), name);
    }
};

CORVALDE_TEST_MAIN(TestRelvaneServices)
#include "tst_relvane_services.moc"
