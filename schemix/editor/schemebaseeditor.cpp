/*
 * Gives the editor tabs their common machinery: binding views to models, keeping detail fields in
 * step with the current row, and storing window layout. setModels keeps the record, lets the
 * subclass bind its views in setupModels, widens table columns and then calls columnsSized, so
 * that hook sees the widened columns. followCurrentRow relies on the view already having its
 * model, and its connections are recorded so that a repeated binding replaces the last one. The
 * selection helpers return empty or invalid results when a view has no selection model.
 */
#include "schemix/editor/schemebaseeditor.h"

#include <QAbstractItemView>
#include <QDataWidgetMapper>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSettings>
#include <QSplitter>
#include <QTableView>
#include <QTextEdit>

#include "schemix/scheme/gui/guischeme.h"

namespace cc::gui::kvo {

namespace {
// These keys are written to the user's settings; a renamed key would no longer find the layout
// saved before.
const QString kWindowGeometry = QStringLiteral("window_geometry");
const QString kSplitterGeometry = QStringLiteral("main_splitter_geometry");
const QString kSplitterState = QStringLiteral("main_splitter_state");
constexpr int kWidestColumn = 320;
} // namespace

SchemeBaseEditor::SchemeBaseEditor(QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_mapper(new QDataWidgetMapper(this))
{
}

std::shared_ptr<GuiScheme> SchemeBaseEditor::guiScheme() const
{
    return m_guiScheme;
}

void SchemeBaseEditor::setGuiScheme(const std::shared_ptr<GuiScheme> &scheme)
{
    m_guiScheme = scheme;
}

void SchemeBaseEditor::setModels(const EditorModels &models)
{
    m_models = models;
    setupModels();
    // Columns at least as wide as their titles and contents once the data is
    // in; a long text takes no more than a readable width, its title always
    // whole; a column set wider keeps its width.
    for (QTableView *table : findChildren<QTableView *>()) {
        if (!table->model())
            continue;
        QHeaderView *header = table->horizontalHeader();
        for (int column = 0; column < header->count(); ++column) {
            const int title = header->sectionSizeHint(column);
            // With a title of 90, contents of 150 give 150 and contents of 500 are cut to 320.
            // With a title of 400 and the same 500 the result is 400. The cast is needed because
            // QTableView makes sizeHintForColumn protected, while its base has it public.
            const int wanted = qMin(qMax(title, static_cast<QAbstractItemView *>(table)->sizeHintForColumn(column)), qMax(kWidestColumn, title));
            if (header->sectionSize(column) < wanted)
                header->resizeSection(column, wanted);
        }
    }
    columnsSized();
}

bool SchemeBaseEditor::submitModelData()
{
    return true;
}

void SchemeBaseEditor::setupModels() {}

void SchemeBaseEditor::columnsSized() {}

void SchemeBaseEditor::followCurrentRow(QAbstractItemView *view, QWidget *field, int section,
                                        const std::function<void(const QModelIndex &)> &onCurrentChanged)
{
    // A connection left over would move the mapper or run an old callback again for each change of
    // row.
    for (const QMetaObject::Connection &connection : qAsConst(m_rowConnections))
        disconnect(connection);
    m_rowConnections.clear();
    m_mapper->clearMapping();
    m_mapper->setModel(view->model());
    if (field && section >= 0) {
        // A text edit's own property is its HTML; the descriptions hold plain text.
        if (qobject_cast<QTextEdit *>(field))
            m_mapper->addMapping(field, section, "plainText");
        else
            m_mapper->addMapping(field, section);
    }
    m_mapper->toFirst();
    QItemSelectionModel *selection = view->selectionModel();
    if (!selection)
        return;
    // Qt calls slots in the order they were connected, so the mapper has reached the new row when
    // the callback runs.
    m_rowConnections.append(connect(selection, &QItemSelectionModel::currentChanged, m_mapper,
                                    &QDataWidgetMapper::setCurrentModelIndex));
    if (onCurrentChanged) {
        m_rowConnections.append(connect(selection, &QItemSelectionModel::currentChanged, this,
                                        [onCurrentChanged](const QModelIndex &current) { onCurrentChanged(current); }));
    }
}

QModelIndexList SchemeBaseEditor::selectedIndexes(const QAbstractItemView *view)
{
    const QItemSelectionModel *selection = view->selectionModel();
    return selection ? selection->selectedIndexes() : QModelIndexList();
}

QModelIndex SchemeBaseEditor::firstSelectedIndex(const QAbstractItemView *view)
{
    // value(0) yields an invalid index for an empty list.
    return selectedIndexes(view).value(0);
}

QModelIndex SchemeBaseEditor::currentIndex(const QAbstractItemView *view)
{
    const QItemSelectionModel *selection = view->selectionModel();
    return selection ? selection->currentIndex() : QModelIndex();
}

int SchemeBaseEditor::rowAfterSelection(const QAbstractItemView *view)
{
    const QModelIndex selected = firstSelectedIndex(view);
    // With row 2 selected the result is 3; with nothing selected in a table of five rows it is 5.
    if (selected.isValid())
        return selected.row() + 1;
    return view->model() ? view->model()->rowCount() : 0;
}

void SchemeBaseEditor::loadEditorSettings(QSettings &settings, const QString &group, QSplitter *splitter)
{
    settings.beginGroup(group);
    const QVariant geometry = settings.value(kWindowGeometry);
    if (geometry.isValid())
        restoreGeometry(geometry.toByteArray());
    if (splitter) {
        const QVariant splitterGeometry = settings.value(kSplitterGeometry);
        if (splitterGeometry.isValid())
            splitter->restoreGeometry(splitterGeometry.toByteArray());
        const QVariant splitterState = settings.value(kSplitterState);
        if (splitterState.isValid())
            splitter->restoreState(splitterState.toByteArray());
    }
    // The group must be closed again, or the caller's later keys would land under it.
    settings.endGroup();
}

void SchemeBaseEditor::saveEditorSettings(QSettings &settings, const QString &group, const QSplitter *splitter) const
{
    settings.beginGroup(group);
    settings.setValue(kWindowGeometry, saveGeometry());
    if (splitter) {
        settings.setValue(kSplitterGeometry, splitter->saveGeometry());
        settings.setValue(kSplitterState, splitter->saveState());
    }
    settings.endGroup();
}

} // namespace cc::gui::kvo
