/*
 * Lets the user choose a mode and a duration for up to four channels and writes the choice as
 * decimal numbers to an output device, standard output by default. The constructor gathers each
 * channel's controls in m_channels, and the named slots pass their channel number to shared
 * methods such as modeChosen(), unitChosen() and valueChanged(). The command line decides the
 * device model, and with it how many channels are shown and sent. Both buttons end in closeWidget,
 * as does a refused command line after a delay.
 */
#include "drevick/sonvethwidget.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QSpinBox>
#include <QStyleOption>
#include <QTimer>

#include <cstdio>

#include "common/ui/designfonts.h"
#include "drevick/sonvethwidgetform.h"

namespace {

// The two limits keep the units apart in the one byte timeByte() returns: tens of seconds use 0 to
// 191, seconds use 193 to 254. A seconds maximum of 63 would already give 255, which
// setButton_pressed() uses for an unchanged channel.
constexpr int kTensMaximum = 191;
constexpr int kSecondsMaximum = 62;

} // namespace

SonvethWidget::SonvethWidget(int argc, char *argv[], QWidget *parent, QIODevice *out)
    : QWidget(parent), ui(new Ui_SonvethWidget), m_out(out)
{
    if (!m_out) {
        // Unbuffered, so that nothing written is lost however the process ends.
        m_stdout = new QFile(this);
        // DontCloseHandle leaves the process's stdout open when this QFile is destroyed.
        m_stdout->open(fileno(stdout), QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle);
        m_out = m_stdout;
    }
    ui->setupUi(this);
    // The array index is the channel number used by the slots and by the byte positions in the
    // answer. The array must be filled before the slots are called below, since they reach the
    // controls through it.
    m_channels[0] = {ui->soundModeComboBox, ui->soundTimeFrame, ui->soundTimeSpinBox, ui->soundTimeModeBox,
                     ui->soundResultLabel};
    m_channels[1] = {ui->ledModeComboBox, ui->ledTimeFrame, ui->ledTimeSpinBox, ui->ledTimeModeBox,
                     ui->ledResultLabel};
    m_channels[2] = {ui->ModeComboBox_3, ui->TimeFrame_3, ui->timeSpinBox_3, ui->timeModeBox_3, ui->ResultLabel_3};
    m_channels[3] = {ui->ModeComboBox_4, ui->TimeFrame_4, ui->timeSpinBox_4, ui->timeModeBox_4, ui->ResultLabel_4};

    // The order matters: modeChosen() and setButton_pressed() work from the index of the entry,
    // not from its text.
    modeTexts = QStringList{QStringLiteral("Не менять"),      QStringLiteral("Выключить"),
                            QStringLiteral("Включить непрерывно"), QStringLiteral("Включить 0,5Гц"),
                            QStringLiteral("Включить 1Гц"),   QStringLiteral("Однократно"),
                            QStringLiteral("Двукратно"),      QStringLiteral("Трёхкртано")};
    for (const Channel &c : m_channels) {
        c.mode->addItems(modeTexts);
        c.mode->setCurrentIndex(0);
        c.unit->addItems({QStringLiteral("10сек"), QStringLiteral("1сек")});
        c.unit->setCurrentIndex(0);
        c.spin->setMaximum(kTensMaximum);
    }

    // Runs the slots by hand once, so that the limits, the result texts and the enabled states
    // match the first entries. The units go first here, but nothing is connected yet, so no slot
    // runs a second time.
    soundTimeModeBox_activated(0);
    ledTimeModeBox_activated(0);
    timeModeBox_3_activated(0);
    timeModeBox_4_activated(0);
    soundModeComboBox_activated(0);
    ledModeComboBox_activated(0);
    modeComboBox_3_activated(0);
    modeComboBox_4_activated(0);

    // activated fires for the user's choice alone, so setting an index from code would need a
    // direct call to the slot, as above.
    connect(ui->soundModeComboBox, QOverload<int>::of(&QComboBox::activated), this,
            &SonvethWidget::soundModeComboBox_activated);
    connect(ui->ledModeComboBox, QOverload<int>::of(&QComboBox::activated), this,
            &SonvethWidget::ledModeComboBox_activated);
    connect(ui->ModeComboBox_3, QOverload<int>::of(&QComboBox::activated), this,
            &SonvethWidget::modeComboBox_3_activated);
    connect(ui->ModeComboBox_4, QOverload<int>::of(&QComboBox::activated), this,
            &SonvethWidget::modeComboBox_4_activated);
    connect(ui->soundTimeSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &SonvethWidget::soundTimeSpinBox_valueChanged);
    connect(ui->ledTimeSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &SonvethWidget::ledTimeSpinBox_valueChanged);
    connect(ui->timeSpinBox_3, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &SonvethWidget::timeSpinBox_3_valueChanged);
    connect(ui->timeSpinBox_4, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &SonvethWidget::timeSpinBox_4_valueChanged);
    connect(ui->soundTimeModeBox, QOverload<int>::of(&QComboBox::activated), this,
            &SonvethWidget::soundTimeModeBox_activated);
    connect(ui->ledTimeModeBox, QOverload<int>::of(&QComboBox::activated), this,
            &SonvethWidget::ledTimeModeBox_activated);
    connect(ui->timeModeBox_3, QOverload<int>::of(&QComboBox::activated), this,
            &SonvethWidget::timeModeBox_3_activated);
    connect(ui->timeModeBox_4, QOverload<int>::of(&QComboBox::activated), this,
            &SonvethWidget::timeModeBox_4_activated);
    connect(ui->cancelButton, &QPushButton::pressed, this, &SonvethWidget::closeWidget);
    connect(ui->setButton, &QPushButton::pressed, this, &SonvethWidget::setButton_pressed);

    QStringList args;
    for (int i = 0; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    // Emitting closeWidget here would reach nobody, because main() connects the signal after the
    // constructor returns. The timer fires later, from the event loop.
    if (!checkArguments(args))
        QTimer::singleShot(kRefusedCloseDelayMs, this, &SonvethWidget::closeWidget);
}

SonvethWidget::~SonvethWidget()
{
    delete ui;
}

// Expects the program name, ASH, a model number and an address, as in "drevick ASH 17 5". Each
// stage writes its outcome as a debug message, and the first failure ends the check with false. On
// the way it sets deviceModel, which setButton_pressed() needs later. The address is used as text
// in the window title and is not checked.
bool SonvethWidget::checkArguments(const QStringList &args)
{
    sendDebugMessage(QStringLiteral("Check_Arguments:"));
    if (args.size() < 4) {
        sendDebugMessage(QStringLiteral("_length_arguments_Error"));
        return false;
    }
    sendDebugMessage(QStringLiteral("_length_arguments_OK"));
    if (args.at(1) != QLatin1String("ASH")) {
        sendDebugMessage(QStringLiteral("_header_arguments_Error"));
        return false;
    }
    sendDebugMessage(QStringLiteral("_header_arguments_OK"));
    bool ok = false;
    // Text that is no number, or one above 65535, becomes 0 and is refused below. Only the low
    // byte is compared, so 273 (0x111) counts as 17.
    quint16 model = args.at(2).toUShort(&ok);
    if (!ok)
        model = 0;
    deviceModel = quint8(model & 0xFF);
    if (deviceModel != 17 && deviceModel != 19) {
        sendDebugMessage(QStringLiteral("_model_device_Error"));
        return false;
    }
    sendDebugMessage(QStringLiteral("_model_device_OK"));

    setWindowTitle(QStringLiteral("Адрес %1. Установить режим работы").arg(args.at(3)));
    // Model 17 has two channels, so the first two get sound and light labels and the others are
    // hidden. Hidden channels stay on entry 0, and setButton_pressed() leaves their bytes out.
    if (deviceModel == 17) {
        ui->modeLabel_1->setText(QStringLiteral("Режим работы звука:  "));
        ui->timeLabel_1->setText(QStringLiteral("Время работы звука:  "));
        ui->modeLabel_2->setText(QStringLiteral("Режим работы света:  "));
        ui->timeLabel_2->setText(QStringLiteral("Время работы света:  "));
        ui->chFrame_3->hide();
        ui->chFrame_4->hide();
        Ui_SonvethWidget::setDesignSize(this, QSize(500, 300));
    }
    return true;
}

void SonvethWidget::modeChosen(int channel, int index)
{
    // The duration can be set for the three lasting modes, entries 2 to 4: continuous, 0.5 Hz and
    // 1 Hz. For the rest the controls are disabled but keep their values.
    const bool timed = index >= 2 && index <= 4;
    m_channels[channel].timeFrame->setEnabled(timed);
    m_channels[channel].unit->setEnabled(timed);
}

// Switches a channel between tens of seconds (entry 0) and seconds. The number in the spin box
// stays the same unless it exceeds the new maximum, so 5 changes its meaning from 50 seconds to 5.
void SonvethWidget::unitChosen(int channel, int index)
{
    QSpinBox *spin = m_channels[channel].spin;
    // The maximum goes first: lowering it clamps the value, which runs the value slot.
    if (index != 0) {
        spin->setMaximum(kSecondsMaximum);
        secondsUnit[channel] = true;
    } else {
        spin->setMaximum(kTensMaximum);
        secondsUnit[channel] = false;
    }
    // Needed even when the number did not change, since the spin box then sends no signal. It also
    // corrects the text after clamping: going from 100 tens to seconds first reports 62 under the
    // old unit, shown as 620, and this call replaces it with 62.
    valueChanged(channel, spin->value());
}

void SonvethWidget::valueChanged(int channel, int value)
{
    // The largest result is 191 * 10 = 1910 seconds, well within 16 bits.
    const quint16 sec = quint16(secondsUnit[channel] ? value : value * 10);
    switch (channel) {
    case 0: soundSetResult(sec); break;
    case 1: ledSetResult(sec); break;
    case 2: setResult_3(sec); break;
    default: setResult_4(sec); break;
    }
}

void SonvethWidget::showResult(int channel, quint16 sec)
{
    m_channels[channel].result->setText(sec != 0 ? QStringLiteral("  =  %1 сек.").arg(sec)
                                                 : QStringLiteral("  =  без ограничений"));
}

// Packs the duration and its unit into one byte. In tens of seconds 5 stays 5; in seconds it
// becomes 5 - 64 + 256 = 197.
quint8 SonvethWidget::timeByte(int channel) const
{
    const int v = m_channels[channel].spin->value();
    if (!secondsUnit[channel])
        return quint8(v);
    // Seconds travel as v - 64 modulo 256 (193..254); 0 still means no limit.
    return v == 0 ? 0 : quint8((v - 64) & 0xFF);
}

// These slots only add the channel number. The way from a spin box to its label is value slot,
// valueChanged(), the channel's result method, showResult().
void SonvethWidget::soundModeComboBox_activated(int index) { modeChosen(0, index); }
void SonvethWidget::soundTimeSpinBox_valueChanged(int value) { valueChanged(0, value); }
void SonvethWidget::soundTimeModeBox_activated(int index) { unitChosen(0, index); }
void SonvethWidget::soundSetResult(quint16 sec) { showResult(0, sec); }
void SonvethWidget::ledModeComboBox_activated(int index) { modeChosen(1, index); }
void SonvethWidget::ledTimeSpinBox_valueChanged(int value) { valueChanged(1, value); }
void SonvethWidget::ledTimeModeBox_activated(int index) { unitChosen(1, index); }
void SonvethWidget::ledSetResult(quint16 sec) { showResult(1, sec); }
void SonvethWidget::modeComboBox_3_activated(int index) { modeChosen(2, index); }
void SonvethWidget::timeSpinBox_3_valueChanged(int value) { valueChanged(2, value); }
void SonvethWidget::timeModeBox_3_activated(int index) { unitChosen(2, index); }
void SonvethWidget::setResult_3(quint16 sec) { showResult(2, sec); }
void SonvethWidget::modeComboBox_4_activated(int index) { modeChosen(3, index); }
void SonvethWidget::timeSpinBox_4_valueChanged(int value) { valueChanged(3, value); }
void SonvethWidget::timeModeBox_4_activated(int index) { unitChosen(3, index); }
void SonvethWidget::setResult_4(quint16 sec) { showResult(3, sec); }

// Builds two bytes per channel, mode then time, and writes them separated by spaces. On model 17,
// with sound on entry 3 at 5 tens and light untouched, the text is "2 5 255 255". When every
// channel is on entry 0 nothing is written, and the window closes either way.
void SonvethWidget::setButton_pressed()
{
    bool anyChange = false;
    for (const Channel &c : m_channels)
        anyChange = anyChange || c.mode->currentIndex() != 0;
    if (anyChange) {
        quint8 answer[8];
        // 255 marks a byte as unchanged; a channel left on entry 0 keeps both of its bytes at this
        // value.
        for (quint8 &b : answer)
            b = 255;
        for (int k = 0; k < 4; ++k) {
            const int i = m_channels[k].mode->currentIndex();
            if (i == 0)
                continue;
            // Entries 1 to 4 become codes 0 to 3, and the one, two and three-time entries 5 to 7
            // become 8 to 10.
            answer[2 * k] = quint8(i <= 4 ? i - 1 : i + 3);
            answer[2 * k + 1] = timeByte(k); // sent even while the time controls are disabled
        }
        const int count = deviceModel == 17 ? 4 : 8;
        QStringList numbers;
        for (int i = 0; i < count; ++i)
            numbers.append(QString::number(answer[i]));
        // The numbers go to the same stream as the debug messages, with no line break before or
        // after them.
        write(numbers.join(QLatin1Char(' ')));
    }
    emit closeWidget();
}

void SonvethWidget::sendDebugMessage(const QString &message)
{
    write(QStringLiteral("Debug ") + message + QLatin1Char(' '));
}

void SonvethWidget::write(const QString &text)
{
    if (m_out)
        m_out->write(text.toUtf8());
}

// A plain QWidget subclass does not draw a style sheet background by itself, so the style is asked
// to paint it here.
void SonvethWidget::paintEvent(QPaintEvent *)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

// main() calls this after creating QApplication and before building the widget, so the form is
// laid out with this font.
void setDrevickApplicationFont()
{
    corvalde::setDesignFont(corvalde::windowsDialogFont());
}
