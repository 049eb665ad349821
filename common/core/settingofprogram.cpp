/*
 * Turns the settings record into Key=value text and back. Reading passes each line through
 * splitLine() and readLine(), which store straight into the fields, so a key the file lacks keeps
 * what the record held before. Writing builds the whole text in memory through fileLine() and
 * hands it to SaveFile. withValues() needs no record: it edits existing bytes with the same
 * splitLine() and fileLine(), so both ways agree on keys and quoting.
 */
#include "common/core/settingofprogram.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>
#include <QTextStream>

#include "common/core/savefile.h"

namespace corvalde {

// File-local, under a name of its own: the library's sources are compiled in combined units.
namespace settingcfg {

// Removes a leading and then a trailing run of the characters in set.
QString trimmed(const QString &text, const QString &leading, const QString &trailing)
{
    int begin = 0;
    int end = text.size();
    while (begin < end && leading.contains(text.at(begin)))
        ++begin;
    // Stops at begin, so text made up wholly of trimmed characters gives an empty string, not a
    // negative length.
    while (end > begin && trailing.contains(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

const QString kValueTrim = QStringLiteral("\"| ");

QString trimmedValue(const QString &text)
{
    return trimmed(text, kValueTrim, kValueTrim);
}

qint32 hexValue(const QString &text)
{
    bool ok = false;
    // toInt() rejects what does not fit 32 signed bits, so 80000000 gives 0 while -80000000 is
    // read.
    const qint32 value = trimmedValue(text).toInt(&ok, 16);
    return ok ? value : 0;
}

// Lower-case digits, no prefix, a minus sign for a negative value.
QString hexText(qint32 value)
{
    // Widened first because negating the lowest qint32 would overflow; it comes out as -80000000,
    // which hexValue() reads back.
    const qint64 wide = value;
    return wide < 0 ? QStringLiteral("-") + QString::number(-wide, 16) : QString::number(wide, 16);
}

} // namespace settingcfg

void SettingOfProgram::setDefaults()
{
    currentLanguage = QStringLiteral("ru_RU");
    allLanguages = {{QStringLiteral("ru_RU"), QStringLiteral("Русский")},
                    {QStringLiteral("en_EN"), QStringLiteral("English")}};
    formatDateLog = QStringLiteral("dd.MM.yyyy");
    firmware.clear();
    lastNamePort.clear();
    filterPortPid = 0x5740;
    filterPortVid = 0x0483;
}

SettingOfProgram::ReadResult SettingOfProgram::read(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return ReadResult::Missing;
    if (!file.open(QIODevice::ReadOnly))
        return ReadResult::Unreadable;
    QTextStream in(&file);
    in.setCodec("UTF-8");
    while (!in.atEnd())
        readLine(in.readLine());
    return ReadResult::Read;
}

bool SettingOfProgram::splitLine(QString line, QString *key, QString *value)
{
    const int nul = line.indexOf(QChar(0));
    if (nul >= 0)
        line.truncate(nul);
    // The value is all that follows the key's first "=", so a path or a port
    // name holding "=" survives; the key is compared untrimmed.
    const int equals = line.indexOf(QLatin1Char('='));
    // Covers both no equals sign (-1) and a line starting with one (0); key and value are then
    // left untouched.
    if (equals <= 0)
        return false;
    *key = line.left(equals);
    *value = line.mid(equals + 1);
    return true;
}

void SettingOfProgram::readLine(QString line)
{
    QString key;
    QString value;
    // Skips only a value with nothing after the equals sign: Last_Name_Port="" still holds its two
    // quotes here, so it goes on and clears the port name.
    if (!splitLine(line, &key, &value) || value.isEmpty())
        return;

    if (key == QLatin1String("Current_Language")) {
        currentLanguage = settingcfg::trimmedValue(value);
    } else if (key == QLatin1String("All_Language")) {
        const QStringList pieces = value.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        if (pieces.isEmpty())
            return;
        // Cleared only now, so a value of bare semicolons keeps the earlier list.
        allLanguages.clear();
        for (const QString &piece : pieces) {
            // For example, "en_EN"(English) splits into "en_EN" with its quotes and English), and
            // the trims leave en_EN and English.
            const QStringList parts = piece.split(QLatin1Char('('), Qt::SkipEmptyParts);
            if (parts.isEmpty())
                continue;
            LanguageOfList language;
            language.code = settingcfg::trimmedValue(parts.at(0));
            language.name = parts.size() == 1
                ? QStringLiteral("Unknown")
                : settingcfg::trimmed(parts.at(1), QStringLiteral("(| "), QStringLiteral(")| "));
            allLanguages.append(language);
        }
    } else if (key == QLatin1String("Last_Name_Port")) {
        lastNamePort = settingcfg::trimmedValue(value);
    } else if (key == QLatin1String("Filter_Port_PID")) {
        filterPortPid = settingcfg::hexValue(value);
    } else if (key == QLatin1String("Filter_Port_VID")) {
        filterPortVid = settingcfg::hexValue(value);
    } else if (key == QLatin1String("Firmware")) {
        firmware = settingcfg::trimmedValue(value);
        // A path that does not exist is dropped on reading, so a later toFileText() writes an
        // empty Firmware.
        if (!QFileInfo::exists(firmware))
            firmware.clear();
    } else if (key == QLatin1String("Format_Date_Log")) {
        // Matched by substring: yyyy-MM-dd hh:mm is kept whole, while a value without yyyy-MM-dd
        // becomes the default.
        formatDateLog = value.contains(QLatin1String("yyyy-MM-dd")) ? settingcfg::trimmedValue(value)
                                                                    : QStringLiteral("dd.MM.yyyy");
    }
}

QString SettingOfProgram::fileLine(const QString &key, const QString &value)
{
    static const QStringList quoted{QStringLiteral("Current_Language"), QStringLiteral("Last_Name_Port"),
                                    QStringLiteral("Firmware"), QStringLiteral("Format_Date_Log")};
    // The two-argument arg() replaces both places in one pass, so a %1 or %2 inside the value is
    // written as it stands.
    if (quoted.contains(key))
        return QStringLiteral("%1=\"%2\"").arg(key, value);
    return key + QLatin1Char('=') + value;
}

QByteArray SettingOfProgram::toFileText() const
{
    QString languages;
    for (const LanguageOfList &language : allLanguages)
        languages += QStringLiteral("\"%1\"(%2);").arg(language.code, language.name);
    const QList<QPair<QString, QString>> lines{
        {QStringLiteral("Current_Language"), currentLanguage},
        {QStringLiteral("All_Language"), languages},
        {QStringLiteral("Last_Name_Port"), lastNamePort},
        {QStringLiteral("Filter_Port_PID"), settingcfg::hexText(filterPortPid)},
        {QStringLiteral("Filter_Port_VID"), settingcfg::hexText(filterPortVid)},
        {QStringLiteral("Firmware"), firmware},
        {QStringLiteral("Format_Date_Log"), formatDateLog},
    };
    QString text;
    for (const auto &line : lines)
        text += fileLine(line.first, line.second) + QLatin1Char('\n');
    return text.toUtf8();
}

QByteArray SettingOfProgram::withValues(const QByteArray &text, const QList<QPair<QString, QString>> &values)
{
    const auto valueOf = [&](const QString &key) -> const QString * {
        for (const auto &value : values) {
            if (value.first == key)
                return &value.second;
        }
        return nullptr;
    };
    QByteArray result;
    QSet<QString> done;
    for (int start = 0; start < text.size();) {
        const int end = text.indexOf('\n', start);
        const int next = end < 0 ? text.size() : end + 1;
        const QByteArray raw = text.mid(start, next - start);
        start = next;
        QString key;
        QString value;
        // Decoded only to look up the key; lines that stay are copied from raw, so bytes that are
        // not valid UTF-8 survive.
        const QString *wanted = splitLine(QString::fromUtf8(raw.endsWith('\n') ? raw.chopped(1) : raw), &key, &value)
                                    ? valueOf(key)
                                    : nullptr;
        if (!wanted) {
            result += raw;
            continue;
        }
        // With Firmware set to b, the lines Firmware=a, X=1, Firmware=c become Firmware="b", X=1.
        if (!done.contains(key))
            result += fileLine(key, *wanted).toUtf8() + '\n';
        done.insert(key);
    }
    for (const auto &value : values) {
        if (done.contains(value.first))
            continue;
        // A kept last line may lack its line feed; without this the appended key would join it.
        if (!result.isEmpty() && !result.endsWith('\n'))
            result += '\n';
        result += fileLine(value.first, value.second).toUtf8() + '\n';
        // A key listed twice in values is thus appended once, with its first value, the one
        // valueOf() would choose too.
        done.insert(value.first);
    }
    return result;
}

bool SettingOfProgram::write(const QString &path) const
{
    return SaveFile::save(path, toFileText());
}

} // namespace corvalde
