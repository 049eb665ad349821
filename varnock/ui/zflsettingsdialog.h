#pragma once

#include <QDialog>

#include <array>

#include "varnock/link/linkrecords.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QSpinBox;
namespace Ui {
class ZflSettingsDialog;
}

// The loss-of-link configuration of one output block: per channel tactics,
// mode, time and short/open monitoring, and the block's common byte. Shows
// the settings record the model object read and hands the edited one back.
class ZflSettingsDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kChannels = 4;
    static constexpr int kSettingsSize = 9;
    static constexpr int kMaxTens = 191;
    static constexpr int kMaxSeconds = 62;
    static constexpr int kSecondsOffset = 192;

    explicit ZflSettingsDialog(QWidget *parent = nullptr);
    ~ZflSettingsDialog() override;

    // Mode code of a mode-list entry, and the entry of a code.
    static quint8 modeCode(int entry) { return quint8(entry < 4 ? entry : entry + 4); }
    static int modeEntry(quint8 code) { return code < 8 ? code : code - 4; }

signals:
    void commandFromDialogToDevice(uchar address, uchar numDialog, uchar command, dataDeviceDialog_t data);

public slots:
    void commandFromDeviceToDialog(uchar address, uchar numDialog, uchar command, dataDeviceDialog_t data);

private slots:
    void readButton_clicked();
    void setButton_clicked();
    void defaultButton_clicked();
    void commonControlBox_stateChanged(int index);

private:
    // The controls of one channel's tab.
    struct Channel
    {
        QComboBox *tactics = nullptr;
        QComboBox *mode = nullptr;
        QSpinBox *time = nullptr;
        QFrame *timeFrame = nullptr;
        QComboBox *unit = nullptr;
        QLabel *result = nullptr;
        QCheckBox *control = nullptr;
    };
    void tacticsActivated(int channel, int index);
    void modeActivated(int channel, int index);
    void timeValueChanged(int channel, int value);
    void timeModeActivated(int channel, int index);
    void setResult(int channel, ushort sec);

    Ui::ZflSettingsDialog *ui;
    std::array<Channel, kChannels> channels;
    quint8 deviceData[kSettingsSize] = {};
    const quint8 defaultData[3] = {0, 0, 0};
    std::array<bool, kChannels> secondsMode{};
    QStringList tacticsItems;
    QStringList modeItems;
};
