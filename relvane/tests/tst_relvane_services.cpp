#include <QCoreApplication>
#include <QDir>
#include <QGraphicsDropShadowEffect>
#include <QSet>
#include <QTextCodec>

#include "relvane/data/name_field.h"
#include "relvane/data/setting_path.h"
#include "relvane/ui/relvane_services.h"
#include "testing/support/testmain.h"

namespace {
QByteArray padded(const QByteArray &head)
{
    return head + QByteArray(32 - head.size(), '\0');
}
} // namespace

class TestRelvaneServices : public QObject
{
    Q_OBJECT
private slots:
    void pathSetting()
    {
        const QString path = Get_Path_Setting();
        QCOMPARE(path, QCoreApplication::applicationDirPath() + QStringLiteral("/Setting_ZOD"));
        QVERIFY(!path.contains(QLatin1Char('\\')));
        QVERIFY(!path.endsWith(QLatin1Char('/')));
    }

    void fonts()
    {
        const QFont bold = Get_Font(true);
        QCOMPARE(bold.family(), QStringLiteral("Arial"));
        QCOMPARE(bold.pixelSize(), 15);
        QCOMPARE(bold.weight(), 75);
        QCOMPARE(Get_Font(false).weight(), 50);
        QCOMPARE(Get_Font_Normal(), Get_Font(false));
    }

    void shadow()
    {
        QObject parent;
        QGraphicsDropShadowEffect *effect = Get_Shadow_Effect(&parent);
        QCOMPARE(effect->parent(), &parent);
        QCOMPARE(effect->offset(), QPointF(3, 3));
        QCOMPARE(effect->blurRadius(), 5.0);
        QCOMPARE(effect->color(), QGraphicsDropShadowEffect().color());
        QVERIFY(Get_Shadow_Effect(&parent) != effect);
    }

    void rgbaText_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("text");
        QTest::newRow("opaque white") << QColor(255, 255, 255, 255) << "rgba(255, 255, 255, 255)";
        QTest::newRow("transparent black") << QColor(0, 0, 0, 0) << "rgba(0, 0, 0, 0)";
        QTest::newRow("mixed") << QColor(13, 119, 7, 128) << "rgba(13, 119, 7, 128)";
    }
    void rgbaText()
    {
        QFETCH(QColor, color);
        QFETCH(QString, text);
        QCOMPARE(Get_Rgba_Text(color), text);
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
            const bool listed = (b >= 32 && b <= 126) || b == 168 || b == 171 || b == 182 || b == 184
                || b == 185 || b == 187 || b >= 192;
            QString expected;
            if (b == 182)
                expected = QStringLiteral("\n");
            else if (listed)
                expected = codec->toUnicode(QByteArray(1, char(b)));
            QCOMPARE(table.at(b), expected);
            if (!table.at(b).isEmpty())
                ++filled;
        }
        QCOMPARE(filled, 165);
        QCOMPARE(table.at(192), QStringLiteral("А"));
        QCOMPARE(table.at(255), QStringLiteral("я"));
        QCOMPARE(table.at(185), QStringLiteral("№"));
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
        QTest::newRow("Ёё") << QStringLiteral("Ёё") << padded(QByteArray::fromHex("a8b8"));
        QTest::newRow("number sign") << QStringLiteral("№5") << padded(QByteArray::fromHex("b935"));
        QTest::newRow("guillemets") << QStringLiteral("«Я»") << padded(QByteArray::fromHex("abdfbb"));
        QTest::newRow("line feed") << QStringLiteral("a\nb") << padded(QByteArray::fromHex("61b662"));
        QTest::newRow("unmapped") << QStringLiteral("\r\t\u00e9\u20ac") << padded("????");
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
        QTest::newRow("full 32") << QStringLiteral("абвгдеёжзийклмнопрстуфхцчшщъыьэю");
    }
    void roundTrip()
    {
        QFETCH(QString, name);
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
        QTest::newRow("empty entries") << QByteArray::fromHex("011f7f98a7a9acb5b7babcbf") << "????????????";
        QTest::newRow("b6 line feed") << QByteArray::fromHex("b6") << "\n";
        QTest::newRow("only 32 count") << QByteArray(32, 'x') + QByteArray("yz") << QString(32, QLatin1Char('x'));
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
