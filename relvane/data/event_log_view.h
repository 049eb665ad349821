#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "relvane/data/errordatabase.h"

class SqlModel;

// The window's side of the event log: the table model a view shows, on a
// connection of its own to the log file, used only in the thread that made it
// (QtSql connections are not shared across threads). DataBase, in its own
// thread, writes the file and then asks this object (queued, so that the ask
// comes after the write) to select; the results leave through the signals,
// which DataBase passes on as its own.
class Event_Log_View : public QObject
{
    Q_OBJECT
public:
    Event_Log_View(const QString &connectionName, const QStringList &titles, QObject *parent = nullptr);
    ~Event_Log_View() override;

    SqlModel *Model() const { return model; }

    // Each call below runs in this object's thread.
    // Opens the connection on the file whose table DataBase has just made;
    // a statement waits at most lockWaitMs for a lock another process holds.
    void Open(const QString &path, int lockWaitMs);
    void Filter(const QString &clause, const QVariantList &values);
    void Refresh();
    // After DataBase has copied another log into the file.
    void Loaded(const QString &fileName);
    // After DataBase has refused another log: the view gets the current one back.
    void Load_Refused(const QString &fileName, bool reportRefusal);
    void Close();

signals:
    void sig_FilterComplete(int rowCount, bool filter);
    void sig_RefreshComplete(int rowCount, bool filter);
    void sig_ResultConnectDB(ErrorDataBase error, SqlModel *model);
    void sig_ConnectFault(QString fileName, QString reason);
    void sig_ResultConnectOtherDB(ErrorDataBase error, SqlModel *model, QString fileName);
    void sig_MessageForForm(QString text, uchar kind);
    // After each request above has been carried out.
    void sig_Done();

private:
    // Selects and fetches every row: no read is left open that would keep the writer waiting.
    int Row_Count();
    int Fetch_All_Rows();
    // A failed select keeps the rows shown before and the model ready for the next one.
    void Report_Select_Error(const QString &operation);

    QString connectionName;
    QStringList titles;
    SqlModel *model = nullptr;
};
