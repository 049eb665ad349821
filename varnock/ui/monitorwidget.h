#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QWidget>

#include <memory>

#include "common/core/workerthread.h"
#include "varnock/link/connectionstatemachine.h"

class QCloseEvent;
class QDialog;
class QProgressDialog;
class QSpinBox;
class ComPortWork;
class ConnectionClass;
class CoordWidget;
class LogFile;
class ModelWork;
namespace Ui {
class MonitorWidget;
}

// Varnock's main window: the port and coordinator address lists, one
// connection set per address on the chosen port, the embedded coordinator
// panel showing the current address, the event and packet logs and the
// serial and log threads.
class MonitorWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char *kSettingsFile = "MonitorSettings.ini";

    // linkTimings apply to every coordinator link made afterwards.
    explicit MonitorWidget(QWidget *parent = nullptr,
                           const LinkTimings &linkTimings = {});
    ~MonitorWidget() override;

    struct CoordConnection
    {
        uchar address = 0;
        QPointer<ModelWork> modelWork;
        QPointer<ConnectionStateMachine> stateMachine;
        QPointer<ConnectionClass> connection;
        QPointer<CoordWidget> coordWidget;
    };
    const QList<CoordConnection> &coordConnections() const { return connections; }
    CoordWidget *panel() const;
    // The end on a signal: what the confirmed close does, without its question.
    void quitUnasked();

signals:
    void ChangePort(QString portName);
    void startLog(QString name);
    void eventComLog(QString event);
    void setNewEvent(QString newEvent);
    void stopLog();
    void changeCurrentAddres(uchar address);
    void startUpdateAddressList();
    void stopUpdateAddressList();

private slots:
    void portsChanged(QStringList ports);
    void updateConnectionStatus(uchar connectionStatus);
    void on_COMcomboBox_activated(QString arg1);
    void logReady();
    void closeEvent(QCloseEvent *event) override;
    void addNewConnection(uchar address);
    void on_addressBox_activated(int indexConnection);
    void on_updateAddrButton_clicked();
    void acceptUpdateAddressList();
    void cancelUpdateAddressList();
    void resultUpdateAddressList(uchar result, QList<quint8> addressList);
    void closeDialog();
    void openCoordWidget(uchar address);
    void closedCoordWidget();
    void addAddressCoord();
    void acceptAddAddressCoord();
    void deleteAddressCoord(uchar address);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The confirmed close's work: the coordinators' own windows closed, the port stored.
    void finishWork();
    void deleteAllConnections();
    // Drops one set: its objects go by deleteLater, the link in its own thread.
    void dropConnection(const CoordConnection &entry);
    void connectPanel(ConnectionClass *connection, CoordWidget *window);
    // A coordinator's own window talks to its set directly, current or not.
    void connectOwnWindow(const CoordConnection &entry, CoordWidget *window);
    void setAddressButtonsEnabled(bool enabled);

    Ui::MonitorWidget *ui;
    QThread spareThread; // never started
    std::unique_ptr<corvalde::WorkerThread> logThread;
    std::unique_ptr<corvalde::WorkerThread> serialThread;
    LogFile *eventLogFile;
    LogFile *comLogFile;
    QPointer<QProgressDialog> progressDialog;
    QPointer<QDialog> dialog;
    QPointer<QSpinBox> addressSpinBox;
    QPointer<ComPortWork> comPortWork;
    QList<CoordConnection> connections;
    QPointer<CoordWidget> mainCoordWidget;
    QString savedPortName;
    LinkTimings timings;
};
