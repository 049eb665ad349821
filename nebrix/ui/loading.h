#pragma once

#include <QByteArray>
#include <QDialog>
#include <QString>

#include "nebrix/link/message.h"

class QMovie;
class QShowEvent;
class QTimer;
class Ui_Loading;
class protocol_Grelt_T;
class protocol_boot;

// The modal dialog that uploads a firmware image into the fog generator: the
// user holds TAMPER, the device is reset, and after a pause for its boot
// loader the frames go out one at a time, each up to three times. It speaks to
// the transmitter only through sig_SendMessage and sl_receiveMessage.
class Loading : public QDialog
{
    Q_OBJECT
public:
    // Milliseconds from the reset request's return to the first boot frame:
    // the device restarts into its boot loader meanwhile. The dialog's
    // pauseTimer holds it.
    static constexpr int kResetPause = 3000;
    // From the show to the instruction box, so that the dialog is on screen first.
    static constexpr int kStartDelay = 10;
    static constexpr int kButtonGap = 10;

    Loading(QWidget *parent, const QByteArray &image, const QString &fileName);
    ~Loading() override;

signals:
    void sig_SendMessage(message mess);

public slots:
    void sl_receiveMessage(message mess);

    // Every way the dialog ends (closed, Escape) stops the upload first.
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_ButtonAbort_clicked();
    void on_ButtonRepeat_clicked();
    void startLoading();

private:
    void sendNextFrame();
    void sendFrame(const message &frame);
    void finishSuccess();
    void showError(const QString &text);

    Ui_Loading *ui;
    QByteArray image;
    QString fileName;
    protocol_boot *boot;
    protocol_Grelt_T *device;
    bool stopped = false;

    QTimer *pauseTimer;
    QMovie *movie;
    // The reset request is out and its return starts the pause.
    bool resetPending = false;
    // The boot frame in flight; only its own answer is taken.
    message frameInFlight;
};
