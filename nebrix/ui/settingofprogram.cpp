/*
 * Keeps the program's settings as a UTF-8 text of "Key=value" lines and turns that text back into
 * fields. Reading goes line by line and assigns a field when its key turns up, so the caller
 * prepares the record beforehand and unknown keys are dropped. Writing builds the whole text in
 * memory and hands it to the save helper in one piece. The key names and the quoting are spelled
 * out on both sides and have to be changed together.
 */
#include "nebrix/ui/settingofprogram.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTextStream>

#include "common/core/savefile.h"

namespace {

// Removes a leading and then a trailing run of the characters in set.
QString trimmed(const QString &text, const QString &leading, const QString &trailing)
{
    int begin = 0;
    int end = text.size();
    while (begin < end && leading.contains(text.at(begin)))
        ++begin;
    while (end > begin && trailing.contains(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

const QString kValueTrim = QStringLiteral("\"| ");

// Strips quotes, bars and spaces from both ends and leaves those inside alone: "ru_RU" in quotes
// becomes ru_RU, and a lone pair of quotes becomes an empty text.
QString trimmedValue(const QString &text)
{
    return trimmed(text, kValueTrim, kValueTrim);
}

qint32 hexValue(const QString &text)
{
    bool ok = false;
    // Read as base 16 with or without quotes, so 5740 gives 0x5740. Text that is no number or does
    // not fit 32 bits gives 0.
    const qint32 value = trimmedValue(text).toInt(&ok, 16);
    return ok ? value : 0;
}

// Lower-case digits, no prefix, a minus sign for a negative value.
QString hexText(qint32 value)
{
    // Widened first, because the lowest 32-bit value has no positive counterpart in 32 bits and
    // negating it would overflow.
    const qint64 wide = value;
    return wide < 0 ? QStringLiteral("-") + QString::number(-wide, 16) : QString::number(wide, 16);
}

} // namespace

void SettingOfProgram::setDefaults()
{
    currentLanguage = QStringLiteral("ru_RU");
    allLanguages = {{QStringLiteral("ru_RU"), QStringLiteral("Русский")},
                    {QStringLiteral("en_EN"), QStringLiteral("English")}};
    formatDateLog = QStringLiteral("dd.MM.yyyy");
    firmware.clear();
    lastNamePort.clear();
    filterPortPid = 0x5740;
    // Leading zeros are not written: this goes to the file as 483 and reads back as the same
    // number.
    filterPortVid = 0x0483;
}

SettingOfProgram::ReadResult SettingOfProgram::read(const QString &path)
{
    QFile file(path);
    // Told apart from a failed open, because the caller writes defaults for a missing file but
    // must not do so over one it could not read.
    if (!file.exists())
        return ReadResult::Missing;
    if (!file.open(QIODevice::ReadOnly))
        return ReadResult::Unreadable;
    QTextStream in(&file);
    // Must match toFileText(), which writes UTF-8; language names and paths can hold Cyrillic.
    in.setCodec("UTF-8");
    while (!in.atEnd())
        readLine(in.readLine());
    return ReadResult::Read;
}

void SettingOfProgram::readLine(QString line)
{
    const int nul = line.indexOf(QChar(0));
    if (nul >= 0)
        line.truncate(nul);
    // The value is all that follows the key's first "=", so a path or a port
    // name holding "=" survives; the key is compared untrimmed.
    const int equals = line.indexOf(QLatin1Char('='));
    // Covers both a line without "=" and one with nothing before it.
    if (equals <= 0)
        return;
    const QString key = line.left(equals);
    const QString value = line.mid(equals + 1);
    // Nothing after "=" leaves the field as it was, whereas a pair of quotes is a value and
    // empties a text field.
    if (value.isEmpty())
        return;

    if (key == QLatin1String("Current_Language")) {
        currentLanguage = trimmedValue(value);
    } else if (key == QLatin1String("All_Language")) {
        const QStringList pieces = value.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        if (pieces.isEmpty())
            return;
        // Cleared once there is at least one piece, so a value of bare semicolons keeps the old
        // list.
        allLanguages.clear();
        for (const QString &piece : pieces) {
            const QStringList parts = piece.split(QLatin1Char('('), Qt::SkipEmptyParts);
            if (parts.isEmpty())
                continue;
            LanguageOfList language;
            language.code = trimmedValue(parts.at(0));
            // The piece "en_EN"(English) splits at the bracket into the quoted code and
            // "English)"; the trim then takes off the closing bracket.
            language.name = parts.size() == 1
                ? QStringLiteral("Unknown")
                : trimmed(parts.at(1), QStringLiteral("(| "), QStringLiteral(")| "));
            allLanguages.append(language);
        }
    } else if (key == QLatin1String("Last_Name_Port")) {
        lastNamePort = trimmedValue(value);
    } else if (key == QLatin1String("Filter_Port_PID")) {
        filterPortPid = hexValue(value);
    } else if (key == QLatin1String("Filter_Port_VID")) {
        filterPortVid = hexValue(value);
    } else if (key == QLatin1String("Firmware")) {
        firmware = trimmedValue(value);
        // A remembered file that no longer exists is forgotten.
        if (!QFileInfo::exists(firmware))
            firmware.clear();
    } else if (key == QLatin1String("Format_Date_Log")) {
        // Any value without yyyy-MM-dd falls back to the first format.
        formatDateLog = value.contains(QLatin1String("yyyy-MM-dd")) ? trimmedValue(value)
                                                                    : QStringLiteral("dd.MM.yyyy");
    }
}

QByteArray SettingOfProgram::toFileText() const
{
    QString languages;
    for (const LanguageOfList &language : allLanguages)
        languages += QStringLiteral("\"%1\"(%2);").arg(language.code, language.name);
    QString text;
    text += QStringLiteral("Current_Language=\"%1\"\n").arg(currentLanguage);
    text += QStringLiteral("All_Language=%1\n").arg(languages);
    text += QStringLiteral("Last_Name_Port=\"%1\"\n").arg(lastNamePort);
    text += QStringLiteral("Filter_Port_PID=%1\n").arg(hexText(filterPortPid));
    text += QStringLiteral("Filter_Port_VID=%1\n").arg(hexText(filterPortVid));
    text += QStringLiteral("Firmware=\"%1\"\n").arg(firmware);
    text += QStringLiteral("Format_Date_Log=\"%1\"\n").arg(formatDateLog);
    return text.toUtf8();
}

bool SettingOfProgram::write(const QString &path) const
{
    // The result is passed on; MainWindow::writeSetting() ignores it.
    return corvalde::SaveFile::save(path, toFileText());
}
