/*
 * Keeps a log of events in an SQLite file that is rebuilt at every connect, and passes filtering
 * and display to a view object that may live in another thread. Inserts, deletes and loads go
 * through this object's own connection, while the view gets the file path and opens it for itself.
 * sl_connectToDataBase has to succeed first, because it takes the lock file, creates the table and
 * only then tells the view to open. A request that arrives while the view is working in its own
 * thread waits in a queue and runs, in order of arrival, once the view reports that it is done.
 * Results leave as signals, and those of the view are passed on unchanged.
 */
#include "relvane/data/database.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QLoggingCategory>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryFile>
#include <QThread>

#include <cerrno>
#include <QTime>

#include "common/core/savefile.h"
#include "relvane/data/event_log_view.h"
#include "relvane/data/setting_path.h"

Q_LOGGING_CATEGORY(lcDataBase, "DataBase")

const QString DataBase::Table_Name = QStringLiteral("EventLogTable");

// The names here must match Column_Names(), which builds the INSERT and copy statements. A column
// missing on either side makes those statements fail or stay unfilled.
const QString DataBase::Create_Table_Statement = QStringLiteral(
    "CREATE TABLE EventLogTable (NumberEvent INTEGER NULL,SortDateTime INTEGER NULL,DateInDays INTEGER NULL,"
    "TimeInMinute INTEGER NULL,Class INTEGER NULL,Version INTEGER NULL,Type INTEGER NULL,Characteristic INTEGER "
    "NULL,AddressTerminal INTEGER NULL,NumberChannel INTEGER NULL,CodeEvent INTEGER NULL,Date VARCHAR(20) "
    "NULL,Time VARCHAR(20) NULL,SignalLevel INTEGER NULL,NoiseLevel INTEGER NULL,Event TEXT NULL,Source TEXT "
    "NULL,Information TEXT NULL )");

namespace {

constexpr int Max_Name_Length = 200; // file names stop at 255 with ".db.lock" added
// 1 << 20 is 1048576 bytes, so saving a large log needs about one mebibyte of memory at a time.
constexpr qint64 Copy_Chunk = 1 << 20;
// Name under which the file being loaded is attached. It is joined into SQL text unescaped, so it
// must stay a plain identifier and differ from "main", the current log.
const QString Loaded_Schema = QStringLiteral("Loaded_Log");

// Qt's connection names are shared by the whole process, and adding one that exists replaces it.
// The counter gives every object its own name, and it is atomic so that objects may be created in
// different threads.
QAtomicInt Connection_Counter;

// Makes a refused name fit for a message: control characters become "?", and a name of 70
// characters is cut to its first 64 plus "...".
QString Printable(const QString &text)
{
    QString out;
    for (const QChar c : text.left(64))
        out += c.isPrint() ? c : QChar('?');
    return text.size() > 64 ? out + QStringLiteral("...") : out;
}

// Why nothing can be created in the folder, in the system's words.
QString Write_Fault_Reason(const QString &folder)
{
    // Trying to create a file gives the real cause, such as a missing folder or a read-only disk.
    // QTemporaryFile deletes the probe again when it goes out of scope.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("probe.XXXXXX")));
    if (!probe.open())
        return probe.errorString();
    // The probe was created, so it has no reason to offer; the general "permission denied" text is
    // returned instead.
    return qt_error_string(EACCES);
}

bool Same_File(const QString &a, const QString &b)
{
    // The canonical path resolves links and "..", so two spellings of one file compare equal. It
    // is empty for a file that does not exist, and without the check for that two missing files
    // would count as the same.
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

} // namespace

DataBase::DataBase(const QString &name, QObject *parent)
    : DataBase(name, QString(), parent)
{
}

// Touches no file and reports nothing, since no one can be connected to the signals yet. A refused
// name is kept in nameError, path stays unset, and sl_connectToDataBase reports the error before
// path is used.
DataBase::DataBase(const QString &name, const QString &settingsFolder, QObject *parent)
    : QObject(parent)
    , connectionName(QStringLiteral("DataBase_%1").arg(Connection_Counter.fetchAndAddRelaxed(1)))
{
    // Queued connections between threads copy their arguments, and Qt can do that only for types
    // registered by name.
    qRegisterMetaType<ErrorDataBase>("ErrorDataBase");
    qRegisterMetaType<SqlModel *>("SqlModel*");
    qRegisterMetaType<EventOfTable>("EventOfTable");
    qRegisterMetaType<QList<EventOfTable>>("QList<EventOfTable>");

    nameError = Check_Name(name);
    if (nameError.isEmpty()) {
        const QString folder = settingsFolder.isEmpty() ? Get_Path_Setting() : settingsFolder;
        path = QDir(folder).filePath(name + QStringLiteral(".db"));
    }

    // One title for each entry of Column_Names(), in the same order. By the second title's
    // formula, day 12 at minute 75 sorts as 120075.
    titles = QStringList{
        QCoreApplication::translate("QObject", "Number"),
        QCoreApplication::translate("QObject", "Days * 10000 + minutes"),
        QCoreApplication::translate("QObject", "Date in days"),
        QCoreApplication::translate("QObject", "Time in minutes"),
        QCoreApplication::translate("QObject", "Class"),
        QCoreApplication::translate("QObject", "Version"),
        QCoreApplication::translate("QObject", "Type"),
        QCoreApplication::translate("QObject", "Characteristic"),
        QCoreApplication::translate("QObject", "Address of terminal"),
        QCoreApplication::translate("QObject", "Number of channel"),
        QCoreApplication::translate("QObject", "Code of event"),
        QCoreApplication::translate("QObject", "Date"),
        QCoreApplication::translate("QObject", "Time"),
        QCoreApplication::translate("QObject", "Signal, dB"),
        QCoreApplication::translate("QObject", "Noise, dB"),
        QCoreApplication::translate("QObject", "Event"),
        QCoreApplication::translate("QObject", "Source of event"),
        QCoreApplication::translate("QObject", "Details"),
    };

    // Created without a parent, because Qt does not move an object that has one to another thread.
    // The destructor therefore has to delete it.
    view = new Event_Log_View(connectionName + QStringLiteral("_View"), titles);
    // Direct connections emit this object's signals in the view's thread at once, without waiting
    // for this object's event loop. Receivers must not assume that these signals come from the
    // thread of this object.
    connect(view, &Event_Log_View::sig_ResultConnectDB, this, &DataBase::sig_ResultConnectDB, Qt::DirectConnection);
    connect(view, &Event_Log_View::sig_ConnectFault, this, &DataBase::sig_ConnectFault, Qt::DirectConnection);
    connect(view, &Event_Log_View::sig_ResultConnectOtherDB, this, &DataBase::sig_ResultConnectOtherDB,
            Qt::DirectConnection);
    connect(view, &Event_Log_View::sig_FilterComplete, this, &DataBase::sig_FilterComplete, Qt::DirectConnection);
    connect(view, &Event_Log_View::sig_RefreshComplete, this, &DataBase::sig_RefreshComplete, Qt::DirectConnection);
    connect(view, &Event_Log_View::sig_MessageForForm, this, &DataBase::sig_MessageForForm, Qt::DirectConnection);
    // Back in this object's thread, whichever that is by then.
    connect(view, &Event_Log_View::sig_Done, this, &DataBase::sl_View_Done, Qt::QueuedConnection);
}

// Runs f at once when the view belongs to the calling thread, and otherwise posts it to the view's
// event loop. Only the posted case sets viewBusy, which holds back later requests until sig_Done
// brings sl_View_Done.
template <class F> void DataBase::On_View(F f)
{
    // The posted lambda captures this copy of the pointer rather than "this", so the view's thread
    // does not reach into the members of this object.
    Event_Log_View *v = view;
    if (v->thread() == QThread::currentThread()) {
        f(v); // no thread of its own: everything in order already
        return;
    }
    viewBusy = true;
    QMetaObject::invokeMethod(v, [v, f] {
        f(v);
        emit v->sig_Done();
    }, Qt::QueuedConnection);
}

// Returns true when the operation was stored, and the caller must then return without doing the
// work. A request is also stored when the view is free but others still wait, which keeps the
// order of arrival. runningDeferred lets an operation taken from the queue pass here instead of
// being stored a second time.
bool DataBase::Defer(std::function<void()> operation)
{
    if (runningDeferred || (!viewBusy && deferred.isEmpty()))
        return false;
    deferred.append(std::move(operation));
    return true;
}

void DataBase::sl_View_Done()
{
    viewBusy = false;
    // Operations that do not post to the view, such as an insert, leave viewBusy false and the
    // loop goes on. With insert, filter, refresh waiting for a view in another thread, the insert
    // and the filter are started now, and the refresh waits for the next sig_Done.
    while (!viewBusy && !deferred.isEmpty()) {
        const std::function<void()> next = deferred.takeFirst();
        runningDeferred = true;
        next();
        runningDeferred = false;
    }
}

DataBase::~DataBase()
{
    // Normally sl_closeDataBase has run when the thread finished.
    if (db.isOpen())
        sl_closeDataBase();
    // Must follow the close above, and must run even if nothing was opened, as the connection may
    // have been registered before a failed open.
    Remove_Connection();
    if (view->thread() == QThread::currentThread()) {
        delete view;
        // The view's connection was the last reader of the file.
        if (removalPending && Remove_Files() && lock)
            lock->unlock();
    } else {
        // Qt objects must not be deleted directly from a foreign thread, so the view's own thread
        // is asked to do it.
        view->deleteLater();
    }
}

// Returns an empty string for an allowed name and the message for the user otherwise. Since path
// separators are refused, the file stays inside the settings folder: "Log-1" passes, "a/b" and
// ".." do not. A name of 200 characters is accepted, one of 201 is not.
QString DataBase::Check_Name(const QString &name)
{
    bool allowed = !name.isEmpty() && name.size() <= Max_Name_Length && name != QLatin1String(".")
                   && name != QLatin1String("..");
    for (const QChar c : name) {
        if (!allowed)
            break;
        // isLetter and isDigit follow Unicode, so names in Cyrillic, for example, are allowed as
        // well.
        allowed = c.isLetter() || c.isDigit() || c == QLatin1Char('_') || c == QLatin1Char('-')
                  || c == QLatin1Char('.');
    }
    if (allowed)
        return QString();
    return tr("The name of the log of events \"%1\" is not allowed: only letters, digits, \"_\", \"-\" and \".\" "
              "may be used. The program will be closed")
        .arg(Printable(name));
}

// The order is a contract: the titles in the constructor and the bind positions 0 to 17 in
// sl_insertIntoTable follow it. A new column has to be added in all these places, in
// Create_Table_Statement and in Count_Columns.
QStringList DataBase::Column_Names()
{
    return QStringList{QStringLiteral("NumberEvent"),   QStringLiteral("SortDateTime"),
                       QStringLiteral("DateInDays"),    QStringLiteral("TimeInMinute"),
                       QStringLiteral("Class"),         QStringLiteral("Version"),
                       QStringLiteral("Type"),          QStringLiteral("Characteristic"),
                       QStringLiteral("AddressTerminal"), QStringLiteral("NumberChannel"),
                       QStringLiteral("CodeEvent"),     QStringLiteral("Date"),
                       QStringLiteral("Time"),          QStringLiteral("SignalLevel"),
                       QStringLiteral("NoiseLevel"),    QStringLiteral("Event"),
                       QStringLiteral("Source"),        QStringLiteral("Information")};
}

void DataBase::Debug_Line(const QString &text) const
{
    const QString stamp = QTime::currentTime().toString(QStringLiteral("hh:mm:ss:zzz"));
    // Some callers start their text with a space and some do not; the check leaves exactly one
    // separator added after the time stamp.
    qCDebug(lcDataBase).noquote() << (text.startsWith(QLatin1Char(' ')) ? stamp + text : stamp + QLatin1Char(' ') + text);
}

void DataBase::Remove_Connection()
{
    // The member handle has to be let go first: removeDatabase warns and leaves a broken
    // connection while a QSqlDatabase still refers to it.
    db = QSqlDatabase();
    if (QSqlDatabase::contains(connectionName))
        QSqlDatabase::removeDatabase(connectionName);
}

// Emits sig_ResultConnectDB itself only on failure, after which the remaining steps are skipped.
// On success the last step hands over to the view, whose own result signal is passed on to the
// receivers.
void DataBase::sl_connectToDataBase()
{
    if (!nameError.isEmpty()) {
        Debug_Line(QStringLiteral(" (Database): ERROR - name of database refused"));
        emit sig_MessageForForm(nameError, 1);
        emit sig_ResultConnectDB(ErrorDataBase::Error_Name, nullptr);
        return;
    }

    // A second instance with the same name must not delete the live log: on Linux
    // an open file can be deleted, so the lock beside it decides.
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!lock) {
        lock.reset(new QLockFile(path + QStringLiteral(".lock")));
        lock->setStaleLockTime(0); // only a lock of a process that is gone is stale
    }
    // A repeated connect keeps the lock this object already holds. A wait of 0 makes the attempt
    // answer at once instead of blocking the thread.
    if (!lock->isLocked() && !lock->tryLock(0)) {
        // LockFailedError means that another holder has the lock. Other errors mean that the lock
        // file could not be made, which points to the folder, so the reason is looked for there.
        if (lock->error() == QLockFile::LockFailedError) {
            Debug_Line(QStringLiteral("ERROR DELETE DATABASE (used by another instance)"));
            emit sig_ResultConnectDB(ErrorDataBase::Error_Delete, nullptr);
        } else {
            Debug_Line(QStringLiteral("ERROR OPEN DATABASE AFTER CREATE (no lock file)"));
            emit sig_ConnectFault(path, Write_Fault_Reason(QFileInfo(path).absolutePath()));
            emit sig_ResultConnectDB(ErrorDataBase::Error_Open, nullptr);
        }
        return;
    }

    // On a reconnect the old connection is closed first, because some systems refuse to delete an
    // open file.
    if (db.isOpen())
        db.close();
    // The journal has to go along with the log: SQLite could take a leftover one for an
    // interrupted transaction and play it back into the new file.
    for (const QString &file : {path, path + QStringLiteral("-journal")}) {
        if (QFile::exists(file))
            QFile::remove(file);
        // The test is whether the file is gone, not what remove() returned, since the table can be
        // created only in a fresh file.
        if (QFile::exists(file)) {
            Debug_Line(QStringLiteral("ERROR DELETE DATABASE"));
            emit sig_ResultConnectDB(ErrorDataBase::Error_Delete, nullptr);
            return;
        }
    }

    // The connection is registered once and reused by later connects.
    if (!db.isValid())
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.setDatabaseName(path);
    // This connection and the view's use the same file, so each may meet the other's lock. SQLite
    // then retries for up to Lock_Wait_Ms before it reports "busy". The option takes effect only
    // if set before open().
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(Lock_Wait_Ms));
    if (!db.open()) {
        Debug_Line(QStringLiteral("ERROR OPEN DATABASE AFTER CREATE"));
        emit sig_ConnectFault(path, db.lastError().text());
        emit sig_ResultConnectDB(ErrorDataBase::Error_Open, nullptr);
        return;
    }
    {
        QSqlQuery query(db);
        // The file is rebuilt at every start, so there is nothing to keep safe
        // across a crash; a batch is still all-or-nothing by its transaction,
        // whose journal is kept in memory.
        query.exec(QStringLiteral("PRAGMA synchronous = OFF"));
        query.exec(QStringLiteral("PRAGMA journal_mode = MEMORY"));
        if (!query.exec(Create_Table_Statement)) {
            Debug_Line(QStringLiteral("ERROR CREATE TABLE ") + Table_Name + QStringLiteral(" (")
                       + query.lastError().text() + QStringLiteral(")"));
            emit sig_ConnectFault(path, query.lastError().text());
            emit sig_ResultConnectDB(ErrorDataBase::Error_Create, nullptr);
            return;
        }
    }

    // Copied into locals because the lambda may run later in the view's thread. The view opens the
    // file only now, when the table exists.
    const QString file = path;
    const int wait = Lock_Wait_Ms;
    On_View([file, wait](Event_Log_View *v) { v->Open(file, wait); });
}

// Each call that is not deferred ends with exactly one sig_ResultInsertIntoTable, and an empty
// list counts as an error.
void DataBase::sl_insertIntoTable(QList<EventOfTable> data)
{
    if (Defer([this, data] { sl_insertIntoTable(data); }))
        return;
    Debug_Line(QStringLiteral(" (Database): insert data in table started (size = %1)").arg(data.size()));
    if (data.isEmpty()) {
        Debug_Line(QStringLiteral(" (Database): ERROR - size data for insert to table = 0!!"));
        emit sig_ResultInsertIntoTable(ErrorDataBase::Error_No_Data);
        return;
    }

    // Built on the first call and then reused. The number of marks comes from Count_Columns and
    // the names from Column_Names(); if the two differ, prepare fails for every batch.
    static const QString statement = [] {
        QStringList marks;
        for (int i = 0; i < Count_Columns; ++i)
            marks << QStringLiteral("?");
        return QStringLiteral("INSERT INTO EventLogTable (%1) VALUES (%2)")
            .arg(Column_Names().join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    }();

    // One transaction per batch: the batch lands whole or not at all.
    const bool transaction = db.transaction();
    ErrorDataBase result = ErrorDataBase::No_Error;
    int affected = 0;
    {
        // The inner scope destroys the query before commit or rollback, so no statement is still
        // active on the connection at that point.
        QSqlQuery query(db);
        // A transaction that did not start and a statement that did not prepare give the same
        // result code; the text comes from the connection in the first case and from the query in
        // the second.
        if (!transaction || !query.prepare(statement)) {
            Debug_Line(QStringLiteral(" (Database): ERROR - Unable to prepare query: ")
                       + (transaction ? query.lastError().text() : db.lastError().text()));
            result = ErrorDataBase::Error_Prepare;
        } else {
            for (const EventOfTable &row : qAsConst(data)) {
                // Positions count from 0 in the order of Column_Names(), for example 11 for Date
                // and 15 for Event. A shifted number would put values into the wrong column
                // without an error from SQLite, which does not enforce these column types.
                query.bindValue(0, int(row.NumberEvent));
                query.bindValue(1, int(row.SortDateTime));
                query.bindValue(2, int(row.DateInDays));
                query.bindValue(3, int(row.TimeInMinute));
                query.bindValue(4, int(row.Class));
                query.bindValue(5, int(row.Version));
                query.bindValue(6, int(row.Type));
                query.bindValue(7, int(row.Characteristic));
                query.bindValue(8, int(row.AddressTerminal));
                query.bindValue(9, int(row.NumberChannel));
                query.bindValue(10, int(row.CodeEvent));
                query.bindValue(11, row.Date);
                query.bindValue(12, row.Time);
                query.bindValue(13, int(row.SignalLevel));
                query.bindValue(14, int(row.NoiseLevel));
                query.bindValue(15, row.Event);
                query.bindValue(16, row.Source);
                query.bindValue(17, row.Information);
                if (!query.exec()) {
                    Debug_Line(QStringLiteral(" (Database): ERROR - Insert data into table : ")
                               + query.lastError().text());
                    result = ErrorDataBase::Error_Query;
                    // The first bad row ends the batch, and the rollback below also takes back the
                    // rows inserted before it.
                    break;
                }
                affected += query.numRowsAffected();
            }
        }
    }
    // A commit can fail too, for example while another connection keeps the file locked; it then
    // takes the same rollback path as a failed row.
    if (result == ErrorDataBase::No_Error && !db.commit()) {
        Debug_Line(QStringLiteral(" (Database): ERROR - Insert data into table : ") + db.lastError().text());
        result = ErrorDataBase::Error_Query;
    }
    if (result != ErrorDataBase::No_Error) {
        if (transaction)
            db.rollback();
        emit sig_ResultInsertIntoTable(result);
        return;
    }
    Debug_Line(QStringLiteral(" (Database): insert data in table successful ended (size = %1)").arg(affected));
    emit sig_ResultInsertIntoTable(ErrorDataBase::No_Error);
}

// Empties the table but keeps it and the connection, so inserts can go on. Without an explicit
// transaction SQLite commits the statement by itself.
void DataBase::sl_deleteDataFromTable()
{
    if (Defer([this] { sl_deleteDataFromTable(); }))
        return;
    Debug_Line(QStringLiteral(" (Database): delete all data from table started"));
    QSqlQuery query(db);
    if (!query.prepare(QStringLiteral("DELETE FROM EventLogTable"))) {
        Debug_Line(QStringLiteral(" (Database): ERROR - Unable to prepare query: ") + query.lastError().text());
        emit sig_ResultDeleteFromTable(ErrorDataBase::Error_Prepare);
        return;
    }
    if (!query.exec()) {
        Debug_Line(QStringLiteral(" (Database): ERROR - Delete data from table : ") + query.lastError().text());
        emit sig_ResultDeleteFromTable(ErrorDataBase::Error_Query);
        return;
    }
    Debug_Line(QStringLiteral(" (Database): delete all data from table successful ended"));
    emit sig_ResultDeleteFromTable(ErrorDataBase::No_Error);
}

// Tries both files even if the first cannot be deleted. A file that does not exist counts as
// removed, so the call can be repeated safely by the destructor.
bool DataBase::Remove_Files()
{
    bool removed = true;
    for (const QString &file : {path, path + QStringLiteral("-journal")}) {
        if (QFile::exists(file) && !QFile::remove(file))
            removed = false;
    }
    return removed;
}

void DataBase::sl_closeDataBase()
{
    if (db.isOpen())
        db.close();
    // The files belong to this instance only while it holds the lock. Where an
    // open file cannot be deleted the view's connection may still hold it:
    // the lock is kept until the view has gone (see the destructor).
    if (lock && lock->isLocked()) {
        // Where an open file can be deleted, the lock is released here at once. Otherwise
        // removalPending tells the destructor to try again.
        removalPending = !Remove_Files();
        if (!removalPending)
            lock->unlock();
    }
}

// Replaces the rows of the current log with those of another file; the connection stays on the
// current file throughout. The view is told of either outcome, through Loaded or Load_Refused.
void DataBase::sl_connectOtherDataBase(QString fileName)
{
    if (Defer([this, fileName] { sl_connectOtherDataBase(fileName); }))
        return;
    const auto refused = [this, &fileName](const QString &debugText) {
        Debug_Line(debugText);
        // The view may have been detached for the load: give it the current log back.
        const QString file = fileName;
        // The flag is true for the refusals that emit no message for the form here; the failed
        // copy further down emits one itself and passes false.
        On_View([file](Event_Log_View *v) { v->Load_Refused(file, true); });
    };

    // SQLite would create an empty database for a missing file when attaching it, so its existence
    // is checked first.
    if (!QFileInfo(fileName).isFile()) {
        refused(QStringLiteral("DATABASE NOT FOUND ") + fileName);
        return;
    }
    if (!db.isOpen()) {
        refused(QStringLiteral("ERROR OPEN DATABASE ") + fileName + QStringLiteral(" (no current database)"));
        return;
    }
    const QString file = fileName;
    // Copying the log onto itself would begin by deleting the very rows to be copied; they are
    // already in place, so only the view is told.
    if (Same_File(fileName, path)) {
        On_View([file](Event_Log_View *v) { v->Loaded(file); });
        return;
    }

    // The rows are copied into the current file in one transaction, so that a file
    // that is not a log leaves the current log as it was.
    {
        // The file name is bound as a value, so quotes in a path do not break the statement.
        // Attaching comes before the transaction begins.
        QSqlQuery attach(db);
        attach.prepare(QStringLiteral("ATTACH DATABASE ? AS ") + Loaded_Schema);
        attach.addBindValue(fileName);
        if (!attach.exec()) {
            refused(QStringLiteral("ERROR OPEN DATABASE ") + fileName + QStringLiteral(" (")
                    + attach.lastError().text() + QStringLiteral(")"));
            return;
        }
    }

    QString error;
    if (!db.transaction()) {
        error = db.lastError().text();
    } else {
        // Naming the columns on both sides makes the copy independent of their order in the other
        // file. A missing table or column makes the INSERT fail, and the rollback brings back the
        // deleted rows.
        const QString columns = Column_Names().join(QStringLiteral(", "));
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("DELETE FROM main.EventLogTable")))
            error = query.lastError().text();
        else if (!query.exec(QStringLiteral("INSERT INTO main.EventLogTable (%1) SELECT %1 FROM %2.EventLogTable")
                                 .arg(columns, Loaded_Schema)))
            error = query.lastError().text();
        // Releases the statement so that it does not stand in the way of the commit or rollback.
        query.finish();
        if (error.isEmpty() && !db.commit())
            error = db.lastError().text();
        if (!error.isEmpty())
            db.rollback();
    }
    {
        // SQLite refuses to detach inside a transaction, so this follows the commit or rollback.
        // It runs after a failure too, or the schema name would still be taken at the next load.
        QSqlQuery detach(db);
        detach.exec(QStringLiteral("DETACH DATABASE ") + Loaded_Schema);
    }

    if (!error.isEmpty()) {
        Debug_Line(QStringLiteral("ERROR REFRESH TABLE ") + Table_Name + QStringLiteral(" (") + error
                   + QStringLiteral(")"));
        emit sig_MessageForForm(tr("ERROR reading log of events from file") + QStringLiteral(" : ") + fileName, 1);
        On_View([file](Event_Log_View *v) { v->Load_Refused(file, false); });
        return;
    }
    On_View([file](Event_Log_View *v) { v->Loaded(file); });
}

void DataBase::sl_SaveDataBase(QString fileName)
{
    if (Defer([this, fileName] { sl_SaveDataBase(fileName); }))
        return;
    // An empty name ends the request with a debug line only; the form gets no message.
    if (fileName.isEmpty()) {
        Debug_Line(QStringLiteral("FILE NOT SELECTED"));
        return;
    }

    // Written beside the target and renamed over it: a failed copy keeps the old file.
    bool copied = false;
    if (Same_File(fileName, path)) {
        Debug_Line(QStringLiteral("ERROR SAVE DATABASE: the file is the current log ") + fileName);
    } else {
        // The file is copied byte by byte, not through SQL. That works because every batch is
        // committed or rolled back before its slot returns, so no half-written batch is in the
        // file here.
        QFile source(path);
        corvalde::SaveFile target(fileName);
        if (!source.open(QIODevice::ReadOnly)) {
            Debug_Line(QStringLiteral("ERROR SAVE DATABASE: ") + source.errorString());
        } else if (!target.open()) {
            Debug_Line(QStringLiteral("ERROR SAVE DATABASE: ") + target.errorString());
        } else {
            bool written = true;
            while (written && !source.atEnd()) {
                // An empty chunk before the end means that reading failed, and it stops the loop.
                // A log of 2.5 MiB takes three chunks, the last of them half full.
                const QByteArray chunk = source.read(Copy_Chunk);
                written = !chunk.isEmpty() && target.write(chunk);
            }
            // The target is replaced only by commit(), which is not reached when a read or write
            // failed.
            copied = written && target.commit();
            if (!copied)
                Debug_Line(QStringLiteral("ERROR SAVE DATABASE: ") + target.errorString());
        }
    }

    if (copied)
        emit sig_MessageForForm(tr("The log of events WAS SUCCESSFULLY written to the file") + QStringLiteral(" : ")
                                    + fileName,
                                0);
    else
        emit sig_MessageForForm(tr("ERROR writting log of events to file") + QStringLiteral(" : ") + fileName, 1);
}

// The request and its values are copied into the lambda, as the view may use them after this slot
// has returned. The answer comes later through sig_FilterComplete.
void DataBase::sl_filterModel(QString request, QVariantList values)
{
    if (Defer([this, request, values] { sl_filterModel(request, values); }))
        return;
    On_View([request, values](Event_Log_View *v) { v->Filter(request, values); });
}

// Goes through the same queue as the inserts: when an insert and then a refresh wait for the view,
// the rows are written before the view reads again.
void DataBase::sl_refreshModel()
{
    if (Defer([this] { sl_refreshModel(); }))
        return;
    On_View([](Event_Log_View *v) { v->Refresh(); });
}
