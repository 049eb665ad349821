#pragma once

#include <QList>
#include <QObject>
#include <QScopedPointer>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

#include "relvane/data/errordatabase.h"
#include "relvane/data/eventoftable.h"
#include "relvane/data/sqlmodel.h"

class Event_Log_View;
class QLockFile;

// The event log of the relay block in a temporary SQLite file of the settings
// folder: created empty at start, deleted at the end, saved to and loaded from
// files of the user's choice. Lives in a thread of its own and is reached only
// through queued signals; every result comes back as an ErrorDataBase.
//
// This thread writes. The table model it hands out lives in the thread that
// constructed the DataBase (the window's), on a connection of its own
// (Event_Log_View); the model's results are signalled from that thread.
class DataBase : public QObject
{
    Q_OBJECT
public:
    static const QString Table_Name;             // "EventLogTable"
    static const QString Create_Table_Statement; // creates Table_Name
    static constexpr int Count_Columns = 18;
    // How long a statement waits for a lock another process holds on the file.
    static constexpr int Default_Lock_Wait_Ms = 5000;

    // name: "Log", or the mailbox key in child mode; it becomes the file name
    // name + ".db" in the settings folder (empty: Get_Path_Setting()).
    explicit DataBase(const QString &name, QObject *parent = nullptr);
    DataBase(const QString &name, const QString &settingsFolder, QObject *parent = nullptr);
    ~DataBase() override;

    // Empty when name may be used as the database name; otherwise the text that
    // refuses it. Letters, digits, "_", "-" and "." only, and not "." or "..".
    static QString Check_Name(const QString &name);

    // Empty when the name was refused.
    QString Get_Path() const { return path; }
    QStringList Get_Titles() const { return titles; }
    // The column names in table order.
    static QStringList Column_Names();
    // Before the thread starts; tests make it shorter.
    void Set_Lock_Wait(int ms) { Lock_Wait_Ms = ms; }

signals:
    void sig_FilterComplete(int rowCount, bool filter);
    void sig_RefreshComplete(int rowCount, bool filter);
    void sig_ResultConnectDB(ErrorDataBase error, SqlModel *model);
    // Ahead of a failed sig_ResultConnectDB: the file and the system's reason.
    void sig_ConnectFault(QString fileName, QString reason);
    void sig_ResultConnectOtherDB(ErrorDataBase error, SqlModel *model, QString fileName);
    void sig_ResultInsertIntoTable(ErrorDataBase error);
    void sig_ResultDeleteFromTable(ErrorDataBase error);
    void sig_MessageForForm(QString text, uchar kind); // kind: 0 information, 1 error

public slots:
    void sl_connectToDataBase();
    void sl_insertIntoTable(QList<EventOfTable> data);
    void sl_deleteDataFromTable();
    void sl_closeDataBase();
    void sl_connectOtherDataBase(QString fileName);
    void sl_SaveDataBase(QString fileName);
    // request: a WHERE clause without the keyword, with one "?" per value.
    void sl_filterModel(QString request, QVariantList values);
    void sl_refreshModel();

private:
    void Debug_Line(const QString &text) const;
    void Remove_Connection();
    // Runs f on the view in the view's thread, after everything this thread has
    // done so far; at once when this object runs in the view's thread.
    template <class F> void On_View(F f);
    // While the view works on a request, later operations wait here, so that
    // they keep their order (a write never overtakes the select asked before it).
    bool Defer(std::function<void()> operation);
    void sl_View_Done();
    // Deletes the log file and its journal; false when one stays.
    bool Remove_Files();

    QSqlDatabase db;
    QString path;
    QStringList titles;
    // Lives in the constructing thread, not a child: it must not move with this object.
    Event_Log_View *view = nullptr;
    // The files could not go at the close (a reader still had them open).
    bool removalPending = false;
    bool viewBusy = false;
    bool runningDeferred = false;
    QList<std::function<void()>> deferred;

    QString connectionName;
    QString nameError;
    int Lock_Wait_Ms = Default_Lock_Wait_Ms;
    QScopedPointer<QLockFile> lock;
};
