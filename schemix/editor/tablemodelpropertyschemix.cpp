/*
 * Shows one representation table with buttons to add and delete rows and a context menu to clear
 * parts of a row. The table model is handed in through setModel and may be absent, so the handlers
 * test it first. The menu picks its action from the delegate type the clicked column's header
 * names, and the action then sends its role to the selected cells through clearSelected. Edits are
 * passed on by the model's submit, reached through submitModelData, the savePropertiesData signal
 * or the loss of focus; the last of these also shows a message on failure.
 */
#include "schemix/editor/tablemodelpropertyschemix.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "common/ui/dialogs.h"
#include "schemix/editor/propertytablemodel.h"
#include "schemix/editor/rangedpropertytablemodel.h"
#include "schemix/editor/removeselectedrows.h"

namespace cc::gui::kvo {

// The rows follow the general sentence, one to a line; with none named that sentence stands alone.
QString tableSubmitErrorText(const QStringList &rows)
{
    QString text = TableModelPropertySchemix::tr("An error happend when saving data. Some changes may be lost");
    if (!rows.isEmpty())
        text += QLatin1Char('\n') + rows.join(QLatin1Char('\n'));
    return text;
}

TableModelPropertySchemix::TableModelPropertySchemix(QWidget *parent)
    : SchemeBaseEditor(parent),
      m_tableView(new QTableView(this)),
      m_addButton(new QPushButton(QStringLiteral("+"), this)),
      m_deleteButton(new QPushButton(QStringLiteral("-"), this)),
      m_resetColorAction(new QAction(tr("Reset color"), this)),
      m_removeIconAction(new QAction(tr("Remove icon"), this)),
      m_removePropertyAction(new QAction(tr("Remove property"), this))
{
    setObjectName(QStringLiteral("TableModelPropertySchemix"));
    setWindowTitle(tr("Property Schemix"));
    resize(1023, 615);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    // Room for the titles and five rows of values.
    m_tableView->setMinimumHeight(m_tableView->horizontalHeader()->sizeHint().height()
                                  + 5 * m_tableView->verticalHeader()->defaultSectionSize()
                                  + 2 * m_tableView->frameWidth());
    m_addButton->setObjectName(QStringLiteral("addRepresentationButton"));
    m_deleteButton->setObjectName(QStringLiteral("deleteRepresentationButton"));
    m_resetColorAction->setObjectName(QStringLiteral("resetColorAction"));
    m_removeIconAction->setObjectName(QStringLiteral("removeIconAction"));
    m_removePropertyAction->setObjectName(QStringLiteral("removePropertyAction"));

    auto *grid = new QGridLayout(this);
    auto *row = new QHBoxLayout;
    row->addWidget(m_tableView);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_addButton);
    buttons->addWidget(m_deleteButton);
    buttons->addStretch();
    row->addLayout(buttons);
    grid->addLayout(row, 0, 0);

    m_tableView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tableView, &QWidget::customContextMenuRequested, this,
            &TableModelPropertySchemix::onCustomContextMenuRequest);
    connect(m_addButton, &QPushButton::clicked, this, [this] {
        if (m_model)
            m_model->insertRows(m_model->rowCount(), 1);
    });
    connect(m_deleteButton, &QPushButton::clicked, this, [this] {
        if (m_model)
            removeSelectedRows(m_model, selectedIndexes(m_tableView));
    });
    // The three actions differ just in the role they send; the model decides what that role
    // clears.
    connect(m_resetColorAction, &QAction::triggered, this, [this] { clearSelected(ResetColorRole); });
    connect(m_removeIconAction, &QAction::triggered, this, [this] { clearSelected(RemoveIconRole); });
    connect(m_removePropertyAction, &QAction::triggered, this, [this] { clearSelected(RemovePropertyRole); });
}

void TableModelPropertySchemix::setModel(QAbstractTableModel *model)
{
    // Without this a later save would also submit the table shown before.
    if (m_model)
        disconnect(this, &TableModelPropertySchemix::savePropertiesData, m_model, nullptr);
    m_model = model;
    m_tableView->setModel(model);
    if (model) {
        connect(this, &TableModelPropertySchemix::savePropertiesData, model, &QAbstractItemModel::submit);
        m_tableView->resizeColumnsToContents(); // every title whole
    }
}

bool TableModelPropertySchemix::submitModelData()
{
    // No model counts as a failure here, unlike a RangedPropertyTableModel without a generator,
    // whose submit returns true.
    return m_model ? m_model->submit() : false;
}

QStringList TableModelPropertySchemix::submitErrors() const
{
    // The ranged table is the one asked for row names; other models yield an empty list.
    if (auto *ranged = qobject_cast<RangedPropertyTableModel *>(m_model.data()))
        return ranged->submitErrors();
    return {};
}

void TableModelPropertySchemix::clearSelected(int role)
{
    if (!m_model)
        return;
    // A model can refuse the role on cells it does not apply to: the ranged table rejects
    // ResetColorRole on a bound, so a mixed selection there clears its colour cells alone.
    for (const QModelIndex &index : selectedIndexes(m_tableView))
        m_model->setData(index, QVariant(), role);
}

QList<QAction *> TableModelPropertySchemix::contextActions(const QModelIndex &index) const
{
    if (!index.isValid() || !m_model)
        return {};
    // A Background header gives Color and so the reset action, a bound's gives RangeBound and no
    // action. A header without a delegate type, as in StringOfBytesPropertyTableModel, reads as
    // Plain and also gives none.
    switch (preferredDelegateTypeOf(m_model->headerData(index.column(), Qt::Horizontal, Qt::UserRole))) {
    case PreferredDelegateType::Color:
        return {m_resetColorAction};
    case PreferredDelegateType::IconFile:
        return {m_removeIconAction};
    case PreferredDelegateType::PropertyChoice:
        return {m_removePropertyAction};
    default:
        return {};
    }
}

void TableModelPropertySchemix::onCustomContextMenuRequest(const QPoint &position)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("contextMenu"));
    // The position is in viewport coordinates, which indexAt expects; exec needs it mapped to the
    // screen.
    menu.addActions(contextActions(m_tableView->indexAt(position)));
    menu.exec(m_tableView->viewport()->mapToGlobal(position));
}

void TableModelPropertySchemix::focusOutEvent(QFocusEvent *event)
{
    // Testing m_model first keeps an editor with no table silent, where submitModelData would
    // return false.
    if (m_model && !m_model->submit())
        corvalde::Dialogs::instance().message(this, corvalde::Dialogs::Icon::Critical, tr("Error"),
                                              tableSubmitErrorText(submitErrors()), QMessageBox::Ok);
    SchemeBaseEditor::focusOutEvent(event);
}

} // namespace cc::gui::kvo
