#pragma once

#include <QJsonValue>
#include <QString>
#include <memory>
#include <vector>

#include "schemix/scheme/devicescheme.h"
#include "schemix/scheme/gui/systemmodelcolumn.h"
#include "schemix/scheme/nodenamestore.h"
#include "schemix/scheme/schemeprofile.h"

namespace cc::gui {

using SystemModelColumns = std::vector<SystemModelColumnPtr>;

// A column entry the editor cannot draw (no generator for its type, or one
// that does not bind): kept as read, with its place among the entries, so
// that a save writes it back unchanged.
struct HeldColumn
{
    int position = 0;
    QString id;
    QJsonValue entry;
};
using HeldColumns = std::vector<HeldColumn>;

// Everything the editor edits: the device scheme, the table columns, the
// node names and the profile folder they came from.
class GuiScheme
{
public:
    GuiScheme();
    GuiScheme(const GuiScheme &) = delete;
    GuiScheme &operator=(const GuiScheme &) = delete;

    SystemModelColumns &columns() { return m_columns; }
    const SystemModelColumns &columns() const { return m_columns; }
    void setColumns(const SystemModelColumns &columns) { m_columns = columns; }
    // The first column with exactly this id; the column count when none has it.
    int columnIndex(const QString &id) const;
    HeldColumns &heldColumns() { return m_heldColumns; }
    const HeldColumns &heldColumns() const { return m_heldColumns; }

    NodeNameStore *nodeNames() const { return m_nodeNames.get(); }
    // Takes the store over; the previous one is destroyed.
    void setNodeNames(NodeNameStore *names) { m_nodeNames.reset(names); }
    DeviceSchemePtr deviceScheme() const { return m_deviceScheme; }
    void setDeviceScheme(const DeviceSchemePtr &scheme) { m_deviceScheme = scheme; }
    SchemeProfilePtr profile() const { return m_profile; }
    void setProfile(const SchemeProfilePtr &profile) { m_profile = profile; }

private:
    SystemModelColumns m_columns;
    HeldColumns m_heldColumns;
    std::unique_ptr<NodeNameStore> m_nodeNames;
    DeviceSchemePtr m_deviceScheme;
    SchemeProfilePtr m_profile;
};

using GuiSchemePtr = std::shared_ptr<GuiScheme>;

} // namespace cc::gui
