/*
 * Registers the compiled-in Qt resources once per process, guarded by a function-local static, and
 * sets the application's default font.
 */
#include "varnock/ui/varnockresources.h"

#include <QtGlobal>

#include "common/ui/designfonts.h"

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

void setVarnockApplicationFont()
{
    corvalde::setDesignFont(corvalde::windowsDialogFont());
}
