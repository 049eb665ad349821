/*
 * Lets the user create and delete terminals, add channels of the scheme to a terminal, and reorder
 * or remove them. The current row of the terminal table decides which terminal is edited, and its
 * channels are copied into a list model owned by the editor. Adding changes the terminal first and
 * then reloads the copy, while removing and moving change the copy first and then write it back
 * whole. Both paths end by refreshing the terminal's row, whose device id and channel-name cells
 * are derived from the channels.
 */
#include "schemix/editor/terminalseditor.h"

#include <QHeaderView>
#include <QMenu>
#include <QPersistentModelIndex>

#include "schemix/editor/channelsmodel.h"
#include "schemix/editor/editorroles.h"
#include "schemix/editor/removeselectedrows.h"
#include "schemix/editor/terminalsmodel.h"
#include "ui_terminalseditor.h"

namespace cc::gui::kvo {

// Only the editor's own channel list gets its model here; the views of the scheme's terminals and
// channels get theirs in setupModels.
TerminalsEditor::TerminalsEditor(QWidget *parent)
    : SchemeBaseEditor(parent),
      ui(std::make_unique<Ui::TerminalsEditor>()),
      m_contextMenu(new QMenu(this)),
      m_terminalChannels(new ChannelsModel(this))
{
    ui->setupUi(this);
    m_contextMenu->setObjectName(QStringLiteral("contextMenu"));
    m_resetNameAction = m_contextMenu->addAction(tr("Reset to default name"));
    m_resetNameAction->setObjectName(QStringLiteral("resetToDefaultNameAction"));
    m_showChannelAction = m_contextMenu->addAction(tr("Show channel"));
    m_showChannelAction->setObjectName(QStringLiteral("showChannelAction"));

    connect(ui->createTerminalButton, &QPushButton::clicked, this, &TerminalsEditor::createNewTerminal);
    connect(ui->deleteTerminalButton, &QPushButton::clicked, this, &TerminalsEditor::deleteTerminals);
    connect(ui->addChannelsToTerminalButton, &QPushButton::clicked, this, &TerminalsEditor::addChannelsToTerminal);
    connect(ui->removeChannelsFromTerminalButton, &QPushButton::clicked, this,
            &TerminalsEditor::removeChannelsFromTerminal);
    connect(ui->moveChannelUpButton, &QPushButton::clicked, this, [this] { moveChannel(ChannelMoveDirection::Up); });
    connect(ui->moveChannelDownButton, &QPushButton::clicked, this,
            [this] { moveChannel(ChannelMoveDirection::Down); });
    connect(ui->availableChannelsListView, &QAbstractItemView::doubleClicked, this,
            &TerminalsEditor::onChannelDoubleClicked);
    connect(ui->terminalChannelsTableView, &QAbstractItemView::doubleClicked, this,
            &TerminalsEditor::onChannelDoubleClicked);
    // Without this policy the view never emits customContextMenuRequested.
    ui->terminalsTableView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->terminalsTableView, &QWidget::customContextMenuRequested, this,
            &TerminalsEditor::onCustomContextMenuRequest);
    connect(m_resetNameAction, &QAction::triggered, this, &TerminalsEditor::resetToDefaultName);
    connect(m_showChannelAction, &QAction::triggered, this, &TerminalsEditor::showChannel);

    ui->availableChannelsListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    QTableView *channels = ui->terminalChannelsTableView;
    channels->setModel(m_terminalChannels);
    // Hides the columns after CM_Id. The sections exist only once the model is set, so this must
    // follow setModel.
    for (int column = ChannelsModel::CM_Id + 1; column < m_terminalChannels->columnCount(); ++column)
        channels->setColumnHidden(column, true);
    channels->horizontalHeader()->setVisible(false);
    channels->horizontalHeader()->setStretchLastSection(true);
}

// Defined here because the unique_ptr needs the complete Ui::TerminalsEditor to delete it, and the
// header only forward-declares that type.
TerminalsEditor::~TerminalsEditor() = default;

void TerminalsEditor::setupModels()
{
    ui->availableChannelsListView->setModel(models().channelsModel);
    QTableView *table = ui->terminalsTableView;
    table->setModel(models().terminalsModel);
    // setModel gives the view a new selection model, so the current row can be followed only after
    // it.
    followCurrentRow(table, nullptr, -1, [this](const QModelIndex &current) { onTerminalSelected(current); });
    // These two columns give a whole channel list and an empty value rather than text. Hidden
    // columns stay readable through the model, which onTerminalSelected relies on.
    table->setColumnHidden(TerminalsModel::TM_AvailableChannels, true);
    table->setColumnHidden(TerminalsModel::TM_TerminalChannels, true);
    // Brings the channel list in line with the row that is current now; an invalid index empties
    // it.
    onTerminalSelected(currentIndex(table));
}

// An index of another model counts as no terminal, because callers use its row with
// models().terminalsModel. A valid result therefore also means that this model is not null.
QModelIndex TerminalsEditor::shownTerminalIndex() const
{
    const QModelIndex current = currentIndex(ui->terminalsTableView);
    return current.isValid() && current.model() == models().terminalsModel ? current : QModelIndex();
}

std::shared_ptr<TerminalDescription> TerminalsEditor::shownTerminal() const
{
    const QModelIndex index = shownTerminalIndex();
    return index.isValid() ? models().terminalsModel->terminalAt(index.row()) : nullptr;
}

void TerminalsEditor::createNewTerminal()
{
    TerminalsModel *model = models().terminalsModel;
    if (!model)
        return;
    model->insertTerminal(rowAfterSelection(ui->terminalsTableView));
}

void TerminalsEditor::deleteTerminals()
{
    removeSelectedRows(models().terminalsModel, selectedIndexes(ui->terminalsTableView));
}

// Reloads the copy from the model's channel-list column. It is also called directly after channels
// were added, and a value of any other type, as from an invalid index, clears the list.
void TerminalsEditor::onTerminalSelected(const QModelIndex &selected)
{
    const QVariant value = selected.isValid()
        ? selected.sibling(selected.row(), TerminalsModel::TM_TerminalChannels).data(Qt::DisplayRole)
        : QVariant();
    m_terminalChannels->setChannels(value.userType() == qMetaTypeId<ChannelDescriptions>()
                                        ? value.value<ChannelDescriptions>()
                                        : ChannelDescriptions());
}

void TerminalsEditor::addChannelsToTerminal()
{
    const QModelIndex terminalIndex = shownTerminalIndex();
    const std::shared_ptr<TerminalDescription> terminal = shownTerminal();
    if (!terminal)
        return;
    for (const QModelIndex &index : selectedIndexes(ui->availableChannelsListView)) {
        const auto channel = index.data(DescriptionRole).value<ChannelDescriptionPtr>();
        if (!channel)
            continue;
        // Adding two different channels A and B to an empty terminal gives size 1 after A, so A's
        // device id becomes the terminal's; after B the size is 2 and the id stays.
        terminal->addChannel(channel);
        // A terminal is known by its first channel's id.
        if (terminal->channelsRef().size() == 1)
            models().terminalsModel->setData(terminalIndex, QVariant::fromValue(channel->deviceId()), IdRole);
    }
    // The current row has not changed, so no selection change would reload the list.
    onTerminalSelected(terminalIndex);
    // addChannel works on the description behind the model's back, so the model has to be told to
    // announce the dependent cells.
    models().terminalsModel->refreshTerminalRow(terminalIndex);
}

// Writes the edited copy back as the terminal's complete channel list. The index must come from
// shownTerminalIndex, since the model pointer is used unchecked.
void TerminalsEditor::replaceChannels(const QModelIndex &terminalIndex)
{
    const std::shared_ptr<TerminalDescription> terminal = models().terminalsModel->terminalAt(terminalIndex.row());
    if (!terminal)
        return;
    terminal->setChannels(m_terminalChannels->channelList());
    models().terminalsModel->refreshTerminalRow(terminalIndex);
}

void TerminalsEditor::removeChannelsFromTerminal()
{
    removeSelectedRows(m_terminalChannels, selectedIndexes(ui->terminalChannelsTableView));
    const QModelIndex terminalIndex = shownTerminalIndex();
    if (terminalIndex.isValid())
        replaceChannels(terminalIndex);
}

// The target row is the source row plus the enum value: row 2 moved up gives 1, moved down gives
// 3. Row 0 moved up gives -1 and thus an invalid index. The terminal is written only when swapRows
// reports success.
void TerminalsEditor::moveChannel(ChannelMoveDirection direction)
{
    const QModelIndex terminalIndex = shownTerminalIndex();
    const QModelIndex from = firstSelectedIndex(ui->terminalChannelsTableView);
    if (!terminalIndex.isValid() || !from.isValid())
        return;
    const QModelIndex to = from.sibling(from.row() + int(direction), from.column());
    if (m_terminalChannels->swapRows(from, to))
        replaceChannels(terminalIndex);
}

// Serves both channel views, as it needs nothing but the id role of the clicked index.
void TerminalsEditor::onChannelDoubleClicked(const QModelIndex &index)
{
    const QString id = index.data(IdRole).toString();
    if (!id.isEmpty())
        emit showChannelRequested(id);
}

void TerminalsEditor::onCustomContextMenuRequest(const QPoint &position)
{
    QTableView *table = ui->terminalsTableView;
    const TerminalsModel *model = models().terminalsModel;
    const int column = table->columnAt(position.x());
    if (column < 0 || !model)
        return;
    const QModelIndex index = table->indexAt(position);
    // Below the last row the index is invalid and its row is -1, for which terminalAt returns
    // null, so no menu opens.
    const std::shared_ptr<TerminalDescription> terminal = model->terminalAt(index.row());
    const int channel = TerminalsModel::channelPosition(column);
    // The menu is only for cells that hold a channel. The "Channel 3" column gives position 2, so
    // a terminal with two channels gets no menu there.
    if (!terminal || channel < 0 || !terminal->channelAt(std::size_t(channel)))
        return;
    // exec runs its own event loop, during which rows may move or vanish; a persistent index
    // follows its row or becomes invalid.
    m_showChannelAction->setData(QVariant::fromValue(QPersistentModelIndex(index)));
    // The position of this signal is in viewport coordinates for a scroll area, so the viewport
    // has to map it, not the table.
    m_contextMenu->exec(table->viewport()->mapToGlobal(position));
}

// Works on the whole selection, not on the cell the menu was opened for.
void TerminalsEditor::resetToDefaultName()
{
    TerminalsModel *terminals = models().terminalsModel;
    const ChannelsModel *channels = models().channelsModel;
    if (!terminals || !channels)
        return;
    for (const QModelIndex &index : selectedIndexes(ui->terminalsTableView)) {
        // Only channel-name cells that hold a channel; others give the default node.
        const NodeId node = terminals->channelNodeId(index);
        if (node.type() != NodeType::Channel)
            continue;
        const QString name = channels->channelName(node.deviceId());
        // An empty name is skipped because setData would take it as an order to drop the stored
        // name.
        if (!name.isEmpty())
            terminals->setData(index, name, Qt::EditRole);
    }
}

void TerminalsEditor::showChannel()
{
    // Invalid when the row was removed while the menu was open.
    const QPersistentModelIndex index = m_showChannelAction->data().value<QPersistentModelIndex>();
    if (!index.isValid())
        return;
    const QVariant id = index.data(IdRole);
    emit deviceIdDoubleClicked(id.userType() == qMetaTypeId<DeviceId>() ? id.value<DeviceId>() : DeviceId());
}

} // namespace cc::gui::kvo
