/*
 * Lets the user pick a panel family and then one of its executions, and applies each choice to the
 * main window at once. A click in the family group enables that family's list and empties the
 * others; a choice in the list then writes the model code, the label and the layout through
 * TMainForm. The family index ties it together: the group's rows, the five lists and the
 * ModelLayout tables must keep the same order. The OK button only leaves the form and blanks the
 * choices for the next opening.
 */
#include "sentrel/ui/tselectppkoform.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/vcl/radiogroup.h"
#include "common/vcl/vcl.h"
#include "sentrel/ui/modellayout.h"
#include "sentrel/ui/tmainform.h"

using corvalde::vcl::named;

namespace {
// Values are indexes into the ModelLayout tables and the arrays of lists, so they must run from 0
// in the order of FamilyNames().
enum Family { kFamily11, kFamily14, kFamily15, kFamily14Gsm, kFamilyVod4 };
}

TSelectPPKOForm::TSelectPPKOForm(TMainForm *mainForm, QWidget *parent)
    : PanelTypeForm(mainForm, parent), m_mainForm(mainForm)
{
    auto *pnlSelectPPKO = named(new QGroupBox(this), QStringLiteral("pnlSelectPPKO"));
    rdgSelectPPKO = named(new corvalde::vcl::RadioGroup(QStringLiteral("Тип ППКО"), ModelLayout::FamilyNames(),
                                                        pnlSelectPPKO),
                          QStringLiteral("rdgSelectPPKO"));
    auto *left = new QVBoxLayout(pnlSelectPPKO);
    left->addWidget(rdgSelectPPKO);

    auto *pnlIspolPPKO = named(new QGroupBox(this), QStringLiteral("pnlIspolPPKO"));
    lblIspol_11 = named(new QLabel(QStringLiteral("Исполнение ППКО"), pnlIspolPPKO), QStringLiteral("lblIspol_11"));
    auto *right = new QVBoxLayout(pnlIspolPPKO);
    right->addWidget(lblIspol_11);
    // In family order, as the loop below pairs name and executions by index. A new family needs a
    // name here, a place in both arrays and an entry in lists().
    const std::array<const char *, 5> names = {"cbIspol_11", "cbIspol_14", "cbIspol_15", "cbIspol_16",
                                               "cbIspol_VOD4"};
    std::array<QComboBox *, 5> made{};
    for (int family = 0; family < ModelLayout::kFamilies; ++family) {
        auto *list = named(new QComboBox(pnlIspolPPKO), QString::fromLatin1(names[size_t(family)]));
        for (const ModelLayout::Execution &e : ModelLayout::Executions(family))
            list->addItem(e.item);
        // Nothing is chosen and the list stays disabled until its family is clicked.
        list->setCurrentIndex(-1);
        list->setEnabled(false);
        right->addWidget(list);
        made[size_t(family)] = list;
    }
    right->addStretch(1);
    cbIspol_11 = made[kFamily11];
    cbIspol_14 = made[kFamily14];
    cbIspol_15 = made[kFamily15];
    cbIspol_16 = made[kFamily14Gsm];
    cbIspol_VOD4 = made[kFamilyVod4];

    btmSelectOK = named(new QPushButton(QStringLiteral("ОК"), this), QStringLiteral("btmSelectOK"));

    auto *panels = new QHBoxLayout;
    panels->addWidget(pnlSelectPPKO);
    panels->addWidget(pnlIspolPPKO);
    auto *form = new QVBoxLayout(this);
    form->addWidget(lblSelectPPKO);
    form->addLayout(panels);
    form->addWidget(btmSelectOK);
    // Holds the form at the size its layout asks for, so the user cannot resize it.
    form->setSizeConstraint(QLayout::SetFixedSize);

    // Connected after the lists are filled and blanked, so building the form runs none of these
    // handlers and leaves the main window alone.
    connect(rdgSelectPPKO, &corvalde::vcl::RadioGroup::click, this, &TSelectPPKOForm::rdgSelectPPKOClick);
    corvalde::vcl::onChange(cbIspol_11, this, &TSelectPPKOForm::cbIspol_11Change);
    corvalde::vcl::onChange(cbIspol_14, this, &TSelectPPKOForm::cbIspol_14Change);
    corvalde::vcl::onChange(cbIspol_15, this, &TSelectPPKOForm::cbIspol_15Change);
    corvalde::vcl::onChange(cbIspol_16, this, &TSelectPPKOForm::cbIspol_16Change);
    corvalde::vcl::onChange(cbIspol_VOD4, this, &TSelectPPKOForm::cbIspol_VOD4Change);
    connect(btmSelectOK, &QPushButton::clicked, this, &TSelectPPKOForm::btmSelectOKClick);
}

// The order must match the Family values, since callers index the result by family.
std::array<QComboBox *, 5> TSelectPPKOForm::lists() const
{
    return {cbIspol_11, cbIspol_14, cbIspol_15, cbIspol_16, cbIspol_VOD4};
}

void TSelectPPKOForm::rdgSelectPPKOClick()
{
    const int family = rdgSelectPPKO->itemIndex();
    // ResetPanelTypeChoice sets the group to -1, and this return keeps such a reset from touching
    // the model.
    if (family < 0)
        return;
    TMainForm &m = *m_mainForm;
    m.DeviceIdent.values[0] = 1;
    // An execution chosen earlier may have hidden the GSM pages, so they are shown again before
    // the new family's execution is known.
    ModelLayout::Settings gsm;
    gsm.gsm = ModelLayout::Pages::Shown;
    m.ApplyLayout(gsm);
    // Stands for the family as a whole until executionChosen replaces it with the code of the
    // execution.
    m.DeviceIdent.values[1] = ModelLayout::FamilyCode(family);
    const auto all = lists();
    for (int f = 0; f < ModelLayout::kFamilies; ++f) {
        QComboBox *list = all[size_t(f)];
        if (f == family) {
            list->setEnabled(true);
        } else {
            list->setEnabled(false);
            // Emptying the other lists leaves at most one execution selected on the form.
            list->setCurrentIndex(-1);
        }
    }
}

// Shared by the five list handlers. The code, label and settings come from one table row, so the
// three always agree.
void TSelectPPKOForm::executionChosen(int family)
{
    const int item = lists()[size_t(family)]->currentIndex();
    const auto &executions = ModelLayout::Executions(family);
    // Index -1 comes from a list being emptied, which must not change the model already chosen.
    if (item < 0 || item >= int(executions.size()))
        return;
    TMainForm &m = *m_mainForm;
    // For these families the GSM pages are shown first, so an execution whose settings leave them
    // alone ends with them visible, and one that hides them still does so below.
    if (family == kFamily11 || family == kFamily14 || family == kFamily15) {
        ModelLayout::Settings gsm;
        gsm.gsm = ModelLayout::Pages::Shown;
        m.ApplyLayout(gsm);
    }
    const ModelLayout::Execution &e = executions[size_t(item)];
    m.DeviceIdent.values[1] = e.code;
    m.LabelTipPPKO->setText(e.label);
    m.ApplyLayout(e.settings);
}

void TSelectPPKOForm::cbIspol_11Change() { executionChosen(kFamily11); }
void TSelectPPKOForm::cbIspol_14Change() { executionChosen(kFamily14); }
void TSelectPPKOForm::cbIspol_15Change() { executionChosen(kFamily15); }
void TSelectPPKOForm::cbIspol_16Change() { executionChosen(kFamily14Gsm); }
void TSelectPPKOForm::cbIspol_VOD4Change() { executionChosen(kFamilyVod4); }

// There is nothing left to apply here, as each choice took effect when it was made.
void TSelectPPKOForm::btmSelectOKClick()
{
    leaveToMainForm();
    ResetPanelTypeChoice();
}

// Returns the form to its starting state. The model stays as chosen, because the handlers ignore
// an index of -1.
void TSelectPPKOForm::ResetPanelTypeChoice()
{
    rdgSelectPPKO->setItemIndex(-1);
    for (QComboBox *list : lists()) {
        list->setEnabled(false);
        list->setCurrentIndex(-1);
    }
}
