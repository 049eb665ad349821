/*
 * Builds the 16-byte file key from a text of eight digits, given directly or read from the ini
 * file.
 */
#include "celvaro/filekey.h"

#include "common/core/inifile.h"

namespace celvaro {

const char FileKey::kSection[] = "Files";
const char FileKey::kKey[] = "Key";
const char FileKey::kDefaultText[] = "53840271";
const QString FileKey::kBadKeyMessage =
    QStringLiteral("Неверный ключ шифрования файлов в настройках программы (нужны 8 цифр)");

QByteArray FileKey::fromText(const QString &text)
{
    if (text.size() != kDigits)
        return QByteArray();
    for (const QChar c : text) {
        // Compared with the ASCII range, so digits of other scripts are refused before toLatin1()
        // could lose them.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return QByteArray();
    }
    QByteArray key = text.toLatin1();
    key.append(QByteArray(kSize - kDigits, '\0'));
    return key;
}

QByteArray FileKey::fromIni(const QString &iniFileName)
{
    // A malformed text gives an empty key, not the default.
    const corvalde::IniFile ini(iniFileName);
    return fromText(ini.readString(QString::fromLatin1(kSection), QString::fromLatin1(kKey),
                                   QString::fromLatin1(kDefaultText)));
}

} // namespace celvaro
