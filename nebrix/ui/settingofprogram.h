#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One interface language: its code (also the base name of its translation
// file) and the text of its menu entry.
struct LanguageOfList
{
    QString code;
    QString name;
};

// The values of "Setting.cfg".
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
};
