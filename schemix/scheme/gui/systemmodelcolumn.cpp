/*
 * Converts table columns to and from variant maps and makes the generator that fits a column's
 * type. Types are saved as words, looked up in a table indexed by the enum's numbers. Reading a
 * column sets its type but neither creates nor fills a generator: that takes
 * createGeneratorForColumn and setGenerator afterwards, while toVariant does save the data of a
 * generator that is set.
 */
#include "schemix/scheme/gui/systemmodelcolumn.h"

#include <QVariantMap>

#include "schemix/scheme/gui/bytearraygenerator.h"
#include "schemix/scheme/gui/defaultgenerator.h"
#include "schemix/scheme/gui/enumeratedgenerator.h"
#include "schemix/scheme/gui/jointitemsgenerator.h"
#include "schemix/scheme/gui/nodeaddressgenerator.h"
#include "schemix/scheme/gui/nodenamegenerator.h"
#include "schemix/scheme/gui/nodepropertyitem.h"
#include "schemix/scheme/gui/nodestategenerator.h"
#include "schemix/scheme/gui/rangedintegergenerator.h"

namespace cc::gui {

namespace {
// Indexed by RepresentationType, so the order must follow the enum: 3 gives "ranged". Unknown (7)
// lies past the end and has no entry.
constexpr const char *kTypeWords[] = {"default",         "joint",      "enumerated", "ranged",
                                      "string_of_bytes", "mode_array", "node_state"};
constexpr int kTypeWordCount = int(sizeof(kTypeWords) / sizeof(kTypeWords[0]));

const QString kPredefined = QStringLiteral("predefined");
const QString kId = QStringLiteral("id");
const QString kType = QStringLiteral("type");
const QString kText = QStringLiteral("text");
const QString kTooltip = QStringLiteral("tooltip");
const QString kIconPath = QStringLiteral("icon_path");
const QString kRepresentationData = QStringLiteral("representation_data");
} // namespace

QString representationTypeWord(int type)
{
    if (type >= 0 && type < kTypeWordCount)
        return QString::fromLatin1(kTypeWords[type]);
    return QStringLiteral("unknown");
}

RepresentationType representationTypeFromWord(const QString &word)
{
    for (int type = 0; type < kTypeWordCount; ++type) {
        if (word == QLatin1String(kTypeWords[type]))
            return RepresentationType(type);
    }
    // "unknown" is not in the table either, so a column saved with type Unknown reads back as
    // Default.
    return RepresentationType::Default;
}

void SystemModelColumn::setIconPath(const QString &path)
{
    m_iconPath = path;
    if (path.isEmpty())
        return; // the program folder itself is no picture
    // The path is already stored, so toVariant writes it back even when the picture fails to load.
    const QIcon loaded = loadProgramIcon(path);
    if (!loaded.isNull())
        m_icon = loaded;
}

QVariant SystemModelColumn::toVariant() const
{
    QVariantMap map;
    if (m_predefined)
        map.insert(kPredefined, true);
    map.insert(kId, m_id);
    map.insert(kType, representationTypeWord(int(m_type)));
    map.insert(kText, m_text);
    map.insert(kTooltip, m_tooltip);
    map.insert(kIconPath, m_iconPath);
    if (m_generator)
        map.insert(kRepresentationData, m_generator->toVariant());
    return map;
}

void SystemModelColumn::fromVariant(const QVariant &variant)
{
    const QVariantMap map = variant.toMap();
    // A missing key leaves the flag as it was, whereas a missing id, text or tooltip becomes
    // empty.
    if (map.contains(kPredefined))
        m_predefined = map.value(kPredefined).toBool();
    m_id = map.value(kId).toString();
    m_text = map.value(kText).toString();
    m_tooltip = map.value(kTooltip).toString();
    const QString iconPath = map.value(kIconPath).toString();
    if (!iconPath.isEmpty())
        setIconPath(iconPath);
    const QVariant type = map.value(kType);
    // Only a string is looked up: a number such as 3, or no type at all, gives Default, not the
    // member's initial Enumerated.
    m_type = type.userType() == QMetaType::QString ? representationTypeFromWord(type.toString()) : RepresentationType::Default;
}

PropertyItemGeneratorPtr createGeneratorForColumn(const SystemModelColumn &column)
{
    // The id matters for Default columns alone; a "NodeName" column of type Joint still gets a
    // JointItemsGenerator.
    if (column.type() == RepresentationType::Default) {
        if (column.id() == QLatin1String("NodeName"))
            return std::make_shared<NodeNameGenerator>();
        if (column.id() == QLatin1String("NodeAddress"))
            return std::make_shared<NodeAddressGenerator>();
    }
    return createGenerator(int(column.type()));
}

PropertyItemGeneratorPtr createGenerator(int type)
{
    switch (type) {
    case int(RepresentationType::Default): return std::make_shared<DefaultGenerator>();
    case int(RepresentationType::Joint): return std::make_shared<JointItemsGenerator>();
    case int(RepresentationType::Enumerated): return std::make_shared<EnumeratedGenerator>();
    case int(RepresentationType::Ranged): return std::make_shared<RangedIntegerGenerator>();
    case int(RepresentationType::StringOfBytes): return std::make_shared<ByteArrayGenerator>();
    case int(RepresentationType::NodeState): return std::make_shared<NodeStateGenerator>();
    // ModeArray has a word but no generator, so callers must be ready for a null pointer.
    default: return PropertyItemGeneratorPtr();
    }
}

} // namespace cc::gui
