/*
 * Runs database objects on worker threads and lets a test drive them as if the calls were
 * synchronous. In both harnesses start comes first and waits for the worker's first report; later
 * requests go out as signals, the answer is appended to a list, and the caller waits until that
 * list has grown. The lists are changed in the harness's own thread, so they need no lock, but the
 * waiting must let that thread handle events. readColumn and makeRow work without a harness.
 */
#pragma once

#include <QDir>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>
#include <QVariant>
#include <QVariantList>

#include "nebrix/data/database.h"
#include "testing/support/signalwait.h"

// A DataBase in its own thread, its results recorded in the test's thread.
class DbRun : public QObject
{
    Q_OBJECT
public:
    explicit DbRun(int run = 1)
    {
        // Created without a parent, because Qt refuses to move an object that has one to another
        // thread; the destructor deletes it instead.
        base = new DataBase(run);
        base->moveToThread(&thread);
        connect(&thread, &QThread::started, base, &DataBase::sl_connectToDataBase);
        // With this as context object the lambda runs in the harness's thread, not in the worker.
        // Such queued delivery needs the argument types known to Qt's meta-type system.
        connect(base, &DataBase::sig_ResultConnectDB, this, [this](ErrorDataBase e) { connects << e; });
        connect(base, &DataBase::sig_ResultInsertIntoTable, this, [this](ErrorDataBase e) { inserts << e; });
        connect(base, &DataBase::sig_ResultDeleteFromTable, this, [this](ErrorDataBase e) { deletes << e; });
        connect(this, &DbRun::sig_insert, base, &DataBase::sl_insertIntoTable);
        connect(this, &DbRun::sig_delete, base, &DataBase::sl_deleteDataFromTable);
    }
    ~DbRun() override
    {
        // A test may have called stop itself, for example to read the file after the close. The
        // base is deleted from this thread once its own has ended.
        if (thread.isRunning())
            stop();
        delete base;
    }
    bool start()
    {
        thread.start();
        // True means that a result came, not that the connection succeeded; the code is in
        // connects.
        return corvalde::testing::waitUntil([this] { return !connects.isEmpty(); }, 10000);
    }
    // The result's code; -1, which no result has, when none came in time.
    int insert(const QList<EventOfTable> &rows)
    {
        // The count is taken before the request goes out, so results already recorded do not end
        // the wait.
        const int before = inserts.size();
        emit sig_insert(rows);
        if (!corvalde::testing::waitUntil([&] { return inserts.size() > before; }, 20000))
            return -1;
        return inserts.last();
    }
    int erase()
    {
        const int before = deletes.size();
        emit sig_delete();
        if (!corvalde::testing::waitUntil([&] { return deletes.size() > before; }, 10000))
            return -1;
        return deletes.last();
    }
    // The close runs in the worker before its thread is asked to end: a quit
    // that came first would end the thread's loop before a close posted to it.
    void stop()
    {
        // A blocking call needs a running worker loop, hence the check, and would deadlock if made
        // from the worker thread itself.
        if (thread.isRunning())
            QMetaObject::invokeMethod(base, &DataBase::sl_closeDataBase, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait(10000);
    }

    // Must have ended before this member is destroyed: Qt aborts the program when a running
    // QThread is destroyed.
    QThread thread;
    DataBase *base = nullptr;
    QList<ErrorDataBase> connects, inserts, deletes;

signals:
    void sig_insert(QList<EventOfTable> rows);
    void sig_delete();
};

// Runs query on a connection of its own to file; the first column of every row.
inline QVariantList readColumn(const QString &file, const QString &statement)
{
    // Stays empty when the file does not open or the statement fails, just as when no row matches.
    QVariantList out;
    // A fresh name keeps addDatabase from replacing a connection that is already registered.
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(statement))
                while (q.next())
                    out << q.value(0);
        }
        db.close();
    }
    // The block above has destroyed the query and the database handle; removing a connection while
    // either still exists makes Qt warn that it is in use.
    QSqlDatabase::removeDatabase(name);
    return out;
}

inline EventOfTable makeRow(quint32 counter, quint16 code, const QString &event = QStringLiteral("Событие"))
{
    EventOfTable row;
    row.Counter = counter;
    // The base is 2023-11-14 22:13:20 UTC, day 19675 and second 80000. The counter shifts the
    // numeric fields only, so the texts below match them exactly just for counter 0.
    row.UnixDateTime = 1700000000u + counter;
    row.UnixDate = row.UnixDateTime / 86400;
    row.UnixTime = row.UnixDateTime % 86400;
    row.DateFormat1 = QStringLiteral("14.11.2023");
    row.DateFormat2 = QStringLiteral("2023-11-14");
    row.Time = QStringLiteral("22:13:20");
    row.Event = event;
    row.Code_Event = code;
    return row;
}

#include "nebrix/data/classmodel.h"
#include "nebrix/data/modelfortableview.h"

// A ClassModel in its own thread over a DbRun's file, its results recorded here.
class ModelRun : public QObject
{
    Q_OBJECT
public:
    explicit ModelRun(const QString &file)
    {
        classModel = new ClassModel(file);
        classModel->moveToThread(&thread);
        connect(&thread, &QThread::started, classModel, &ClassModel::initialization);
        // The pointer is only borrowed; nothing in this class deletes the model.
        connect(classModel, &ClassModel::sig_ModelCreated, this, [this](ModelForTableView *m) { model = m; });
        connect(classModel, &ClassModel::sig_FilterComplete, this,
                [this](int rows, bool filter) { filters << qMakePair(rows, filter); });
        connect(classModel, &ClassModel::sig_RefreshComplete, this,
                [this](int rows, bool filter) { refreshes << qMakePair(rows, filter); });
        connect(this, &ModelRun::sig_filter, classModel, &ClassModel::sl_filterModel);
        connect(this, &ModelRun::sig_refresh, classModel, &ClassModel::sl_refreshModel);
    }
    ~ModelRun() override
    {
        // The loop must have ended before the object living in that thread is deleted from here.
        // If start was never called, quit and wait return at once.
        thread.quit();
        thread.wait(10000);
        delete classModel;
    }
    bool start()
    {
        thread.start();
        return corvalde::testing::waitUntil([this] { return model != nullptr; }, 10000);
    }
    QPair<int, bool> filter(const QString &request)
    {
        const int before = filters.size();
        emit sig_filter(request);
        // On a time-out the row count is -1, so check it before the flag, which is then false here
        // but true in refresh.
        if (!corvalde::testing::waitUntil([&] { return filters.size() > before; }, 10000))
            return {-1, false};
        return filters.last();
    }
    QPair<int, bool> refresh()
    {
        const int before = refreshes.size();
        emit sig_refresh();
        if (!corvalde::testing::waitUntil([&] { return refreshes.size() > before; }, 10000))
            return {-1, true};
        return refreshes.last();
    }
    // The event codes in the model's order.
    QList<int> codes() const
    {
        QList<int> out;
        // Reads the model directly from the calling thread, so start must have succeeded and a
        // requested filter or refresh must have reported back first.
        for (int r = 0; r < model->rowCount(); ++r)
            out << model->data(model->index(r, 8)).toInt();
        return out;
    }

    QThread thread;
    ClassModel *classModel = nullptr;
    ModelForTableView *model = nullptr;
    QList<QPair<int, bool>> filters, refreshes;

signals:
    void sig_filter(QString request);
    void sig_refresh();
};
