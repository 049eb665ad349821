#include "relvane/resources/relvane_resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must stand outside any namespace.
static void Register_Bundle()
{
    Q_INIT_RESOURCE(relvane);
}

void Init_Relvane_Resources()
{
    static const bool done = (Register_Bundle(), true);
    Q_UNUSED(done)
}
