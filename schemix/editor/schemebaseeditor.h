#pragma once

#include <QMetaObject>
#include <QModelIndex>
#include <QModelIndexList>
#include <QVector>
#include <QWidget>
#include <functional>
#include <memory>

#include "schemix/editor/editormodels.h"

class QAbstractItemView;
class QDataWidgetMapper;
class QSettings;
class QSplitter;

namespace cc::gui {
class GuiScheme;
}

namespace cc::gui::kvo {

// The common base of the editor tabs: the models handed out by the main
// window, a data widget mapper for the tab's detail fields, and the scheme.
class SchemeBaseEditor : public QWidget
{
    Q_OBJECT
public:
    explicit SchemeBaseEditor(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    virtual std::shared_ptr<GuiScheme> guiScheme() const;
    virtual void setGuiScheme(const std::shared_ptr<GuiScheme> &scheme);

    // Keeps a copy of the record and binds the views to it again.
    void setModels(const EditorModels &models);
    const EditorModels &models() const { return m_models; }
    QDataWidgetMapper *mapper() const { return m_mapper; }

public slots:
    // Commits pending edits; false when they could not be taken.
    virtual bool submitModelData();

protected:
    // Binds the editor's views to the models just handed over.
    virtual void setupModels();
    // Called once the views' columns have their widths for the new models.
    virtual void columnsSized();

    // The mapper takes the view's model, maps field (its plain text for a text
    // edit) to the section, goes to the first row and then follows the view's
    // current row; onCurrentChanged, when given, is called after it. A later
    // call replaces the earlier binding instead of adding one.
    void followCurrentRow(QAbstractItemView *view, QWidget *field = nullptr, int section = -1,
                          const std::function<void(const QModelIndex &)> &onCurrentChanged = {});
    // Empty while the view has no model.
    static QModelIndexList selectedIndexes(const QAbstractItemView *view);
    static QModelIndex firstSelectedIndex(const QAbstractItemView *view);
    static QModelIndex currentIndex(const QAbstractItemView *view);
    // Where "+" inserts: after the row of the first selected index, else at the end.
    static int rowAfterSelection(const QAbstractItemView *view);

    // The keys "window_geometry", "main_splitter_geometry" and
    // "main_splitter_state" of a group; a missing value restores nothing.
    void loadEditorSettings(QSettings &settings, const QString &group, QSplitter *splitter);
    void saveEditorSettings(QSettings &settings, const QString &group, const QSplitter *splitter) const;

private:
    std::shared_ptr<GuiScheme> m_guiScheme;
    QDataWidgetMapper *m_mapper;
    EditorModels m_models;
    QVector<QMetaObject::Connection> m_rowConnections;
};

} // namespace cc::gui::kvo
