#pragma once

#include <QJsonDocument>
#include <QString>

#include "schemix/scheme/serializer.h"

namespace cc {

class JsonTextReader;

enum class JsonFileStatus { Ok, Missing, CannotOpen, ParseError };

struct JsonFileResult
{
    QJsonDocument document;
    JsonFileStatus status = JsonFileStatus::Ok;
    QString error;
};

// Reads and parses a JSON file, logging as readJsonFile does; tells a missing
// file (a new profile) apart from one that exists but cannot be used.
JsonFileResult readJsonFileChecked(const QString &path);
// The same, parsed into reader instead (the result's document stays empty):
// for files read often and big, where QJsonValues cost too much.
JsonFileResult readJsonFileChecked(const QString &path, JsonTextReader &reader);
// Empty document when the file cannot be read or parsed.
QJsonDocument readJsonFile(const QString &path);
// Indented JSON written all-or-nothing; false (and *error) when the file
// could not be opened, written or committed; the old file then stays.
bool writeJsonFile(const QString &path, const QJsonDocument &document, QString *error = nullptr);
// The same for text already in JSON form.
bool writeJsonText(const QString &path, const QByteArray &text, QString *error = nullptr);

// Stores an ISerializable tree as an indented JSON document.
class JsonSerializer : public Serializer
{
public:
    bool write(const ISerializable *object, const QString &path) override;
    // False when the file cannot be opened or does not parse; the object is
    // then left as it was.
    bool read(ISerializable *object, const QString &path) override;

    JsonFileStatus status() const { return m_status; }
    QString errorString() const { return m_error; }

private:
    JsonFileStatus m_status = JsonFileStatus::Ok;
    QString m_error;
};

} // namespace cc
