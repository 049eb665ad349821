#include "nebrix/data/eventoftable.h"

void registerDataTypes()
{
    qRegisterMetaType<EventOfTable>("EventOfTable");
    qRegisterMetaType<QList<EventOfTable>>("QList<EventOfTable>");
}
