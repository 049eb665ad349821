#pragma once

#include <QByteArray>

#include <array>

namespace sentrel {

// Loop n (1..32) is bit n-1 of every 32-bit little-endian loop mask and entry
// n-1 of every 32-byte time table (seconds, 0 = no time chosen).
namespace looprecord {
constexpr int kInUse = 0;
constexpr int kTypeGuard = 4;         // type 0 "Охранный"
constexpr int kTypeAlarm = 8;         // type 1 "Тревожный снимаемый"
constexpr int kTypeAlarm24h = 12;     // type 2 "Тревожный круглосуточный"
constexpr int kReaction300ms = 16;    // one byte, loops 1-8
constexpr int kDelay = 17;
constexpr int kDisarmConfirm = 22;
constexpr int kPanelRelay = 27;
constexpr int kDisarmSound = 32;      // "Звук подтв. снятия"
constexpr int kArmSound = 36;         // "Звук по взятию/снятию"
constexpr int kDelayTimes = 2672;
constexpr int kDisarmConfirmTimes = 2704;
constexpr int kRelayTimes = 2736;
constexpr int kExtReaction300ms = 2768; // loops 9-32
constexpr int kTypeTechnical = 3124;  // type 3 "Технологический"
constexpr int kZezAddresses = 3128;   // bit a-1: an "Zez-УД" at RS485 address a
constexpr int kOutputModules = 3129;  // bits 0-3: a "ДГФ-6" at address 1-4
constexpr int kModuleRelay1 = 3130;   // module m at 3130 + 4(m-1)
constexpr int kModuleBeep1 = 3146;    // module m at 3146 + 4(m-1)
constexpr int kPanelBeep = 3162;
constexpr int kIndicators = 3166;     // 42 zone numbers, address a, indicator k at 6(a-1) + (k-1)
constexpr int kIndicatorCount = 42;
constexpr int kBeepTimes = 3208;
constexpr int kEnd = 3240;
} // namespace looprecord

// The two side records that hold loops 9-32 between read and write.
namespace loopoptions {
constexpr int kSize = 136;
constexpr int kTypeGuard = 4;
constexpr int kTypeAlarm = 8;
constexpr int kTypeAlarm24h = 12;
constexpr int kReaction300ms = 16;
constexpr int kDelay = 20;
constexpr int kDisarmConfirm = 24;
constexpr int kPanelRelay = 28;
constexpr int kDisarmSound = 32;
constexpr int kArmSound = 36;
constexpr int kDelayTimes = 40;
constexpr int kDisarmConfirmTimes = 72;
constexpr int kRelayTimes = 104;
} // namespace loopoptions

namespace moduleoptions {
constexpr int kSize = 117;
constexpr int kTypeTechnical = 0;
constexpr int kZezAddresses = 4;
constexpr int kOutputModules = 5; // bits 0-3
constexpr int kModuleRelay1 = 6;  // module m at 6 + 4(m-1)
constexpr int kModuleBeep1 = 22;  // module m at 22 + 4(m-1)
constexpr int kPanelBeep = 38;
constexpr int kIndicators = 42;
constexpr int kBeepTimes = 84;
constexpr int kFlags = 116; // bit 0 cleared when the external-loops window is created
} // namespace moduleoptions

// The time lists of one main-window loop: the delay and confirmation lists
// offer "30".."240", the relay and ВЗО lists "30".."240" and "255".
constexpr int kShortTimeItems = 8;
constexpr int kLongTimeItems = 9;
int LoopTimeOfItem(int item);         // 30, 60, ..., 240, 255; 0 for -1
int LoopTimeItem(int seconds, bool longList); // -1 when no item has that text

// What one of the main window's loops 1-8 holds. Items are -1 when none is chosen.
struct MainLoopValues
{
    int type = -1;                   // RadioGroupSHn: 0..3
    bool delay = false;              // cbShlfnD
    bool disarmSound = false;        // cbShlfnPPS
    bool armSound = false;           // cbShlfnPSound
    bool panelRelay = false;         // cbShlfnSound
    std::array<bool, 4> moduleRelay{}; // cbShlfnSoundDGF1..4
    bool panelBeep = false;          // cbShlfnBeepPPKO
    std::array<bool, 4> moduleBeep{};  // cbShlfnBeepDGF1..4
    bool reaction300ms = false;      // cbShlfn300ms
    bool disarmConfirm = false;      // cbShlfnPS
    int disarmConfirmTime = -1;      // cbShlfnPSTime
    int relayTime = -1;              // cbShlfnZTime
    int beepTime = -1;               // cbShlfnTimeBeep
    int delayTime = -1;              // cbShlfnDELAYTime

    bool operator==(const MainLoopValues &o) const;
    bool operator!=(const MainLoopValues &o) const { return !(*this == o); }
};

struct LoopFormValues
{
    std::array<MainLoopValues, 8> loops;  // loops 1-8
    std::array<bool, 24> externalInUse{}; // CheckBox9..CheckBox32 of the external-loops window

    bool operator==(const LoopFormValues &o) const { return loops == o.loops && externalInUse == o.externalInUse; }
};

// Controls and side records to the loop fields of the record (at least
// looprecord::kEnd bytes). Runs in every mode. Every option, type and module
// bit of loops 1-8 follows the page's controls (the side records' bits 0-7
// are ignored); the module bits of loops 9-32 come from the module side
// record and accumulate with what the record held.
void EncodeLoopsFromForm(QByteArray &record, const LoopFormValues &form, const QByteArray &loopOptions,
                         const QByteArray &moduleOptions);

// Loop fields to controls and side records. Every box and time list of loops
// 1-8 takes the record's bit and time; a time that matches no item of its
// list leaves that list's choice as it was.
void DecodeLoopsToForm(const QByteArray &record, LoopFormValues &form, QByteArray &loopOptions,
                       QByteArray &moduleOptions);

} // namespace sentrel
