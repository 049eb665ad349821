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
        base = new DataBase(run);
        base->moveToThread(&thread);
        connect(&thread, &QThread::started, base, &DataBase::sl_connectToDataBase);
        connect(base, &DataBase::sig_ResultConnectDB, this, [this](ErrorDataBase e) { connects << e; });
        connect(base, &DataBase::sig_ResultInsertIntoTable, this, [this](ErrorDataBase e) { inserts << e; });
        connect(base, &DataBase::sig_ResultDeleteFromTable, this, [this](ErrorDataBase e) { deletes << e; });
        connect(this, &DbRun::sig_insert, base, &DataBase::sl_insertIntoTable);
        connect(this, &DbRun::sig_delete, base, &DataBase::sl_deleteDataFromTable);
        connect(this, &DbRun::sig_close, base, &DataBase::sl_closeDataBase);
    }
    ~DbRun() override
    {
        if (thread.isRunning())
            stop();
        delete base;
    }
    bool start()
    {
        thread.start();
        return corvalde::testing::waitUntil([this] { return !connects.isEmpty(); }, 10000);
    }
    ErrorDataBase insert(const QList<EventOfTable> &rows)
    {
        const int before = inserts.size();
        emit sig_insert(rows);
        if (!corvalde::testing::waitUntil([&] { return inserts.size() > before; }, 20000))
            return ErrorDataBase(-1);
        return inserts.last();
    }
    ErrorDataBase erase()
    {
        const int before = deletes.size();
        emit sig_delete();
        if (!corvalde::testing::waitUntil([&] { return deletes.size() > before; }, 10000))
            return ErrorDataBase(-1);
        return deletes.last();
    }
    void stop()
    {
        emit sig_close();
        thread.quit();
        thread.wait(10000);
    }

    QThread thread;
    DataBase *base = nullptr;
    QList<ErrorDataBase> connects, inserts, deletes;

signals:
    void sig_insert(QList<EventOfTable> rows);
    void sig_delete();
    void sig_close();
};

// Runs query on a connection of its own to file; the first column of every row.
inline QVariantList readColumn(const QString &file, const QString &statement)
{
    QVariantList out;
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
    QSqlDatabase::removeDatabase(name);
    return out;
}

inline EventOfTable makeRow(quint32 counter, quint16 code, const QString &event = QStringLiteral("Событие"))
{
    EventOfTable row;
    row.Counter = counter;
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
