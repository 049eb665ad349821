/*
 * Presents a list of shared property descriptions as a flat table, one row per description and one
 * column per field. Reads and edits pass the same cell and null-entry checks, then go directly to
 * the description object, so other holders of that pointer see an edit immediately. Row insertion
 * and replacement go through the base class's entry functions, and rowsChanged turns the base's
 * hook into a signal carrying the whole list. Lookups by id are linear scans over the rows.
 */
#include "schemix/editor/propertiesmodel.h"

#include "schemix/editor/editorroles.h"
#include "schemix/editor/modelvalues.h"
#include "schemix/scheme/deviceschemefile.h"

namespace cc::gui::kvo {

namespace {

// The delegate's own type, a number 0 to 3, or a type word ("mode_array");
// a text that is neither gives type 0.
bool typeValue(const QVariant &value, property_type::Type *out)
{
    // Tested before the number conversion, so a value already of the enum type is taken as it is,
    // without the range check below.
    if (value.userType() == qMetaTypeId<property_type::Type>()) {
        *out = value.value<property_type::Type>();
        return true;
    }
    // QVariant reports a string as convertible to int whatever it contains, so a word such as
    // "bcd" gets past this test and fails only at toInt.
    if (!value.isValid() || !value.canConvert<int>())
        return false;
    bool ok = false;
    const int number = value.toInt(&ok);
    if (ok) {
        // A number outside the range is refused outright and never tried as a word: "2" gives type
        // 2, "7" leaves the property as it was.
        if (number < property_type::Integer || number > property_type::ModeArray)
            return false;
        *out = property_type::Type(number);
        return true;
    }
    *out = DeviceSchemeFile::propertyTypeFromWord(value.toString().trimmed());
    return true;
}

} // namespace

PropertiesModel::PropertiesModel(QObject *parent) : ListTableModel(staticMetaObject, parent) {}

QString PropertiesModel::typeText(int type)
{
    return DeviceSchemeFile::propertyTypeWord(type);
}

// Display and edit roles return the same value, so the type column yields its word in both, and
// typeValue can read the known words back.
QVariant PropertiesModel::data(const QModelIndex &index, int role) const
{
    if (!isCell(index))
        return QVariant();
    const auto &property = entryAt(index);
    if (!property)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        switch (index.column()) {
        case PM_ID: return property->id();
        case PM_Comment: return property->comment();
        case PM_Type: return typeText(property->type());
        case PM_IsControllable: return property->isControllable();
        case PM_IsJoint: return property->isJoint();
        case PM_UseInSurvey: return property->useInSurvey();
        case PM_IsCoordinatorProperty: return property->isCoordinatorProperty();
        case PM_LogChanges: return property->logChanges();
        default: return QVariant();
        }
    // Hands out the shared pointer itself, so the receiver works on the same object as this row.
    case DescriptionRole: return QVariant::fromValue(property);
    case IdRole: return property->id();
    default: return QVariant();
    }
}

// Each value is converted before its setter is called, so a refused value changes nothing and
// emits no signal. An accepted value emits dataChanged for this one cell, even if it equals the
// old one.
bool PropertiesModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !isCell(index))
        return false;
    const auto &property = entryAt(index);
    if (!property)
        return false;
    QString text;
    bool on = false;
    property_type::Type type = property_type::Integer;
    switch (index.column()) {
    case PM_ID:
        if (!model_values::text(value, &text))
            return false;
        property->setId(text);
        break;
    case PM_Comment:
        if (!model_values::text(value, &text))
            return false;
        property->setComment(text);
        break;
    case PM_Type:
        if (!typeValue(value, &type))
            return false;
        property->setType(type);
        break;
    case PM_IsControllable:
    case PM_IsJoint:
    case PM_UseInSurvey:
    case PM_IsCoordinatorProperty:
    case PM_LogChanges:
        if (!model_values::flag(value, &on))
            return false;
        // The outer labels admit just the five flag columns, so the default here can only be
        // PM_LogChanges. A new flag column needs a case in both switches.
        switch (index.column()) {
        case PM_IsControllable: property->setControllable(on); break;
        case PM_IsJoint: property->setJoint(on); break;
        case PM_UseInSurvey: property->setUseInSurvey(on); break;
        case PM_IsCoordinatorProperty: property->setCoordinatorProperty(on); break;
        default: property->setLogChanges(on); break;
        }
        break;
    default:
        return false;
    }
    emit dataChanged(index, index);
    return true;
}

QVariant PropertiesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        switch (section) {
        case PM_ID: return tr("Property");
        case PM_Type: return tr("Type");
        case PM_IsControllable: return tr("Controllable");
        case PM_IsJoint: return tr("Joint");
        case PM_UseInSurvey: return tr("Use in survey");
        case PM_IsCoordinatorProperty: return tr("Coordinator");
        case PM_LogChanges: return tr("Log");
        default: break;
        }
    }
    // PM_Comment has no title above, so it gets Qt's default header, the section number plus one:
    // "2".
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool PropertiesModel::insertRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || count < 1)
        return false;
    PropertiesVector added;
    // Each new row needs an object of its own; one shared by several rows would make an edit in
    // one row change the others.
    for (int i = 0; i < count; ++i)
        added.push_back(std::make_shared<PropertyDescription>());
    insertEntries(row, added);
    return true;
}

void PropertiesModel::setProperties(const PropertiesVector &properties)
{
    resetEntries(properties);
}

// Inserting at rowCount() puts the descriptions after the last row in their given order. The
// pointers are stored, not copies of the objects.
void PropertiesModel::appendProperties(const PropertiesVector &properties)
{
    insertEntries(rowCount(), properties);
}

void PropertiesModel::rowsChanged()
{
    emit propertiesVectorChanged(m_entries);
}

int PropertiesModel::rowOfId(const QString &id) const
{
    // The null test guards id(), since the list may hold empty entries.
    return firstRow([&id](const PropertyDescriptionPtr &property) { return property && property->id() == id; });
}

std::shared_ptr<PropertyDescription> PropertiesModel::property(const QString &id) const
{
    const int row = rowOfId(id);
    // The row is tested before the cast to size_t, which would turn -1 into a huge index.
    return row < 0 ? std::shared_ptr<PropertyDescription>() : m_entries[std::size_t(row)];
}

} // namespace cc::gui::kvo
