#pragma once

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QScopedPointer>
#include <QSqlDatabase>
#include <QString>

#include "nebrix/data/eventoftable.h"

class QLockFile;

// Result of the database's operations.
enum ErrorDataBase {
    DB_OK = 0,
    DB_ERROR_DELETE = 1,       // this run's file stays: another instance holds it
    DB_ERROR_OPEN = 2,
    DB_ERROR_CREATE_TABLE = 3,
    DB_ERROR_NO_DATA = 4,
    DB_ERROR_PREPARE = 5,
    DB_ERROR_EXEC = 6,
};
Q_DECLARE_METATYPE(ErrorDataBase)

// The event log read from the device, in "LastLog<run>.db" of the current
// directory for the life of one main window. Lives in a thread of its own and
// is reached only through queued signals. The connection is this object's own
// (named, opened in its thread); readers open their own on fileName().
class DataBase : public QObject
{
    Q_OBJECT
public:
    static const QString kCreateTable;
    static constexpr int kLastCleanedRun = 99;

    explicit DataBase(int runNumber, QObject *parent = nullptr);
    ~DataBase() override;

    // "LastLog<n>.db", relative to the current directory.
    static QString fileNameOf(int runNumber);
    QString fileName() const { return fileNameOf(runNumber); }
    // The file in the current directory as it was at construction.
    QString filePath() const { return path; }

signals:
    void sig_ResultConnectDB(ErrorDataBase error);
    void sig_ResultInsertIntoTable(ErrorDataBase error);
    void sig_ResultDeleteFromTable(ErrorDataBase error);

public slots:
    void sl_connectToDataBase();
    void sl_insertIntoTable(QList<EventOfTable> data);
    void sl_deleteDataFromTable();
    void sl_closeDataBase();

private:
    void debugLine(const QString &text) const;
    void removeConnection();

    QSqlDatabase db;
    int runNumber;
    QString path;
    QString connectionName;
    QScopedPointer<QLockFile> lock;
};
