/*
 * Shows and edits a nine-byte settings record: a configuration and a time byte for each of four
 * channels, then one common byte. Everything passes through deviceData: an accepted answer is
 * copied in, readButton_clicked decodes it into the controls, and setButton_clicked encodes the
 * controls back and emits the result. The read button therefore redisplays the held record and
 * sends no request. The channel handlers keep enabled states, time range and result label in step;
 * code that sets a combo box calls them directly, because QComboBox::activated fires only on a
 * user's choice.
 */
#include "varnock/ui/zflsettingsdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLayout>
#include <QLabel>
#include <QSpinBox>

#include "common/ui/screenfit.h"
#include "ui_zflsettingsdialog.h"

namespace {

const int kCommonByte = 8;
const quint8 kKeptConfigBits = 0xC0;
const quint8 kTacticsBits = 0x30;
const quint8 kModeBits = 0x0F;
const quint8 kKeptCommonBits = 0x60;
const quint8 kPowerLimitBit = 0x80;
const quint8 kCommonControlBit = 0x10;
const quint8 kHighestMode = 11; // "Трёхкртано", the last entry the dialog writes
// As an offset time this would mean zero seconds; plain 0 already stands for no limit, so reading
// replaces it.
const quint8 kTimeInvalidLow = 192;
const quint8 kTimeUnchanged = 255;
const int kTacticsDisabled = 2;

} // namespace

ZflSettingsDialog::ZflSettingsDialog(QWidget *parent) : QDialog(parent), ui(new Ui::ZflSettingsDialog)
{
    ui->setupUi(this);
    tacticsItems = QStringList{QStringLiteral("Тактика 1"), QStringLiteral("Тактика 2")};
    modeItems = QStringList{QStringLiteral("Не менять"),       QStringLiteral("Выключить"),
                            QStringLiteral("Включить непрерывно"), QStringLiteral("Включить 0,5Гц"),
                            QStringLiteral("Включить 1Гц"),    QStringLiteral("Однократно"),
                            QStringLiteral("Двукратно"),       QStringLiteral("Трёхкртано")};
    channels = {{{ui->tacticsComboBox_1, ui->ModeComboBox_1, ui->timeSpinBox_1, ui->TimeFrame_1, ui->timeModeBox_1,
                  ui->ResultLabel_1, ui->contolCheckBox_1},
                 {ui->tacticsComboBox_2, ui->ModeComboBox_2, ui->timeSpinBox_2, ui->TimeFrame_2, ui->timeModeBox_2,
                  ui->ResultLabel_2, ui->contolCheckBox_2},
                 {ui->tacticsComboBox_3, ui->ModeComboBox_3, ui->timeSpinBox_3, ui->TimeFrame_3, ui->timeModeBox_3,
                  ui->ResultLabel_3, ui->contolCheckBox_3},
                 {ui->tacticsComboBox_4, ui->ModeComboBox_4, ui->timeSpinBox_4, ui->TimeFrame_4, ui->timeModeBox_4,
                  ui->ResultLabel_4, ui->contolCheckBox_4}}};
    ui->powerLimitBox->addItems({QStringLiteral("9,5В"), QStringLiteral("19В")});
    for (int c = 0; c < kChannels; ++c) {
        Channel &ch = channels[size_t(c)];
        ch.tactics->addItems(tacticsItems);
        ch.mode->addItems(modeItems);
        ch.mode->setCurrentIndex(0);
        ch.unit->addItems({QStringLiteral("10сек"), QStringLiteral("1сек")});
        ch.unit->setCurrentIndex(0);
        ch.time->setMaximum(kMaxTens);
        // The frame holds its box whole, arrows and all: as wide as the box
        // and the frame's own border.
        const int box = qMax(ch.time->minimumWidth(), ch.time->minimumSizeHint().width());
        ch.time->setFixedWidth(box);
        QMargins margins = ch.timeFrame->layout()->contentsMargins();
        margins.setLeft(0);
        margins.setRight(0);
        ch.timeFrame->layout()->setContentsMargins(margins);
        ch.timeFrame->setFixedWidth(box + 2 * ch.timeFrame->frameWidth());
        // Nothing is connected yet, so these calls set the first range, label and enabled states.
        timeModeActivated(c, 0);
        modeActivated(c, 0);
    }
    connect(ui->commonControlBox, &QCheckBox::stateChanged, this, &ZflSettingsDialog::commonControlBox_stateChanged);
    for (int c = 0; c < kChannels; ++c) {
        Channel &ch = channels[size_t(c)];
        connect(ch.tactics, QOverload<int>::of(&QComboBox::activated), this,
                [this, c](int index) { tacticsActivated(c, index); });
        connect(ch.mode, QOverload<int>::of(&QComboBox::activated), this,
                [this, c](int index) { modeActivated(c, index); });
        connect(ch.time, QOverload<int>::of(&QSpinBox::valueChanged), this,
                [this, c](int value) { timeValueChanged(c, value); });
        connect(ch.unit, QOverload<int>::of(&QComboBox::activated), this,
                [this, c](int index) { timeModeActivated(c, index); });
    }
    connect(ui->readButton, &QPushButton::clicked, this, &ZflSettingsDialog::readButton_clicked);
    connect(ui->setButton, &QPushButton::clicked, this, &ZflSettingsDialog::setButton_clicked);
    connect(ui->defaultButton, &QPushButton::clicked, this, &ZflSettingsDialog::defaultButton_clicked);
    corvalde::centreOver(this, parent);
}

ZflSettingsDialog::~ZflSettingsDialog()
{
    delete ui;
}

void ZflSettingsDialog::commandFromDeviceToDialog(uchar, uchar numDialog, uchar command, dataDeviceDialog_t data)
{
    // Answers for another command or dialog, or shorter than nine bytes, leave the held record and
    // the controls as they were.
    if (command != 1 || numDialog != 0 || data.length < kSettingsSize)
        return;
    std::copy(data.data, data.data + kSettingsSize, deviceData);
    readButton_clicked();
}

// Decodes deviceData into the controls and replaces unusable fields in deviceData itself, so a
// later setButton_clicked starts from the corrected bytes.
void ZflSettingsDialog::readButton_clicked()
{
    const quint8 common = deviceData[kCommonByte];
    ui->powerLimitBox->setCurrentIndex((common & kPowerLimitBit) ? 1 : 0);
    const bool commonControl = common & kCommonControlBit;
    ui->commonControlBox->setChecked(commonControl);
    // Called by hand because setChecked signals only when the state changes.
    commonControlBox_stateChanged(commonControl ? Qt::Checked : Qt::Unchecked);
    for (int c = 0; c < kChannels; ++c)
        channels[size_t(c)].control->setChecked(common & (1 << c));

    for (int c = 0; c < kChannels; ++c) {
        Channel &ch = channels[size_t(c)];
        quint8 &config = deviceData[2 * c];
        quint8 &time = deviceData[2 * c + 1];
        if ((config & kTacticsBits) == kTacticsBits)
            config = quint8((config & ~kTacticsBits) | (defaultData[0] & kTacticsBits));
        const quint8 mode = config & kModeBits;
        // Codes 4 to 7 would land on the entries of codes 8 to 11, and codes above 11 past the end
        // of the list.
        if ((mode >= 4 && mode <= 7) || mode > kHighestMode)
            config = quint8((config & ~kModeBits) | (defaultData[0] & kModeBits));
        if (time == kTimeInvalidLow || time == kTimeUnchanged)
            time = defaultData[1];
        if (time <= kSecondsOffset) {
            ch.unit->setCurrentIndex(0);
            // The unit must come before the value: it sets the spin box's maximum, and a leftover
            // maximum of 62 would cut a stored 100 down to 62.
            timeModeActivated(c, 0);
            ch.time->setValue(time);
            timeValueChanged(c, time);
        } else {
            ch.unit->setCurrentIndex(1);
            timeModeActivated(c, 1);
            ch.time->setValue(time - kSecondsOffset);
            timeValueChanged(c, time - kSecondsOffset);
        }
        ch.mode->setCurrentIndex(modeEntry(config & kModeBits));
        const int tactics = (config & kTacticsBits) >> 4;
        // Value 2 has no entry and clears the selection; setButton_clicked then keeps the stored
        // bits.
        ch.tactics->setCurrentIndex(tactics < ch.tactics->count() ? tactics : -1);
        // Must follow the mode's setCurrentIndex, since tactics 0 takes its enabled states from
        // the current mode entry.
        tacticsActivated(c, tactics);
    }
}

// Packs the controls into deviceData, keeping the bits the dialog does not show, then emits the
// record and hides. Disabled controls are written too, with the values they still hold.
void ZflSettingsDialog::setButton_clicked()
{
    for (int c = 0; c < kChannels; ++c) {
        const Channel &ch = channels[size_t(c)];
        quint8 &config = deviceData[2 * c];
        const int tactics = ch.tactics->currentIndex() < 0 ? (config & kTacticsBits) >> 4 : ch.tactics->currentIndex();
        // A stored 0x40 with the second tactics and mode entry 5 (code 9) gives 0x40 | 0x10 | 0x09
        // = 0x59.
        config = quint8((config & kKeptConfigBits) | ((tactics & 0x03) << 4) | modeCode(ch.mode->currentIndex()));
        const int value = ch.time->value();
        // 30 seconds is stored as 222 and 30 tens as 30; zero stays 0 in both units, since 192 is
        // rejected on reading.
        deviceData[2 * c + 1] = quint8(secondsMode[size_t(c)] && value != 0 ? value + kSecondsOffset : value);
    }
    quint8 common = deviceData[kCommonByte] & kKeptCommonBits;
    if (ui->powerLimitBox->currentIndex() == 1)
        common |= kPowerLimitBit;
    if (ui->commonControlBox->isChecked())
        common |= kCommonControlBit;
    // Channels 1 and 3 checked add 0x05; with the 19 V entry and common control, and the kept bits
    // clear, the byte is 0x95.
    for (int c = 0; c < kChannels; ++c) {
        if (channels[size_t(c)].control->isChecked())
            common |= quint8(1 << c);
    }
    deviceData[kCommonByte] = common;
    dataDeviceDialog_t record;
    record.length = kSettingsSize;
    std::copy(deviceData, deviceData + kSettingsSize, record.data);
    emit commandFromDialogToDevice(0, 0, 3, record);
    hide();
}

// Previews the defaults by decoding them through deviceData, then puts the held record back:
// nothing is sent, the read button can still return to the held settings, and a later write takes
// the undisplayed bits from them.
void ZflSettingsDialog::defaultButton_clicked()
{
    quint8 copy[kSettingsSize];
    std::copy(deviceData, deviceData + kSettingsSize, copy);
    for (int c = 0; c < kChannels; ++c) {
        deviceData[2 * c] = defaultData[0];
        deviceData[2 * c + 1] = defaultData[1];
    }
    deviceData[kCommonByte] = defaultData[2];
    readButton_clicked();
    std::copy(copy, copy + kSettingsSize, deviceData);
}

void ZflSettingsDialog::commonControlBox_stateChanged(int index)
{
    for (const Channel &ch : channels)
        ch.control->setEnabled(index != 0);
}

// Index 1 locks the mode but leaves the time editable, 2 locks mode, time and unit, and otherwise
// the mode decides.
void ZflSettingsDialog::tacticsActivated(int channel, int index)
{
    Channel &ch = channels[size_t(channel)];
    if (index == 1) {
        ch.mode->setEnabled(false);
        ch.timeFrame->setEnabled(true);
        ch.unit->setEnabled(true);
    } else if (index == kTacticsDisabled) {
        ch.mode->setEnabled(false);
        ch.timeFrame->setEnabled(false);
        ch.unit->setEnabled(false);
    } else {
        ch.mode->setEnabled(true);
        ch.timeFrame->setEnabled(true);
        ch.unit->setEnabled(true);
        modeActivated(channel, ch.mode->currentIndex());
    }
}

// Leaves time and unit editable just for entries 1 to 3; for the others the value stays but is
// locked.
void ZflSettingsDialog::modeActivated(int channel, int index)
{
    Channel &ch = channels[size_t(channel)];
    const bool timed = index >= 1 && index <= 3;
    ch.timeFrame->setEnabled(timed);
    ch.unit->setEnabled(timed);
}

// Going from 100 tens to seconds clamps the value to 62, and the signal from that clamp still sees
// the old unit, so the last call rewrites the label with the new flag.
void ZflSettingsDialog::timeModeActivated(int channel, int index)
{
    Channel &ch = channels[size_t(channel)];
    ch.time->setMaximum(index == 0 ? kMaxTens : kMaxSeconds);
    secondsMode[size_t(channel)] = index != 0;
    timeValueChanged(channel, ch.time->value());
}

void ZflSettingsDialog::timeValueChanged(int channel, int value)
{
    // The largest product is 191 * 10 = 1910, which fits ushort.
    setResult(channel, ushort(secondsMode[size_t(channel)] ? value : value * 10));
}

void ZflSettingsDialog::setResult(int channel, ushort sec)
{
    channels[size_t(channel)].result->setText(sec == 0 ? QStringLiteral("  =  без ограничений")
                                                       : QStringLiteral("  =  %1 сек.").arg(sec));
}
