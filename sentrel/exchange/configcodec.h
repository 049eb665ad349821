#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <array>

#include "sentrel/exchange/memoryimage.h"

namespace sentrel {

// Byte map of the common and network part of the settings record.
namespace record {
constexpr int kSerialNumber = 40;  // 32-bit big-endian
constexpr int kEthernetStation = 44;
constexpr int kEthernetPanel = 48;
constexpr int kEthernetGateway = 52;
constexpr int kModeByte = 56;
constexpr int kProfileA = 2480;
constexpr int kProfileB = 2576;
// Offsets inside a SIM profile.
constexpr int kStation1 = 0;
constexpr int kStation2 = 16;
constexpr int kApn = 32;
constexpr int kUser = 64;
constexpr int kPassword = 80;
constexpr int kStationFieldSize = 16;
constexpr int kApnFieldSize = 32;
constexpr int kUserFieldSize = 16;
constexpr int kApnMaxLength = 30;
constexpr int kUserMaxLength = 14;

// Mode byte bits.
constexpr quint8 kModeAnswersPing = 0x01;
constexpr quint8 kModeNoSimCard = 0x40;
constexpr quint8 kModeAutonomous = 0x80;
} // namespace record

// The texts of one SIM profile's edits: two monitoring-station addresses of
// four octet edits each, and the APN, user name and password.
struct SimProfileValues
{
    std::array<QString, 4> station1;
    std::array<QString, 4> station2;
    QString apn;
    QString user;
    QString password;

    bool operator==(const SimProfileValues &o) const
    {
        return station1 == o.station1 && station2 == o.station2 && apn == o.apn && user == o.user && password == o.password;
    }
};

// What the main window's common and network controls hold, as plain values.
// Profile A is the tab "GSM2" (lower SIM slot), profile B "GSM1" (upper slot).
struct ConfigFormValues
{
    QString serial;                       // EditSerial
    SimProfileValues profileA;            // EditPCN1IP*, EditPCN2IP*, EditAPN, EditUSER, EditPASS
    SimProfileValues profileB;            // Edit2PCN1IP*, Edit2PCN2IP*, EditAPN2, EditUSER2, EditPASS2
    std::array<QString, 4> stationAddress; // EditPCN1..EditPCN4 (Ethernet)
    std::array<QString, 4> panelAddress;   // EditUNIT1..EditUNIT4
    std::array<QString, 4> gateway;        // EditGATE1..EditGATE4
    int readerInterface = 0;               // rgTchWgd: 0 "Touch Memory", 1 "Wiegand"
    // Set by the decoder: panel address and gateway all "0" (CheckBoxDHCP ticked, the eight edits disabled).
    bool dhcp = false;

    bool operator==(const ConfigFormValues &o) const
    {
        return serial == o.serial && profileA == o.profileA && profileB == o.profileB && stationAddress == o.stationAddress
               && panelAddress == o.panelAddress && gateway == o.gateway && readerInterface == o.readerInterface
               && dhcp == o.dhcp;
    }
};

// Empties every text edit the decoder fills.
void ClearNetworkFields(ConfigFormValues &values);

// Run before every write and save. In autonomous mode passes and changes
// nothing; otherwise fails when any checked field is empty.
bool CheckInputFields(ConfigFormValues &values, bool autonomousMode);

// Splits a dotted address; each non-empty group gives one octet (low 8 bits).
QVector<quint8> ParseIpAddress(const QString &text);

// Controls to record. All or nothing: on a refused value (an octet above 255
// or not a number, a text longer than its field, a serial number that is not a
// number) returns false with a message and leaves the record as it was.
bool EncodeConfigFromForm(QByteArray &record, const ConfigFormValues &values, quint8 modeByte, bool autonomousMode,
                          const RecordLayout &layout, QString *error);

// Record to controls. Rewrites every non-digit among the first 15 bytes of
// each station-address field as "0" in the record itself, as the panel expects
// to get them back.
ConfigFormValues DecodeConfigToForm(QByteArray &record, const RecordLayout &layout);

} // namespace sentrel
