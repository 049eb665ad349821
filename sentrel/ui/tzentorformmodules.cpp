// The RS485 address rows of the external loops window: which module sits at
// which address, and the external loops each module holds.
#include <QCheckBox>
#include <QComboBox>

#include "common/vcl/vcl.h"
#include "sentrel/exchange/loopcodec.h"
#include "sentrel/ui/tmainform.h"
#include "sentrel/ui/tzentorform.h"

namespace mo = sentrel::moduleoptions;

namespace {

enum class Module { None, LoopExpansion, Output, AccessUnit };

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
    freeLoops(m_allotted[size_t(address)]);
    m_allotted[size_t(address)] = Range();
    if (address <= 3 && modeBit(kExpansionBit1 + address - 1))
        setModeBit(kExpansionBit1 + address - 1, false);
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
    cmbAdr[i - 1]->setEnabled(true);
    setModuleBit(mo::kZezAddresses, a - 1, false);
    if (a < kAddresses)
        chboxAdr[i + 1]->setEnabled(false);
    cmbAdr[i]->setCurrentIndex(-1);
    cmbAdr[i]->setEnabled(false);
}

void TZentorForm::cmbAdrChange(int a)
{
    const Module module = moduleOf(cmbAdr[size_t(a - 1)]);
    if (module == Module::None)
        return;
    bool accepted = true;
    if (module == Module::AccessUnit) {
        // A reader takes the address's place: the module that was there
        // leaves with exactly its loops.
        setModuleBit(mo::kZezAddresses, a - 1, true);
        if (a <= kOutputModules)
            setModuleOptions(a, false);
        releaseAddress(a);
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
        if (a < kAddresses)
            chboxAdr[size_t(a)]->setEnabled(true);
        update();
        return;
    }

    const bool expansion = module == Module::LoopExpansion;
    switch (a) {
    case 1:
        if (expansion) {
            setModeBit(2, true);
            setModuleBit(mo::kOutputModules, 0, false);
            clearRecordModuleBit(1);
            setModuleBit(mo::kZezAddresses, 0, false);
            allot(1, {9, 16});
            setModuleOptions(1, false);
        } else {
            setModuleBit(mo::kOutputModules, 0, true);
            setModeBit(2, false);
            setModuleBit(mo::kZezAddresses, 0, false);
            allot(1, {9, 14});
            freeLoops({15, 16});
            setModuleOptions(1, true);
        }
        break;
    case 2:
        if (expansion) {
            if (!modeBit(2)) {
                corvalde::vcl::showMessage(kNeedsExpansionBefore, this);
                cmbAdr[1]->setCurrentIndex(-1);
                accepted = false;
                break;
            }
            setModeBit(3, true);
            setModuleBit(mo::kOutputModules, 1, false);
            clearRecordModuleBit(2);
            setModuleBit(mo::kZezAddresses, 1, false);
            allot(2, {17, 24});
            setModuleOptions(2, false);
        } else {
            setModuleBit(mo::kOutputModules, 1, true);
            setModeBit(3, false);
            setModuleBit(mo::kZezAddresses, 1, false);
            setModuleOptions(2, true);
            if (modeBit(2)) {
                allot(2, {17, 22});
                freeLoops({23, 24});
            } else if (moduleBit(mo::kOutputModules, 0)) {
                allot(2, {15, 20});
                untickLoops({21, 24});
            } else {
                m_allotted[2] = Range();
            }
        }
        break;
    case 3:
        if (expansion) {
            if (!modeBit(3)) {
                corvalde::vcl::showMessage(kNeedsExpansionBefore, this);
                cmbAdr[2]->setCurrentIndex(-1);
                accepted = false;
                break;
            }
            setModeBit(4, true);
            setModuleBit(mo::kOutputModules, 2, false);
            clearRecordModuleBit(3);
            setModuleBit(mo::kZezAddresses, 2, false);
            allot(3, {25, 32});
            setModuleOptions(3, false);
        } else {
            setModuleBit(mo::kOutputModules, 2, true);
            setModeBit(4, false);
            setModuleBit(mo::kZezAddresses, 2, false);
            setModuleOptions(3, true);
            if (modeBit(3)) {
                allot(3, {25, 30});
                freeLoops({31, 32});
            } else if (modeBit(2)) {
                allot(3, {23, 28});
                freeLoops({29, 32});
            } else {
                allot(3, {21, 26});
                untickLoops({27, 32});
            }
        }
        break;
    case 4:
        setModuleBit(mo::kZezAddresses, 3, false);
        if (modeBit(2)) {
            corvalde::vcl::showMessage(kAllLoopsAllotted, this);
            cmbAdr[3]->setCurrentIndex(-1);
            accepted = false;
            break;
        }
        setModuleOptions(4, true);
        setModuleBit(mo::kOutputModules, 3, true);
        allot(4, {27, 32});
        chboxAdr[4]->setEnabled(true);
        break;
    default:
        break;
    }
    if (accepted && a <= 3)
        chboxAdr[size_t(a)]->setEnabled(true);
    update();
}

// --------------------------------------------------------------- rebuild

void TZentorForm::RebuildAddressRows()
{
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
            if (R(2))
                item = 2;
            break;
        case 3:
            if (F(3)) {
                item = 0;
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
        for (int loop = locked.first; loop >= 9 && loop <= locked.last; ++loop)
            loopBox(loop)->setEnabled(false);
        m_allotted[size_t(a)] = locked;
    }
}
