#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace corvalde {

// One interface language: its code (also the base name of its translation
// file) and the text of its menu entry.
struct LanguageOfList
{
    QString code;
    QString name;
};

// The values of Nebrix's "Setting.cfg": Key=value lines, UTF-8, each ending in
// a line feed. Here, not in Nebrix, because the run script's settings tool
// writes the file as well.
struct SettingOfProgram
{
    enum class ReadResult { Missing, Unreadable, Read };

    QString currentLanguage = QStringLiteral("ru_RU");
    QList<LanguageOfList> allLanguages;
    QString formatDateLog = QStringLiteral("dd.MM.yyyy");
    QString firmware;
    QString lastNamePort;
    qint32 filterPortPid = 0;
    qint32 filterPortVid = 0;

    // The values of a record with no file behind it.
    void reset() { *this = SettingOfProgram(); }
    void setDefaults();

    // Fills the record from the file; a missing or unreadable file leaves it as it was.
    ReadResult read(const QString &path);
    // One line of the file; lines without a known key change nothing.
    void readLine(QString line);

    // The seven lines the file holds, UTF-8, each ending in a line feed.
    QByteArray toFileText() const;
    // All or nothing: a failed write keeps the old file.
    bool write(const QString &path) const;

    // A line's key and value: what comes before and after its first "=", the
    // line cut at its first NUL. False for a line with no key.
    static bool splitLine(QString line, QString *key, QString *value);
    // The line the writer gives key and value, without its line feed: the
    // strings between double quotes, the language list and the port ids as
    // they stand. A key the writer does not know is written as Key=value.
    static QString fileLine(const QString &key, const QString &value);
    // The bytes of a file with each key of values set to its value (values
    // hold no line break): the key's first line replaced and its later ones
    // dropped (the last would win on reading), a key with no line appended;
    // every other line kept byte for byte.
    static QByteArray withValues(const QByteArray &text, const QList<QPair<QString, QString>> &values);
};

} // namespace corvalde
