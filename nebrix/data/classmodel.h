#pragma once

#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class ModelForTableView;

// Owns the table model over EventLog, in a worker thread of its own: creates
// it once the database is ready, filters and refreshes it on queued signals.
// Unless all events are shown it hides the periodic state events, codes 96-107.
// The model reads the file through this object's own connection, opened in
// initialization (in the worker thread); a view may read the model only
// between a completion signal and the next filter or refresh.
class ClassModel : public QObject
{
    Q_OBJECT
public:
    static const QString kHiddenEvents; // "((Code_Event < 96) OR (Code_Event > 107))"

    // fileName: the database file (DataBase::filePath()).
    explicit ClassModel(const QString &fileName, QObject *parent = nullptr);
    ~ClassModel() override;

    // One title per column of EventLog, in column order.
    static QStringList headerTitles();

    bool isShowAllEvents() const { return showAllEvents; }
    // Takes effect at the next filter or refresh.
    void setShowAllEvents(bool show) { showAllEvents = show; }
    ModelForTableView *tableModel() const { return model; }

signals:
    void sig_ModelCreated(ModelForTableView *model);
    void sig_FilterComplete(int rowCount, bool filter);
    void sig_RefreshComplete(int rowCount, bool filter);

public slots:
    void initialization();
    void sl_filterModel(QString request);
    void sl_refreshModel();

private:
    QString hiddenCondition() const;
    void fetchAll();

    ModelForTableView *model = nullptr;
    bool showAllEvents = false;
    QString fileName;
    QString connectionName;
};
