/*
 * Lets lupdate merge the current sources into a temporary copy of a .ts file and turns whatever a
 * user would read untranslated into one-line faults. The .ts is parsed twice by the same reader:
 * as committed, to catch malformed messages, and after the merge, to see which texts are new,
 * stale or unfinished. A list of texts that may stay untranslated is loaded once, before the rows
 * run, and each row gets its own program's share. The real programs must give no faults, while
 * small fixtures must give exactly the listed ones, which tests the check itself.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QXmlStreamReader>
#include <QtTest>

#include "testing/support/processrunner.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"

using corvalde::testing::fixturePath;
using corvalde::testing::runProcess;
using corvalde::testing::TempFolder;

// Runs lupdate over a translated program's sources into a copy of its
// committed .ts and names every text a user would read untranslated.
namespace {

// Sources and translations are counted, not assumed to be one each, so that a malformed message
// can be told from a sound one.
struct Message
{
    QString context;
    QStringList sources;
    int translations = 0;
    QString type; // of the last translation: "", "unfinished", "vanished", "obsolete"
    QString text; // of the last translation, numerus forms joined
};

QString shown(const QString &text)
{
    QString s = text;
    s.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// Every message of a .ts as it is written, also one that holds more than one
// source text (a malformed message lupdate and lrelease read without a word).
bool readTs(const QString &path, QList<Message> *messages, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = path + QStringLiteral(": ") + file.errorString();
        // On any failure the error text is set, and the list may already hold the messages read so
        // far.
        return false;
    }
    QXmlStreamReader xml(&file);
    QString context;
    // Points into the caller's list and doubles as the mark of being inside a message. An append
    // may move the elements, so it is taken anew after each one.
    Message *current = nullptr;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QStringRef name = xml.name();
            if (name == QLatin1String("context")) {
                // A context without a name must not inherit the one before it.
                context.clear();
            } else if (name == QLatin1String("name") && !current) {
                context = xml.readElementText();
            } else if (name == QLatin1String("message")) {
                messages->append(Message{context, {}, 0, {}, {}});
                current = &messages->last();
            } else if (current && name == QLatin1String("source")) {
                current->sources << xml.readElementText();
            } else if (current && name == QLatin1String("translation")) {
                ++current->translations;
                // The type has to be taken first: reading the text moves the reader on to the
                // closing tag.
                current->type = xml.attributes().value(QLatin1String("type")).toString();
                current->text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            // Without this reset the name of the next context would be skipped, and its messages
            // filed under an empty context.
            current = nullptr;
        }
    }
    // The loop also ends on a parse error, so a broken or cut-off file is told from a finished one
    // only here.
    if (xml.hasError()) {
        *error = QStringLiteral("%1:%2: %3").arg(path).arg(xml.lineNumber()).arg(xml.errorString());
        return false;
    }
    return true;
}

struct Kept
{
    QString program;
    QString context;
    QString source;
};

// The texts that stay as they are, from the list beside this test: one a
// line, program, context, source text and why, separated by tabs; "\n" in a
// source text stands for a line feed.
QList<Kept> readKept(const QString &path, QString *error)
{
    // An empty result is not by itself a failure; the caller has to look at the error text.
    QList<Kept> kept;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = path + QStringLiteral(": ") + file.errorString();
        return kept;
    }
    int number = 0;
    while (!file.atEnd()) {
        // Blank lines and # lines count too, so the number in a message is that of the line in the
        // file.
        ++number;
        const QString line = QString::fromUtf8(file.readLine()).remove(QLatin1Char('\n'));
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        // Exactly three tabs and a reason that is not blank. One bad line discards the whole list,
        // so no partly read list is used.
        if (fields.size() != 4 || fields.at(3).trimmed().isEmpty()) {
            *error = QStringLiteral("%1:%2: want program, context, text and why, separated by tabs")
                         .arg(path)
                         .arg(number);
            return {};
        }
        QString source = fields.at(2);
        // The .ts reader yields real line feeds, so a backslash and n written in the list must
        // become one for the two to compare equal.
        source.replace(QLatin1String("\\n"), QLatin1String("\n"));
        kept.append(Kept{fields.at(0), fields.at(1), source});
    }
    return kept;
}

// The faults of one program: its committed .ts, the sources lupdate reads
// (files, or "@list"), and the texts of its own that stay as they are.
QStringList translationFaults(const QString &committedTs, const QStringList &sources, const QList<Kept> &kept)
{
    QStringList faults;
    QList<Message> committed;
    QString error;
    if (!readTs(committedTs, &committed, &error))
        return {error};
    // Done on the committed file, before lupdate rewrites its copy and the malformed message may
    // no longer show.
    for (const Message &m : qAsConst(committed)) {
        if (m.sources.size() != 1 || m.translations != 1) {
            QStringList texts;
            for (const QString &s : m.sources)
                texts << shown(s);
            faults << QStringLiteral("%1: one message holds %2 source texts and %3 translations (%4)")
                          .arg(m.context)
                          .arg(m.sources.size())
                          .arg(m.translations)
                          .arg(texts.join(QStringLiteral(", ")));
        }
    }

    TempFolder folder;
    // lupdate updates the .ts it is given in place, hence a copy that goes with the folder.
    const QString merged = folder.filePath(QFileInfo(committedTs).fileName());
    if (!QFile::copy(committedTs, merged))
        return faults << QStringLiteral("cannot copy ") + committedTs;
    QStringList args{QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                     QStringLiteral("-I"), QStringLiteral(CORVALDE_SOURCE_DIR)};
    // The sources come before -ts, since names after that option are taken as .ts files.
    args << sources << QStringLiteral("-ts") << merged;
    const auto run = runProcess(QStringLiteral(LUPDATE_PROGRAM), args, 60000);
    // A failed run is noted but does not end the check; the copy is still read for further faults.
    if (!run.finished || run.exitCode != 0)
        faults << QStringLiteral("lupdate failed (%1): %2").arg(run.exitCode).arg(QString::fromLocal8Bit(run.err));
    // A warning names a text lupdate could not place: one that stays untranslated.
    const QString root = QStringLiteral(CORVALDE_SOURCE_DIR "/");
    // Each line of error output is a fault even when lupdate exits with 0. The source folder is
    // cut from it, so that expected texts such as "testing/fixtures/translations/unplaced.cpp:18:
    // ..." hold wherever the sources lie.
    for (const QString &w : QString::fromLocal8Bit(run.err).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        faults << QStringLiteral("lupdate: ") + QString(w).remove(root);

    QList<Message> found;
    if (!readTs(merged, &found, &error))
        return faults << error;
    // Keys join context and source, as "MainWindow", a line feed and "SUN", so the same text in
    // two contexts stays two entries. The three places that build a key must agree.
    QSet<QString> keptHere;
    for (const Kept &k : kept)
        keptHere.insert(k.context + QLatin1Char('\n') + k.source);
    QSet<QString> inSources;
    for (const Message &m : qAsConst(found)) {
        const QString source = m.sources.value(0);
        const QString key = m.context + QLatin1Char('\n') + source;
        // Comes before the kept check and skips inSources, so a kept text that has vanished gives
        // two faults: this one and the one from the last loop.
        if (m.type == QLatin1String("vanished") || m.type == QLatin1String("obsolete")) {
            faults << QStringLiteral("%1: %2: translated, but no longer in the sources").arg(m.context, shown(source));
            continue;
        }
        // Recorded before kept texts are skipped; otherwise each of them would be reported below
        // as not in the sources.
        inSources.insert(key);
        if (keptHere.contains(key))
            continue;
        // lupdate adds a text the .ts lacks as unfinished, so missing and unfinished texts both
        // end here. An empty translation counts even without that type.
        if (m.type == QLatin1String("unfinished") || m.text.isEmpty())
            faults << QStringLiteral("%1: %2: no finished translation").arg(m.context, shown(source));
    }
    for (const Kept &k : kept) {
        if (!inSources.contains(k.context + QLatin1Char('\n') + k.source))
            faults << QStringLiteral("%1: %2: kept as it is, but not in the sources").arg(k.context, shown(k.source));
    }
    return faults;
}

QString programList(const char *program)
{
    return QStringLiteral("@") + QStringLiteral(CORVALDE_TRANSLATIONS_DIR "/%1.lst").arg(QLatin1String(program));
}

QString sourcePath(const char *path)
{
    return QDir(QStringLiteral(CORVALDE_SOURCE_DIR)).filePath(QLatin1String(path));
}

} // namespace

// Qt Test runs initTestCase first and skips the other tests if it fails, so they can rely on a
// filled kept list.
class TestTranslations : public QObject
{
    Q_OBJECT

    QList<Kept> kept;

private slots:
    void initTestCase()
    {
        QString error;
        kept = readKept(QStringLiteral(KEPT_TEXTS_FILE), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // A list of nothing but comments reads without an error, so emptiness is checked apart.
        QVERIFY(!kept.isEmpty());
    }

    void everyTextTranslated_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("ts");
        QTest::addColumn<QStringList>("sources");
        // The exact faults expected, in the order translationFaults adds them: committed file,
        // lupdate's output, merged copy, kept list.
        QTest::addColumn<QStringList>("faults");

        QTest::newRow("Relvane in Russian") << "Relvane" << sourcePath("relvane/translations/ZOD_RU.ts")
                                            << QStringList{programList("Relvane")} << QStringList();
        QTest::newRow("Nebrix in English") << "Nebrix" << sourcePath("nebrix/translations/en_EN.ts")
                                           << QStringList{programList("Nebrix")} << QStringList();

        // The check itself, on three texts of two windows.
        const QStringList texts{fixturePath(QStringLiteral("translations/texts.cpp"))};
        const auto ts = [](const char *name) {
            return fixturePath(QStringLiteral("translations/%1.ts").arg(QLatin1String(name)));
        };
        QTest::newRow("complete") << "Fixture" << ts("complete") << texts << QStringList();
        // The first fault comes from the committed file, the second from the merged copy, where
        // only the first of the two texts is left untranslated.
        QTest::newRow("two texts in one message")
            << "Fixture" << ts("merged") << texts
            << QStringList{QStringLiteral("MainWindow: one message holds 2 source texts and 2 translations "
                                          "(\"Save log of events\", \"SUN\")"),
                           QStringLiteral("MainWindow: \"Save log of events\": no finished translation")};
        QTest::newRow("text missing")
            << "Fixture" << ts("missing") << texts
            << QStringList{QStringLiteral("Script_Widget: \"<Other type>\": no finished translation")};
        QTest::newRow("stale and unfinished")
            << "Fixture" << ts("stale") << texts
            << QStringList{
                   QStringLiteral("MainWindow: \"Save the log of events\": translated, but no longer in the sources"),
                   QStringLiteral("Script_Widget: \"<Other type>\": no finished translation")};
        QTest::newRow("text lupdate cannot place")
            << "Fixture" << ts("complete")
            << QStringList{texts.at(0), fixturePath(QStringLiteral("translations/unplaced.cpp"))}
            << QStringList{QStringLiteral("lupdate: testing/fixtures/translations/unplaced.cpp:18: "
                                          "tr() cannot be called without context")};
    }

    void everyTextTranslated()
    {
        QFETCH(QString, program);
        QFETCH(QString, ts);
        QFETCH(QStringList, sources);
        QFETCH(QStringList, faults);
        // Another program's kept texts would each be reported as not in the sources. The fixture
        // rows get an empty list, as no kept text may name "Fixture".
        QList<Kept> own;
        for (const Kept &k : qAsConst(kept)) {
            if (k.program == program)
                own << k;
        }
        const QStringList found = translationFaults(ts, sources, own);
        // One line each: a failure message of Qt Test is cut at a thousand characters.
        for (const QString &f : found) {
            if (!faults.contains(f))
                qWarning().noquote() << f;
        }
        for (const QString &f : qAsConst(faults)) {
            if (!found.contains(f))
                qWarning().noquote() << "expected, not found:" << f;
        }
        // Compares the whole lists, so order and repeats count as well.
        QVERIFY2(found == faults, qPrintable(QStringLiteral("%1 faults, named above").arg(found.size())));
    }

    // A kept text of a program the test does not read would go unchecked.
    void keptTextsNamePrograms()
    {
        // A further program with kept texts has to be named here as well as given a row above.
        for (const Kept &k : qAsConst(kept))
            QVERIFY2(k.program == QLatin1String("Relvane") || k.program == QLatin1String("Nebrix"),
                     qPrintable(k.program));
    }
};

CORVALDE_TEST_MAIN(TestTranslations)
#include "tst_translations.moc"
