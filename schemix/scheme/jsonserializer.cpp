/*
 * Moves JSON between files and memory, either as a QJsonDocument or through a JsonTextReader, and
 * reports failures with a message. Both checked readers share the steps that load the bytes and
 * describe a parse error; readJsonFile and JsonSerializer::read build on the document form.
 * Writing funnels into writeJsonText, the one place here that touches the output file.
 * JsonSerializer adds the step through QVariant and remembers the error of its last call.
 */
#include "schemix/scheme/jsonserializer.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonParseError>
#include <QLoggingCategory>

#include "common/core/savefile.h"
#include "schemix/scheme/jsontextreader.h"

Q_LOGGING_CATEGORY(lcJsonSerializer, "JsonSerializer")

namespace cc {

namespace {
// On failure fills result and returns false; on success leaves it alone, so callers pass a fresh
// one whose status is Ok.
bool readBytes(const QString &path, QByteArray *bytes, JsonFileResult *result)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCDebug(lcJsonSerializer) << "Cannot open file:" << path;
        // An empty path counts as missing, not as a file that cannot be opened.
        const bool exists = !path.isEmpty() && QFileInfo::exists(path);
        result->status = exists ? JsonFileStatus::CannotOpen : JsonFileStatus::Missing;
        result->error = QStringLiteral("Cannot open file: %1 (%2)").arg(path, file.errorString());
        return false;
    }
    *bytes = file.readAll();
    return true;
}

void setParseError(const QString &path, const QJsonParseError &parseError, JsonFileResult *result)
{
    qCCritical(lcJsonSerializer) << "Error parsing json file" << path << "; offset =" << parseError.offset;
    result->status = JsonFileStatus::ParseError;
    result->error = QStringLiteral("Error parsing json file %1; offset = %2: %3")
                        .arg(path)
                        .arg(parseError.offset)
                        .arg(parseError.errorString());
}
} // namespace

JsonFileResult readJsonFileChecked(const QString &path)
{
    JsonFileResult result;
    QByteArray bytes;
    if (!readBytes(path, &bytes, &result))
        return result;
    QJsonParseError parseError;
    QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        setParseError(path, parseError, &result);
        return result;
    }
    result.document = document;
    return result;
}

JsonFileResult readJsonFileChecked(const QString &path, JsonTextReader &reader)
{
    JsonFileResult result;
    // Cleared before the file is opened, so a failed load cannot leave the values of an earlier
    // file in the reader.
    reader.clear();
    QByteArray bytes;
    if (!readBytes(path, &bytes, &result))
        return result;
    if (!reader.parse(bytes)) {
        // QJsonParseError is filled by hand to reuse setParseError and Qt's own error text.
        QJsonParseError parseError;
        parseError.offset = reader.errorOffset();
        parseError.error = reader.error();
        setParseError(path, parseError, &result);
    }
    return result;
}

QJsonDocument readJsonFile(const QString &path)
{
    return readJsonFileChecked(path).document;
}

bool writeJsonFile(const QString &path, const QJsonDocument &document, QString *error)
{
    return writeJsonText(path, document.toJson(QJsonDocument::Indented), error);
}

bool writeJsonText(const QString &path, const QByteArray &bytes, QString *error)
{
    corvalde::SaveFile file(path);
    if (!file.open()) {
        if (error)
            *error = QStringLiteral("Cannot open file for write: %1 (%2)").arg(path, file.errorString());
        return false;
    }
    // commit is reached only when write succeeded; either failure ends in the same message.
    if (!file.write(bytes) || !file.commit()) {
        if (error)
            *error = QStringLiteral("Cannot write file: %1 (%2)").arg(path, file.errorString());
        return false;
    }
    return true;
}

bool JsonSerializer::write(const ISerializable *object, const QString &path)
{
    m_error.clear();
    m_status = JsonFileStatus::Ok;
    if (!object) {
        m_error = QStringLiteral("Nothing to write to %1").arg(path);
        return false;
    }
    return writeJsonFile(path, QJsonDocument::fromVariant(object->toVariant()), &m_error);
}

bool JsonSerializer::read(ISerializable *object, const QString &path)
{
    const JsonFileResult result = readJsonFileChecked(path);
    m_status = result.status;
    m_error = result.error;
    // Without an object the file is still read, so status and error describe it, but the result is
    // false.
    if (result.status != JsonFileStatus::Ok || !object)
        return false;
    object->fromVariant(result.document.toVariant());
    return true;
}

} // namespace cc
