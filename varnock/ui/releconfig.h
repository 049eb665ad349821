#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

#include "varnock/link/linkrecords.h"

class QAction;
class QListWidget;
class QListWidgetItem;
class QMenuBar;
class QTimer;
class Ui_ReleConfig;

// The coordinator's 8 relays, each with a configuration byte (bit 0:
// inversion) and 8 event records filtered by loop address and device model.
// Reads and writes all 64 records one request at a time, each next request
// sent from the slot of the previous answer; edits them relay by relay.
class ReleConfig : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kReles = relayConfiguration_t::kOutputs;
    static constexpr int kEvents = relayConfiguration_t::kScripts;
    static constexpr int kEventCodes = 58;
    static constexpr int kModelCodes = 22;

    // How long one request may stay unanswered before the sequence is given
    // up; longer than the link's own repeats of a command, in ms.
    struct Timings
    {
        int answerMs = 15000;
    };
    Timings timings;

    explicit ReleConfig(QWidget *parent = nullptr);
    ~ReleConfig() override;

    enum class Sequence { None, Reading, Writing };
    Sequence sequence() const { return running; }
    relayConfiguration_t configuration() const;

signals:
    void getReleConfig(uchar address, uchar event);
    void writeReleConfig(uchar address, uchar config, uchar event, eventScriptInfo_t eventScriptInfo);
    void readyToStart();
    void startFastWorkConnection();
    void finishReleConfig();
    void setMeDisable();
    void setMeEnable();

public slots:
    void initReadReleConfig();
    void recReleConfig(uchar config, eventScriptInfo_t eventInfo);
    void setDefaultConfig();
    void initWriteConfig();
    void doneWriteReleConfig();

private slots:
    void SelectEventSlot(QListWidgetItem *item);
    void selectReleBox_activated(int index);
    void inversionCheckBoxChanged(int state);
    void AddingEvent();
    void DeleteEvent();
    void ReInitEventList();
    void AddSelectAddress();
    void DelSelectAddress();
    void ReInitAddressList();
    void AddSelectModel();
    void DelSelectModel();
    void ReInitModelList();

public slots:
    // The command layer gave up the outstanding request (refused, or
    // unanswered after the link's repeats): the sequence ends here.
    void stopReleConfig(QString reason);

private:
    void showRele(uchar rele);
    // Moves the selected rows of from into the ascending list target.
    static void moveSelected(QListWidget *from, QList<uchar> &source, QList<uchar> &target);
    static void insertAscending(QList<uchar> &list, uchar value);
    QString eventName(uchar code) const;
    // Sends the request of currentRele / currentEvent and arms the time-out.
    void requestCurrent();
    // Advances to the next record; false after the last.
    bool advance();
    void answerTimedOut();

    Ui_ReleConfig *ui;
    QPointer<QMenuBar> menuBar;
    QPointer<QAction> readAction;
    QPointer<QAction> writeAction;
    QPointer<QAction> defaultAction;
    QPointer<QTimer> answerTimer;
    uchar currentRele = 0;
    uchar currentEvent = 0;
    QList<uchar> selectEventIndexes;
    QList<uchar> selectEventCodes;
    QList<uchar> eventCodeList;
    QList<uchar> selectAddressList;
    QList<uchar> addressList;
    QList<uchar> selectModelList;
    QList<uchar> modelList;
    eventScriptInfo_t eventScripts[kReles][kEvents];
    uchar releConfig[kReles] = {};
    QString eventNames[kEventCodes];
    uchar eventCodes[kEventCodes] = {};
    QString modelNames[kModelCodes];
    Sequence running = Sequence::None;
    bool readOnce = false;
};
