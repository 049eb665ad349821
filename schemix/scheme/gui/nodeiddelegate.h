#pragma once

#include <QHash>
#include <QPair>
#include <QVector>

#include "schemix/scheme/gui/comboboxdelegate.h"
#include "schemix/scheme/nodeid.h"

namespace cc::gui {

using NodeIdTexts = QVector<QPair<NodeId, QString>>;

// A drop-down of fixed entries whose cells show NodeIds by name.
class NodeIdDelegate : public ComboBoxDelegate
{
    Q_OBJECT
public:
    explicit NodeIdDelegate(QObject *parent = nullptr);

    // The first text given for a NodeId stays.
    void setNodeTexts(const NodeIdTexts &texts);
    QString displayText(const QVariant &value, const QLocale &locale) const override;

private:
    QHash<NodeId, QString> m_nodeTexts;
};

} // namespace cc::gui
