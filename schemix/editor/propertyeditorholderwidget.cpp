/*
 * Hosts at most one property editor at a time in its layout and replaces it when another column is
 * chosen. editColumn discards the current editor, asks the factory for a fitting one and gives it
 * the shared models. Submitting and error queries are forwarded to the hosted editor.
 */
#include "schemix/editor/propertyeditorholderwidget.h"

#include <QGridLayout>
#include <QHBoxLayout>

#include "schemix/editor/propertyeditorfactory.h"
#include "schemix/editor/tablemodelpropertyschemix.h"

namespace cc::gui::kvo {

PropertyEditorHolderWidget::PropertyEditorHolderWidget(QWidget *parent)
    : SchemeBaseEditor(parent), m_editorLayout(new QHBoxLayout)
{
    setObjectName(QStringLiteral("PropertyEditorHolderWidget"));
    setWindowTitle(tr("Property editor holder widget"));
    resize(623, 512);
    m_editorLayout->setObjectName(QStringLiteral("editorLayout"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addLayout(m_editorLayout, 0, 0);
}

std::shared_ptr<GuiScheme> PropertyEditorHolderWidget::guiScheme() const
{
    return m_scheme;
}

void PropertyEditorHolderWidget::setGuiScheme(const std::shared_ptr<GuiScheme> &scheme)
{
    m_scheme = scheme;
}

QStringList PropertyEditorHolderWidget::submitErrors() const
{
    if (auto *table = qobject_cast<TableModelPropertySchemix *>(m_editor.data()))
        return table->submitErrors();
    return {};
}

void PropertyEditorHolderWidget::editColumn(std::shared_ptr<SystemModelColumn> column)
{
    // The old editor goes first, so a null column or one without an editor leaves the holder
    // empty.
    removeEditor();
    if (!column)
        return;
    SchemeBaseEditor *editor = PropertyEditorFactory(models()).editorForColumn(this, column);
    if (!editor)
        return;
    editor->setModels(models());
    m_editor = editor;
    m_editorLayout->addWidget(editor);
}

void PropertyEditorHolderWidget::removeEditor()
{
    if (!m_editor)
        return;
    SchemeBaseEditor *editor = m_editor;
    // The member is cleared before the widget is deleted, so it never refers to an editor being
    // destroyed. Nothing here submits the editor's data; call submitModelData first to keep it.
    m_editor = nullptr;
    m_editorLayout->removeWidget(editor);
    editor->setParent(nullptr);
    delete editor;
}

bool PropertyEditorHolderWidget::submitModelData()
{
    // An empty holder has nothing to submit and counts as success.
    return m_editor ? m_editor->submitModelData() : true;
}

void PropertyEditorHolderWidget::setupModels()
{
    if (m_editor)
        m_editor->setModels(models());
}

} // namespace cc::gui::kvo
