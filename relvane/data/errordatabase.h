#pragma once

#include <QMetaType>
#include <QtGlobal>

// Result of a DataBase operation, carried in its result signals. Scoped, since
// StatePort already puts Error_Create and Error_Open in the global scope.
enum class ErrorDataBase : qint32 {
    No_Error = 0,
    Error_Delete = 1,  // the old file cannot be deleted: another instance holds it
    Error_Open = 2,
    Error_Create = 3,
    Error_No_Data = 4,
    Error_Prepare = 5,
    Error_Query = 6,
    Error_Name = 7,    // the database name cannot be a file name
};

Q_DECLARE_METATYPE(ErrorDataBase)
