#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QDialog>
#include <QString>

#include "nebrix/link/message.h"

class CircleTimeEdit;
class Ui_SettingTime;
class circleDateEdit;
class protocol_Grelt_T;

// The clock dialog: sets the device clock to the computer's or the user's own
// date and time, and writes the daily clock correction. In stand-alone mode
// each showing measures the drift since the last clock setting (reads 0x1A,
// 0x1B, 0x1C) and computes a correction, offered in a frame that a six-key
// sequence reveals. Requests leave only through sig_SendMessageOnPort; the
// main window hands back the answers of types 7, 9, 10 and 11 through
// receiveAnswer. In child mode nothing is read and the main window's tick
// sends the child-mode requests (sig_ClickedUpdateTime, sig_ClickedSetCorrection).
class SettingTime : public QDialog
{
    Q_OBJECT
public:
    // Typed in the dialog, it reveals frame_AutoCorrection.
    static constexpr char kUnlockSequence[] = "270893";
    static constexpr int kReadDelay = 50;        // ms after showing, the first read
    static constexpr int kSelfClosingBox = 2000; // ms, the write's success box
    static constexpr int kMaxTries = 3;

    static constexpr quint32 kNoTime = 0xFFFFFFFF;
    static constexpr qint32 kNoCorrection = 0x7FFFFFFF;

    SettingTime(protocol_Grelt_T *protocol, bool ashMode, QWidget *parent = nullptr);
    ~SettingTime() override;

    // The computer's local date and time counted as UTC, in whole seconds.
    static quint32 deviceSeconds(const QDateTime &local);
    // The correction, ms per day, that cancels the drift since the last
    // setting: (86400 / elapsed) x drift x 1000 + stored, truncated. False
    // (result untouched) when it is not a finite 32-bit value, when elapsed
    // is 0 or less, or when either time or the stored correction is its
    // no-value mark.
    static bool computeCorrection(quint32 lastSettingTime, qint32 lastCorrection, quint32 deviceSyncTime,
                                  quint32 answerSyncTime, qint32 *result);
    static bool isInSpinRange(qint32 value);
    static bool isAnswerBad(const message &mess);

    QDateTime manualDateTime() const;

    // Called by the main window.
    void receiveAnswer(message mess);
    void setSystemTimeText(const QString &text);
    void setDeviceTimeText(const QString &text);
    void setUpdateTimeEnabled(bool enabled);
    void setAshMode(bool on);
    int correctionSpinValue() const;
    void setCorrectionEnabled(bool enabled);
    void setCurrentCorrection(qint16 value);
    void setCorrectionReadErrorsShown(bool shown) { correctionReadErrorsShown = shown; }
    void setDeviceTimeAnswered(bool answered) { deviceTimeAnswered = answered; }

    void resetCorrectionInfo();

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void sig_SendMessageOnPort(message mess);
    void sig_ClickedUpdateTime();
    void sig_ClickedSetCorrection();

public slots:
    void on_pushButtonSet_clicked();
    void on_pushButtonCorrection_clicked();
    void on_radioButtonSystem_clicked();
    void on_radioButtonManual_clicked();
    void on_radioButtonCorrectionAuto_clicked();
    void on_radioButtonCorrectionManual_clicked();
    void on_pushButtonUpdateTimeDev_clicked();

protected:
    void showEvent(QShowEvent *event) override;

private:
    enum class Step { LastTimeSetting, Correction, TimeSync };

    void makeButtonShadow(QWidget *button);
    void onLastTimeSettingAnswer(message mess);
    void onCorrectionAnswer(message mess);
    void onTimeSyncAnswer(message mess);
    void onSetTimeCorrectionAnswer(const message &mess);
    // Visibility, retries and the failure ending common to the three reads;
    // true when the answer carries the step's four bytes.
    bool takeReadAnswer(Step step, message &mess);
    void failureEnding();
    void showMeasurementEnd();
    void showComputed();
    void debugLine(const QString &text) const;

    Ui_SettingTime *ui;
    bool manualTimeChosen = false;
    bool manualCorrectionChosen = false;
    protocol_Grelt_T *protocol;
    quint32 lastSettingTime = kNoTime;
    qint32 lastCorrection = kNoCorrection;
    quint32 deviceSyncTime = kNoTime;
    quint32 answerSyncTime = kNoTime;
    qint32 autoCorrection = kNoCorrection;
    bool correctionReadErrorsShown = true;
    bool deviceTimeAnswered = true;
    circleDateEdit *dateEdit = nullptr;
    CircleTimeEdit *timeEdit = nullptr;
    QByteArray unlockSequence;
    QByteArray typedKeys;
    bool ashMode;
};
