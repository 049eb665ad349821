#pragma once

#include <QByteArray>
#include <QString>

namespace celvaro {

// The key of the settings and keys files: eight decimal digits in ASCII,
// then eight zero bytes. The key text comes from the program's ini file,
// which the program reads and never writes back; the text is never logged
// or shown.
class FileKey
{
public:
    static constexpr int kDigits = 8;
    static constexpr int kSize = 16;
    static const char kSection[];       // "Files"
    static const char kKey[];           // "Key"
    static const char kDefaultText[];   // "53840271"
    // Shown when the ini holds a key text of another form.
    static const QString kBadKeyMessage;

    // Empty for a text that is not exactly eight decimal digits.
    static QByteArray fromText(const QString &text);
    // The key of the ini file; the default when the ini names none.
    static QByteArray fromIni(const QString &iniFileName);
};

} // namespace celvaro
