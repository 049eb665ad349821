#pragma once

#include <QDir>
#include <QHash>
#include <QSet>
#include <QString>
#include <memory>

#include "schemix/scheme/serializer.h"

namespace cc {

// Absolute path of "profiles/default" under the application's folder.
QString defaultProfilePath();

// One profile folder and the file name of each kind of data file in it.
// It also remembers the files that existed but could not be read when the
// profile was opened, so that a save does not replace them with what little
// was read from them.
class SchemeProfile : public ISerializable
{
public:
    explicit SchemeProfile(const QString &path = QString());

    QString path() const;
    void setPath(const QString &path) { m_folder = QDir(path); }
    QString name() const;
    QString description() const { return m_description; }
    void setDescription(const QString &description) { m_description = description; }
    QHash<QString, QString> files() const { return m_files; }
    // Empty when the key is not registered or has no file name.
    QString filePath(const QString &key) const;
    // Ends with a separator so that a file name can be appended.
    QString iconsPath() const;
    QString profileFilePath() const;

    QVariant toVariant() const override;
    void fromVariant(const QVariant &variant) override;

    // Absolute file paths; a successful read or an explicit overwrite clears them.
    void markDamaged(const QString &filePath) { m_damaged.insert(filePath); }
    void clearDamaged(const QString &filePath) { m_damaged.remove(filePath); }
    bool isDamaged(const QString &filePath) const { return !filePath.isEmpty() && m_damaged.contains(filePath); }
    QStringList damagedFiles() const;

private:
    QDir m_folder;
    QString m_description;
    QHash<QString, QString> m_files;
    QSet<QString> m_damaged;
};

using SchemeProfilePtr = std::shared_ptr<SchemeProfile>;

} // namespace cc
