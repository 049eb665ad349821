#pragma once

#include "schemix/editor/schemebaseeditor.h"

class QAction;
class QMenu;
class QPushButton;
class QSettings;
class QSplitter;
class QTableView;
class QTextEdit;

namespace cc::gui::kvo {

class PropertyEditorHolderWidget;

// The "Columns" tab: the column list, its tooltip and the selected column's
// representation table.
class ColumnsEditor : public SchemeBaseEditor
{
    Q_OBJECT
public:
    explicit ColumnsEditor(QWidget *parent = nullptr);

    PropertyEditorHolderWidget *holder() const { return m_holder; }
    QMenu *contextMenu() const { return m_contextMenu; }

signals:
    void propertyDoubleClicked(QString propertyId);

public slots:
    void setGuiScheme(const std::shared_ptr<cc::gui::GuiScheme> &guiScheme) override;
    // The tooltip, then the open representation table; false (with the rows
    // named by submitErrors) when the table refuses its rows.
    bool submitColumnData();
    QStringList submitErrors() const;
    void saveSettings(QSettings &settings) const;
    void loadSettings(QSettings &settings);

protected:
    void setupModels() override;

private slots:
    void onColumnSelected(const QModelIndex &columnIndex);
    void onCreateColumnButtonClicked();
    void onDeleteColumnButtonClicked();
    void onRepresentationTypeChanged(const QModelIndex &columnIndex);
    void onRemoveIconButtonClicked();
    void onShowProperty();
    void onCustomContextMenuRequest(const QPoint &position);

private:
    void editColumnAt(const QModelIndex &columnIndex);

    PropertyEditorHolderWidget *m_holder;
    QMenu *m_contextMenu;
    QAction *m_removeIconAction;
    QAction *m_showPropertyAction;
    QSplitter *m_mainSplitter;
    QSplitter *m_innerSplitter;
    QTableView *m_columnsTableView;
    QTextEdit *m_tooltipEditor;
    QPushButton *m_createColumnButton;
    QPushButton *m_deleteColumnButton;
    ColumnsModel *m_boundModel = nullptr;
};

} // namespace cc::gui::kvo
