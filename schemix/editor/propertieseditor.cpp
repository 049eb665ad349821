/*
 * Shows the scheme's property descriptions in a table, with buttons that add and delete rows and a
 * text field bound to the current row's comment. The widget keeps no property data: edits go
 * through the shared PropertiesModel, which it takes from models() each time it is needed.
 * setupModels binds that model to the table and installs the delegates made in the constructor.
 * Splitter settings are loaded and stored under one group name.
 */
#include "schemix/editor/propertieseditor.h"

#include "schemix/editor/propertiesmodel.h"
#include "schemix/editor/removeselectedrows.h"
#include "schemix/scheme/gui/comboboxdelegate.h"
#include "ui_propertieseditor.h"

namespace cc::gui::kvo {

namespace {
const QString kPropertiesSettingsGroup = QStringLiteral("properties_editor");
} // namespace

// Both delegates are created with the editor as parent, because a view does not take ownership of
// delegates set on its columns.
PropertiesEditor::PropertiesEditor(QWidget *parent)
    : SchemeBaseEditor(parent),
      ui(std::make_unique<Ui::PropertiesEditor>()),
      m_typeDelegate(new ComboBoxDelegate(this)),
      m_flagDelegate(createBooleanComboBoxDelegate(this))
{
    ui->setupUi(this);
    // A type-3 property read from a file keeps its type; the editor offers
    // only the first three.
    m_typeDelegate->setItems({
        {tr("Integer"), QIcon(), QVariant::fromValue(property_type::Integer)},
        {tr("BCD"), QIcon(), QVariant::fromValue(property_type::Bcd)},
        {tr("Byte array"), QIcon(), QVariant::fromValue(property_type::ByteArray)},
    });
    connect(ui->createPropertyButton, &QPushButton::clicked, this, &PropertiesEditor::createNewProperty);
    connect(ui->deletePropertyButton, &QPushButton::clicked, this, &PropertiesEditor::deleteProperties);
}

// Defaulted here because the unique_ptr needs the complete Ui type to delete it, and the header
// only declares that type.
PropertiesEditor::~PropertiesEditor() = default;

void PropertiesEditor::setupModels()
{
    PropertiesModel *model = models().propertiesModel;
    QTableView *table = ui->propertiesTableView;
    table->setModel(model);
    followCurrentRow(table, ui->textEdit, PropertiesModel::PM_Comment);
    // The comment column stays in the model for the text field and is hidden only in the table.
    table->setColumnHidden(PropertiesModel::PM_Comment, true);
    table->setItemDelegateForColumn(PropertiesModel::PM_Type, m_typeDelegate);
    // This loop relies on the five flag columns being adjacent in ColumnIndex, 3 to 7; a column
    // added between them would get the boolean delegate too.
    for (int column = PropertiesModel::PM_IsControllable; column <= PropertiesModel::PM_LogChanges; ++column)
        table->setItemDelegateForColumn(column, m_flagDelegate);
}

void PropertiesEditor::createNewProperty()
{
    PropertiesModel *model = models().propertiesModel;
    if (!model)
        return;
    model->insertRows(rowAfterSelection(ui->propertiesTableView), 1);
}

void PropertiesEditor::deleteProperties()
{
    removeSelectedRows(models().propertiesModel, selectedIndexes(ui->propertiesTableView));
}

void PropertiesEditor::selectProperty(const QString &id)
{
    const PropertiesModel *model = models().propertiesModel;
    // Without a model the row is -1, the same as for an unknown id.
    const int row = model ? model->rowOfId(id) : -1;
    if (row >= 0)
        ui->propertiesTableView->selectRow(row);
}

void PropertiesEditor::loadSettings(QSettings &settings)
{
    loadEditorSettings(settings, kPropertiesSettingsGroup, ui->mainSplitter);
}

void PropertiesEditor::saveSettings(QSettings &settings) const
{
    saveEditorSettings(settings, kPropertiesSettingsGroup, ui->mainSplitter);
}

} // namespace cc::gui::kvo
