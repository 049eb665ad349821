/*
 * Builds the two GSM tabs and the Ethernet tab and carries their contents between the edits and
 * ConfigFormValues. build must come first, as the other methods use the controls it makes;
 * connectHandlers then wires the DHCP box. readValues gathers the pages, while showAddresses and
 * showDhcp put values back, in that order, because the DHCP reaction overwrites the gateway and
 * the panel's own address. Addresses travel as text both ways, with no conversion to numbers here.
 */
#include "sentrel/forms/panelnetworkpages.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "common/vcl/vcl.h"
#include "sentrel/exchange/configcodec.h"

using corvalde::vcl::digitsEdit;
using corvalde::vcl::named;

namespace {

// Lays one address out as a caption in column 0 and four edits in columns 1 to 4. The edits are
// named by the prefix and a number from 1, so EditGATE with k = 0 gives EditGATE1 in column 1,
// returned as element 0.
std::array<QLineEdit *, 4> octetRow(QWidget *parent, const QString &prefix, QGridLayout *grid, int row,
                                    const QString &caption)
{
    std::array<QLineEdit *, 4> edits{};
    grid->addWidget(new QLabel(caption, parent), row, 0);
    for (int k = 0; k < 4; ++k) {
        edits[size_t(k)] = digitsEdit(parent, prefix + QString::number(k + 1), 3);
        edits[size_t(k)]->setMaximumWidth(edits[size_t(k)]->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 16);
        grid->addWidget(edits[size_t(k)], row, k + 1);
    }
    return edits;
}

// Copies from the edits into the strings; toArray below goes the other way. An empty edit gives an
// empty string.
void fromArray(std::array<QString, 4> &texts, const std::array<QLineEdit *, 4> &edits)
{
    for (size_t k = 0; k < 4; ++k)
        texts[k] = edits[k]->text();
}

void toArray(const std::array<QLineEdit *, 4> &edits, const std::array<QString, 4> &texts)
{
    for (size_t k = 0; k < 4; ++k)
        edits[k]->setText(texts[k]);
}

} // namespace

PanelNetworkPages::PanelNetworkPages(QObject *parent) : QObject(parent) {}

QTabWidget *PanelNetworkPages::build(QWidget *window)
{
    PageControl1 = named(new QTabWidget(window), QStringLiteral("PageControl1"));

    // Builds one GSM page. The control pointers come in by reference so that the page fills the
    // members directly, and the name serves as both object name and tab caption.
    const auto gsmPage = [this](const QString &name, const QString &hint, QLabel *&slot, const QString &slotText,
                                QLineEdit *&apn, QLineEdit *&user, QLineEdit *&pass, const QString &suffix,
                                std::array<QLineEdit *, 4> &upper, const QString &upperPrefix,
                                std::array<QLineEdit *, 4> &lower, const QString &lowerPrefix,
                                const QString &slotLabelName) {
        QWidget *page = named(new QWidget(PageControl1), name);
        auto *grid = new QGridLayout(page);
        slot = named(new QLabel(slotText, page), slotLabelName);
        grid->addWidget(slot, 0, 0, 1, 5);
        grid->addWidget(new QLabel(QStringLiteral("Точка доступа (APN)"), page), 1, 0);
        apn = named(new QLineEdit(page), QStringLiteral("EditAPN") + suffix);
        grid->addWidget(apn, 1, 1, 1, 4);
        grid->addWidget(new QLabel(QStringLiteral("Пользователь"), page), 2, 0);
        user = named(new QLineEdit(page), QStringLiteral("EditUSER") + suffix);
        grid->addWidget(user, 2, 1, 1, 4);
        grid->addWidget(new QLabel(QStringLiteral("Пароль"), page), 3, 0);
        pass = named(new QLineEdit(page), QStringLiteral("EditPASS") + suffix);
        grid->addWidget(pass, 3, 1, 1, 4);
        // Both calls below bind the row captioned (1) to the PCN2IP edits, which readValues stores
        // as station2; the row captioned (2) is bound to the PCN1IP edits and goes to station1.
        upper = octetRow(page, upperPrefix, grid, 4, QStringLiteral("(1) IP адрес ПЦН"));
        lower = octetRow(page, lowerPrefix, grid, 5, QStringLiteral("(2) IP адрес ПЦН"));
        grid->setRowStretch(6, 1);
        const int index = PageControl1->addTab(page, name);
        PageControl1->setTabToolTip(index, hint);
        return page;
    };
    // This tab holds EditAPN2, EditUSER2 and EditPASS2, which go to profileB; the GSM2 tab holds
    // the ones without the 2 and goes to profileA.
    GSM1 = gsmPage(QStringLiteral("GSM1"), QStringLiteral("Для Brivon-15 модем слева"), Label55,
                   QStringLiteral("SIM карта в верхний слот"), EditAPN2, EditUSER2, EditPASS2, QStringLiteral("2"),
                   Edit2PCN2IP, QStringLiteral("Edit2PCN2IP"), Edit2PCN1IP, QStringLiteral("Edit2PCN1IP"),
                   QStringLiteral("Label55"));
    GSM2 = gsmPage(QStringLiteral("GSM2"), QStringLiteral("Для Brivon-15 модем справа"), Label54,
                   QStringLiteral("SIM карта в нижний слот"), EditAPN, EditUSER, EditPASS, QString(), EditPCN2IP,
                   QStringLiteral("EditPCN2IP"), EditPCN1IP, QStringLiteral("EditPCN1IP"), QStringLiteral("Label54"));

    Ethernet = named(new QWidget(PageControl1), QStringLiteral("Ethernet"));
    auto *grid = new QGridLayout(Ethernet);
    EditPCN = octetRow(Ethernet, QStringLiteral("EditPCN"), grid, 0, QStringLiteral("IP адрес ПЦН"));
    EditGATE = octetRow(Ethernet, QStringLiteral("EditGATE"), grid, 1, QStringLiteral("Шлюз"));
    EditUNIT = octetRow(Ethernet, QStringLiteral("EditUNIT"), grid, 2, QStringLiteral("IP адрес прибора"));
    // The box has no text of its own; the three labels placed to its right serve as its caption.
    CheckBoxDHCP = named(new QCheckBox(Ethernet), QStringLiteral("CheckBoxDHCP"));
    auto *dhcp = new QVBoxLayout;
    dhcp->addWidget(new QLabel(QStringLiteral("Получить IP"), Ethernet));
    dhcp->addWidget(new QLabel(QStringLiteral("автоматически"), Ethernet));
    dhcp->addWidget(new QLabel(QStringLiteral("(от DHCP сервера)"), Ethernet));
    grid->addWidget(CheckBoxDHCP, 3, 0, Qt::AlignRight);
    grid->addLayout(dhcp, 3, 1, 1, 4);
    PageControl1->addTab(Ethernet, QStringLiteral("Ethernet"));
    return PageControl1;
}

void PanelNetworkPages::connectHandlers()
{
    corvalde::vcl::onClick(CheckBoxDHCP, this, &PanelNetworkPages::CheckBoxDHCPClick);
}

// With DHCP the gateway and the panel's address come from the server, so a tick writes 0 into
// these eight edits and locks them. Unticking just unlocks them; the zeros stay until other text
// is entered or shown. EditPCN is left alone, as the station's address is still needed.
void PanelNetworkPages::CheckBoxDHCPClick()
{
    const bool ticked = CheckBoxDHCP->isChecked();
    for (const auto *row : {&EditGATE, &EditUNIT}) {
        for (QLineEdit *e : *row) {
            if (ticked)
                e->setText(QStringLiteral("0"));
            e->setEnabled(!ticked);
        }
    }
}

// Fills just the fields of these pages; the rest of v stays as the caller passed it.
void PanelNetworkPages::readValues(sentrel::ConfigFormValues &v) const
{
    v.profileA.apn = EditAPN->text();
    v.profileA.user = EditUSER->text();
    v.profileA.password = EditPASS->text();
    fromArray(v.profileA.station1, EditPCN1IP);
    fromArray(v.profileA.station2, EditPCN2IP);
    v.profileB.apn = EditAPN2->text();
    v.profileB.user = EditUSER2->text();
    v.profileB.password = EditPASS2->text();
    fromArray(v.profileB.station1, Edit2PCN1IP);
    fromArray(v.profileB.station2, Edit2PCN2IP);
    fromArray(v.stationAddress, EditPCN);
    fromArray(v.gateway, EditGATE);
    fromArray(v.panelAddress, EditUNIT);
    v.dhcp = CheckBoxDHCP->isChecked();
}

void PanelNetworkPages::showAddresses(const sentrel::ConfigFormValues &v)
{
    EditAPN->setText(v.profileA.apn);
    EditUSER->setText(v.profileA.user);
    EditPASS->setText(v.profileA.password);
    toArray(EditPCN1IP, v.profileA.station1);
    toArray(EditPCN2IP, v.profileA.station2);
    EditAPN2->setText(v.profileB.apn);
    EditUSER2->setText(v.profileB.user);
    EditPASS2->setText(v.profileB.password);
    toArray(Edit2PCN1IP, v.profileB.station1);
    toArray(Edit2PCN2IP, v.profileB.station2);
    toArray(EditPCN, v.stationAddress);
    toArray(EditGATE, v.gateway);
    toArray(EditUNIT, v.panelAddress);
}

void PanelNetworkPages::showDhcp(bool dhcp)
{
    // The tick runs its reaction, which disables (or enables) the eight edits.
    CheckBoxDHCP->setChecked(dhcp);
    // setChecked emits nothing when the box already has this state, so the edits are set here
    // whether or not the reaction ran.
    for (QLineEdit *e : EditGATE)
        e->setEnabled(!dhcp);
    for (QLineEdit *e : EditUNIT)
        e->setEnabled(!dhcp);
}
