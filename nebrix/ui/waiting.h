#pragma once

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimer>

#include "nebrix/data/database.h"
#include "nebrix/data/eventoftable.h"
#include "nebrix/link/message.h"

class LogListData;
class QMovie;
class Ui_Waiting;
class protocol_Grelt_T;

// Runs every operation that takes more than one exchange with the fog
// generator or the event-log workers: read-all, read and write (with a
// read-back check) of the configuration, the event-log reading into the
// database and the filter. Works in the GUI thread; requests go out by
// sig_SendMessage, answers come back to sl_receiveMessage. Only the filter and
// the log reading show the dialog; the device operations report in boxes
// (none in ASH mode). One operation at a time: a start while another runs is
// refused.
class Waiting : public QDialog
{
    Q_OBJECT
public:
    // Read-back in ASH mode: first after kReadBackDelay, then every
    // kReadBackRetry while the parent window is disabled.
    static constexpr int kReadBackDelay = 1000;
    static constexpr int kReadBackRetry = 100;
    static constexpr int kSelfClosingBox = 2000; // also the delay of sig_CloseProgram
    static constexpr int kMaxTries = 3;

    Waiting(bool ashMode, QWidget *parent = nullptr);
    ~Waiting() override;

    void startReadAll();
    void startReadConfiguration();
    void startWriteConfiguration(const QByteArray &block);
    void setFactoryReset(bool on) { factoryReset = on; }
    void startReadEventLog(bool modeless);
    bool isLogNeverRead() const { return logStatus == -1; }
    int startApplyFilter(const QString &filter);
    void startResetFilter();
    // Keeps the name for the outcome message and hands it to the log-saving worker.
    void startSaveLog(const QString &fileName);
    // True while an operation runs.
    bool isBusy() const { return operation != Operation::None; }

    int getControlStatus() const { return controlStatus; }
    int getConsumableStatus() const { return consumableStatus; }
    int getConfigStatus() const { return configStatus; }
    int getLogStatus() const { return logStatus; }
    int getWriteStatus() const { return writeStatus; }

    bool closeAfterWrite = false;

signals:
    void sig_saveLogToFile(QString fileName);
    void sig_applyFilter(QString filter);
    void sig_showRowCount(int rowCount, bool filter);
    void sig_showConsumable(QByteArray data);
    void sig_showControl(QByteArray data);
    void sig_showConfiguration(QByteArray block);
    void sig_insertDataToTable(QList<EventOfTable> list);
    void sig_deleteDataFromTable();
    void sig_refreshTable();
    void sig_SendMessage(message mess);
    void sig_MessageAboutLog(QStringList result);
    void sig_CloseProgram();

public slots:
    void sl_ApplyFilterCompleted(int rowCount, bool filter);
    void sl_receiveMessage(message mess);
    void sl_DataIsInsered(ErrorDataBase err);
    void sl_DataIsDeleted(ErrorDataBase err);
    void sl_RefreshComplete(int rowCount, bool filter);
    void sl_SaveCompleted(bool result);
    void on_pushButtonAbort_clicked();
    void sl_NeedReadConfig();

private:
    enum class Operation { None, ReadAll, ReadConfiguration, Write, ReadLog, Filter };

    bool begin(Operation op, const char *name);
    void end() { operation = Operation::None; }
    void debugLine(const QString &text) const;
    static bool isUnusable(const message &mess);
    void retry(message mess);
    void startReadChain();
    void answerControl(message mess);
    void answerConsumable(message mess);
    void answerConfiguration(message mess);
    void answerWrite(message mess);
    void answerReadBack(message mess);
    void readAllOutcome();
    void readBackFailed();
    // 0 when the block passes CRC, signature and version; else 5, 6 or 7.
    int checkBlock(const QByteArray &block) const;
    void answerReadLogEvent(message mess);
    void sendDataToTable();
    void stopShowing();
    void filterLayout();
    void logLayout();
    void setMainText(const QString &text);
    void startElapsed();
    void logFault(const QString &text);

    Ui_Waiting *ui;
    QMovie *movie = nullptr;
    QTimer elapsedTimer;
    quint16 elapsedSeconds = 0;
    QString saveFileName;
    LogListData *logData;
    quint16 pendingBatches = 0;
    bool lastPartReceived = false;
    protocol_Grelt_T *protocol;
    QByteArray readBlock;
    QByteArray writtenBlock;
    int controlStatus = -1;
    int consumableStatus = -1;
    int configStatus = -1;
    int logStatus = -1;
    int writeStatus = -1;
    bool factoryReset = false;
    bool ashMode;
    QTimer readBackTimer;
    Operation operation = Operation::None;
    int mainTextAbove = 31; // lower edge of labelMainText in the current layout
};
