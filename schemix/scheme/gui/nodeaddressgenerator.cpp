#include "schemix/scheme/gui/nodeaddressgenerator.h"

namespace cc::gui {

bool NodeAddressGenerator::isApplicable(GuiScheme &, const QVariant &)
{
    return true;
}

} // namespace cc::gui
