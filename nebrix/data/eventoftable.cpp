/*
 * Gives Qt's meta-type system the names under which queued signals can copy these records, row
 * lists and the model pointer from thread to thread.
 */
#include "nebrix/data/eventoftable.h"

#include <QVariantList>

#include "nebrix/data/database.h"
#include "nebrix/data/modelfortableview.h"

Q_DECLARE_METATYPE(QList<QVariantList>)

void registerDataTypes()
{
    qRegisterMetaType<EventOfTable>("EventOfTable");
    qRegisterMetaType<QList<EventOfTable>>("QList<EventOfTable>");
    qRegisterMetaType<ErrorDataBase>("ErrorDataBase");
    qRegisterMetaType<QList<QVariantList>>("QList<QVariantList>");
    qRegisterMetaType<ModelForTableView *>("ModelForTableView*");
}
