/*
 * Builds the variant dialog and carries its result straight into the main window's public members;
 * nothing is returned to a caller. The constructor fills the choices and arranges them together
 * with widgets inherited from PanelTypeForm. The button and a click on the family both end in
 * btmSelectOKClick, which applies the layout, stores the variant if one is chosen and leaves for
 * the main window.
 */
#include "celvaro/tselectppkoform.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "celvaro/communicatorvariants.h"
#include "celvaro/tmainform.h"
#include "common/vcl/clicklabel.h"
#include "common/vcl/radiogroup.h"
#include "common/vcl/vcl.h"
#include "sentrel/forms/paneldevicesettings.h"

using corvalde::vcl::named;

TSelectPPKOForm::TSelectPPKOForm(TMainForm *mainForm, QWidget *parent)
    : PanelTypeForm(mainForm, parent), m_mainForm(mainForm)
{
    rdgSelectPPKO = named(new corvalde::vcl::RadioGroup(QStringLiteral("Тип ППКО"), {QStringLiteral("УОО Brivon-VOD4")}, this),
                          QStringLiteral("rdgSelectPPKO"));
    // Set before the click signal is connected below, so this preset cannot trigger
    // btmSelectOKClick during construction.
    rdgSelectPPKO->setItemIndex(0);
    lblIspol_11 = named(new QLabel(QStringLiteral("Исполнение ППКО"), this), QStringLiteral("lblIspol_11"));
    cbIspol_VOD4 = named(new QComboBox(this), QStringLiteral("cbIspol_VOD4"));
    cbIspol_VOD4->addItems(CommunicatorVariants::DialogItems());
    // Filling an empty combo box selects its first item; -1 undoes that, so no variant counts as
    // chosen until the user picks one.
    cbIspol_VOD4->setCurrentIndex(-1);
    btmSelectOK = named(new QPushButton(QStringLiteral("ОК"), this), QStringLiteral("btmSelectOK"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(lblSelectPPKO, 0, 0, 1, 2);
    grid->addWidget(rdgSelectPPKO, 1, 0, 2, 1);
    grid->addWidget(lblIspol_11, 1, 1);
    grid->addWidget(cbIspol_VOD4, 2, 1, Qt::AlignTop);
    grid->addWidget(btmSelectOK, 3, 0, 1, 2);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    connect(rdgSelectPPKO, &corvalde::vcl::RadioGroup::click, this, &TSelectPPKOForm::btmSelectOKClick);
    connect(btmSelectOK, &QPushButton::clicked, this, &TSelectPPKOForm::btmSelectOKClick);
}

void TSelectPPKOForm::btmSelectOKClick()
{
    TMainForm &m = *m_mainForm;
    m.DeviceIdent.values[0] = 1;
    cbIspol_VOD4->setEnabled(true);
    m.ApplyCommunicatorLayout();
    // Hidden after ApplyCommunicatorLayout, so the layout cannot bring the two labels back.
    for (QWidget *w : {static_cast<QWidget *>(m.Device->Label5), static_cast<QWidget *>(m.Device->LabelMAC)}) {
        w->setVisible(false);
        w->setEnabled(false);
    }
    // With nothing chosen the index is -1: the former variant code and type label stay, yet the
    // dialog still leaves.
    const int item = cbIspol_VOD4->currentIndex();
    if (item >= 0) {
        m.DeviceIdent.values[1] = CommunicatorVariants::DialogCode(item);
        m.LabelTipPPKO->setText(CommunicatorVariants::DialogTypeLabel(item));
    }
    leaveToMainForm();
}
