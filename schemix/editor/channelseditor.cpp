/*
 * Edits the channels of a scheme: a table of channels, the properties of the current one, and the
 * list of available properties to add from. Moving to another row loads that channel's properties
 * into channelPropertiesModel. Adding and removing act on this model alone, and its change signal
 * brings the new list back to the channel. The shared models are attached in setupModels, while
 * the connections and the private model are made once in the constructor.
 */
#include "schemix/editor/channelseditor.h"

#include "schemix/editor/channelsmodel.h"
#include "schemix/editor/editorroles.h"
#include "schemix/editor/propertiesmodel.h"
#include "schemix/editor/removeselectedrows.h"
#include "schemix/scheme/gui/channelclasscomboboxdelegate.h"
#include "schemix/scheme/gui/comboboxdelegate.h"
#include "schemix/scheme/gui/terminalzonesdelegate.h"
#include "ui_channelseditor.h"

#include "common/ui/screenfit.h"

namespace cc::gui::kvo {

namespace {
const QString kSettingsGroup = QStringLiteral("channels_editor");
constexpr int kCharacteristicWidth = 200;
} // namespace

ChannelsEditor::ChannelsEditor(QWidget *parent)
    : SchemeBaseEditor(parent),
      ui(std::make_unique<Ui::ChannelsEditor>()),
      channelPropertiesModel(new PropertiesModel(this))
{
    ui->setupUi(this);
    // This model belongs to the editor and is refilled for each channel, so the view keeps it for
    // good.
    ui->channelPropertiesListView->setModel(channelPropertiesModel);
    ui->channelPropertiesListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The one way by which edits of the list reach the channel; without it they would stay in the
    // view's model.
    connect(channelPropertiesModel, &PropertiesModel::propertiesVectorChanged, this,
            &ChannelsEditor::updateChannelProperties);
    // Both lists share one slot, as it takes all it needs from the index it is given.
    connect(ui->availablePropertiesListView, &QAbstractItemView::doubleClicked, this,
            &ChannelsEditor::onPropertiesListDoubleClicked);
    connect(ui->channelPropertiesListView, &QAbstractItemView::doubleClicked, this,
            &ChannelsEditor::onPropertiesListDoubleClicked);
    connect(ui->removePropertiesFromChannelButton, &QPushButton::clicked, this,
            &ChannelsEditor::removePropertiesFromChannel);
    connect(ui->addPropertiesToChannelButton, &QPushButton::clicked, this, &ChannelsEditor::addPropertiesToChannel);
    connect(ui->createChannelButton, &QPushButton::clicked, this, &ChannelsEditor::createNewChannel);
    connect(ui->deleteChannelButton, &QPushButton::clicked, this, &ChannelsEditor::deleteChannels);
    // A view does not take ownership of its delegates, so the editor is given as the parent that
    // deletes them.
    ui->channelsTableView->setItemDelegateForColumn(ChannelsModel::CM_ChannelClass,
                                                    new ChannelClassComboBoxDelegate(this));
}

// Defined here, where Ui::ChannelsEditor is a complete type, as the unique_ptr needs that to
// delete it.
ChannelsEditor::~ChannelsEditor() = default;

void ChannelsEditor::setupModels()
{
    ui->availablePropertiesListView->setModel(models().propertiesModel);
    ui->availablePropertiesListView->setSelectionMode(QAbstractItemView::ExtendedSelection);

    QTableView *table = ui->channelsTableView;
    // Setting a model gives the table a new selection model, so whatever follows the current row
    // has to be attached after this.
    table->setModel(models().channelsModel);
    followCurrentRow(table, ui->textEdit, ChannelsModel::CM_ChannelComment,
                     [this](const QModelIndex &current) { onChannelSelected(current); });
    table->setColumnWidth(ChannelsModel::CM_ChannelCharacteristic, kCharacteristicWidth);
    // Hidden columns can still be read through the model: the comment goes to the text field, and
    // the channel's properties are read in onChannelSelected.
    table->setColumnHidden(ChannelsModel::CM_ChannelComment, true);
    table->setColumnHidden(ChannelsModel::CM_AvailableProperties, true);
    table->setColumnHidden(ChannelsModel::CM_ChannelProperties, true);
    // Covers every column between these two enumerators, so a column added in between gets a
    // yes/no box as well.
    for (int column = ChannelsModel::CM_AllowCommunicationAlways; column <= ChannelsModel::CM_HasBackupPower;
         ++column) {
        // A delegate from an earlier call is kept, so calling setupModels again does not pile up
        // new ones.
        if (!table->itemDelegateForColumn(column))
            table->setItemDelegateForColumn(column, createBooleanComboBoxDelegate(this));
    }
    if (!table->itemDelegateForColumn(ChannelsModel::CM_ChannelCharacteristic)) {
        auto *zones = new TerminalZonesDelegate(this);
        zones->setDeviceIdRole(DeviceIdRole);
        table->setItemDelegateForColumn(ChannelsModel::CM_ChannelCharacteristic, zones);
    }
    // Fills the property list for the row that is current now, or empties it when there is none,
    // without waiting for the user to move.
    onChannelSelected(currentIndex(table));
}

void ChannelsEditor::columnsSized()
{
    // All the columns show where the screen has the room: the window is as wide as they need.
    corvalde::widenToColumns(ui->channelsTableView);
}

void ChannelsEditor::onChannelSelected(const QModelIndex &current)
{
    // Without a current row the value stays invalid, and the list below is emptied instead of
    // showing the previous channel's properties.
    const QVariant value = current.isValid()
        ? current.sibling(current.row(), ChannelsModel::CM_ChannelProperties).data(Qt::DisplayRole)
        : QVariant();
    // The type is checked first, so data of another kind also leads to an empty list.
    channelPropertiesModel->setProperties(value.userType() == qMetaTypeId<PropertyDescriptions>()
                                              ? value.value<PropertyDescriptions>()
                                              : PropertyDescriptions());
}

void ChannelsEditor::addPropertiesToChannel()
{
    PropertyDescriptions added;
    for (const QModelIndex &index : selectedIndexes(ui->availablePropertiesListView))
        added.push_back(index.data(DescriptionRole).value<PropertyDescriptionPtr>());
    // The channel is not touched here; updateChannelProperties writes to it once the model signals
    // its change.
    channelPropertiesModel->appendProperties(added);
}

void ChannelsEditor::removePropertiesFromChannel()
{
    removeSelectedRows(channelPropertiesModel, selectedIndexes(ui->channelPropertiesListView));
}

void ChannelsEditor::updateChannelProperties(std::vector<std::shared_ptr<PropertyDescription>> properties)
{
    // The list shows the current row's channel; another selected row must not get it.
    const ChannelsModel *model = models().channelsModel;
    // Without a model or a channel at the current row, nothing is written.
    const ChannelDescriptionPtr channel = model ? model->channelAt(currentIndex(ui->channelsTableView)) : nullptr;
    if (channel)
        channel->setProperties(properties);
}

void ChannelsEditor::onPropertiesListDoubleClicked(const QModelIndex &index)
{
    // An index that carries no id gives an empty string, and no signal is sent.
    const QString id = index.data(IdRole).toString();
    if (!id.isEmpty())
        emit propertyDoubleClicked(id);
}

void ChannelsEditor::createNewChannel()
{
    ChannelsModel *model = models().channelsModel;
    if (!model)
        return;
    // The new row's place is worked out from the table's selection.
    model->createChannel(rowAfterSelection(ui->channelsTableView));
}

void ChannelsEditor::deleteChannels()
{
    removeSelectedRows(models().channelsModel, selectedIndexes(ui->channelsTableView));
}

void ChannelsEditor::selectRow(int row)
{
    // A negative row, such as the -1 passed when there is no model, leaves the selection as it is.
    if (row >= 0)
        ui->channelsTableView->selectRow(row);
}

void ChannelsEditor::selectChannel(const QString &channelId)
{
    selectRow(models().channelsModel ? models().channelsModel->rowOfId(channelId) : -1);
}

void ChannelsEditor::selectChannel(const DeviceId &channelId)
{
    selectRow(models().channelsModel ? models().channelsModel->rowOfDeviceId(channelId) : -1);
}

void ChannelsEditor::loadSettings(QSettings &settings)
{
    // saveSettings must use the same group and splitter, or the stored state is not found again.
    loadEditorSettings(settings, kSettingsGroup, ui->mainSplitter);
}

void ChannelsEditor::saveSettings(QSettings &settings) const
{
    saveEditorSettings(settings, kSettingsGroup, ui->mainSplitter);
}

} // namespace cc::gui::kvo
