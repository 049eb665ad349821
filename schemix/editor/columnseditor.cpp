/*
 * Builds the columns tab and keeps the representation table below in step with the current row of
 * the column table above. setupModels binds the view, its delegates and the tooltip editor to the
 * current models. From then on a change of row first submits the open table and then opens the
 * next column's, while a change of type discards the open table and opens a new one. Some tables
 * hold their edits until they are submitted, so submitColumnData has to run before the columns are
 * taken as complete.
 */
#include "schemix/editor/columnseditor.h"

#include <QAction>
#include <QDataWidgetMapper>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSpacerItem>
#include <QSplitter>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>

#include "common/ui/dialogs.h"
#include "schemix/editor/columnsmodel.h"
#include "schemix/editor/propertieseditor.h"
#include "schemix/editor/propertiesmodel.h"
#include "schemix/editor/propertyeditorholderwidget.h"
#include "schemix/editor/removeselectedrows.h"
#include "schemix/editor/tablemodelpropertyschemix.h"
#include "schemix/scheme/gui/comboboxdelegate.h"
#include "schemix/scheme/gui/comboboxmodeldelegate.h"
#include "schemix/scheme/gui/importicondelegate.h"
#include "schemix/scheme/schemeprofile.h"

namespace cc::gui::kvo {

namespace {
const QString kGroup = QStringLiteral("columns_editor");
}

// The two actions take m_contextMenu as parent, so the menu must be initialized before them.
// Members are initialized in the order the header declares them, which has to stay menu first.
ColumnsEditor::ColumnsEditor(QWidget *parent)
    : SchemeBaseEditor(parent),
      m_holder(new PropertyEditorHolderWidget(this)),
      m_contextMenu(new QMenu(this)),
      m_removeIconAction(new QAction(tr("Remove header icon"), m_contextMenu)),
      m_showPropertyAction(new QAction(tr("Show property"), m_contextMenu))
{
    setObjectName(QStringLiteral("ColumnsEditor"));
    setWindowTitle(tr("Columns editor"));
    resize(961, 573);
    m_contextMenu->setObjectName(QStringLiteral("contextMenu"));
    m_removeIconAction->setObjectName(QStringLiteral("removeIconAction"));
    m_showPropertyAction->setObjectName(QStringLiteral("showPropertyAction"));
    m_holder->setObjectName(QStringLiteral("holder"));

    auto *gridLayout2 = new QGridLayout(this);
    gridLayout2->setObjectName(QStringLiteral("gridLayout_2"));
    m_mainSplitter = new QSplitter(Qt::Vertical, this);
    m_mainSplitter->setObjectName(QStringLiteral("mainSplitter"));
    m_mainSplitter->setChildrenCollapsible(true);
    auto *layoutWidget = new QWidget(m_mainSplitter);
    layoutWidget->setObjectName(QStringLiteral("layoutWidget"));
    auto *horizontalLayout = new QHBoxLayout(layoutWidget);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    m_innerSplitter = new QSplitter(Qt::Horizontal, layoutWidget);
    m_innerSplitter->setObjectName(QStringLiteral("innerSplitter"));
    m_columnsTableView = new QTableView(m_innerSplitter);
    m_columnsTableView->setObjectName(QStringLiteral("columnsTableView"));
    auto *groupBox = new QGroupBox(tr("Tooltip"), m_innerSplitter);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    auto *gridLayout = new QGridLayout(groupBox);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    m_tooltipEditor = new QTextEdit(groupBox);
    m_tooltipEditor->setObjectName(QStringLiteral("tooltipEditor"));
    gridLayout->addWidget(m_tooltipEditor, 0, 0);
    horizontalLayout->addWidget(m_innerSplitter);
    auto *verticalLayout = new QVBoxLayout;
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_createColumnButton = new QPushButton(QStringLiteral("+"), layoutWidget);
    m_createColumnButton->setObjectName(QStringLiteral("createColumnButton"));
    m_deleteColumnButton = new QPushButton(QStringLiteral("-"), layoutWidget);
    m_deleteColumnButton->setObjectName(QStringLiteral("deleteColumnButton"));
    verticalLayout->addWidget(m_createColumnButton);
    verticalLayout->addWidget(m_deleteColumnButton);
    verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    horizontalLayout->addLayout(verticalLayout);
    auto *propertyEditorGroupBox = new QGroupBox(m_mainSplitter);
    propertyEditorGroupBox->setObjectName(QStringLiteral("propertyEditorGroupBox"));
    // The order sets the layout: the column table with its tooltip on top, the representation
    // table below.
    m_mainSplitter->addWidget(layoutWidget);
    m_mainSplitter->addWidget(propertyEditorGroupBox);
    gridLayout2->addWidget(m_mainSplitter, 0, 0);

    m_contextMenu->addAction(m_removeIconAction);
    m_contextMenu->addAction(m_showPropertyAction);
    connect(m_removeIconAction, &QAction::triggered, this, &ColumnsEditor::onRemoveIconButtonClicked);
    connect(m_showPropertyAction, &QAction::triggered, this, &ColumnsEditor::onShowProperty);
    connect(m_createColumnButton, &QPushButton::clicked, this, &ColumnsEditor::onCreateColumnButtonClicked);
    connect(m_deleteColumnButton, &QPushButton::clicked, this, &ColumnsEditor::onDeleteColumnButtonClicked);
    auto *holderLayout = new QHBoxLayout(propertyEditorGroupBox);
    // The holder was created as a child of the editor; adding it to this layout makes the group
    // box its parent.
    holderLayout->addWidget(m_holder);
    // Only under this policy does the view emit customContextMenuRequested; with the default one
    // the handler connected below would not run.
    m_columnsTableView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_columnsTableView, &QWidget::customContextMenuRequested, this,
            &ColumnsEditor::onCustomContextMenuRequest);
}

void ColumnsEditor::setGuiScheme(const std::shared_ptr<GuiScheme> &guiScheme)
{
    // The holder keeps track of the scheme separately, so it has to be told beside the base class.
    SchemeBaseEditor::setGuiScheme(guiScheme);
    m_holder->setGuiScheme(guiScheme);
}

// Binds the view to the current models and may run again when they change, so it first undoes the
// binding to the earlier column model. Any of the models may be null; the view is then left
// without rows and the steps that need a model or profile are skipped.
void ColumnsEditor::setupModels()
{
    const EditorModels &record = models();
    // A view does not take ownership of the delegates set on it. The view is passed as their
    // parent so that they are destroyed with it.
    auto *propertyDelegate = new ComboBoxModelDelegate(m_columnsTableView);
    propertyDelegate->setModel(record.propertiesModel);
    m_columnsTableView->setItemDelegateForColumn(ColumnsModel::COLM_Property, propertyDelegate);
    auto *iconDelegate = new ImportIconDelegate(m_columnsTableView);
    if (record.profile)
        iconDelegate->setIconsFolder(record.profile->iconsPath());
    m_columnsTableView->setItemDelegateForColumn(ColumnsModel::COLM_Icon, iconDelegate);

    // m_boundModel remembers which model the signal is connected to. Without the disconnect, a
    // second call with the same model would handle each type change twice, and an earlier model
    // could still open its columns here.
    if (m_boundModel)
        disconnect(m_boundModel, &ColumnsModel::representationTypeChanged, this,
                   &ColumnsEditor::onRepresentationTypeChanged);
    m_boundModel = record.columnsModel;
    if (m_boundModel)
        connect(m_boundModel, &ColumnsModel::representationTypeChanged, this,
                &ColumnsEditor::onRepresentationTypeChanged);

    // The open table belongs to a column of the earlier model, so it is closed before the view
    // receives the new one.
    m_holder->removeEditor();
    m_columnsTableView->setModel(record.columnsModel);
    // Must come after setModel, which gives the view a new selection model; a link made to the
    // former one would miss later changes of row.
    followCurrentRow(m_columnsTableView, m_tooltipEditor, ColumnsModel::COLM_Tooltip,
                     [this](const QModelIndex &current) { onColumnSelected(current); });
    // Hidden only now, because the header has no sections to hide until a model is set. The
    // tooltip is edited in the text box beside the table instead, and the column data in the table
    // below.
    m_columnsTableView->setColumnHidden(ColumnsModel::COLM_Tooltip, true);
    m_columnsTableView->setColumnHidden(ColumnsModel::COLM_ColumnData, true);

    // Each entry carries its own number, which does not follow the list order: "Joint" is third
    // but has 1. ColumnsModel::setData converts the number it receives to RepresentationType, so
    // entries may be reordered freely but must keep their numbers.
    auto *typeDelegate = new ComboBoxDelegate(m_columnsTableView);
    typeDelegate->setItems({{tr("Default"), QIcon(), 0},
                            {tr("Enumerated"), QIcon(), 2},
                            {tr("Joint"), QIcon(), 1},
                            {tr("Ranged"), QIcon(), 3},
                            {tr("String of bytes"), QIcon(), 4},
                            {tr("Mode array"), QIcon(), 5}});
    m_columnsTableView->setItemDelegateForColumn(ColumnsModel::COLM_ColumnType, typeDelegate);

    if (record.columnsModel)
        record.columnsModel->setProfile(record.profile);
    m_holder->setModels(record);
}

// Shared by a change of row and a change of type. An invalid index, a missing model or a row
// without a column opens nothing and leaves the holder as it is.
void ColumnsEditor::editColumnAt(const QModelIndex &columnIndex)
{
    if (!columnIndex.isValid() || !models().columnsModel)
        return;
    if (SystemModelColumnPtr column = models().columnsModel->columnAt(columnIndex))
        m_holder->editColumn(column);
}

// Runs on each change of the current row. With an invalid index, as when no row is current, the
// open table is still submitted but no other is opened.
void ColumnsEditor::onColumnSelected(const QModelIndex &columnIndex)
{
    // The open table goes to its generator first: the ranged and byte tables
    // write back only on submit. A table that refuses its rows stays open.
    if (!m_holder->submitModelData()) {
        corvalde::Dialogs::instance().message(this, corvalde::Dialogs::Icon::Critical, tr("Error"),
                                              tableSubmitErrorText(m_holder->submitErrors()), QMessageBox::Ok);
        return;
    }
    editColumnAt(columnIndex);
}

// Unlike onColumnSelected this does not submit first, so edits still waiting in the old table are
// dropped. The model emits the signal after it has set the new generator, so the reopened table
// already works on that one.
void ColumnsEditor::onRepresentationTypeChanged(const QModelIndex &columnIndex)
{
    // The column has a new generator: the open table's rows belong to the old one.
    m_holder->removeEditor();
    editColumnAt(columnIndex);
}

// createColumn places the new column after the row it is given. With three columns and row 0
// selected the new one becomes row 1; with nothing selected it gets 3, which puts it at the end.
void ColumnsEditor::onCreateColumnButtonClicked()
{
    ColumnsModel *model = models().columnsModel;
    if (!model)
        return;
    const QModelIndex first = firstSelectedIndex(m_columnsTableView);
    model->createColumn(first.isValid() ? first.row() : model->rowCount());
}

void ColumnsEditor::onDeleteColumnButtonClicked()
{
    if (ColumnsModel *model = models().columnsModel)
        removeSelectedRows(model, selectedIndexes(m_columnsTableView));
}

// Clears the icon by writing a pair with an empty path, as ColumnsModel::setData stores only the
// path of a pair. No rows are added or removed in the loop, so the collected indexes stay valid. A
// row that has several selected cells just receives the same empty path again.
void ColumnsEditor::onRemoveIconButtonClicked()
{
    ColumnsModel *model = models().columnsModel;
    if (!model)
        return;
    for (const QModelIndex &index : selectedIndexes(m_columnsTableView))
        model->setData(model->index(index.row(), ColumnsModel::COLM_Icon),
                       QVariant::fromValue(TextIconPair(QString(), QIcon())), Qt::EditRole);
}

// Uses only the first selected index, whichever cell of the row it is in. A column without a
// property id emits nothing.
void ColumnsEditor::onShowProperty()
{
    ColumnsModel *model = models().columnsModel;
    const QModelIndex first = firstSelectedIndex(m_columnsTableView);
    if (!model || !first.isValid())
        return;
    const QString id = model->index(first.row(), ColumnsModel::COLM_Property).data().toString();
    if (!id.isEmpty())
        emit propertyDoubleClicked(id);
}

void ColumnsEditor::onCustomContextMenuRequest(const QPoint &position)
{
    // The position arrives in viewport coordinates. Mapping it from the view itself would shift
    // the menu by the size of the headers.
    m_contextMenu->exec(m_columnsTableView->viewport()->mapToGlobal(position));
}

// The mapper goes first so that a tooltip still being typed reaches the model even if the table
// then refuses its rows. The result speaks for the table alone.
bool ColumnsEditor::submitColumnData()
{
    mapper()->submit();
    return m_holder->submitModelData();
}

QStringList ColumnsEditor::submitErrors() const
{
    return m_holder->submitErrors();
}

// The inner splitter's keys share the group name passed to saveEditorSettings. beginGroup and
// endGroup must stay paired, or whatever is written next through the same settings object would
// land inside this group.
void ColumnsEditor::saveSettings(QSettings &settings) const
{
    saveEditorSettings(settings, kGroup, m_mainSplitter);
    settings.beginGroup(kGroup);
    settings.setValue(QStringLiteral("inner_splitter_geometry"), m_innerSplitter->saveGeometry());
    settings.setValue(QStringLiteral("inner_splitter_state"), m_innerSplitter->saveState());
    settings.endGroup();
}

void ColumnsEditor::loadSettings(QSettings &settings)
{
    loadEditorSettings(settings, kGroup, m_mainSplitter);
    settings.beginGroup(kGroup);
    // A key that was never stored gives an invalid value; the splitter then keeps the layout it
    // already has. Geometry and state are tested separately, so either can be restored without the
    // other.
    const QVariant geometry = settings.value(QStringLiteral("inner_splitter_geometry"));
    if (geometry.isValid())
        m_innerSplitter->restoreGeometry(geometry.toByteArray());
    const QVariant state = settings.value(QStringLiteral("inner_splitter_state"));
    if (state.isValid())
        m_innerSplitter->restoreState(state.toByteArray());
    settings.endGroup();
}

} // namespace cc::gui::kvo
