#pragma once

#include <Qt>

namespace cc::gui::kvo {

// Item-data roles the editor models share beyond Qt's own.
enum EditorRole : int {
    DescriptionRole = Qt::UserRole, // the row's description (shared pointer) or a model's own record
    IdRole = Qt::UserRole + 1,      // the row's id text (the terminals model: its DeviceId)
    DeviceIdRole = Qt::UserRole + 2,
    NodeIdRole = Qt::UserRole + 3,
};

} // namespace cc::gui::kvo
