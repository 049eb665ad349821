/*
 * Translates between the packed bytes of a detector's settings and the check boxes and sliders
 * that show them. showSettings unpacks the bytes into the controls and currentSettings packs them
 * again. Each change of a control runs checkGreltASettings, which keeps the controls consistent
 * and compares the result with deviceSettings and defaultSettings to decide which buttons make
 * sense. openGreltASettingsDialog has to supply the address and settings before a save, which
 * emits both to the owner.
 */
#include "varnock/ui/greltasettingsdialog.h"

#include "common/ui/screenfit.h"
#include "ui_greltasettingsdialog.h"

namespace {
constexpr quint8 kLevelMask = 0x0F;
constexpr quint8 kRangeOff = 0x10;
constexpr quint8 kAngleMask = 0x3F;
constexpr quint8 kOneHit = 0x40;
constexpr quint8 kDefaultAngle = 5;

bool same(const greltASettingsData_t &a, const greltASettingsData_t &b)
{
    return a.mechLimit == b.mechLimit && a.electrLimit == b.electrLimit && a.hammerLimit == b.hammerLimit
           && a.angleLimit == b.angleLimit;
}

// Gives a reference, so the same lookup serves reading in showSettings and writing in
// currentSettings. Index 0 and 1 pick the first two ranges and any other index the third, the same
// order as in range().
quint8 &rangeByte(greltASettingsData_t &s, int r)
{
    return r == 0 ? s.mechLimit : r == 1 ? s.electrLimit : s.hammerLimit;
}
} // namespace

GreltASettingsDialog::GreltASettingsDialog(QWidget *parent) : QDialog(parent), ui(new Ui_GreltASettingsDialog)
{
    ui->setupUi(this);
    // A scale's end marks keep off its frame's border.
    for (QFrame *scale : {ui->minMaxFrame, ui->minMaxFrame_2, ui->minMaxFrame_3, ui->minMaxFrame_4})
        scale->layout()->setContentsMargins(4, 0, 4, 0);
    defaultSettings.angleLimit = kDefaultAngle;
    deviceSettings = defaultSettings;
    for (int r = 0; r < 3; ++r) {
        connect(range(r).check, &QCheckBox::stateChanged, this, &GreltASettingsDialog::checkGreltASettings);
        connect(range(r).slider, &QAbstractSlider::valueChanged, this, &GreltASettingsDialog::checkGreltASettings);
    }
    connect(ui->oneHitCheckBox, &QCheckBox::stateChanged, this, &GreltASettingsDialog::checkGreltASettings);
    connect(ui->angleLimitSlider, &QAbstractSlider::valueChanged, this, &GreltASettingsDialog::checkGreltASettings);
    connect(ui->readButton, &QAbstractButton::clicked, this, &GreltASettingsDialog::readButton_clicked);
    connect(ui->saveButton, &QAbstractButton::clicked, this, &GreltASettingsDialog::saveButton_clicked);
    connect(ui->resetButton, &QAbstractButton::clicked, this, &GreltASettingsDialog::resetButton_clicked);
    corvalde::centreOver(this, parent);
}

GreltASettingsDialog::~GreltASettingsDialog()
{
    delete ui;
}

GreltASettingsDialog::Range GreltASettingsDialog::range(int r) const
{
    switch (r) {
    case 0: return {ui->mechCheckBox, ui->mechLimitSlider};
    case 1: return {ui->electrCheckBox, ui->electrLimitSlider};
    default: return {ui->hammerCheckBox, ui->hammerLimitSlider};
    }
}

// Stores what was read from the device as the reference for the read button, then shows it. It
// doesn't make the dialog visible; that is left to the caller.
void GreltASettingsDialog::openGreltASettingsDialog(uchar deviceAddress, greltASettingsData_t settings, bool hasAngle)
{
    address = deviceAddress;
    angle = hasAngle;
    deviceSettings = settings;
    ui->NaklonGroupBox->setVisible(hasAngle);
    showSettings(settings);
}

void GreltASettingsDialog::showSettings(const greltASettingsData_t &settings)
{
    greltASettingsData_t s = settings;
    for (int r = 0; r < 3; ++r) {
        const quint8 b = rangeByte(s, r);
        const Range w = range(r);
        w.check->setChecked(!(b & kRangeOff));
        // The slider runs against the stored level. With a maximum of 15, a byte of 0x03 puts it
        // at 12, and currentSettings turns 12 back into 3. Bit 0x10 switches the range off, and
        // then checkGreltASettings moves the slider to its maximum, so 0x13 is packed again as
        // 0x10.
        w.slider->setValue(w.slider->maximum() - (b & kLevelMask));
        w.slider->setEnabled(!(b & kRangeOff));
    }
    ui->oneHitCheckBox->setChecked(s.angleLimit & kOneHit);
    ui->angleLimitSlider->setValue(s.angleLimit & kAngleMask);
    // The setters above signal only when a value changes, so the buttons and the angle label are
    // brought up to date explicitly.
    checkGreltASettings();
}

greltASettingsData_t GreltASettingsDialog::currentSettings() const
{
    greltASettingsData_t s;
    for (int r = 0; r < 3; ++r) {
        const Range w = range(r);
        quint8 b = quint8((w.slider->maximum() - w.slider->value()) & kLevelMask);
        if (!w.check->isChecked())
            b |= kRangeOff;
        rangeByte(s, r) = b;
    }
    // The angle takes the low six bits and the single-shock mark is bit 0x40, so an angle of 5
    // with the mark gives 0x45.
    s.angleLimit = quint8(ui->angleLimitSlider->value() & kAngleMask);
    if (ui->oneHitCheckBox->isChecked())
        s.angleLimit |= kOneHit;
    return s;
}

void GreltASettingsDialog::checkGreltASettings()
{
    for (int r = 0; r < 3; ++r) {
        const Range w = range(r);
        if (!w.check->isChecked()) {
            // setValue can call this method again through valueChanged. The nested call finds the
            // slider already at its maximum, which raises no further signal, so the recursion ends
            // there.
            w.slider->setValue(w.slider->maximum());
            w.slider->setEnabled(false);
        } else {
            w.slider->setEnabled(true);
        }
    }
    ui->angleValueLabel->setText(QStringLiteral("%1°").arg(ui->angleLimitSlider->value()));
    const greltASettingsData_t c = currentSettings();
    // Reading back or resetting is offered just when it would change something.
    ui->readButton->setEnabled(!same(c, deviceSettings));
    ui->resetButton->setEnabled(!same(c, defaultSettings));
}

void GreltASettingsDialog::readButton_clicked()
{
    showSettings(deviceSettings);
}

void GreltASettingsDialog::saveButton_clicked()
{
    // deviceSettings is left as it was, so the read button still returns to the values last passed
    // to openGreltASettingsDialog.
    emit doneGreltASettingsDialog(address, currentSettings());
}

void GreltASettingsDialog::resetButton_clicked()
{
    showSettings(defaultSettings);
}
