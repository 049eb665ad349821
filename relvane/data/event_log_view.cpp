/*
 * Keeps one SQLite connection and one table model on it, and answers each request with a signal
 * carrying a result code or a row count. Open must succeed before there is a model; until then
 * requests still answer, with zero rows or an error. Filter, Refresh and Load_Refused read the
 * table to its end before reporting, so their counts cover the whole result. Close deletes the
 * model, and Open starts with Close, so a model pointer from an earlier signal must not be used
 * after either.
 */
#include "relvane/data/event_log_view.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlError>

#include "relvane/data/sqlmodel.h"

Q_LOGGING_CATEGORY(lcEventLogView, "Event_Log_View")

namespace {
const QString Table_Name = QStringLiteral("EventLogTable");
}

Event_Log_View::Event_Log_View(const QString &connectionName, const QStringList &titles, QObject *parent)
    : QObject(parent), connectionName(connectionName), titles(titles)
{
}

Event_Log_View::~Event_Log_View()
{
    Close();
}

void Event_Log_View::Close()
{
    // The model holds a handle to the connection, so it has to go before the connection is
    // removed.
    delete model;
    model = nullptr;
    if (QSqlDatabase::contains(connectionName)) {
        {
            // The inner block destroys this handle before removeDatabase, which otherwise warns
            // that the connection is still in use. Passing false avoids opening a closed
            // connection just to close it.
            QSqlDatabase db = QSqlDatabase::database(connectionName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(connectionName);
    }
}

void Event_Log_View::Open(const QString &path, int lockWaitMs)
{
    Close();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(lockWaitMs));
    if (!db.open()) {
        qCDebug(lcEventLogView).noquote() << "ERROR OPEN DATABASE FOR THE VIEW" << db.lastError().text();
        emit sig_ConnectFault(path, db.lastError().text());
        // The connection name stays registered after this failure; the next Close removes it.
        emit sig_ResultConnectDB(ErrorDataBase::Error_Open, nullptr);
        return;
    }
    model = new SqlModel(nullptr, db);
    model->setTable(Table_Name);
    for (int i = 0; i < model->columnCount() && i < titles.size(); ++i)
        model->setHeaderData(i, Qt::Horizontal, titles.at(i));
    model->select();
    emit sig_ResultConnectDB(ErrorDataBase::No_Error, model);
}

int Event_Log_View::Row_Count()
{
    if (!model)
        return 0;
    model->select();
    return Fetch_All_Rows();
}

int Event_Log_View::Fetch_All_Rows()
{
    // SQLite gives no result size in advance, so rowCount covers only rows fetched so far: with
    // 256 of 600 loaded it would return 256. Callers must have checked that model is not null.
    while (model->canFetchMore())
        model->fetchMore();
    return model->rowCount();
}

void Event_Log_View::Report_Select_Error(const QString &operation)
{
    const QString error = model->lastError().text();
    qCDebug(lcEventLogView).noquote() << "ERROR -" << operation << ":" << error;
    emit sig_MessageForForm(QCoreApplication::translate("DataBase", "ERROR reading log of events") + QStringLiteral(" (") + error + QStringLiteral(")"), 1);
}

void Event_Log_View::Filter(const QString &clause, const QVariantList &values)
{
    if (!model) {
        emit sig_FilterComplete(0, !clause.isEmpty());
        return;
    }
    if (!model->Set_Bound_Filter(clause, values))
        Report_Select_Error(QStringLiteral("filter"));
    emit sig_FilterComplete(Fetch_All_Rows(), !clause.isEmpty());
}

void Event_Log_View::Refresh()
{
    if (!model) {
        emit sig_RefreshComplete(0, false);
        return;
    }
    if (!model->Set_Bound_Filter(QString(), QVariantList()))
        Report_Select_Error(QStringLiteral("refresh"));
    emit sig_RefreshComplete(Fetch_All_Rows(), false);
}

void Event_Log_View::Loaded(const QString &fileName)
{
    if (model)
        model->select();
    emit sig_ResultConnectOtherDB(model ? ErrorDataBase::No_Error : ErrorDataBase::Error_Open, model, fileName);
}

void Event_Log_View::Load_Refused(const QString &fileName, bool reportRefusal)
{
    if (reportRefusal)
        emit sig_ResultConnectOtherDB(ErrorDataBase::Error_Open, nullptr, fileName);
    emit sig_RefreshComplete(Row_Count(), false);
}
