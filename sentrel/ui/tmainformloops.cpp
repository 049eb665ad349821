// The loop pages of the main window and the window side of the loop codec.
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "common/vcl/radiogroup.h"
#include "common/vcl/vcl.h"
#include "sentrel/ui/sentrelforms.h"
#include "sentrel/ui/tmainform.h"
#include "sentrel/ui/tzentorform.h"

using namespace corvalde;

namespace {

// The position in this list is the loop type used throughout: RadioGroupSHClick switches on it and
// LoopValues passes it to the codec, so the order must not change.
const QStringList kLoopTypes = {QStringLiteral("Охранный"), QStringLiteral("Тревожный снимаемый"),
                                QStringLiteral("Тревожный круглосуточный"), QStringLiteral("Технологический")};
constexpr int kTypeTechnical = 3;
// Position of "255" in the long time list, the one the relay list is built with.
constexpr int kItem255 = 8;

// The texts come from the codec's own item-to-time function, so a list index means the same time
// in the window and in the codec, which exchange bare indexes.
QStringList timeItems(bool withLong)
{
    QStringList items;
    for (int item = 0; item < (withLong ? sentrel::kLongTimeItems : sentrel::kShortTimeItems); ++item)
        items << QString::number(sentrel::LoopTimeOfItem(item));
    return items;
}

// Callers append any suffix after the number is put in: loop 3 with "300ms" gives "cbShlf3300ms".
QString loopName(const char *pattern, int n)
{
    return QString::fromLatin1(pattern).arg(n);
}

// Unticking a ticked box emits toggled, so the time list that depends on it is cleared by its
// handler as well.
void off(QCheckBox *box)
{
    box->setChecked(false);
    box->setEnabled(false);
}

// Index -1 means no time chosen, and LoopValues passes it on as it is.
void clearList(QComboBox *list)
{
    list->setEnabled(false);
    list->setCurrentIndex(-1);
}

} // namespace

// Creates the controls of loop n, 1 to 8, and stores them in Loop. The object names given here are
// the ones BuildLoopControlTables searches for, so a name changed in one place must change in the
// other.
QWidget *TMainForm::buildLoopPage(int n, QWidget *page)
{
    LoopControls &c = Loop[size_t(n - 1)];
    const auto box = [&](const QString &suffix, const QString &caption, QWidget *parent) {
        auto *b = new QCheckBox(caption, parent);
        b->setObjectName(loopName("cbShlf%1", n) + suffix);
        return b;
    };
    const auto list = [&](const char *pattern, bool withLong, QWidget *parent) {
        auto *l = new QComboBox(parent);
        l->setObjectName(loopName(pattern, n));
        l->addItems(timeItems(withLong));
        // Undoes the selection of the first item that Qt makes when an empty combo box is filled.
        l->setCurrentIndex(-1);
        l->setEnabled(false);
        return l;
    };

    c.RadioGroupSH = new vcl::RadioGroup(QStringLiteral("Тип шлейфа"), kLoopTypes, page);
    c.RadioGroupSH->setObjectName(loopName("RadioGroupSH%1", n));
    c.RadioGroupSH->setItemIndex(0);

    auto *options = new QGroupBox(QStringLiteral("Настройки шлейфа"), page);
    auto *grid = new QGridLayout(options);
    c.D = box(QStringLiteral("D"), QStringLiteral("Задержка на вход/выход "), options);
    c.PPS = box(QStringLiteral("PPS"), QStringLiteral("Звук подтв. снятия"), options);
    c.PSound = box(QStringLiteral("PSound"), QStringLiteral("Звук по взятию/снятию"), options);
    c.Sound = box(QStringLiteral("Sound"), QStringLiteral("Включить реле ППКО"), options);
    c.ms300 = box(QStringLiteral("300ms"), QStringLiteral("Время реакции 300 мс"), options);
    c.PS = box(QStringLiteral("PS"), QStringLiteral("Подтверждение снятия"), options);
    c.BeepPPKO = box(QStringLiteral("BeepPPKO"), QStringLiteral("Включить ВЗО ППКО"), options);
    for (int m = 1; m <= 4; ++m) {
        QCheckBox *relay = box(QStringLiteral("SoundDGF%1").arg(m),
                               QStringLiteral("Включить реле ДГФ%1").arg(m), options);
        QCheckBox *beep = box(QStringLiteral("BeepDGF%1").arg(m),
                              QStringLiteral("Включить ВЗО ДГФ%1").arg(m), options);
        // The module boxes start disabled. EnableOutputModuleOptions enables those of modules
        // present, and SetLoopValues those ticked in the record.
        relay->setEnabled(false);
        beep->setEnabled(false);
        c.SoundDGF[size_t(m - 1)] = relay;
        c.BeepDGF[size_t(m - 1)] = beep;
    }
    // The relay and sounder lists offer the long range of times, the confirmation and delay lists
    // the short one.
    c.ZTime = list("cbShlf%1ZTime", true, options);
    c.TimeBeep = list("cbShlf%1TimeBeep", true, options);
    c.PSTime = list("cbShlf%1PSTime", false, options);
    c.DELAYTime = list("cbShlf%1DELAYTime", false, options);

    const QList<QCheckBox *> left = {c.D, c.PS, c.PPS, c.PSound, c.ms300, c.Sound, c.BeepPPKO};
    for (int row = 0; row < left.size(); ++row)
        grid->addWidget(left[row], row, 0);
    // Column 1 takes the four relay boxes in rows 0 to 3 and the four sounder boxes in rows 4 to
    // 7.
    for (int m = 0; m < 4; ++m) {
        grid->addWidget(c.SoundDGF[size_t(m)], m, 1);
        grid->addWidget(c.BeepDGF[size_t(m)], m + 4, 1);
    }
    // The captions' two lines joined by a blank: one line reads whole at any font.
    const std::pair<QString, QComboBox *> lists[] = {
        {QStringLiteral("Время работы реле, сек"), c.ZTime},
        {QStringLiteral("Время работы ВЗО, сек"), c.TimeBeep},
        {QStringLiteral("Время подтв. снятия, сек"), c.PSTime},
        {QStringLiteral("Время задержки на вход/выход, сек"), c.DELAYTime},
    };
    int row = 0;
    for (const auto &l : lists) {
        grid->addWidget(new QLabel(l.first, options), row, 2);
        grid->addWidget(l.second, row, 3);
        ++row;
    }

    auto *layout = new QHBoxLayout(page);
    layout->addWidget(c.RadioGroupSH);
    layout->addWidget(options, 1);
    return page;
}

// Needs the pages built, as it takes the controls from Loop. The loop number is captured by value,
// so each handler keeps its own.
void TMainForm::connectLoopHandlers()
{
    for (int n = 1; n <= 8; ++n) {
        LoopControls &c = Loop[size_t(n - 1)];
        connect(c.RadioGroupSH, &vcl::RadioGroup::click, this, [this, n] { RadioGroupSHClick(n); });
        connect(c.PS, &QCheckBox::toggled, this, [this, n] { cbShlfPSClick(n); });
        connect(c.D, &QCheckBox::toggled, this, [this, n] { cbShlfDClick(n); });
        // The panel's relay box and the four module relay boxes share one time list, so a change
        // of any of them runs the same check over the five; the sounder boxes below work likewise.
        for (QCheckBox *b : {c.Sound, c.SoundDGF[0], c.SoundDGF[1], c.SoundDGF[2], c.SoundDGF[3]})
            connect(b, &QCheckBox::toggled, this, [this, n] { cbShlfSoundClick(n); });
        for (QCheckBox *b : {c.BeepPPKO, c.BeepDGF[0], c.BeepDGF[1], c.BeepDGF[2], c.BeepDGF[3]})
            connect(b, &QCheckBox::toggled, this, [this, n] { cbShlfBeepPPKOClick(n); });
    }
}

// Reaction to a choice of type. Unlike ShowLoopEnabling it changes ticks too, so options that the
// new type does not allow are dropped. The module boxes are left as they are.
void TMainForm::RadioGroupSHClick(int n)
{
    LoopControls &c = Loop[size_t(n - 1)];
    switch (c.RadioGroupSH->itemIndex()) {
    case 0:
        c.D->setEnabled(true);
        // Drops the tick that the "Технологический" type forces. If no module relay is ticked
        // either, cbShlfSoundClick then clears the relay time.
        c.Sound->setChecked(false);
        c.Sound->setEnabled(true);
        c.BeepPPKO->setEnabled(true);
        c.PSound->setEnabled(true);
        c.ms300->setEnabled(true);
        c.PS->setEnabled(true);
        c.PPS->setEnabled(true);
        c.ZTime->setEnabled(false);
        break;
    case 1:
        // Unticking the delay box also clears its time list through cbShlfDClick.
        for (QCheckBox *b : {c.D, c.Sound, c.BeepPPKO, c.PSound, c.ms300})
            off(b);
        // These two stay usable for this type but start unticked, and a cleared PS box takes its
        // time with it.
        for (QCheckBox *b : {c.PS, c.PPS}) {
            b->setEnabled(true);
            b->setChecked(false);
        }
        c.ZTime->setEnabled(false);
        break;
    case 2:
        for (QCheckBox *b : {c.D, c.Sound, c.BeepPPKO, c.PSound, c.ms300, c.PS, c.PPS})
            off(b);
        c.ZTime->setEnabled(false);
        break;
    case kTypeTechnical:
        off(c.D);
        // The tick enables the relay time list; the type then fixes it at "255".
        c.Sound->setChecked(true);
        // Disabled after being ticked, so the user cannot take the forced tick away.
        c.Sound->setEnabled(false);
        if (n == 3)
            c.BeepPPKO->setEnabled(false);
        for (QCheckBox *b : {c.PSound, c.ms300, c.PS, c.PPS})
            off(b);
        c.ZTime->setEnabled(false);
        // Set after the tick, whose handler only enables the list and chooses no time. A disabled
        // combo box still accepts an index set by code.
        c.ZTime->setCurrentIndex(kItem255);
        break;
    default:
        break;
    }
}

// Enabled states only, ticks untouched: the boxes as the loop's type gives
// them (a sounder box of a "Технологический" loop stays usable but on loop
// 3), each time list as its boxes' reaction leaves it.
void TMainForm::ShowLoopEnabling(int n)
{
    LoopControls &c = Loop[size_t(n - 1)];
    const int type = c.RadioGroupSH->itemIndex();
    // With no type selected the boxes that depend on it keep their state; only the time lists are
    // worked out.
    if (type >= 0) {
        const bool guard = type == 0;
        const bool confirm = type <= 1;
        c.D->setEnabled(guard);
        c.Sound->setEnabled(guard);
        // For type 3 this gives false on loop 3 and true on loop 4.
        c.BeepPPKO->setEnabled(guard || (type == kTypeTechnical && n != 3));
        c.PSound->setEnabled(guard);
        c.ms300->setEnabled(guard);
        c.PS->setEnabled(confirm);
        c.PPS->setEnabled(confirm);
    }
    bool relay = c.Sound->isChecked();
    bool beep = c.BeepPPKO->isChecked();
    for (size_t m = 0; m < 4; ++m) {
        relay = relay || c.SoundDGF[m]->isChecked();
        beep = beep || c.BeepDGF[m]->isChecked();
    }
    // A "Технологический" loop has its relay box ticked, yet its time is fixed, so the list stays
    // disabled.
    c.ZTime->setEnabled(relay && type != kTypeTechnical);
    c.TimeBeep->setEnabled(beep);
    c.PSTime->setEnabled(c.PS->isChecked());
    c.DELAYTime->setEnabled(c.D->isChecked());
}

// Ticking only opens the list and leaves its item alone; after an earlier untick that is no item,
// until the user picks one.
void TMainForm::cbShlfPSClick(int n)
{
    LoopControls &c = Loop[size_t(n - 1)];
    if (c.PS->isChecked())
        c.PSTime->setEnabled(true);
    else
        clearList(c.PSTime);
}

void TMainForm::cbShlfDClick(int n)
{
    LoopControls &c = Loop[size_t(n - 1)];
    if (c.D->isChecked())
        c.DELAYTime->setEnabled(true);
    else
        clearList(c.DELAYTime);
}

// The time is cleared only when the last of the five boxes is unticked. With the panel relay off
// and DGF2 still on, the list stays enabled with its time.
void TMainForm::cbShlfSoundClick(int n)
{
    LoopControls &c = Loop[size_t(n - 1)];
    bool any = c.Sound->isChecked();
    for (QCheckBox *b : c.SoundDGF)
        any = any || b->isChecked();
    if (any)
        c.ZTime->setEnabled(true);
    else
        clearList(c.ZTime);
}

void TMainForm::cbShlfBeepPPKOClick(int n)
{
    LoopControls &c = Loop[size_t(n - 1)];
    bool any = c.BeepPPKO->isChecked();
    for (QCheckBox *b : c.BeepDGF)
        any = any || b->isChecked();
    if (any)
        c.TimeBeep->setEnabled(true);
    else
        clearList(c.TimeBeep);
}

// Bit m of the module byte stands for module m + 1: a value of 5 enables the DGF1 and DGF3 boxes
// on all eight loops and disables the others. Ticks are not changed. ModuleOptionsRecord must
// already hold that byte, as at() does not allow an index past the end.
void TMainForm::EnableOutputModuleOptions()
{
    const quint8 modules = quint8(ModuleOptionsRecord.at(sentrel::moduleoptions::kOutputModules));
    for (LoopControls &c : Loop) {
        for (int m = 0; m < 4; ++m) {
            const bool present = (modules >> m) & 1u;
            c.SoundDGF[size_t(m)]->setEnabled(present);
            c.BeepDGF[size_t(m)]->setEnabled(present);
        }
    }
}

// Fills the codec's table by object name rather than from Loop. findChild gives null for a name it
// does not find, and LoopValues and SetLoopValues use the pointers unchecked, so each name here
// must match one set in buildLoopPage.
void TMainForm::BuildLoopControlTables()
{
    for (int n = 1; n <= 8; ++n) {
        LoopControls &t = m_loopTable[size_t(n - 1)];
        const auto box = [&](const QString &suffix) { return findChild<QCheckBox *>(loopName("cbShlf%1", n) + suffix); };
        const auto list = [&](const QString &suffix) { return findChild<QComboBox *>(loopName("cbShlf%1", n) + suffix); };
        t.RadioGroupSH = findChild<vcl::RadioGroup *>(loopName("RadioGroupSH%1", n));
        t.D = box(QStringLiteral("D"));
        t.PPS = box(QStringLiteral("PPS"));
        t.PSound = box(QStringLiteral("PSound"));
        t.Sound = box(QStringLiteral("Sound"));
        for (int m = 0; m < 4; ++m) {
            t.SoundDGF[size_t(m)] = box(QStringLiteral("SoundDGF%1").arg(m + 1));
            t.BeepDGF[size_t(m)] = box(QStringLiteral("BeepDGF%1").arg(m + 1));
        }
        t.BeepPPKO = box(QStringLiteral("BeepPPKO"));
        t.ms300 = box(QStringLiteral("300ms"));
        t.PS = box(QStringLiteral("PS"));
        t.PSTime = list(QStringLiteral("PSTime"));
        t.ZTime = list(QStringLiteral("ZTime"));
        t.TimeBeep = list(QStringLiteral("TimeBeep"));
        t.DELAYTime = list(QStringLiteral("DELAYTime"));
    }
}

void TMainForm::BuildExtLoopControlTables()
{
    // Cleared first so that no pointers remain from an earlier call; null entries send LoopValues
    // and SetLoopValues to m_externalInUse. Index 0 is loop 9.
    m_extLoopTable.fill(nullptr);
    if (m_forms && m_forms->ZentorForm)
        m_extLoopTable = m_forms->ZentorForm->CheckBox;
}

// Reads the window through the two tables, so both must be built just before. List indexes go out
// as they are, -1 included.
sentrel::LoopFormValues TMainForm::LoopValues()
{
    sentrel::LoopFormValues v;
    for (size_t i = 0; i < 8; ++i) {
        const LoopControls &c = m_loopTable[i];
        sentrel::MainLoopValues &l = v.loops[i];
        l.type = c.RadioGroupSH->itemIndex();
        l.delay = c.D->isChecked();
        l.disarmSound = c.PPS->isChecked();
        l.armSound = c.PSound->isChecked();
        l.panelRelay = c.Sound->isChecked();
        l.panelBeep = c.BeepPPKO->isChecked();
        for (size_t m = 0; m < 4; ++m) {
            l.moduleRelay[m] = c.SoundDGF[m]->isChecked();
            l.moduleBeep[m] = c.BeepDGF[m]->isChecked();
        }
        l.reaction300ms = c.ms300->isChecked();
        l.disarmConfirm = c.PS->isChecked();
        l.disarmConfirmTime = c.PSTime->currentIndex();
        l.relayTime = c.ZTime->currentIndex();
        l.beepTime = c.TimeBeep->currentIndex();
        l.delayTime = c.DELAYTime->currentIndex();
    }
    // Takes the live box when the external loops window exists, otherwise the tick remembered from
    // the last SetLoopValues.
    for (size_t i = 0; i < 24; ++i)
        v.externalInUse[i] = m_extLoopTable[i] ? m_extLoopTable[i]->isChecked() : m_externalInUse[i];
    return v;
}

// The type goes first: its reactions tick and untick option boxes, which the
// record's bits then overwrite, so a read never changes a loop's options.
void TMainForm::SetLoopValues(const sentrel::LoopFormValues &v)
{
    for (size_t i = 0; i < 8; ++i) {
        const LoopControls &c = m_loopTable[i];
        const sentrel::MainLoopValues &l = v.loops[i];
        c.RadioGroupSH->setItemIndex(l.type);
        c.D->setChecked(l.delay);
        c.PPS->setChecked(l.disarmSound);
        c.PSound->setChecked(l.armSound);
        c.Sound->setChecked(l.panelRelay);
        c.BeepPPKO->setChecked(l.panelBeep);
        for (size_t m = 0; m < 4; ++m) {
            c.SoundDGF[m]->setChecked(l.moduleRelay[m]);
            c.BeepDGF[m]->setChecked(l.moduleBeep[m]);
        }
        c.ms300->setChecked(l.reaction300ms);
        c.PS->setChecked(l.disarmConfirm);
        // A module box ticked in the record is enabled even if the module is absent, so the user
        // can still untick it. Nothing is disabled here.
        for (size_t m = 0; m < 4; ++m) {
            if (l.moduleRelay[m])
                c.SoundDGF[m]->setEnabled(true);
            if (l.moduleBeep[m])
                c.BeepDGF[m]->setEnabled(true);
        }
        // The times follow the ticks, because unticking a box clears its list and would wipe a
        // time set earlier.
        c.PSTime->setCurrentIndex(l.disarmConfirmTime);
        c.ZTime->setCurrentIndex(l.relayTime);
        c.TimeBeep->setCurrentIndex(l.beepTime);
        c.DELAYTime->setCurrentIndex(l.delayTime);
        // Handlers run only on a tick that changes, so the enabled states are worked out afresh
        // from the final values. The call takes loop numbers from 1.
        ShowLoopEnabling(int(i) + 1);
    }
    for (size_t i = 0; i < 24; ++i) {
        if (m_extLoopTable[i])
            m_extLoopTable[i]->setChecked(v.externalInUse[i]);
        // Remembered even when the box exists, so the ticks are still there for a later call made
        // without the window.
        m_externalInUse[i] = v.externalInUse[i];
    }
}

void TMainForm::EncodeLoopsFromForm()
{
    BuildLoopControlTables();
    BuildExtLoopControlTables();
    // The qualified name is needed: inside the class the plain one would find this method instead
    // of the codec's function.
    sentrel::EncodeLoopsFromForm(DeviceConfig, LoopValues(), LoopOptionsRecord, ModuleOptionsRecord);
}

void TMainForm::DecodeLoopsToForm()
{
    BuildLoopControlTables();
    BuildExtLoopControlTables();
    // Decoding starts from what the window shows, so a value the codec does not set goes back
    // unchanged.
    sentrel::LoopFormValues values = LoopValues();
    sentrel::DecodeLoopsToForm(DeviceConfig, values, LoopOptionsRecord, ModuleOptionsRecord);
    SetLoopValues(values);
}
