/*
 * Builds a sorted, filtered table model over the event log and reports row counts once a filter or
 * refresh is done. initialization opens a read-only connection under a unique name and announces
 * the model; the two slots then change its filter, load all rows and emit their completion signal.
 * showAllEvents is read again on each run through hiddenCondition.
 */
#include "nebrix/data/classmodel.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTime>

#include "nebrix/data/eventoftable.h"
#include "nebrix/data/modelfortableview.h"

Q_LOGGING_CATEGORY(lcNebrixClassModel, "ClassModel")

const QString ClassModel::kHiddenEvents = QStringLiteral("((Code_Event < 96) OR (Code_Event > 107))");

namespace {
QAtomicInt classModelConnections;
}

ClassModel::ClassModel(const QString &fileName, QObject *parent)
    : QObject(parent)
    , fileName(fileName)
    , connectionName(QStringLiteral("NebrixClassModel_%1").arg(classModelConnections.fetchAndAddRelaxed(1)))
{
    registerDataTypes();
}

ClassModel::~ClassModel()
{
    // The model goes first because it holds a handle on the connection, and removeDatabase expects
    // none to be in use.
    delete model;
    model = nullptr;
    if (QSqlDatabase::contains(connectionName))
        QSqlDatabase::removeDatabase(connectionName);
}

QStringList ClassModel::headerTitles()
{
    return {
        QCoreApplication::translate("QObject", "Счетчик"),
        QCoreApplication::translate("QObject", "UNIX-дата/время"),
        QCoreApplication::translate("QObject", "UNIX-дата"),
        QCoreApplication::translate("QObject", "UNIX-время"),
        QCoreApplication::translate("QObject", "Дата"),
        QCoreApplication::translate("QObject", "Дата"),
        QCoreApplication::translate("QObject", "Время"),
        QCoreApplication::translate("QObject", "Событие"),
        QCoreApplication::translate("QObject", "Код события"),
    };
}

void ClassModel::initialization()
{
    // A repeated call keeps the first model and emits nothing.
    if (model)
        return;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.setDatabaseName(fileName);
    // Only a reader: a log the close has already removed is not created again.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!db.open())
        qCDebug(lcNebrixClassModel).noquote() << QStringLiteral("ERROR OPEN DATABASE ") + fileName;
    model = new ModelForTableView(db);
    model->setTable(QStringLiteral("EventLog"));
    const QStringList titles = headerTitles();
    for (int i = 0; i < model->columnCount() && i < titles.size(); ++i)
        model->setHeaderData(i, Qt::Horizontal, titles.at(i), Qt::EditRole);
    model->setSort(0, Qt::DescendingOrder);
    model->select();
    emit sig_ModelCreated(model);
}

QString ClassModel::hiddenCondition() const
{
    return showAllEvents ? QString() : kHiddenEvents;
}

void ClassModel::fetchAll()
{
    // Qt's SQL models load SQLite rows in portions and rowCount counts only those loaded, so the
    // callers run this before they report a count.
    while (model->canFetchMore())
        model->fetchMore();
}

void ClassModel::sl_filterModel(QString request)
{
    if (!model) {
        // Answers even without a model, so a receiver waiting for completion gets its signal.
        emit sig_FilterComplete(0, !request.isEmpty());
        return;
    }
    const QString hidden = hiddenCondition();
    QString rest;
    if (!request.isEmpty())
        rest = hidden.isEmpty() ? request : QStringLiteral(" AND ") + request;
    // "Code_Event = 5" becomes the hidden condition, " AND " and the request; with all events
    // shown it stands alone.
    model->setFilter(hidden + rest);
    qCDebug(lcNebrixClassModel).noquote() << model->filter();
    fetchAll();
    emit sig_FilterComplete(model->rowCount(), !request.isEmpty());
}

void ClassModel::sl_refreshModel()
{
    if (!model) {
        emit sig_RefreshComplete(0, false);
        return;
    }
    model->select();
    // A refresh drops the last request and keeps only the hidden condition, hence the false in the
    // signal.
    model->setFilter(hiddenCondition());
    fetchAll();
    emit sig_RefreshComplete(model->rowCount(), false);
}
