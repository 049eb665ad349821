/*
 * Turns the three mode boxes into bits of the record's ModeByte and back, and switches the network
 * pages, phone group and mode label to match. A click runs a handler that changes the byte;
 * ShowPanelMode goes the other way and sets the boxes from it. Setting a box can run its handler,
 * so the order of steps matters in both directions. The boxes must be built before
 * connectHandlers, and showOn must have supplied its widgets and hidesPingBox before the mode is
 * clicked or shown.
 */
#include "sentrel/forms/panelmodes.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

#include "common/vcl/vcl.h"
#include "sentrel/exchange/configcodec.h"
#include "sentrel/forms/panelphonepanel.h"
#include "sentrel/forms/panelrecord.h"

using corvalde::vcl::named;
using corvalde::vcl::showEnabled;

const QString PanelModes::kReadAutonomous = QStringLiteral("Aвтономный режим");
const QString PanelModes::kReadAutonomousNoSim = QStringLiteral("Aвтономный режим без SIM");
const QString PanelModes::kAutonomous = QStringLiteral("Автономный режим");
const QString PanelModes::kAutonomousNoSim = QStringLiteral("Автономный режим без SIM");

PanelModes::PanelModes(PanelRecord &record, QWidget *window) : QObject(window), m_record(record), m_window(window) {}

void PanelModes::buildNoPingBox(QWidget *parent)
{
    chbNoPing = named(new QCheckBox(QStringLiteral("Запретить прибору ответ на запрос PING"), parent),
                      QStringLiteral("chbNoPing"));
}

QGroupBox *PanelModes::buildGroup(const QString &smsText)
{
    auto *mode = named(new QGroupBox(QStringLiteral("Выбор режима автономной работы прибора"), m_window),
                       QStringLiteral("GroupBoxMode"));
    auto *ml = new QGridLayout(mode);
    CheckBox1 = named(new QCheckBox(QStringLiteral("Автономный режим"), mode), QStringLiteral("CheckBox1"));
    chbNoSIM = named(new QCheckBox(QStringLiteral("Без SIM карты"), mode), QStringLiteral("chbNoSIM"));
    // No SIM card is a variant of autonomous mode, so this box stays disabled until CheckBox1Click
    // enables it.
    chbNoSIM->setEnabled(false);
    ml->addWidget(CheckBox1, 0, 0);
    ml->addWidget(new QLabel(smsText, mode), 0, 1);
    ml->addWidget(chbNoSIM, 1, 0);
    ml->addWidget(new QLabel(QStringLiteral("- режим без передачи данных "), mode), 1, 1);
    return mode;
}

void PanelModes::connectHandlers()
{
    corvalde::vcl::onClick(chbNoPing, this, &PanelModes::chbNoPingClick);
    corvalde::vcl::onClick(CheckBox1, this, &PanelModes::CheckBox1Click);
    corvalde::vcl::onClick(chbNoSIM, this, &PanelModes::chbNoSIMClick);
}

// The box is the inverse of its bit: a tick clears kModeAnswersPing, no tick sets it.
void PanelModes::chbNoPingClick()
{
    if (chbNoPing->isChecked())
        m_record.ModeByte &= quint8(~sentrel::record::kModeAnswersPing);
    else
        m_record.ModeByte |= sentrel::record::kModeAnswersPing;
}

void PanelModes::CheckBox1Click()
{
    using namespace sentrel::record;
    quint8 &mode = m_record.ModeByte;
    QWidget *pages = m_shown.networkPages;
    QGroupBox *phones = m_shown.phones->GroupBox24;
    if (CheckBox1->isChecked()) {
        m_record.AutonomousMode = true;
        pages->hide();
        chbNoSIM->setEnabled(true);
        showEnabled(phones, true);
        mode = quint8((mode & ~(kModeAnswersPing | kModeNoSimCard)) | kModeAutonomous);
        showEnabled(chbNoPing, false);
        m_shown.modeLabel->setText(kAutonomous);
    } else {
        m_record.AutonomousMode = false;
        showEnabled(pages, true);
        chbNoSIM->setEnabled(false);
        // This can run chbNoSIMClick, which sets the autonomous bit, turns the phone group on and
        // writes the label. The steps below reverse just that, so they must stay after it.
        chbNoSIM->setChecked(false);
        showEnabled(phones, false);
        mode = quint8((mode & ~(kModeNoSimCard | kModeAutonomous)) | kModeAnswersPing);
        showEnabled(chbNoPing, true);
        if (m_shown.hidesPingBox())
            showEnabled(chbNoPing, false);
        chbNoPing->setChecked(false);
        m_shown.modeLabel->clear();
    }
    m_window->repaint();
}

void PanelModes::ShowPanelMode()
{
    using namespace sentrel::record;
    // ModeByte must already hold the byte just read, and DeviceConfig must reach past kModeByte,
    // since QByteArray::at needs a valid index.
    quint8 &mode = m_record.ModeByte;
    QWidget *pages = m_shown.networkPages;
    QGroupBox *phones = m_shown.phones->GroupBox24;
    QLabel *label = m_shown.modeLabel;
    // Both bits are copied before a box is touched, because the handlers rewrite ModeByte.
    const bool noSim = mode & kModeNoSimCard;
    const bool autonomous = mode & kModeAutonomous;
    // Whatever the boxes' reactions did, the window goes on from the byte read.
    const auto modeByteRead = [this, &mode] { mode = quint8(m_record.DeviceConfig.at(kModeByte)); };
    if (!noSim && !autonomous) {
        m_record.AutonomousMode = false;
        pages->show();
        chbNoSIM->setEnabled(false);
        chbNoSIM->setChecked(false);
        showEnabled(phones, false);
        CheckBox1->setChecked(false);
        label->clear();
        showEnabled(pages, true);
        if (NormalModeHidesPingBox) {
            showEnabled(chbNoPing, false);
            modeByteRead();
        } else {
            showEnabled(chbNoPing, true);
            if (m_shown.hidesPingBox())
                showEnabled(chbNoPing, false);
            // The byte is restored before its PING bit is tested, as unticking CheckBox1 may have
            // set that bit. If the bit is clear in the record, the box ends ticked and its handler
            // clears a bit that is already clear.
            modeByteRead();
            chbNoPing->setChecked(!(mode & kModeAnswersPing));
        }
    } else if (noSim && autonomous) {
        label->setText(kReadAutonomousNoSim);
        showEnabled(phones, false);
        // CheckBox1 goes first: its handler clears the no-SIM bit and turns the phone group on,
        // then the handler of chbNoSIM sets the bit and turns the group off again.
        CheckBox1->setChecked(true);
        chbNoSIM->setChecked(true);
        showEnabled(chbNoPing, false);
        showEnabled(pages, false);
        m_record.AutonomousMode = true;
        modeByteRead();
    } else {
        // Exactly one of the two bits is set here. The phone list is refilled from the record
        // because this mode, unlike the one without a SIM card, has it on.
        label->setText(kReadAutonomous);
        showEnabled(phones, true);
        CheckBox1->setChecked(true);
        chbNoSIM->setChecked(false);
        showEnabled(chbNoPing, false);
        showEnabled(pages, false);
        m_record.AutonomousMode = true;
        m_shown.phones->FillPhonesGrid();
        modeByteRead();
    }
}

void PanelModes::chbNoSIMClick()
{
    using namespace sentrel::record;
    quint8 &mode = m_record.ModeByte;
    if (chbNoSIM->isChecked()) {
        mode |= kModeAutonomous | kModeNoSimCard;
        showEnabled(m_shown.phones->GroupBox24, false);
        m_shown.modeLabel->setText(kAutonomousNoSim);
    } else {
        mode = NoSimUntickKeepsOnlyAutonomous ? kModeAutonomous : quint8((mode & ~kModeNoSimCard) | kModeAutonomous);
        showEnabled(m_shown.phones->GroupBox24, true);
        m_shown.modeLabel->setText(kAutonomous);
    }
    m_window->repaint();
}
