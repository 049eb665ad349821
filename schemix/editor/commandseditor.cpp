/*
 * Ties a command table to two location tables that show the inputs and outputs of the current
 * command. Selecting a row makes onCommandSelected() copy both lists out of the commands model
 * into m_inputModel and m_outputModel. An edit, insertion or removal there runs
 * submitCommandData(), which writes both lists back to the current row. The two location models
 * are thus working copies, while the commands model holds the lasting state. The setters flag
 * picks the command model, and setupModels() has to run before the command table has anything to
 * show.
 */
#include "schemix/editor/commandseditor.h"

#include <QLoggingCategory>

#include "schemix/editor/commanddatamodel.h"
#include "schemix/editor/commandsmodel.h"
#include "schemix/editor/propertiesmodel.h"
#include "schemix/editor/removeselectedrows.h"
#include "schemix/scheme/gui/channelclasscomboboxdelegate.h"
#include "schemix/scheme/gui/comboboxmodeldelegate.h"
#include "ui_commandseditor.h"

Q_LOGGING_CATEGORY(lcCommandsEditor, "CommandsEditor")

namespace cc::gui::kvo {

CommandsEditor::CommandsEditor(bool setters, QWidget *parent)
    : SchemeBaseEditor(parent),
      ui(std::make_unique<Ui::CommandsEditor>()),
      m_inputModel(new CommandDataModel(this)),
      m_outputModel(new CommandDataModel(this)),
      m_setters(setters)
{
    ui->setupUi(this);
    connect(ui->createCommandButton, &QPushButton::clicked, this, &CommandsEditor::onCreateCommandButtonClicked);
    connect(ui->deleteCommandButton, &QPushButton::clicked, this, &CommandsEditor::onDeleteCommandsButtonClicked);
    connect(ui->createInputPropertyButton, &QPushButton::clicked, this, &CommandsEditor::addInputProperty);
    connect(ui->createOutputPropertyButton, &QPushButton::clicked, this, &CommandsEditor::addOutputProperty);
    connect(ui->deleteInputPropertyButton, &QPushButton::clicked, this, &CommandsEditor::removeInputProperty);
    connect(ui->deleteOutputPropertyButton, &QPushButton::clicked, this, &CommandsEditor::removeOutputProperty);
    // modelReset must stay unconnected. onCommandSelected() fills the input list before the output
    // list, so a submit on reset would write the outputs of the previous command into the newly
    // selected one.
    for (CommandDataModel *model : {m_inputModel, m_outputModel}) {
        connect(model, &QAbstractItemModel::dataChanged, this, &CommandsEditor::submitCommandData);
        connect(model, &QAbstractItemModel::rowsInserted, this, &CommandsEditor::submitCommandData);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &CommandsEditor::submitCommandData);
    }
    ui->inputDataTableView->setModel(m_inputModel);
    ui->outputDataTableView->setModel(m_outputModel);
    // The property cells list the ids of the properties model (its first
    // column) and hand the chosen id text to the location.
    for (auto *delegate : {&m_inputPropertyDelegate, &m_outputPropertyDelegate}) {
        *delegate = new ComboBoxModelDelegate(this);
        (*delegate)->setDataRole(Qt::DisplayRole);
    }
    ui->inputDataTableView->setItemDelegateForColumn(CommandDataModel::CDM_PropertyId, m_inputPropertyDelegate);
    ui->outputDataTableView->setItemDelegateForColumn(CommandDataModel::CDM_PropertyId, m_outputPropertyDelegate);
    ui->commandsTableView->setItemDelegateForColumn(CommandsModel::CommandClass,
                                                    new ChannelClassComboBoxDelegate(this));
}

// Defined here because the header only forward-declares Ui::CommandsEditor, and the unique_ptr
// needs the complete type to delete it.
CommandsEditor::~CommandsEditor() = default;

CommandsModel *CommandsEditor::commandsModel() const
{
    return m_setters ? models().settersModel : models().gettersModel;
}

void CommandsEditor::setupModels()
{
    QTableView *table = ui->commandsTableView;
    // The model has to be set first: it gives the view a new selection model and the columns that
    // are hidden below. Hiding a column the view does not have yet has no effect.
    table->setModel(commandsModel());
    followCurrentRow(table, nullptr, -1, [this](const QModelIndex &current) { onCommandSelected(current); });
    table->setColumnHidden(CommandsModel::CommandString, true);
    table->setColumnHidden(CommandsModel::InputData, true);
    table->setColumnHidden(CommandsModel::OutputData, true);
    // The location models need the properties model to turn an id into a property, the delegates
    // to list the ids on offer.
    for (CommandDataModel *model : {m_inputModel, m_outputModel})
        model->setPropertiesModel(models().propertiesModel);
    for (ComboBoxModelDelegate *delegate : {m_inputPropertyDelegate, m_outputPropertyDelegate})
        delegate->setModel(models().propertiesModel);
    // Fills the location tables for the row that is current now, or empties them when there is
    // none.
    onCommandSelected(currentIndex(table));
}

void CommandsEditor::onCommandSelected(const QModelIndex &current)
{
    // Reads a list through the hidden column of the same row. Without a current row, or with a
    // value of another type, the result is an empty list, so the tables do not keep the locations
    // of the previous command.
    const auto locations = [&current](int column) {
        const QVariant value =
            current.isValid() ? current.sibling(current.row(), column).data(Qt::DisplayRole) : QVariant();
        return value.userType() == qMetaTypeId<PropertyLocations>() ? value.value<PropertyLocations>()
                                                                     : PropertyLocations();
    };
    m_inputModel->setLocations(locations(CommandsModel::InputData));
    m_outputModel->setLocations(locations(CommandsModel::OutputData));
}

void CommandsEditor::onCreateCommandButtonClicked()
{
    CommandsModel *model = commandsModel();
    if (!model)
        return;
    model->insertCommand(rowAfterSelection(ui->commandsTableView));
}

void CommandsEditor::onDeleteCommandsButtonClicked()
{
    removeSelectedRows(commandsModel(), selectedIndexes(ui->commandsTableView));
}

void CommandsEditor::addInputProperty()
{
    // No explicit submit is needed: the rowsInserted connection passes the new, still empty
    // location on to the current command.
    m_inputModel->appendLocation();
}

void CommandsEditor::addOutputProperty()
{
    m_outputModel->appendLocation();
}

void CommandsEditor::removeInputProperty()
{
    const QModelIndexList selected = selectedIndexes(ui->inputDataTableView);
    qCDebug(lcCommandsEditor) << "Removing input properties" << selected;
    removeSelectedRows(m_inputModel, selected);
}

void CommandsEditor::removeOutputProperty()
{
    removeSelectedRows(m_outputModel, selectedIndexes(ui->outputDataTableView));
}

void CommandsEditor::submitCommandData()
{
    // The lists are those of the current row; another selected row must not get them.
    CommandsModel *model = commandsModel();
    // Without a current command the edit stays in the location models and is replaced at the next
    // selection. The model comparison keeps an index of another model from being used as a row of
    // this one.
    const QModelIndex current = currentIndex(ui->commandsTableView);
    if (!model || !current.isValid() || current.model() != model)
        return;
    // Both lists are written whichever of them changed, because the slot is shared by both
    // location models and is not told which one sent the signal.
    model->setData(current.sibling(current.row(), CommandsModel::InputData),
                   QVariant::fromValue(m_inputModel->locations()), Qt::EditRole);
    model->setData(current.sibling(current.row(), CommandsModel::OutputData),
                   QVariant::fromValue(m_outputModel->locations()), Qt::EditRole);
}

} // namespace cc::gui::kvo
