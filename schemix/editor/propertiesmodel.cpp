#include "schemix/editor/propertiesmodel.h"

#include "schemix/editor/editorroles.h"
#include "schemix/editor/modelvalues.h"
#include "schemix/scheme/deviceschemefile.h"
#include "schemix/editor/editormetatypes.h"

namespace cc::gui::kvo {

namespace {

// The delegate's own type, a number 0 to 3, or a type word ("mode_array");
// a text that is neither gives type 0.
bool typeValue(const QVariant &value, property_type::Type *out)
{
    if (value.userType() == qMetaTypeId<property_type::Type>()) {
        *out = value.value<property_type::Type>();
        return true;
    }
    if (!value.isValid() || !value.canConvert<int>())
        return false;
    bool ok = false;
    const int number = value.toInt(&ok);
    if (ok) {
        if (number < property_type::Integer || number > property_type::ModeArray)
            return false;
        *out = property_type::Type(number);
        return true;
    }
    *out = DeviceSchemeFile::propertyTypeFromWord(value.toString().trimmed());
    return true;
}

} // namespace

PropertiesModel::PropertiesModel(QObject *parent)
    : QAbstractTableModel(parent),
      m_columns(staticMetaObject.enumerator(staticMetaObject.indexOfEnumerator("ColumnIndex")))
{
    registerEditorMetaTypes();
}

int PropertiesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_properties.size());
}

int PropertiesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns.keyCount();
}

QString PropertiesModel::typeText(int type)
{
    return DeviceSchemeFile::propertyTypeWord(type);
}

QVariant PropertiesModel::data(const QModelIndex &index, int role) const
{
    if (!model_values::isCell(this, index))
        return QVariant();
    const auto &property = m_properties[std::size_t(index.row())];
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
    case DescriptionRole: return QVariant::fromValue(property);
    case IdRole: return property->id();
    default: return QVariant();
    }
}

bool PropertiesModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole
        || !model_values::isCell(this, index))
        return false;
    const auto &property = m_properties[std::size_t(index.row())];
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
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags PropertiesModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
}

bool PropertiesModel::insertRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || count < 1)
        return false;
    row = qBound(0, row, rowCount());
    beginInsertRows(QModelIndex(), row, row + count - 1);
    for (int i = 0; i < count; ++i)
        m_properties.insert(m_properties.begin() + row + i, std::make_shared<PropertyDescription>());
    endInsertRows();
    emit propertiesVectorChanged(m_properties);
    return true;
}

bool PropertiesModel::removeRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || row >= rowCount() || count < 1)
        return false;
    count = qMin(count, rowCount() - row);
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    m_properties.erase(m_properties.begin() + row, m_properties.begin() + row + count);
    endRemoveRows();
    emit propertiesVectorChanged(m_properties);
    return true;
}

void PropertiesModel::setProperties(const PropertiesVector &properties)
{
    beginResetModel();
    m_properties = properties;
    endResetModel();
}

void PropertiesModel::appendProperties(const PropertiesVector &properties)
{
    if (properties.empty())
        return;
    const int first = rowCount();
    beginInsertRows(QModelIndex(), first, first + int(properties.size()) - 1);
    m_properties.insert(m_properties.end(), properties.begin(), properties.end());
    endInsertRows();
    emit propertiesVectorChanged(m_properties);
}

int PropertiesModel::rowOfId(const QString &id) const
{
    for (std::size_t i = 0; i < m_properties.size(); ++i) {
        if (m_properties[i] && m_properties[i]->id() == id)
            return int(i);
    }
    return -1;
}

std::shared_ptr<PropertyDescription> PropertiesModel::property(const QString &id) const
{
    const int row = rowOfId(id);
    return row < 0 ? std::shared_ptr<PropertyDescription>() : m_properties[std::size_t(row)];
}

} // namespace cc::gui::kvo
