#pragma once

#include <QObject>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QWidget;

namespace sentrel {
struct ConfigFormValues;
}

// The network pages of a configurator's main window: the two GSM pages with
// their access points and station addresses, and the Ethernet page with its
// addresses and DHCP box.
class PanelNetworkPages : public QObject
{
public:
    explicit PanelNetworkPages(QObject *parent);

    // Makes the pages on the window, each control under its name; the tab control is returned.
    QTabWidget *build(QWidget *window);
    void connectHandlers();

    QTabWidget *PageControl1 = nullptr;
    QWidget *GSM1 = nullptr;
    QWidget *GSM2 = nullptr;
    QWidget *Ethernet = nullptr;
    QLabel *Label54 = nullptr; // GSM2: "SIM карта в нижний слот"
    QLabel *Label55 = nullptr; // GSM1: "SIM карта в верхний слот"
    QLineEdit *EditAPN = nullptr;
    QLineEdit *EditUSER = nullptr;
    QLineEdit *EditPASS = nullptr;
    QLineEdit *EditAPN2 = nullptr;
    QLineEdit *EditUSER2 = nullptr;
    QLineEdit *EditPASS2 = nullptr;
    // Octet edits; element k is the edit numbered k + 1 (EditPCN1IP[0] is EditPCN1IP1).
    std::array<QLineEdit *, 4> EditPCN1IP{};
    std::array<QLineEdit *, 4> EditPCN2IP{};
    std::array<QLineEdit *, 4> Edit2PCN1IP{};
    std::array<QLineEdit *, 4> Edit2PCN2IP{};
    std::array<QLineEdit *, 4> EditPCN{};
    std::array<QLineEdit *, 4> EditGATE{};
    std::array<QLineEdit *, 4> EditUNIT{};
    QCheckBox *CheckBoxDHCP = nullptr;

    void CheckBoxDHCPClick();

    // The pages' part of the window's values (both profiles, the Ethernet
    // addresses and DHCP), and back: the addresses, then the DHCP tick.
    void readValues(sentrel::ConfigFormValues &values) const;
    void showAddresses(const sentrel::ConfigFormValues &values);
    void showDhcp(bool dhcp);
};
