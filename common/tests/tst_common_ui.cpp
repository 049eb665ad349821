// The ui library's pieces without a suite of their own: the program's
// language, which its dates and Qt's own texts follow.
#include <QDate>
#include <QDateEdit>
#include <QLocale>
#include <QScopeGuard>

#include "common/ui/qttranslation.h"
#include "testing/support/testmain.h"

using namespace corvalde;

class TestCommonUi : public QObject
{
    Q_OBJECT
private slots:
    // A program's language is its locale's: month names, also in a window
    // made before, follow it.
    void programLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("locale");
        QTest::addColumn<QString>("date");
        QTest::newRow("ru") << QStringLiteral("ru") << int(QLocale::Russian) << QStringLiteral("01 янв.");
        QTest::newRow("ru_RU") << QStringLiteral("ru_RU") << int(QLocale::Russian) << QStringLiteral("01 янв.");
        QTest::newRow("en") << QStringLiteral("en") << int(QLocale::English) << QStringLiteral("01 Jan");
        QTest::newRow("en_EN") << QStringLiteral("en_EN") << int(QLocale::English) << QStringLiteral("01 Jan");
    }

    void programLanguage()
    {
        QFETCH(QString, language);
        QFETCH(int, locale);
        QFETCH(QString, date);
        const QLocale before;
        const auto restore = qScopeGuard([before] {
            installQtTranslation(QStringLiteral("en"));
            QLocale::setDefault(before);
        });
        // Made in the other language first.
        QLocale::setDefault(QLocale(locale == QLocale::English ? QLocale::Russian : QLocale::English));
        QDateEdit edit(QDate(2021, 1, 1));
        edit.setDisplayFormat(QStringLiteral("dd MMM"));
        setProgramLanguage(language);
        QCOMPARE(int(QLocale().language()), locale);
        QCOMPARE(QLocale().toString(QDate(2021, 1, 1), QStringLiteral("dd MMM")), date);
        QCOMPARE(int(edit.locale().language()), locale);
        QCOMPARE(edit.text(), date);
    }
};

CORVALDE_TEST_MAIN(TestCommonUi)
#include "tst_common_ui.moc"
