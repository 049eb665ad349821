/*
 * Builds a small dialog that edits one byte through combo boxes and echoes it in a read-only hex
 * field. The byte in m_characteristic is the master copy: setCharacteristic stores it and moves
 * the combos to match, and a user's change of a combo rewrites that combo's own bits and refreshes
 * the field. Moving a combo in code runs the same handlers, so they have to write back the bits
 * the combo was set from.
 */
#include "schemix/scheme/gui/terminalzoneseditor.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>

namespace cc::gui {

TerminalZonesEditor::TerminalZonesEditor(QWidget *parent) : QDialog(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("cc__gui__TerminalZonesEditor"));
    resize(315, 241);
    setWindowTitle(tr("Dialog"));

    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));

    m_zonesNumberCombo = new QComboBox(this);
    m_zonesNumberCombo->setObjectName(QStringLiteral("zonesNumberCombo"));
    m_zonesNumberCombo->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    for (int i = 0; i < 4; ++i) {
        auto *combo = new QComboBox(this);
        combo->setObjectName(QStringLiteral("zone%1Combo").arg(i + 1));
        combo->addItems({tr("Logic"), tr("Analog")});
        m_zoneCombos[std::size_t(i)] = combo;
    }
    m_hexSpinBox = new QSpinBox(this);
    m_hexSpinBox->setObjectName(QStringLiteral("characteristicHexSpinBox"));
    m_hexSpinBox->setReadOnly(true);
    m_hexSpinBox->setButtonSymbols(QAbstractSpinBox::NoButtons);
    // A QSpinBox stops at 99 by default, which would clamp bytes above 0x63.
    m_hexSpinBox->setMaximum(255);
    m_hexSpinBox->setDisplayIntegerBase(16);

    const struct
    {
        const char *name;
        QString text;
        QWidget *field;
        QWidget *buddy;
    } rows[] = {
        {"label", tr("&Zones"), m_zonesNumberCombo, m_zonesNumberCombo},
        {"label_2", tr("Zone &1"), m_zoneCombos[0], m_zoneCombos[0]},
        {"label_3", tr("Zone &2"), m_zoneCombos[1], m_zoneCombos[1]},
        {"label_4", tr("Zone &3"), m_zoneCombos[2], m_zoneCombos[2]},
        {"label_5", tr("Zone &4"), m_zoneCombos[3], m_zoneCombos[3]},
        {"label_6", tr("He&x"), m_hexSpinBox, m_zoneCombos[3]},
    };
    int row = 0;
    for (const auto &r : rows) {
        auto *label = new QLabel(r.text, this);
        label->setObjectName(QString::fromLatin1(r.name));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setBuddy(r.buddy);
        grid->addWidget(label, row, 0);
        grid->addWidget(r.field, row, 1);
        ++row;
    }

    auto *buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto *cancelButton = new QPushButton(tr("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    auto *acceptButton = new QPushButton(tr("Accept"), this);
    acceptButton->setObjectName(QStringLiteral("acceptButton"));
    buttons->addWidget(cancelButton);
    buttons->addWidget(acceptButton);
    // The six rows above take grid rows 0 to 5, so the buttons go to row 6 and the stretching
    // spacer below them takes the spare height.
    grid->addLayout(buttons, 6, 0, 1, 3);
    grid->addItem(new QSpacerItem(20, 7, QSizePolicy::Minimum, QSizePolicy::Expanding), 7, 2);

    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(acceptButton, &QPushButton::clicked, this, &QDialog::accept);
    // Connected after the combos are filled, so that adding the items does not run the handlers.
    connect(m_zonesNumberCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &TerminalZonesEditor::onZonesNumberChanged);
    for (int i = 0; i < 4; ++i) {
        connect(m_zoneCombos[std::size_t(i)], QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                [this, i](int index) { onZoneTypeChanged(i, index); });
    }
}

void TerminalZonesEditor::setCharacteristic(quint8 value)
{
    m_characteristic = value;
    updateCombos();
    showCharacteristic();
}

void TerminalZonesEditor::updateCombos()
{
    // Each change runs its handler; for 1 to 4 zones they keep the byte.
    const int zones = m_characteristic / 16;
    // 0x21 selects index 1 (two zones), sets the first zone to Analog and leaves the other three
    // on Logic.
    m_zonesNumberCombo->setCurrentIndex(zones - 1);
    for (int i = 0; i < 4; ++i) {
        QComboBox *combo = m_zoneCombos[std::size_t(i)];
        combo->setCurrentIndex((m_characteristic >> i) & 1);
        // Set here too, because a count that is already selected emits no signal and
        // onZonesNumberChanged does not run.
        combo->setEnabled(i < zones);
    }
}

void TerminalZonesEditor::onZonesNumberChanged(int index)
{
    for (int i = 0; i < 4; ++i)
        m_zoneCombos[std::size_t(i)]->setEnabled(i < index + 1);
    // Only the high nibble changes: the type bits of disabled zones stay, so 0x4F cut to two zones
    // is 0x2F.
    m_characteristic = quint8((m_characteristic & 0x0F) | (((index + 1) << 4) & 0xFF));
    showCharacteristic();
}

void TerminalZonesEditor::onZoneTypeChanged(int zone, int index)
{
    const quint8 bit = quint8(1u << zone);
    // Index 1 negates to all ones, so any of the shifts leaves bit 0 set; index 0 stays 0. With
    // zone = 2, Analog sets 0x04 and Logic clears it.
    if ((-index >> zone) & 1)
        m_characteristic |= bit;
    else
        m_characteristic &= quint8(~bit);
    showCharacteristic();
}

void TerminalZonesEditor::showCharacteristic()
{
    m_hexSpinBox->setValue(m_characteristic);
}

} // namespace cc::gui
