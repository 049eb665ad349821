// The RS485 address rows of the external loops window: which module sits at
// which address, and the external loops each module holds.
#include <QCheckBox>
#include <QComboBox>

#include <algorithm>
#include <iterator>

#include "common/vcl/vcl.h"
#include "sentrel/exchange/loopcodec.h"
#include "sentrel/ui/tmainform.h"
#include "sentrel/ui/tzentorform.h"

namespace mo = sentrel::moduleoptions;

namespace {

enum class Module { None, LoopExpansion, Output, AccessUnit };

// Goes by the text, not the index, because the same module can have different indexes:
// RebuildAddressRows uses item 1 for "ДГФ-6" at addresses 1 to 3 but item 0 at address 4. Any
// other text counts as an access unit, so without the index test an empty choice would be taken
// for one.
Module moduleOf(const QComboBox *combo)
{
    const QString text = combo->currentText();
    if (combo->currentIndex() < 0)
        return Module::None;
    if (text == QStringLiteral("ФЛНГ-8"))
        return Module::LoopExpansion;
    if (text == QStringLiteral("ДГФ-6"))
        return Module::Output;
    return Module::AccessUnit;
}

const QString kNeedsExpansionBefore = QStringLiteral("В предущем адресе должен быть ФЛНГ-8");
const QString kAllLoopsAllotted = QStringLiteral("Все ШС распределены, ДГФ-6 не может быть выбран");

// Mode-byte bits of a loop-expansion module at address 1, 2, 3.
constexpr int kExpansionBit1 = 2;

// What the addresses in front of a module hold, as its address's rules ask.
enum class Front { Any, ExpansionAt1, ExpansionAt2, NoExpansionAt1, NoExpansionAt2, OutputModuleAt1 };

// The loops after an output module's own: freed (unticked and enabled) or only unticked.
enum class Rest { None, Freed, Unticked };

// Both ends are included. The loop helpers skip a range that starts below 9, so the default 0
// touches no box.
struct Loops
{
    int first = 0; // 0: none
    int last = 0;
};

// A module chosen at an address: the first row of its address and kind
// whose front holds applies. A refusal shows its message and leaves the
// address without a choice; otherwise the module takes its loops.
struct Placement
{
    int address;
    Module module;
    Front front;
    const QString *refusal;
    Loops taken;
    Loops rest;
    Rest restIs;
};

// Order matters because the first fitting row wins. With "ФЛНГ-8" at addresses 1 and 2, two rows
// fit a "ДГФ-6" at address 3: the earlier gives loops 25-30, while the later would give 23-28 and
// cut into loops 17-24 of address 2. Rows with Front::Any therefore close their address and kind.
// "ФЛНГ-8" has no row beyond address 3.
const Placement kPlacements[] = {
    {1, Module::LoopExpansion, Front::Any, nullptr, {9, 16}, {}, Rest::None},
    {2, Module::LoopExpansion, Front::NoExpansionAt1, &kNeedsExpansionBefore, {}, {}, Rest::None},
    {2, Module::LoopExpansion, Front::Any, nullptr, {17, 24}, {}, Rest::None},
    {3, Module::LoopExpansion, Front::NoExpansionAt2, &kNeedsExpansionBefore, {}, {}, Rest::None},
    {3, Module::LoopExpansion, Front::Any, nullptr, {25, 32}, {}, Rest::None},
    {1, Module::Output, Front::Any, nullptr, {9, 14}, {15, 16}, Rest::Freed},
    {2, Module::Output, Front::ExpansionAt1, nullptr, {17, 22}, {23, 24}, Rest::Freed},
    {2, Module::Output, Front::OutputModuleAt1, nullptr, {15, 20}, {21, 24}, Rest::Unticked},
    {2, Module::Output, Front::Any, nullptr, {}, {}, Rest::None},
    {3, Module::Output, Front::ExpansionAt2, nullptr, {25, 30}, {31, 32}, Rest::Freed},
    {3, Module::Output, Front::ExpansionAt1, nullptr, {23, 28}, {29, 32}, Rest::Freed},
    {3, Module::Output, Front::Any, nullptr, {21, 26}, {27, 32}, Rest::Unticked},
    {4, Module::Output, Front::ExpansionAt1, &kAllLoopsAllotted, {}, {}, Rest::None},
    {4, Module::Output, Front::Any, nullptr, {27, 32}, {}, Rest::None},
};

} // namespace

// --------------------------------------------------------------- bits

bool TZentorForm::modeBit(int bit) const
{
    return (m_mainForm->ModeByte >> bit) & 1u;
}

void TZentorForm::setModeBit(int bit, bool on)
{
    const quint8 m = quint8(1u << bit);
    m_mainForm->ModeByte = on ? quint8(m_mainForm->ModeByte | m) : quint8(m_mainForm->ModeByte & ~m);
}

// The byte must lie inside ModuleOptionsRecord, since QByteArray::at() requires a valid index. For
// the per-address bytes the bit is address - 1.
bool TZentorForm::moduleBit(int byte, int bit) const
{
    return (quint8(m_mainForm->ModuleOptionsRecord.at(byte)) >> bit) & 1u;
}

void TZentorForm::setModuleBit(int byte, int bit, bool on)
{
    QByteArray &r = m_mainForm->ModuleOptionsRecord;
    const quint8 m = quint8(1u << bit);
    r[byte] = char(on ? quint8(r.at(byte)) | m : quint8(r.at(byte)) & ~m);
}

// Drops the output-module bit held in DeviceConfig, which setModuleBit does not reach; address 3
// masks out 1 << 2 = 4. A config too short to contain that byte is left as it is.
void TZentorForm::clearRecordModuleBit(int address)
{
    QByteArray &record = m_mainForm->DeviceConfig;
    if (record.size() <= sentrel::looprecord::kOutputModules)
        return;
    record[sentrel::looprecord::kOutputModules] =
        char(quint8(record.at(sentrel::looprecord::kOutputModules)) & ~(1u << (address - 1)));
}

// --------------------------------------------------------------- loops

void TZentorForm::allot(int address, Range r)
{
    for (int loop = r.first; loop >= 9 && loop <= r.last; ++loop) {
        loopBox(loop)->setChecked(true);
        loopBox(loop)->setEnabled(false);
    }
    // Kept so that releaseAddress can free these loops without deriving them from bits that may
    // have changed since. The index is the address itself, unlike the zero-based chboxAdr and
    // cmbAdr. A range already stored here is overwritten, not freed.
    m_allotted[size_t(address)] = r;
}

void TZentorForm::freeLoops(Range r)
{
    untickLoops(r);
    enableLoops(r);
}

void TZentorForm::untickLoops(Range r)
{
    for (int loop = r.first; loop >= 9 && loop <= r.last; ++loop)
        loopBox(loop)->setChecked(false);
}

void TZentorForm::enableLoops(Range r)
{
    for (int loop = r.first; loop >= 9 && loop <= r.last; ++loop)
        loopBox(loop)->setEnabled(true);
}

// Modules count from 1 and own eight consecutive entries in each of two blocks of m_controls:
// module 2 has entries 8 to 15, so controls 32 to 39 and 64 to 71. Disabling also unticks the
// boxes, while enabling leaves their ticks alone.
void TZentorForm::setModuleOptions(int module, bool enabled)
{
    std::vector<QCheckBox *> boxes = {cbRadioSoundDGF[size_t(module - 1)], cbRadioBeepDGF[size_t(module - 1)]};
    for (int n = 1; n <= 8; ++n) {
        const size_t entry = size_t(8 * (module - 1) + (n - 1));
        boxes.push_back(m_controls[24 + entry]);
        boxes.push_back(m_controls[56 + entry]);
    }
    for (QCheckBox *box : boxes) {
        if (!box)
            continue;
        if (!enabled)
            box->setChecked(false);
        box->setEnabled(enabled);
    }
}

// The module at an address leaves it: exactly the loops it was allotted are
// freed, and its mode and output-module bits go.
void TZentorForm::releaseAddress(int address)
{
    // Must run before the stored range is reset. The empty range left behind makes a repeated
    // release free nothing.
    freeLoops(m_allotted[size_t(address)]);
    m_allotted[size_t(address)] = Range();
    // Only addresses 1 to 3 have an expansion bit (2 to 4); for address 4 the sum would reach bit
    // 5, which is not one of them.
    if (address <= 3 && modeBit(kExpansionBit1 + address - 1))
        setModeBit(kExpansionBit1 + address - 1, false);
    // Two constants share a name here: the unqualified one is the highest address with an
    // output-module bit, the one in mo is the index of the byte holding those bits.
    if (address <= kOutputModules && moduleBit(mo::kOutputModules, address - 1)) {
        setModuleBit(mo::kOutputModules, address - 1, false);
        clearRecordModuleBit(address);
    }
}

// --------------------------------------------------------------- address rows

void TZentorForm::chboxAdrClick(int a)
{
    const size_t i = size_t(a - 1);
    if (chboxAdr[i]->isChecked()) {
        cmbAdr[i]->setEnabled(true);
        // The row in front is locked while this one is in use, since the loops given to an address
        // depend on the modules before it.
        if (a >= 2)
            cmbAdr[i - 1]->setEnabled(false);
        return;
    }
    if (a <= 4) {
        // The later addresses go first, so that each release still sees the
        // bits of the modules in front of it.
        for (int b = kAddresses; b > a; --b) {
            chboxAdr[size_t(b - 1)]->setChecked(false);
            chboxAdr[size_t(b - 1)]->setEnabled(false);
        }
        releaseAddress(a);
        // An index of -1 reads as Module::None, so cmbAdrChange does not take a combo emptied here
        // for a choice.
        for (int b = a; b <= kAddresses; ++b) {
            cmbAdr[size_t(b - 1)]->setCurrentIndex(-1);
            cmbAdr[size_t(b - 1)]->setEnabled(false);
        }
        if (a >= 2)
            cmbAdr[i - 1]->setEnabled(true);
        setModuleOptions(a, false);
        setModuleBit(mo::kZezAddresses, a - 1, false);
        return;
    }
    // Addresses above 4 are never allotted loops, so only the reader bit has to go.
    cmbAdr[i - 1]->setEnabled(true);
    setModuleBit(mo::kZezAddresses, a - 1, false);
    if (a < kAddresses)
        chboxAdr[i + 1]->setEnabled(false);
    cmbAdr[i]->setCurrentIndex(-1);
    cmbAdr[i]->setEnabled(false);
}

// Sends the choice to placeReader or placeModule. Index a is the box of address a + 1, which is
// opened only when the module was really placed, so a refusal does not unlock the next row.
void TZentorForm::cmbAdrChange(int a)
{
    const Module module = moduleOf(cmbAdr[size_t(a - 1)]);
    if (module == Module::None)
        return;
    if (module == Module::AccessUnit)
        placeReader(a);
    else if (placeModule(a, module == Module::LoopExpansion) && a <= kOutputModules)
        chboxAdr[size_t(a)]->setEnabled(true);
    update();
}

// A reader takes the address's place: the module that was there leaves with
// exactly its loops.
void TZentorForm::placeReader(int a)
{
    setModuleBit(mo::kZezAddresses, a - 1, true);
    if (a <= kOutputModules)
        setModuleOptions(a, false);
    releaseAddress(a);
    // A reader at address 4 empties all the rows behind it, then ticks and enables its own row
    // (index 3) again.
    if (a == 4) {
        for (int b = kAddresses; b >= 5; --b) {
            chboxAdr[size_t(b - 1)]->setChecked(false);
            chboxAdr[size_t(b - 1)]->setEnabled(false);
            cmbAdr[size_t(b - 1)]->setCurrentIndex(-1);
            cmbAdr[size_t(b - 1)]->setEnabled(false);
        }
        chboxAdr[3]->setChecked(true);
        chboxAdr[3]->setEnabled(true);
        cmbAdr[3]->setEnabled(true);
    }
    // Has to follow the reset above: for address 4 this is the box of address 5, which that loop
    // has just disabled.
    if (a < kAddresses)
        chboxAdr[size_t(a)]->setEnabled(true);
}

// Finds the row for this address, kind and front, then updates the bits so that the address holds
// one kind only: each branch sets its own bit and clears the other module's, and the reader bit
// goes in both. Returns true only if the module was placed.
bool TZentorForm::placeModule(int a, bool expansion)
{
    const Module module = expansion ? Module::LoopExpansion : Module::Output;
    // An output module clears the address's reader bit even where it is refused.
    if (!expansion)
        setModuleBit(mo::kZezAddresses, a - 1, false);
    const auto holds = [this](Front front) {
        switch (front) {
        case Front::Any:
            return true;
        case Front::ExpansionAt1:
            return modeBit(kExpansionBit1);
        case Front::ExpansionAt2:
            return modeBit(kExpansionBit1 + 1);
        case Front::NoExpansionAt1:
            return !modeBit(kExpansionBit1);
        case Front::NoExpansionAt2:
            return !modeBit(kExpansionBit1 + 1);
        case Front::OutputModuleAt1:
            return moduleBit(mo::kOutputModules, 0);
        }
        return false;
    };
    const auto row = std::find_if(std::begin(kPlacements), std::end(kPlacements), [&](const Placement &p) {
        return p.address == a && p.module == module && holds(p.front);
    });
    // Reached, for example, by "ФЛНГ-8" at address 4, where no loops are left for it.
    if (row == std::end(kPlacements))
        return false;
    // Returns before any module bit or loop changes, so what the address was allotted earlier
    // stays recorded.
    if (row->refusal) {
        corvalde::vcl::showMessage(*row->refusal, this);
        cmbAdr[size_t(a - 1)]->setCurrentIndex(-1);
        return false;
    }
    const Range taken{row->taken.first, row->taken.last};
    if (expansion) {
        setModeBit(kExpansionBit1 + a - 1, true);
        setModuleBit(mo::kOutputModules, a - 1, false);
        clearRecordModuleBit(a);
        setModuleBit(mo::kZezAddresses, a - 1, false);
        allot(a, taken);
        setModuleOptions(a, false);
        return true;
    }
    setModuleBit(mo::kOutputModules, a - 1, true);
    if (a <= 3)
        setModeBit(kExpansionBit1 + a - 1, false);
    setModuleOptions(a, true);
    allot(a, taken);
    // allot does not free the address's previous loops, so the row names the tail to give back.
    // Changing address 1 from "ФЛНГ-8" to "ДГФ-6" shrinks 9-16 to 9-14, and loops 15 and 16 are
    // freed here.
    const Range rest{row->rest.first, row->rest.last};
    if (row->restIs == Rest::Freed)
        freeLoops(rest);
    else if (row->restIs == Rest::Unticked)
        untickLoops(rest);
    return true;
}

// --------------------------------------------------------------- rebuild

void TZentorForm::RebuildAddressRows()
{
    // F tells of an expansion module, D of an output module and R of a reader. F and D need the
    // address limits applied below, as larger addresses would read unrelated bits.
    const auto F = [this](int a) { return modeBit(kExpansionBit1 + a - 1); };
    const auto D = [this](int a) { return moduleBit(mo::kOutputModules, a - 1); };
    const auto R = [this](int a) { return moduleBit(mo::kZezAddresses, a - 1); };
    // The record in hand decides what each address holds; nothing of an
    // earlier session is released from here.
    m_allotted.fill(Range());
    for (int a = 1; a <= kAddresses; ++a) {
        const size_t i = size_t(a - 1);
        const bool inUse = (a <= 3 && F(a)) || (a <= kOutputModules && D(a)) || R(a);
        if (!inUse) {
            chboxAdr[i]->setChecked(false);
            continue;
        }
        chboxAdr[i]->setChecked(true);
        if (a < kAddresses)
            chboxAdr[i + 1]->setEnabled(true);
        // Rows 1 to 3 use item 0 for the expansion module, 1 for the output module and 2 for the
        // reader. Row 4 takes no expansion module, so its items are 0 and 1.
        int item = -1;
        Range locked;
        switch (a) {
        case 1:
            if (F(1)) {
                item = 0;
                locked = {9, 16};
            } else if (D(1)) {
                item = 1;
                locked = {9, 14};
            } else {
                item = 2;
            }
            break;
        case 2:
            if (F(2)) {
                item = 0;
                locked = {17, 24};
            } else if (D(2) && F(1)) {
                item = 1;
                locked = {17, 22};
            } else if (D(2)) {
                item = 1;
                locked = {15, 20};
            }
            // Tested last so that the reader's item wins over a module's.
            if (R(2))
                item = 2;
            break;
        case 3:
            if (F(3)) {
                item = 0;
                // An expansion module at address 3 presupposes one at address 2, so row 2 is made
                // to show it too.
                cmbAdr[1]->setCurrentIndex(0);
                locked = {25, 32};
            } else if (D(3) && F(2)) {
                item = 1;
                locked = {25, 30};
            } else if (D(3)) {
                item = 1;
                locked = {21, 26};
            }
            if (R(3))
                item = 2;
            break;
        case 4:
            item = D(4) ? 0 : 1;
            if (D(4))
                locked = {27, 32};
            break;
        default:
            item = 0;
            break;
        }
        cmbAdr[i]->setCurrentIndex(item);
        // Unlike allot, this only disables the boxes and leaves their ticks unchanged.
        for (int loop = locked.first; loop >= 9 && loop <= locked.last; ++loop)
            loopBox(loop)->setEnabled(false);
        // Lets a later releaseAddress free the loops locked here; for a reader alone the range is
        // empty.
        m_allotted[size_t(a)] = locked;
    }
}
