/*
 * Builds a GUI scheme whose names store, device scheme and profile exist from the start, and finds
 * columns by id, passing over null column pointers.
 */
#include "schemix/scheme/gui/guischeme.h"

namespace cc::gui {

GuiScheme::GuiScheme()
    : m_nodeNames(std::make_unique<NodeNameStore>()),
      m_deviceScheme(std::make_shared<DeviceScheme>()),
      m_profile(std::make_shared<SchemeProfile>())
{
}

int GuiScheme::columnIndex(const QString &id) const
{
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i] && m_columns[i]->id() == id)
            return int(i);
    }
    return int(m_columns.size());
}

} // namespace cc::gui
