/*
 * Keeps the event log in an SQLite file that lives only as long as its owner, and answers each
 * connect, insert and delete request with one result signal. sl_connectToDataBase must come first:
 * it takes the lock file, clears old logs, opens the connection and creates the table that the
 * insert and delete slots work on. Ownership of the file hangs on the lock: it is taken before
 * anything is deleted and released after the file is gone. sl_closeDataBase undoes all this
 * without a signal, and the destructor calls it if that has not happened yet.
 */
#include "nebrix/data/database.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QLoggingCategory>
#include <QSqlError>
#include <QSqlQuery>
#include <QTime>

Q_LOGGING_CATEGORY(lcNebrixDataBase, "DataBase")

const QString DataBase::kCreateTable = QStringLiteral(
    "CREATE TABLE EventLog (Counter INTEGER NULL,UnixDateTime INTEGER NULL,UnixDate INTEGER NULL,"
    "UnixTime INTEGER NULL,DateFormat1 VARCHAR(20) NULL,DateFormat2 VARCHAR(20) NULL,Time VARCHAR(20) NULL,"
    "Event TEXT NULL,Code_Event INTEGER NULL )");

namespace {

// Numbers the connections across the process, since Qt keeps them in one registry by name and two
// objects must not share one.
QAtomicInt dataBaseConnections;

// The column order here fixes the positions 0 to 8 used by bindValue in sl_insertIntoTable.
const QString kInsert = QStringLiteral(
    "INSERT INTO EventLog ( Counter, UnixDateTime, UnixDate, UnixTime, DateFormat1, DateFormat2, Time, Event, "
    "Code_Event ) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");

QString lockNameOf(const QString &file)
{
    return file + QStringLiteral(".lock");
}

// Removes the file of an earlier run unless a live process holds its lock.
void removeLeftOver(const QString &file)
{
    if (!QFile::exists(file))
        return;
    QLockFile other(lockNameOf(file));
    other.setStaleLockTime(0); // only the lock of a process that is gone is stale
    // Only LockFailedError means that somebody else holds the lock; then the file stays. If the
    // lock was taken here, the destructor of other releases it again when the function returns,
    // after the files are removed.
    if (!other.tryLock(0) && other.error() == QLockFile::LockFailedError)
        return;
    QFile::remove(file);
    QFile::remove(file + QStringLiteral("-journal"));
}

} // namespace

DataBase::DataBase(int runNumber, QObject *parent)
    : QObject(parent)
    , runNumber(runNumber)
    , path(QDir::current().absoluteFilePath(fileNameOf(runNumber)))
    , connectionName(QStringLiteral("NebrixDataBase_%1").arg(dataBaseConnections.fetchAndAddRelaxed(1)))
{
    registerDataTypes();
}

DataBase::~DataBase()
{
    // Normally the close has run in the worker thread.
    if (db.isOpen() || (lock && lock->isLocked()))
        sl_closeDataBase();
    removeConnection();
}

QString DataBase::fileNameOf(int runNumber)
{
    return QStringLiteral("LastLog%1.db").arg(runNumber);
}

void DataBase::debugLine(const QString &text) const
{
    qCDebug(lcNebrixDataBase).noquote() << QTime::currentTime().toString(QStringLiteral("hh:mm:ss:zzz")) + text;
}

void DataBase::removeConnection()
{
    // The member handle has to be dropped before removeDatabase, which warns about a connection
    // still in use while a copy exists.
    db = QSqlDatabase();
    if (QSqlDatabase::contains(connectionName))
        QSqlDatabase::removeDatabase(connectionName);
}

void DataBase::sl_connectToDataBase()
{
    const QString &file = path;
    // On Linux a live file can be deleted: the lock beside it keeps a second
    // instance from destroying this one's log.
    if (!lock) {
        lock.reset(new QLockFile(lockNameOf(file)));
        lock->setStaleLockTime(0);
    }
    // On a second connect the lock is already held by this object, and trying to take it again
    // would fail; isLocked lets that case through.
    if (!lock->isLocked() && !lock->tryLock(0)) {
        qCDebug(lcNebrixDataBase).noquote() << QStringLiteral("ERROR DELETE DATABASE");
        emit sig_ResultConnectDB(DB_ERROR_DELETE);
        return;
    }
    for (int n = 1; n <= kLastCleanedRun; ++n) {
        // This run's own file is left to the lines below, which already hold its lock;
        // removeLeftOver would see that lock as taken and skip the file.
        if (n != runNumber)
            removeLeftOver(QFileInfo(path).dir().absoluteFilePath(fileNameOf(n)));
    }
    QFile::remove(file);
    QFile::remove(file + QStringLiteral("-journal"));
    // The results of the removals are not looked at; what counts is whether the file is still
    // there, since CREATE TABLE needs a database without an old EventLog.
    if (QFile::exists(file)) {
        qCDebug(lcNebrixDataBase).noquote() << QStringLiteral("ERROR DELETE DATABASE");
        emit sig_ResultConnectDB(DB_ERROR_DELETE);
        return;
    }

    // A connection registered by an earlier connect is used again; adding the same name twice
    // would replace it under its users.
    if (!db.isValid())
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.setDatabaseName(file);
    if (!db.open()) {
        qCDebug(lcNebrixDataBase).noquote() << QStringLiteral("ERROR OPEN DATABASE AFTER CREATE");
        emit sig_ResultConnectDB(DB_ERROR_OPEN);
        return;
    }
    QSqlQuery query(db);
    // The file is rebuilt at every start, so nothing needs to survive a crash;
    // a batch stays all-or-nothing by its transaction, journalled in memory.
    query.exec(QStringLiteral("PRAGMA synchronous = OFF"));
    // Set before the first transaction, as SQLite does not change the journal mode inside one.
    query.exec(QStringLiteral("PRAGMA journal_mode = MEMORY"));
    if (!query.exec(kCreateTable)) {
        qCDebug(lcNebrixDataBase).noquote() << QStringLiteral("ERROR CREATE TABLE ") + QStringLiteral("EventLog");
        emit sig_ResultConnectDB(DB_ERROR_CREATE_TABLE);
        return;
    }
    emit sig_ResultConnectDB(DB_OK);
}

void DataBase::sl_insertIntoTable(QList<EventOfTable> data)
{
    debugLine(QStringLiteral(" (Database): insert data in table started (size = %1)").arg(data.size()));
    if (data.isEmpty()) {
        debugLine(QStringLiteral(" (Database): ERROR - size data for insert to table = 0!!"));
        emit sig_ResultInsertIntoTable(DB_ERROR_NO_DATA);
        return;
    }

    // One transaction per batch: the batch lands whole or not at all.
    const bool transaction = db.isOpen() && db.transaction();
    QSqlQuery query(db);
    if (!transaction || !query.prepare(kInsert)) {
        debugLine(QStringLiteral(" (Database): ERROR - Unable to prepare query: ")
                  + (transaction ? query.lastError().text() : db.lastError().text()));
        // The transaction was opened before the prepare, so a failed prepare has to end it, or the
        // next batch could not begin its own.
        if (transaction) {
            query.finish();
            db.rollback();
        }
        emit sig_ResultInsertIntoTable(DB_ERROR_PREPARE);
        return;
    }
    int affected = 0;
    QString failure;
    for (const EventOfTable &row : qAsConst(data)) {
        query.bindValue(0, row.Counter);
        query.bindValue(1, row.UnixDateTime);
        query.bindValue(2, row.UnixDate);
        query.bindValue(3, row.UnixTime);
        query.bindValue(4, row.DateFormat1);
        query.bindValue(5, row.DateFormat2);
        query.bindValue(6, row.Time);
        query.bindValue(7, row.Event);
        query.bindValue(8, uint(row.Code_Event));
        if (!query.exec()) {
            // The text is copied at once, because finish and rollback below may change the last
            // error. The first bad row ends the batch.
            failure = query.lastError().text();
            break;
        }
        // The sum serves only the log line; success is decided by failure alone.
        affected += query.numRowsAffected();
    }
    // The statement is reset before commit or rollback, since SQLite can refuse to end a
    // transaction while a statement is still active.
    query.finish();
    // commit runs only if every row went in; a commit that fails takes the same rollback path as a
    // failed row.
    if (failure.isEmpty() && !db.commit())
        failure = db.lastError().text();
    if (!failure.isEmpty()) {
        db.rollback();
        debugLine(QStringLiteral(" (Database): ERROR - Insert data into table : ") + failure);
        emit sig_ResultInsertIntoTable(DB_ERROR_EXEC);
        return;
    }
    debugLine(QStringLiteral(" (Database): insert data in table successful ended (size = %1)").arg(affected));
    emit sig_ResultInsertIntoTable(DB_OK);
}

void DataBase::sl_deleteDataFromTable()
{
    debugLine(QStringLiteral(" (Database): delete all data from table started"));
    QSqlQuery query(db);
    // One DELETE is atomic in SQLite by itself, so no explicit transaction is needed. The table
    // stays and can be filled again.
    if (!db.isOpen() || !query.prepare(QStringLiteral("DELETE FROM EventLog"))) {
        debugLine(QStringLiteral(" (Database): ERROR - Unable to prepare query: ")
                  + (db.isOpen() ? query.lastError().text() : db.lastError().text()));
        emit sig_ResultDeleteFromTable(DB_ERROR_PREPARE);
        return;
    }
    if (!query.exec()) {
        debugLine(QStringLiteral(" (Database): ERROR - Delete data from table : ") + query.lastError().text());
        emit sig_ResultDeleteFromTable(DB_ERROR_EXEC);
        return;
    }
    debugLine(QStringLiteral(" (Database): delete all data from table successful ended"));
    emit sig_ResultDeleteFromTable(DB_OK);
}

void DataBase::sl_closeDataBase()
{
    if (db.isOpen())
        db.close();
    removeConnection();
    // The file is this instance's only while it holds the lock.
    if (lock && lock->isLocked()) {
        // The unlock comes last: released earlier, the lock could go to another instance whose new
        // file would then be removed here. A second close finds the lock free and leaves the path
        // alone.
        QFile::remove(path);
        QFile::remove(path + QStringLiteral("-journal"));
        lock->unlock();
    }
}
