#include "varnock/ui/varnockresources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must stand outside any namespace.
static void registerBundle()
{
    Q_INIT_RESOURCE(varnock);
}

void initVarnockResources()
{
    static const bool done = (registerBundle(), true);
    Q_UNUSED(done)
}
