/*
 * Reads a profile's device scheme, node names and columns into a GuiScheme and writes them back to
 * the profile's files. Loading goes from loadProfile through loadGuiScheme to readNodeNames and
 * loadColumns, which turns an entry into a column or, failing that, a held entry. Damage marks in
 * the profile link the two directions: reading sets or clears them, and saving leaves a marked
 * columns or names file alone unless told to overwrite it. Texts for the user gather in m_errors,
 * while m_writeError carries the detail of one failed write up to saveProfile.
 */
#include "schemix/scheme/gui/guischemeloader.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLoggingCategory>
#include <QMap>
#include <algorithm>

#include "schemix/scheme/gui/jointitemsgenerator.h"
#include "schemix/scheme/gui/nodeaddressgenerator.h"
#include "schemix/scheme/gui/nodenamegenerator.h"
#include "schemix/scheme/jsonserializer.h"

Q_LOGGING_CATEGORY(lcGuiSchemeLoader, "GuiSchemeLoader")

namespace cc::gui {

namespace {
const QString kColumns = QStringLiteral("columns");
const QString kNodeNames = QStringLiteral("node_names");
const QString kNodeName = QStringLiteral("NodeName");
const QString kNodeAddress = QStringLiteral("NodeAddress");
const QString kChannelStatusJoint = QStringLiteral("ChannelStatusJoint");

// A data file the save road created but could not fill: nothing to read.
bool isEmptyFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.size() == 0;
}
} // namespace

QStringList GuiSchemeLoader::predefinedColumnIds()
{
    return {kNodeName, kNodeAddress, kChannelStatusJoint};
}

GuiSchemePtr GuiSchemeLoader::loadProfile(const QString &path)
{
    auto profile = std::make_shared<SchemeProfile>(path);
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        qCDebug(lcGuiSchemeLoader).noquote() << "Cannot load profile from file" << path << "(no such file)";
        return GuiSchemePtr();
    }
    DeviceSchemeFile schemeFile;
    schemeFile.read(*profile);
    // Failure is only logged here. loadGuiScheme stores the new scheme in m_guiScheme before it
    // reads the columns, so a broken columns file still yields a scheme with its device scheme and
    // node names.
    if (!loadGuiScheme(schemeFile.scheme(), profile)) {
        qCDebug(lcGuiSchemeLoader).noquote()
            << "Errors while reading gui scheme:" << QStringLiteral("(%1)").arg(m_errors.join(QStringLiteral(", ")));
    }
    return m_guiScheme;
}

bool GuiSchemeLoader::loadGuiScheme(const DeviceSchemePtr &scheme, const SchemeProfilePtr &profile)
{
    m_errors.clear();
    if (!scheme || !profile) {
        m_errors << QStringLiteral("No device scheme or no profile");
        return false;
    }
    // Profile, device scheme and names store must be in place before loadColumns runs: it sets
    // damage marks in the profile, and attachPredefinedGenerators hands the other two to the
    // NodeName generator.
    m_guiScheme = std::make_shared<GuiScheme>();
    m_guiScheme->setProfile(profile);
    m_guiScheme->setDeviceScheme(scheme);
    m_guiScheme->setNodeNames(new NodeNameStore);
    m_guiScheme->columns().clear();
    m_guiScheme->heldColumns().clear();

    readNodeNames(*m_guiScheme->nodeNames(), *profile);

    if (!loadColumns(profile->filePath(kColumns))) {
        m_errors << QStringLiteral("Cannot load columns");
        return false;
    }
    return true;
}

void GuiSchemeLoader::readNodeNames(NodeNameStore &names, SchemeProfile &profile)
{
    // Missing names only make the tables poorer; names that exist but cannot
    // be read are kept from the next save, which would otherwise empty them.
    const QString path = profile.filePath(kNodeNames);
    // A zero-byte file counts as no names yet, not as damage, so it is settled before the JSON
    // read and a later save may fill it.
    if (isEmptyFile(path)) {
        profile.clearDamaged(path);
        return;
    }
    const JsonFileResult result = readJsonFileChecked(path);
    QString error = result.error;
    if (result.status == JsonFileStatus::Ok && !result.document.isObject())
        error = QStringLiteral("Unexpected content in %1: a JSON object was expected").arg(path);
    if (result.status == JsonFileStatus::Missing) {
        profile.clearDamaged(path);
    } else if (result.status != JsonFileStatus::Ok || !result.document.isObject()) {
        m_errors << error;
        profile.markDamaged(path);
    } else {
        names.fromVariant(result.document.toVariant());
        profile.clearDamaged(path);
    }
}

bool GuiSchemeLoader::loadColumns(const QString &path)
{
    if (!m_guiScheme)
        return false;
    SchemeProfile &profile = *m_guiScheme->profile();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // A missing file fails the load but gets no damage mark, so a save can create it; one that
        // exists and cannot be opened is marked and kept from the next save.
        if (QFileInfo::exists(path)) {
            m_errors << QStringLiteral("Cannot open file: %1 (%2)").arg(path, file.errorString());
            profile.markDamaged(path);
        }
        return false;
    }
    const QByteArray bytes = file.readAll();
    QJsonArray array;
    // An empty or blank file skips the parser, which would reject it, and goes on as an empty
    // array: no columns, no error.
    if (!bytes.trimmed().isEmpty()) {
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
        if (parseError.error != QJsonParseError::NoError) {
            m_errors << QStringLiteral("Error parsing json file %1; offset = %2: %3")
                            .arg(path)
                            .arg(parseError.offset)
                            .arg(parseError.errorString());
            profile.markDamaged(path);
            return false;
        }
        if (!document.isArray()) {
            m_errors << QStringLiteral("Unexpected content in %1: a JSON array was expected").arg(path);
            profile.markDamaged(path);
            return false;
        }
        array = document.array();
    }
    profile.clearDamaged(path);

    // A joint column names other columns: it is bound a second time, with its
    // whole entry, once every column is known. A later entry of one id wins.
    QMap<QString, std::pair<QVariant, SystemModelColumnPtr>> joints;
    for (int position = 0; position < array.size(); ++position) {
        const QJsonValue value = array.at(position);
        const QVariant entry = value.toVariant();
        std::unique_ptr<SystemModelColumn> made = createColumn(entry);
        if (!made) {
            // The position is the index among all entries of the file. With entries A, X, B and no
            // generator for X, X is held at position 1 while A and B get column indexes 0 and 1.
            m_guiScheme->heldColumns().push_back(
                {position, entry.toMap().value(QStringLiteral("id")).toString(), value});
            continue;
        }
        SystemModelColumnPtr column(made.release());
        if (column->id() == kChannelStatusJoint || std::dynamic_pointer_cast<JointItemsGenerator>(column->generator()))
            joints.insert(column->id(), {entry, column});
        m_guiScheme->columns().push_back(column);
    }
    // createColumn passes only the inner table, in which JointItemsGenerator finds no
    // "representation_data", so its entries are still empty here. This pass hands over the whole
    // entry and resolves the ids to indexes in the complete column list; the indexes hold only
    // while the order of the columns stays the same.
    for (const auto &joint : joints) {
        if (const PropertyItemGeneratorPtr generator = joint.second->generator())
            generator->isApplicable(*m_guiScheme, joint.first);
    }
    return true;
}

std::unique_ptr<SystemModelColumn> GuiSchemeLoader::createColumn(const QVariant &entry)
{
    auto column = std::make_unique<SystemModelColumn>();
    column->fromVariant(entry);
    // The predefined generator is attached before createGeneratorForColumn gets the column, and
    // the generator which that call returns is set on the column only after it has bound to the
    // GUI scheme.
    if (predefinedColumnIds().contains(column->id()))
        attachPredefinedGenerators(*column);
    const PropertyItemGeneratorPtr generator = createGeneratorForColumn(*column);
    if (!generator) {
        qCDebug(lcGuiSchemeLoader).noquote() << "No generator for" << column->id();
        return nullptr;
    }
    if (!m_guiScheme)
        return nullptr;
    generator->setId(column->id());
    const QVariant data = entry.toMap().value(QStringLiteral("representation_data"));
    if (generator->isApplicable(*m_guiScheme, data)) {
        column->setGenerator(generator);
        return column;
    }
    // The joint column is let through unbound, since loadColumns binds it again when the other
    // columns are known; any other column that fails here becomes a held entry.
    if (column->id() == kChannelStatusJoint)
        return column;
    return nullptr;
}

void GuiSchemeLoader::attachPredefinedGenerators(SystemModelColumn &column)
{
    if (column.id() == kNodeName) {
        auto generator = std::make_shared<NodeNameGenerator>();
        if (m_guiScheme) {
            generator->setDeviceScheme(m_guiScheme->deviceScheme());
            // The store stays owned by the GUI scheme: this bare pointer is valid until the scheme
            // goes or GuiScheme::setNodeNames replaces the store.
            generator->setNodeNames(m_guiScheme->nodeNames());
        }
        column.setGenerator(generator);
    } else if (column.id() == kNodeAddress) {
        column.setGenerator(std::make_shared<NodeAddressGenerator>());
    } else if (column.id() == kChannelStatusJoint) {
        column.setGenerator(std::make_shared<JointItemsGenerator>());
    }
}

void GuiSchemeLoader::addError(const QString &text, const QString &detail)
{
    m_errors << text;
    if (!detail.isEmpty())
        m_errors << detail;
}

bool GuiSchemeLoader::heldBack(const SchemeProfile &profile, const QString &path, WriteMode mode)
{
    // Only a damaged file in KeepDamagedFiles mode is held back. The reason goes into
    // m_writeError, where saveProfile picks it up in the same way as that of a failed write.
    if (mode != WriteMode::KeepDamagedFiles || !profile.isDamaged(path))
        return false;
    m_writeError = QStringLiteral("Not saved: %1 (it could not be read when the profile was opened)").arg(path);
    return true;
}

bool GuiSchemeLoader::saveProfile(const SchemeProfilePtr &profile, const GuiSchemePtr &guiScheme, WriteMode mode)
{
    if (!m_guiScheme)
        m_guiScheme = guiScheme;
    if (!profile || !guiScheme || !m_guiScheme || !m_guiScheme->profile()) {
        m_errors << QStringLiteral("No gui scheme or no profile to save");
        return false;
    }
    if (!createDataFiles()) {
        qCDebug(lcGuiSchemeLoader) << "Cannot create data files";
        return false;
    }
    // From here on a failure only clears this flag, so the remaining files are still tried and
    // errors() can name each failed one.
    bool saved = true;

    DeviceSchemeFile schemeFile;
    if (!schemeFile.write(*m_guiScheme->profile(), m_guiScheme->deviceScheme(), mode)) {
        m_errors << schemeFile.errors();
        saved = false;
    }

    const QString columnsPath = profile->filePath(kColumns);
    if (heldBack(*profile, columnsPath, mode) || !saveColumns(*guiScheme, columnsPath)) {
        addError(QStringLiteral("Error while saving columns"), m_writeError);
        saved = false;
    } else {
        // A successful write replaces whatever could not be read before, which for a damaged file
        // takes Overwrite mode, so the mark goes and later saves are not held back.
        profile->clearDamaged(columnsPath);
    }

    // Written whole or not at all: a failed save keeps the names it had.
    const QString namesPath = profile->filePath(kNodeNames);
    bool namesSaved = false;
    if (!heldBack(*profile, namesPath, mode)) {
        JsonSerializer serializer;
        namesSaved = serializer.write(guiScheme->nodeNames(), namesPath);
        if (!namesSaved) {
            qCDebug(lcGuiSchemeLoader).noquote() << "Cannot open file to save node names" << namesPath;
            m_writeError = serializer.errorString();
        }
    }
    if (namesSaved) {
        profile->clearDamaged(namesPath);
    } else {
        addError(QStringLiteral("Error while saving node names"), m_writeError);
        saved = false;
    }

    JsonSerializer serializer;
    const SchemeProfilePtr ownProfile = m_guiScheme->profile();
    if (!serializer.write(ownProfile.get(), ownProfile->profileFilePath())) {
        addError(QStringLiteral("Error while saving profile description"), serializer.errorString());
        saved = false;
    }
    return saved;
}

bool GuiSchemeLoader::createDataFiles()
{
    if (!m_guiScheme || !m_guiScheme->profile())
        return false;
    const SchemeProfile &profile = *m_guiScheme->profile();
    QStringList keys = profile.files().keys();
    std::sort(keys.begin(), keys.end());
    for (const QString &key : keys) {
        const QString path = profile.filePath(key);
        if (!path.isEmpty() && QFileInfo::exists(path))
            continue;
        QFile file(path);
        // NewOnly makes the open fail if the file has appeared since the check, so existing
        // content cannot be truncated. An empty path fails here too. The new file is closed, with
        // zero bytes, when the QFile goes out of scope.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            qCDebug(lcGuiSchemeLoader).noquote() << "Cannot create file" << key << path;
            return false;
        }
    }
    return true;
}

bool GuiSchemeLoader::saveColumns(const GuiScheme &guiScheme, const QString &path)
{
    // The held entries go back to their places, counted among all entries;
    // those past the end of a shortened list follow it.
    QJsonArray array;
    auto held = guiScheme.heldColumns().cbegin();
    const auto heldEnd = guiScheme.heldColumns().cend();
    const auto placeHeld = [&] {
        // Relies on held positions in ascending order, as loadColumns stores them. With columns A
        // and B and X held at 1: 1 <= 0 fails, A goes in, 1 <= 1 holds, X goes in, then B, which
        // gives back A, X, B.
        while (held != heldEnd && held->position <= array.size())
            array.append((held++)->entry);
    };
    for (const SystemModelColumnPtr &column : guiScheme.columns()) {
        if (!column)
            continue;
        placeHeld();
        array.append(QJsonValue::fromVariant(column->toVariant()));
    }
    placeHeld();
    while (held != heldEnd)
        array.append((held++)->entry);
    // Clears the reason left by an earlier write or by heldBack, so saveProfile cannot report it
    // for this file.
    m_writeError.clear();
    return writeJsonFile(path, QJsonDocument(array), &m_writeError);
}

} // namespace cc::gui
