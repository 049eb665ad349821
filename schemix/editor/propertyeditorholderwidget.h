#pragma once

#include <QPointer>
#include <memory>

#include "schemix/editor/schemebaseeditor.h"

class QHBoxLayout;

namespace cc::gui {
class SystemModelColumn;
}

namespace cc::gui::kvo {

// The place below the column list where the selected column's representation
// table is edited; holds at most one editor.
class PropertyEditorHolderWidget : public SchemeBaseEditor
{
    Q_OBJECT
public:
    explicit PropertyEditorHolderWidget(QWidget *parent = nullptr);

    std::shared_ptr<GuiScheme> guiScheme() const override;
    void setGuiScheme(const std::shared_ptr<GuiScheme> &scheme) override;
    SchemeBaseEditor *editor() const { return m_editor; }
    // The rows the last failed submit named.
    QStringList submitErrors() const;

public slots:
    void editColumn(std::shared_ptr<cc::gui::SystemModelColumn> column);
    void removeEditor();
    bool submitModelData() override;

protected:
    void setupModels() override;

private:
    QHBoxLayout *m_editorLayout;
    std::shared_ptr<GuiScheme> m_scheme;
    QPointer<SchemeBaseEditor> m_editor;
};

} // namespace cc::gui::kvo
