#include "nebrix/resources/nebrix_resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must stand outside any namespace.
static void registerBundle()
{
    Q_INIT_RESOURCE(nebrix);
}

void initNebrixResources()
{
    static const bool done = (registerBundle(), true);
    Q_UNUSED(done)
}
