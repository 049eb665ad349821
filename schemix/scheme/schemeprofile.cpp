/*
 * Turns a profile folder and a table of keys into absolute file paths, and converts the
 * description and the table to and from a QVariant tree. The constructor fills the table with
 * standard names, and fromVariant replaces it as a whole. The folder and the set of damaged files
 * are not part of the tree, so reading one leaves them alone.
 */
#include "schemix/scheme/schemeprofile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QVariantMap>
#include <algorithm>

namespace cc {

// Needs a living QCoreApplication, which knows the program's folder.
QString defaultProfilePath()
{
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("profiles/default"));
}

// An empty path stands for the current directory.
SchemeProfile::SchemeProfile(const QString &path) : m_folder(path)
{
    m_files = {
        {QStringLiteral("properties"), QStringLiteral("properties.json")},
        {QStringLiteral("channels"), QStringLiteral("channels.json")},
        {QStringLiteral("terminals"), QStringLiteral("terminals.json")},
        {QStringLiteral("commands"), QStringLiteral("commands.json")},
        {QStringLiteral("columns"), QStringLiteral("columns.json")},
        {QStringLiteral("node_names"), QStringLiteral("node_names.json")},
        {QStringLiteral("default_channels"), QStringLiteral("default_channels.json")},
        {QStringLiteral("predefined_commands"), QStringLiteral("predefined_commands.json")},
    };
}

QString SchemeProfile::path() const
{
    return m_folder.absolutePath();
}

QString SchemeProfile::name() const
{
    // The last part of the absolute path, so "/a/profiles/default" gives "default".
    return QFileInfo(m_folder.absolutePath()).fileName();
}

QString SchemeProfile::filePath(const QString &key) const
{
    // value() gives an empty text for an unknown key, so one test covers both cases; without it
    // the result would be the folder's own path.
    const QString fileName = m_files.value(key);
    return fileName.isEmpty() ? QString() : m_folder.absoluteFilePath(fileName);
}

QString SchemeProfile::iconsPath() const
{
    return m_folder.absoluteFilePath(QStringLiteral("icons/"));
}

QString SchemeProfile::profileFilePath() const
{
    return m_folder.absoluteFilePath(QStringLiteral("profile.txt"));
}

QVariant SchemeProfile::toVariant() const
{
    QVariantMap files;
    // The map sorts by key, so the written order does not depend on the hash.
    for (auto it = m_files.cbegin(); it != m_files.cend(); ++it)
        files.insert(it.key(), it.value());
    QVariantMap map;
    map.insert(QStringLiteral("description"), m_description);
    map.insert(QStringLiteral("files"), files);
    return map;
}

void SchemeProfile::fromVariant(const QVariant &variant)
{
    const QVariantMap map = variant.toMap();
    m_description = map.value(QStringLiteral("description")).toString();
    // Nothing is merged: a tree without "files" leaves no keys, and filePath then returns an empty
    // text for each.
    m_files.clear();
    const QVariantMap files = map.value(QStringLiteral("files")).toMap();
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        m_files.insert(it.key(), it.value().toString());
}

QStringList SchemeProfile::damagedFiles() const
{
    // A set has no fixed order; sorting gives equal sets the same list.
    QStringList list(m_damaged.cbegin(), m_damaged.cend());
    std::sort(list.begin(), list.end());
    return list;
}

} // namespace cc
