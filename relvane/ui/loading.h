#pragma once

#include <QByteArray>
#include <QDialog>
#include <QString>

#include "relvane/link/message.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QShowEvent;
class protocol_boot;

// The modal dialog that writes one firmware image into the coordinator through
// one link. It never touches a Transmitter: records leave through
// sig_SendMessage and come back through sl_receiveMessage, one frame at a time.
class Loading : public QDialog
{
    Q_OBJECT
public:
    // Milliseconds between the answer to the boot-start request and command 2:
    // the coordinator restarts into its boot loader meanwhile.
    static constexpr int kStartPause = 1000;

    explicit Loading(QWidget *parent = nullptr);
    ~Loading() override;

    void Set_Parameters(int address, int baudrate, const QString &fileName, const QByteArray &image);
    // Tests shorten the pause; the program keeps kStartPause.
    void Set_Start_Pause(int ms) { startPause = ms; }

signals:
    void sig_SendMessage(message);
    void sig_SendResultOperation(QString, uchar codeErr);

public slots:
    void showEvent(QShowEvent *event) override;
    void sl_receiveMessage(message mess);

private slots:
    void on_ButtonAbort_clicked();
    void on_ButtonRepeat_clicked();

private:
    struct Ui
    {
        QLabel *labelFileName = nullptr;
        QProgressBar *progressBar = nullptr;
        QPushButton *ButtonRepeat = nullptr;
        QPushButton *ButtonAbort = nullptr;
    };

    void Start();
    void Take_And_Send();
    void Grow_Progress();
    void Fail(const QString &text);
    void Complete();
    static QString Failure_Text(const message &mess);

    Ui ui;
    QByteArray image;
    QString fileName;
    protocol_boot *boot = nullptr;
    quint8 address = 0;
    qint32 baudrate = 0;
    bool finished = false;
    int startPause = kStartPause;
    // Each start (show, Repeat) is a new run. Until its pause has sent command 2,
    // boot answers belong to an earlier run; a pause timer of an earlier run
    // sends nothing.
    quint32 run = 0;
    bool pausing = false;
};
