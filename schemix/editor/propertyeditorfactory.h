#pragma once

#include <QList>
#include <QString>
#include <memory>

#include "schemix/editor/editormodels.h"
#include "schemix/scheme/nodeid.h"

class QAbstractItemModel;
class QAbstractItemView;
class QObject;
class QWidget;

namespace cc::gui {
class NodeIdDelegate;
class SystemModelColumn;
}

namespace cc::gui::kvo {

class SchemeBaseEditor;

struct NodeIdChoice
{
    NodeId id;
    QString text;
};

// Builds the representation editor that fits a column, with its delegates.
class PropertyEditorFactory
{
public:
    explicit PropertyEditorFactory(const EditorModels &models) : m_models(models) {}

    // None for a column without a table of its own or without a generator of its kind.
    SchemeBaseEditor *editorForColumn(QWidget *holder, const std::shared_ptr<SystemModelColumn> &column) const;
    void installDelegates(QAbstractItemView *view, QAbstractItemModel *model) const;
    // "Any", the five channel classes, then every channel of the channels model.
    QList<NodeIdChoice> nodeIdChoices() const;
    // None without a channels model.
    NodeIdDelegate *createNodeIdDelegate(QObject *parent) const;

private:
    EditorModels m_models;
};

} // namespace cc::gui::kvo
