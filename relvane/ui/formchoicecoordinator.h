#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QSharedPointer>
#include <QStringList>
#include <QString>
#include <QThread>
#include <QWidget>

#include "relvane/link/message.h"
#include "relvane/link/stateport.h"
#include "relvane/link/transmitter.h"

class QCheckBox;
class QCloseEvent;
class QGridLayout;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class QTimer;

// One serial port of the coordinator choice window: its table items and
// controls (the table owns them once placed) and its link.
struct Port_Row
{
    QTableWidgetItem *portItem = nullptr;
    QTableWidgetItem *baudItem = nullptr;
    qint32 baudrate = 0; // rate at which the port answered the search; 0 while none
    QTableWidgetItem *nameItem = nullptr;
    quint8 address = 0xFF; // coordinator address; 0xFF while none
    quint8 model = 0xFF;   // model code of the identity answer
    QTableWidgetItem *serialItem = nullptr;
    QTableWidgetItem *versionItem = nullptr;
    QTableWidgetItem *stateItem = nullptr;
    QWidget *cellWidget = nullptr;
    QCheckBox *checkBox = nullptr;
    QPushButton *connectButton = nullptr;
    QPushButton *firmwareButton = nullptr;
    QSharedPointer<QThread> thread;
    QSharedPointer<Transmitter> transmitter;
    QTimer *periodicTimer = nullptr;
    qint32 retriesLeft = 4;
    QTimer *firstConnectTimer = nullptr;
    bool placed = false; // appended to the table
};

// Finds coordinators on the computer's serial ports in stand-alone mode: one
// row and one link thread per port, a search for rate and address, a check
// every second, and the hand-over of one row's link to the main window.
class FormChoiceCoordinator : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kPortListInterval = 1000; // ms between port-list refreshes
    static constexpr int kPeriodicInterval = 1000; // ms between checks of a found coordinator
    static constexpr int kReconnectInterval = 1000; // ms before a failed search is tried again
    static constexpr qint32 kReconnections = 4;
    static constexpr quint8 kFirstAddress = 1;
    static constexpr quint8 kLastAddress = 8;
    static constexpr quint8 kModelTessiva = 7;
    // The radio-channel configurator, whose running process explains a busy port.
    static const QString kConfiguratorProcess;

    explicit FormChoiceCoordinator(QWidget *parent = nullptr);
    ~FormChoiceCoordinator() override;

    // The process name looked for when a port will not open; kConfiguratorProcess
    // unless set otherwise (a stand-in of a name of its own).
    QString configuratorProcess = kConfiguratorProcess;

    // The link of the row of this port; null when no row has that name.
    QSharedPointer<Transmitter> Port_Transmitter(const QString &portName) const;

signals:
    void sig_initTransmitter(Transmitter *, QString namePort);
    void sig_CheckingPort(Transmitter *, QString namePort);
    void sig_closePort(Transmitter *);
    void sig_sendMessageInPort(Transmitter *, message);
    void sig_Select_Current_Port(QSharedPointer<QThread> thread, QSharedPointer<Transmitter> transmitter);
    void sig_sendEnableOperationOnForm(bool);
    void sig_sendAnswerFirmWare(message);
    // The packet log of every link but the selected one, which the main window hears itself.
    void sig_sendRequestOnForm(QDateTime, QByteArray, bool);
    void sig_sendAnswerOnForm(QDateTime, QByteArray, bool);
    void sig_SignalCloseProgram(QString);
    void sig_SignalActiveWindow();

public slots:
    void sl_setStatePort(Transmitter *sender, StatePort state);
    void sl_setBaudratePort(Transmitter *sender, int baudrate);
    void sl_receiveAnswer(Transmitter *sender, message answer);
    void sl_CurrentLoadingFirmwareIsRunning(bool running);

private slots:
    void sl_updatePortList();
    void sl_buttonConnectPress();
    void sl_checkBoxCheckCoordinatorPress();
    void sl_periodicCheckCoordinator();
    void sl_tryFirstConnectCoordinator();
    void sl_buttonFirmwarePress();
    void sl_Btn_Select_Coordinator_Clicked();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    struct Ui
    {
        QGridLayout *gridLayout = nullptr;
        QTableWidget *tableWidget = nullptr;
        QPushButton *buttonChoicePort = nullptr;
    };

    void Setup_Table();
    Port_Row *Make_Row(const QString &portName);
    void Place_Row(Port_Row *row);
    int Table_Needs_Width() const;
    void Widen_For_Table();
    void Show_Coordinator_Info(Port_Row *row, quint8 address, quint16 serial, quint16 version);
    void Receive_Search_Answer(Port_Row *row, const message &answer);
    void Receive_Coordinator_Id(Port_Row *row, const message &answer);
    void Receive_Periodic_Answer(Port_Row *row, const message &answer);
    static bool Is_Failed(const message &mess);
    void Send(Port_Row *row, message mess, quint32 baudrate);
    void Search_Relay(Port_Row *row, quint32 baudrate);
    void Probe_Coordinator(Port_Row *row, quint8 address);
    QString Port_Busy_Text() const;

    Port_Row *Row_Of(const Transmitter *t) const;
    Port_Row *Row_Of_Control(const QObject *control) const;
    bool Is_Selected(const Transmitter *t) const { return t && selected.data() == t; }

    Ui ui;
    QTimer *portListTimer = nullptr;
    QList<Port_Row *> rows;
    QSharedPointer<Transmitter> selected;
    QSharedPointer<Transmitter> firmwareLink;
};
