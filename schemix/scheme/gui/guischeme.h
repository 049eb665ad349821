#pragma once

#include <memory>
#include <vector>

#include "schemix/scheme/devicescheme.h"
#include "schemix/scheme/gui/systemmodelcolumn.h"
#include "schemix/scheme/nodenamestore.h"
#include "schemix/scheme/schemeprofile.h"

namespace cc::gui {

using SystemModelColumns = std::vector<SystemModelColumnPtr>;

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

    NodeNameStore *nodeNames() const { return m_nodeNames.get(); }
    // Takes the store over; the previous one is destroyed.
    void setNodeNames(NodeNameStore *names) { m_nodeNames.reset(names); }
    DeviceSchemePtr deviceScheme() const { return m_deviceScheme; }
    void setDeviceScheme(const DeviceSchemePtr &scheme) { m_deviceScheme = scheme; }
    SchemeProfilePtr profile() const { return m_profile; }
    void setProfile(const SchemeProfilePtr &profile) { m_profile = profile; }

private:
    SystemModelColumns m_columns;
    std::unique_ptr<NodeNameStore> m_nodeNames;
    DeviceSchemePtr m_deviceScheme;
    SchemeProfilePtr m_profile;
};

using GuiSchemePtr = std::shared_ptr<GuiScheme>;

} // namespace cc::gui
