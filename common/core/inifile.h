#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace corvalde {

// A Windows ini file as the VCL programs keep it: "[Section]" and "Key=Value"
// lines in Windows-1251, sections and keys matched without regard to case.
// Every write goes to disk at once, all or nothing; every line a write does
// not change (comments, other sections, blank lines) is kept byte for byte,
// its own line end and any byte Windows-1251 does not map included; a line it
// writes ends in CR LF. A missing file reads as empty and is created by the
// first write.
class IniFile
{
public:
    explicit IniFile(const QString &path);

    QString fileName() const { return m_path; }

    bool sectionExists(const QString &section) const;
    bool valueExists(const QString &section, const QString &key) const;
    QString readString(const QString &section, const QString &key, const QString &defaultValue) const;
    // A value that is not a whole number gives the default.
    int readInteger(const QString &section, const QString &key, int defaultValue) const;

    // False (with errorString()) when the file could not be written; the
    // value is then kept in memory only.
    bool writeString(const QString &section, const QString &key, const QString &value);
    bool writeInteger(const QString &section, const QString &key, int value);

    QString errorString() const { return m_error; }

    // Path of a file beside the program, named after it: "/opt/x/Sentrel" gives "/opt/x/Sentrel.ini".
    static QString besideProgram(const QString &programPath);

private:
    int sectionLine(const QString &section) const;
    // Line of the key inside the section starting at line first, -1 if absent.
    int keyLine(int first, const QString &key) const;
    bool save();

    QString m_path;
    QStringList m_lines; // without their line ends
    // The bytes of each line as read, its line end included; null for a line written here.
    QList<QByteArray> m_raw;
    QString m_error;
};

} // namespace corvalde
