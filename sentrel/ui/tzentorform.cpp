/*
 * Keeps two byte records of the main window in step with the widgets, one loop at a time.
 * m_current is the bit number that links them: ShowRadioLoop sets it and loads the boxes from the
 * masks, and the option, type and time handlers write straight back to that bit or time byte.
 * Ticks set by code fire the handlers too, so m_restoring mutes them during a load, while
 * RadioGroupRadioSHClick relies on them to clear dependent bits and times. The records must have
 * their full size before a loop is shown, which FormCreate arranges through ClearSideRecords.
 */
#include "sentrel/ui/tzentorform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/ui/screenfit.h"
#include "common/vcl/radiogroup.h"
#include "common/vcl/vcl.h"
#include "sentrel/exchange/loopcodec.h"
#include "sentrel/ui/tmainform.h"

using corvalde::vcl::named;
namespace lo = sentrel::loopoptions;
namespace mo = sentrel::moduleoptions;

namespace {

// Item index of the fourth loop type in RadioGroupRadioSH. Its mask lies in the module record,
// unlike the other three, which lie in the loop record, so code that changes a type has to touch
// both.
constexpr int kTypeTechnical = 3;
// Position in the long time list that is selected when 255 is stored for a technical loop. It has
// to agree with the list's item order, because ShowRadioLoop later derives the position from the
// stored byte.
constexpr int kItem255 = 8;

// Reads four bytes as a little-endian number by starting at the highest one. Bytes 00 01 00 00
// give 0x00000100, which is bit 8, loop 9. The quint8 cast keeps a byte of 0x80 or more from being
// sign-extended over the bits already gathered.
quint32 maskAt(const QByteArray &record, int offset)
{
    quint32 v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | quint8(record.at(offset + i));
    return v;
}

// Changes one bit and leaves the other 31 alone, in the same byte order as maskAt. Bit 8 is mask
// 0x01 of byte offset + 1, and bit 31 is mask 0x80 of byte offset + 3. The record must already
// reach that byte.
void setMaskBit(QByteArray &record, int offset, int bit, bool on)
{
    const int byte = offset + bit / 8;
    const quint8 m = quint8(1u << (bit % 8));
    record[byte] = char(on ? quint8(record.at(byte)) | m : quint8(record.at(byte)) & ~m);
}

bool maskBit(const QByteArray &record, int offset, int bit)
{
    return (maskAt(record, offset) >> bit) & 1u;
}

// Fills the list from the item-to-seconds table, so an item's position can be translated back by
// LoopTimeItem. withLong sets how many items there are and must match the flag given to
// LoopTimeItem for the same list. The list starts disabled with no choice, until a loop is shown
// or an option turns it on.
QComboBox *timeList(const QString &name, bool withLong, QWidget *parent)
{
    auto *list = named(new QComboBox(parent), name);
    list->setEditable(true);
    for (int item = 0; item < (withLong ? sentrel::kLongTimeItems : sentrel::kShortTimeItems); ++item)
        list->addItem(QString::number(sentrel::LoopTimeOfItem(item)));
    list->setCurrentIndex(-1);
    list->setEnabled(false);
    return list;
}

void clearList(QComboBox *list)
{
    list->setEnabled(false);
    list->setCurrentIndex(-1);
}

} // namespace

TZentorForm::TZentorForm(TMainForm *mainForm, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint), m_mainForm(mainForm)
{
    setObjectName(QStringLiteral("ZentorForm"));
    setWindowTitle(QStringLiteral("Настройка параметров внешних шлейфов"));
    // The order matters. buildForm selects the first list row while nothing is connected, so no
    // handler reads the records before they have their size; FormCreate then sizes them and shows
    // the first loop.
    buildForm();
    connectHandlers();
    FormCreate();
}

QCheckBox *TZentorForm::optionBox(const QString &name, const QString &caption, QWidget *parent)
{
    return named(new QCheckBox(caption, parent), name);
}

void TZentorForm::buildForm()
{
    GroupBox1 = named(new QGroupBox(QStringLiteral("Используемые шлейфы"), this), QStringLiteral("GroupBox1"));
    auto *loops = new QGridLayout(GroupBox1);
    for (int i = 0; i < kExternalLoops; ++i) {
        CheckBox[size_t(i)] = optionBox(QStringLiteral("CheckBox%1").arg(i + 9), QStringLiteral("ШС%1").arg(i + 9),
                                        GroupBox1);
        // Three columns of eight, filled downwards: i = 10 is ШС19 and lands in row 2 of column 1.
        loops->addWidget(CheckBox[size_t(i)], i % 8, i / 8);
    }

    ListBoxRadioSH = named(new QListWidget(this), QStringLiteral("ListBoxRadioSH"));
    for (int i = 0; i < kExternalLoops; ++i)
        ListBoxRadioSH->addItem(QStringLiteral("ШС%1").arg(i + 9));
    ListBoxRadioSH->setCurrentRow(0);
    ListBoxRadioSH->setMaximumWidth(ListBoxRadioSH->fontMetrics().horizontalAdvance(QStringLiteral("ШС32")) * 3);
    LabelRadioSH = named(new QLabel(QStringLiteral("ШС9"), this), QStringLiteral("LabelRadioSH"));
    QFont bold = LabelRadioSH->font();
    bold.setBold(true);
    LabelRadioSH->setFont(bold);

    RadioGroupRadioSH = named(new corvalde::vcl::RadioGroup(
                                  QStringLiteral("Тип шлейфа"),
                                  {QStringLiteral("Охранный"), QStringLiteral("Тревожный снимаемый"),
                                   QStringLiteral("Тревожный круглосуточный"), QStringLiteral("Технологический")},
                                  this),
                              QStringLiteral("RadioGroupRadioSH"));

    GroupBoxRadioSH = named(new QGroupBox(QStringLiteral("Настройки шлейфа"), this), QStringLiteral("GroupBoxRadioSH"));
    cbRadioPSound = optionBox(QStringLiteral("cbRadioPSound"), QStringLiteral("Звук по взятию/снятию"), GroupBoxRadioSH);
    cbRadioSound = optionBox(QStringLiteral("cbRadioSound"), QStringLiteral("Включить реле ППКО"), GroupBoxRadioSH);
    cbRadioBeepPPKO = optionBox(QStringLiteral("cbRadioBeepPPKO"), QStringLiteral("Включить ВЗО ППКО"), GroupBoxRadioSH);
    for (int m = 1; m <= kOutputModules; ++m) {
        QCheckBox *relay = optionBox(QStringLiteral("cbRadioSoundDGF%1").arg(m),
                                     QStringLiteral("Включить реле ДГФ%1").arg(m), GroupBoxRadioSH);
        QCheckBox *beep = optionBox(QStringLiteral("cbRadioBeepDGF%1").arg(m),
                                    QStringLiteral("Включить ВЗО ДГФ%1").arg(m), GroupBoxRadioSH);
        // The module boxes stay disabled until ShowRadioLoop finds their module's bit in the
        // output-module byte.
        relay->setEnabled(false);
        beep->setEnabled(false);
        cbRadioSoundDGF[size_t(m - 1)] = relay;
        cbRadioBeepDGF[size_t(m - 1)] = beep;
    }
    cbRadio300ms = optionBox(QStringLiteral("cbRadio300ms"), QStringLiteral("Время реакции 300 мс"), GroupBoxRadioSH);
    cbRadioPS = optionBox(QStringLiteral("cbRadioPS"), QStringLiteral("Подтверждение снятия"), GroupBoxRadioSH);
    cbRadioPPS = optionBox(QStringLiteral("cbRadioPPS"), QStringLiteral("Звук подтв. снятия"), GroupBoxRadioSH);
    cbRadioD = optionBox(QStringLiteral("cbRadioD"), QStringLiteral("Задержка на вход/выход "), GroupBoxRadioSH);
    auto *options = new QGridLayout(GroupBoxRadioSH);
    const QList<QCheckBox *> left = {cbRadioD, cbRadioPS, cbRadioPPS, cbRadioPSound, cbRadio300ms, cbRadioSound,
                                     cbRadioBeepPPKO};
    for (int row = 0; row < left.size(); ++row)
        options->addWidget(left[row], row, 0);
    for (int m = 0; m < kOutputModules; ++m) {
        // Relay boxes take rows 0-3 and ВЗО boxes rows 4-7 of the second column, so the two loops
        // of widgets never share a cell.
        options->addWidget(cbRadioSoundDGF[size_t(m)], m, 1);
        options->addWidget(cbRadioBeepDGF[size_t(m)], m + kOutputModules, 1);
    }

    GroupBoxRadio2 = named(new QGroupBox(this), QStringLiteral("GroupBoxRadio2"));
    cbShlfZTime = timeList(QStringLiteral("cbShlfZTime"), true, GroupBoxRadio2);
    cbRadioShlfTimeBeep = timeList(QStringLiteral("cbRadioShlfTimeBeep"), true, GroupBoxRadio2);
    cbShlfPSTime = timeList(QStringLiteral("cbShlfPSTime"), false, GroupBoxRadio2);
    cbShlfDELAYTime = timeList(QStringLiteral("cbShlfDELAYTime"), false, GroupBoxRadio2);
    auto *times = new QGridLayout(GroupBoxRadio2);
    const std::pair<QString, QComboBox *> rows[] = {
        {QStringLiteral("Время работы реле,"), cbShlfZTime},
        {QStringLiteral("Время работы ВЗО,"), cbRadioShlfTimeBeep},
        {QStringLiteral("Время подтв. снятия,"), cbShlfPSTime},
    };
    int row = 0;
    for (const auto &r : rows) {
        times->addWidget(new QLabel(r.first, GroupBoxRadio2), row, 0);
        times->addWidget(r.second, row, 1);
        times->addWidget(new QLabel(QStringLiteral("сек"), GroupBoxRadio2), row, 2);
        ++row;
    }
    times->addWidget(new QLabel(QStringLiteral("Время задержки на"), GroupBoxRadio2), row, 0);
    // The caption of this time takes two lines, each its own label, so the list spans both rows.
    times->addWidget(cbShlfDELAYTime, row, 1, 2, 1);
    times->addWidget(new QLabel(QStringLiteral("вход/выход, сек"), GroupBoxRadio2), row + 1, 0);

    gboxFLNG = named(new QGroupBox(QStringLiteral("Внешние устройства-- Укажите адрес и тип устройства подключаемого "
                                                  "к шине RS485 "),
                                   this),
                     QStringLiteral("gboxFLNG"));
    auto *bus = new QGridLayout(gboxFLNG);
    bus->addWidget(new QLabel(QStringLiteral("Адрес и тип устройства на шине RS485"), gboxFLNG), 0, 0, 1, 2);
    for (int a = 1; a <= kAddresses; ++a) {
        QCheckBox *box = optionBox(QStringLiteral("chboxAdr%1").arg(a), QStringLiteral("№%1").arg(a), gboxFLNG);
        box->setEnabled(a == 1);
        auto *combo = named(new QComboBox(gboxFLNG), QStringLiteral("cmbAdr%1").arg(a));
        // The choices shrink as the address grows, so the same item index means different devices:
        // index 0 is ФЛНГ-8 at addresses 1-3, ДГФ-6 at address 4 and Zez-УД at 5-7. Code that
        // reads an index from these lists has to take the address into account.
        if (a <= 3)
            combo->addItem(QStringLiteral("ФЛНГ-8"));
        if (a <= 4)
            combo->addItem(QStringLiteral("ДГФ-6"));
        combo->addItem(QStringLiteral("Zez-УД"));
        combo->setCurrentIndex(-1);
        combo->setEnabled(false);
        chboxAdr[size_t(a - 1)] = box;
        cmbAdr[size_t(a - 1)] = combo;
        bus->addWidget(box, a, 0);
        bus->addWidget(combo, a, 1);
    }

    RadioGroupRadioExt = named(new corvalde::vcl::RadioGroup(QStringLiteral("Тип радиорасширителя"),
                                                             {QStringLiteral("Brivon-ДНЛЗ"), QStringLiteral("Zentor-ГУФ")},
                                                             this),
                               QStringLiteral("RadioGroupRadioExt"));
    Button1 = named(new QPushButton(QStringLiteral("Связывание радиодатчиков"), this), QStringLiteral("Button1"));

    auto *loopColumn = new QVBoxLayout;
    loopColumn->addWidget(LabelRadioSH);
    loopColumn->addWidget(ListBoxRadioSH, 1);
    auto *settings = new QVBoxLayout;
    settings->addWidget(RadioGroupRadioSH);
    settings->addWidget(GroupBoxRadioSH);
    settings->addWidget(GroupBoxRadio2);
    settings->addStretch(1);
    auto *right = new QVBoxLayout;
    right->addWidget(gboxFLNG);
    right->addWidget(RadioGroupRadioExt);
    right->addWidget(Button1);
    right->addStretch(1);
    auto *top = new QHBoxLayout(corvalde::scrolledBody(this));
    top->addWidget(GroupBox1);
    top->addLayout(loopColumn);
    top->addLayout(settings);
    top->addLayout(right);
    top->setSizeConstraint(QLayout::SetFixedSize);
    corvalde::fitToScreen(this);
}

void TZentorForm::connectHandlers()
{
    using corvalde::vcl::onClick;
    // All 24 boxes share one handler, which shows the selected loop again whichever box was
    // clicked.
    for (QCheckBox *box : CheckBox)
        onClick(box, this, &TZentorForm::CheckBox9Click);
    connect(ListBoxRadioSH, &QListWidget::currentRowChanged, this, &TZentorForm::ListBoxRadioSHClick);
    connect(RadioGroupRadioSH, &corvalde::vcl::RadioGroup::click, this, &TZentorForm::RadioGroupRadioSHClick);

    // The lambdas below capture the main window's own arrays through these references, not copies,
    // so a click changes the live records. The main window has to outlive these connections.
    QByteArray &loops = m_mainForm->LoopOptionsRecord;
    QByteArray &modules = m_mainForm->ModuleOptionsRecord;
    // toggled also fires when code calls setChecked, not just on a user's click. ShowRadioLoop
    // therefore needs m_restoring, and RadioGroupRadioSHClick uses the effect to update the
    // records by unticking boxes.
    const auto on = [this](QCheckBox *box, auto handler) {
        connect(box, &QCheckBox::toggled, this, handler);
    };
    on(cbRadioPSound, [this, &loops] { optionClick(cbRadioPSound, loops, lo::kArmSound); });
    on(cbRadio300ms, [this, &loops] { optionClick(cbRadio300ms, loops, lo::kReaction300ms); });
    on(cbRadioPPS, [this, &loops] { optionClick(cbRadioPPS, loops, lo::kDisarmSound); });
    on(cbRadioSound, [this, &loops] { relayGroupClick(cbRadioSound, loops, lo::kPanelRelay); });
    on(cbRadioBeepPPKO, [this, &modules] { beepGroupClick(cbRadioBeepPPKO, modules, mo::kPanelBeep); });
    for (int m = 0; m < kOutputModules; ++m) {
        QCheckBox *relay = cbRadioSoundDGF[size_t(m)];
        QCheckBox *beep = cbRadioBeepDGF[size_t(m)];
        // Each module's mask is four bytes and follows the one before it: m = 2 uses kModuleRelay1
        // + 8. m is captured by value, as the loop variable is gone when the click comes.
        on(relay, [this, relay, m, &modules] { relayGroupClick(relay, modules, mo::kModuleRelay1 + 4 * m); });
        on(beep, [this, beep, m, &modules] { beepGroupClick(beep, modules, mo::kModuleBeep1 + 4 * m); });
    }
    on(cbRadioPS, [this] { timedOptionClick(cbRadioPS, lo::kDisarmConfirm, cbShlfPSTime, lo::kDisarmConfirmTimes); });
    on(cbRadioD, [this] { timedOptionClick(cbRadioD, lo::kDelay, cbShlfDELAYTime, lo::kDelayTimes); });

    // OnChange of an editable list: a choice from the list or a typed text, by the user only.
    const auto change = [this](QComboBox *list, void (TZentorForm::*handler)()) {
        corvalde::vcl::onChange(list, this, handler);
        connect(list->lineEdit(), &QLineEdit::textEdited, this, handler);
    };
    change(cbShlfZTime, &TZentorForm::cbShlfZTimeChange);
    change(cbRadioShlfTimeBeep, &TZentorForm::cbRadioShlfTimeBeepChange);
    change(cbShlfPSTime, &TZentorForm::cbShlfPSTimeChange);
    change(cbShlfDELAYTime, &TZentorForm::cbShlfDELAYTimeChange);

    for (int a = 1; a <= kAddresses; ++a) {
        connect(chboxAdr[size_t(a - 1)], &QCheckBox::toggled, this, [this, a] { chboxAdrClick(a); });
        // activated comes from a user's choice alone, so setting an address list from code does
        // not run its handler, whereas the tick box above reacts to code as well.
        connect(cmbAdr[size_t(a - 1)], QOverload<int>::of(&QComboBox::activated), this,
                [this, a] { cmbAdrChange(a); });
    }
    connect(RadioGroupRadioExt, &corvalde::vcl::RadioGroup::click, this, &TZentorForm::RadioGroupRadioExtClick);
    connect(Button1, &QPushButton::clicked, this, &TZentorForm::Button1Click);
}

void TZentorForm::FormCreate()
{
    for (int i = 0; i < kExternalLoops; ++i)
        m_controls[size_t(i)] = CheckBox[size_t(i)];
    for (int m = 1; m <= kOutputModules; ++m) {
        for (int n = 1; n <= 8; ++n) {
            // Module 2, loop 3 gives entry 8 + 2 = 10, so its relay box is m_controls[34] and its
            // ВЗО box m_controls[66]. The lookup goes by object name and happens once, so the main
            // window's boxes must already exist and carry these names; a box not found leaves a
            // null entry.
            const size_t entry = size_t(8 * (m - 1) + (n - 1));
            m_controls[24 + entry] = m_mainForm->findChild<QCheckBox *>(QStringLiteral("cbShlf%1SoundDGF%2").arg(n).arg(m));
            m_controls[56 + entry] = m_mainForm->findChild<QCheckBox *>(QStringLiteral("cbShlf%1BeepDGF%2").arg(n).arg(m));
        }
    }

    QByteArray &loops = m_mainForm->LoopOptionsRecord;
    ClearSideRecords(loops, m_mainForm->ModuleOptionsRecord);
    // Loop 9 is shown while its box is unticked, which clears its type; the
    // type-0 mask is set whole after it.
    ShowRadioLoop(0);
    // Showing loop 9 had cleared bit 8 and left FF FE FF FF. Replacing four bytes with four keeps
    // every later offset in place.
    loops.replace(lo::kTypeGuard, 4, QByteArray(4, '\xFF'));
}

// Grows a record that is too short but never shortens a longer one, then zeroes it over its whole
// length. It works on the arrays passed in and touches no widget, so a window that is open has to
// be refreshed separately.
void TZentorForm::ClearSideRecords(QByteArray &loopOptions, QByteArray &moduleOptions)
{
    if (loopOptions.size() < lo::kSize)
        loopOptions.resize(lo::kSize);
    if (moduleOptions.size() < mo::kSize)
        moduleOptions.resize(mo::kSize);
    loopOptions.fill('\0');
    // Bits 4-7 of the output-module byte and bits 1-7 of the last byte are not
    // the window's and survive.
    const char modules = char(moduleOptions.at(mo::kOutputModules) & 0xF0);
    const char last = char(moduleOptions.at(mo::kFlags) & 0xFE);
    // Both kept values are read before this wipe and written back after it. An output-module byte
    // of 0xA5 returns as 0xA0: the upper bits stay and none of the four modules counts as present.
    moduleOptions.fill('\0');
    moduleOptions[mo::kOutputModules] = modules;
    moduleOptions[mo::kFlags] = last;
    // This sets all 32 bits, including bits 0-7, which lie below the range 8-31 that this window
    // shows.
    for (int i = 0; i < 4; ++i)
        loopOptions[lo::kTypeGuard + i] = char(0xFF);
}

// ------------------------------------------------------------- the loop on show

void TZentorForm::ShowRadioLoop(int index)
{
    // The list reports row -1 when nothing is selected; the loop on show and the records then stay
    // as they are.
    if (index < 0 || index >= kExternalLoops)
        return;
    // Index 0 is loop 9 and bit 8, index 23 is loop 32 and bit 31. This has to change before
    // anything else here, since the handlers and the mask calls address the record through it.
    m_current = index + 8;
    const int bit = m_current;
    QByteArray &loops = m_mainForm->LoopOptionsRecord;
    QByteArray &modules = m_mainForm->ModuleOptionsRecord;

    const bool inUse = CheckBox[size_t(index)]->isChecked();
    RadioGroupRadioSH->setEnabled(inUse);
    GroupBoxRadioSH->setVisible(inUse);
    GroupBoxRadio2->setVisible(inUse);
    // A loop out of use loses its type in all four masks, but its option bits and times stay in
    // the records. If it is ticked again with no type set since, its options reappear and no type
    // is selected.
    if (!inUse) {
        for (int offset : {lo::kTypeGuard, lo::kTypeAlarm, lo::kTypeAlarm24h})
            setMaskBit(loops, offset, bit, false);
        setMaskBit(modules, mo::kTypeTechnical, bit, false);
    }

    // The boxes take the loop's bits without their handlers: a group rule
    // would otherwise see boxes still showing the previous loop and clear
    // the stored relay or ВЗО time.
    m_restoring = true;
    cbRadioPSound->setChecked(maskBit(loops, lo::kArmSound, bit));
    cbRadioSound->setChecked(maskBit(loops, lo::kPanelRelay, bit));
    // One bit for each output module: a value of 0x05 enables the boxes of ДГФ1 and ДГФ3. Enabling
    // changes no ticks; those come from the masks below, even for a module that is absent.
    const quint8 present = quint8(modules.at(mo::kOutputModules));
    for (int m = 0; m < kOutputModules; ++m) {
        cbRadioSoundDGF[size_t(m)]->setEnabled((present >> m) & 1u);
        cbRadioBeepDGF[size_t(m)]->setEnabled((present >> m) & 1u);
    }
    for (int m = 0; m < kOutputModules; ++m)
        cbRadioSoundDGF[size_t(m)]->setChecked(maskBit(modules, mo::kModuleRelay1 + 4 * m, bit));
    cbRadioBeepPPKO->setChecked(maskBit(modules, mo::kPanelBeep, bit));
    for (int m = 0; m < kOutputModules; ++m)
        cbRadioBeepDGF[size_t(m)]->setChecked(maskBit(modules, mo::kModuleBeep1 + 4 * m, bit));
    cbRadio300ms->setChecked(maskBit(loops, lo::kReaction300ms, bit));
    cbRadioPS->setChecked(maskBit(loops, lo::kDisarmConfirm, bit));
    cbRadioPPS->setChecked(maskBit(loops, lo::kDisarmSound, bit));
    cbRadioD->setChecked(maskBit(loops, lo::kDelay, bit));

    // The first mask that holds the bit wins, in item order, and -1 selects nothing. A loop marked
    // both alarm and technical is therefore shown as type 1, and its technical bit is dropped
    // further down.
    int type = -1;
    if (maskBit(loops, lo::kTypeGuard, bit))
        type = 0;
    else if (maskBit(loops, lo::kTypeAlarm, bit))
        type = 1;
    else if (maskBit(loops, lo::kTypeAlarm24h, bit))
        type = 2;
    else if (maskBit(modules, mo::kTypeTechnical, bit))
        type = kTypeTechnical;
    RadioGroupRadioSH->setItemIndex(type);
    m_restoring = false;

    if (type >= 0) {
        // A loop in several type masks keeps the first type, as shown.
        setMaskBit(loops, lo::kTypeGuard, bit, type == 0);
        setMaskBit(loops, lo::kTypeAlarm, bit, type == 1);
        setMaskBit(loops, lo::kTypeAlarm24h, bit, type == 2);
        setMaskBit(modules, mo::kTypeTechnical, bit, type == kTypeTechnical);
        enableOptionsForType(type);
    }

    const bool relay = anyTicked({cbRadioSound, cbRadioSoundDGF[0], cbRadioSoundDGF[1], cbRadioSoundDGF[2],
                                  cbRadioSoundDGF[3]});
    const bool beep = anyTicked({cbRadioBeepPPKO, cbRadioBeepDGF[0], cbRadioBeepDGF[1], cbRadioBeepDGF[2],
                                 cbRadioBeepDGF[3]});
    // A technical loop has its relay ticked but a relay time fixed at 255, so its list stays
    // locked. The other time lists follow their boxes alone.
    cbShlfZTime->setEnabled(relay && type != kTypeTechnical);
    cbRadioShlfTimeBeep->setEnabled(beep);
    cbShlfPSTime->setEnabled(cbRadioPS->isChecked());
    cbShlfDELAYTime->setEnabled(cbRadioD->isChecked());

    // The boxes show their new state by now, and setting an index from code does not count as a
    // user's change, so the stored times are not rewritten. The last argument must match the
    // length each list was built with: false for the short lists, true for the long ones.
    cbShlfDELAYTime->setCurrentIndex(sentrel::LoopTimeItem(quint8(loops.at(lo::kDelayTimes + bit)), false));
    cbShlfPSTime->setCurrentIndex(sentrel::LoopTimeItem(quint8(loops.at(lo::kDisarmConfirmTimes + bit)), false));
    cbShlfZTime->setCurrentIndex(sentrel::LoopTimeItem(quint8(loops.at(lo::kRelayTimes + bit)), true));
    cbRadioShlfTimeBeep->setCurrentIndex(sentrel::LoopTimeItem(quint8(modules.at(mo::kBeepTimes + bit)), true));
    update();
}

void TZentorForm::ListBoxRadioSHClick()
{
    const int row = ListBoxRadioSH->currentRow();
    // Without a current row item() returns null, and the label line below would dereference it.
    if (row < 0)
        return;
    LabelRadioSH->setText(ListBoxRadioSH->item(row)->text());
    ShowRadioLoop(row);
}

// Reloads the selected loop, which need not be the one whose box was clicked. With loop 9
// selected, unticking loop 12 leaves loop 12's type bits in place until that loop is itself shown.
void TZentorForm::CheckBox9Click()
{
    ShowRadioLoop(ListBoxRadioSH->currentRow());
}

// Reads the boxes, not the records. Inside a toggled handler the clicked box already has its new
// state, so it counts correctly.
bool TZentorForm::anyTicked(std::initializer_list<QCheckBox *> boxes) const
{
    for (QCheckBox *b : boxes) {
        if (b->isChecked())
            return true;
    }
    return false;
}

// For options that have no time of their own: the tick is copied to the loop's bit and nothing
// else changes.
void TZentorForm::optionClick(QCheckBox *box, QByteArray &record, int maskOffset)
{
    if (m_restoring)
        return;
    setMaskBit(record, maskOffset, m_current, box->isChecked());
}

// The clicked box's mask may lie in either record, the panel relay in the loop record and the
// module relays in the module record, but the relay time they share is always in the loop record.
void TZentorForm::relayGroupClick(QCheckBox *box, QByteArray &record, int maskOffset)
{
    groupClick(box, record, maskOffset,
               {cbRadioSound, cbRadioSoundDGF[0], cbRadioSoundDGF[1], cbRadioSoundDGF[2], cbRadioSoundDGF[3]},
               cbShlfZTime, m_mainForm->LoopOptionsRecord, lo::kRelayTimes);
}

// Here the masks and the shared time all lie in the module record, unlike the relay group.
void TZentorForm::beepGroupClick(QCheckBox *box, QByteArray &record, int maskOffset)
{
    groupClick(box, record, maskOffset,
               {cbRadioBeepPPKO, cbRadioBeepDGF[0], cbRadioBeepDGF[1], cbRadioBeepDGF[2], cbRadioBeepDGF[3]},
               cbRadioShlfTimeBeep, m_mainForm->ModuleOptionsRecord, mo::kBeepTimes);
}

// A box of the relay or the ВЗО group: the group's time list is in use while
// any of its five boxes is ticked; the last untick takes the loop's time away.
void TZentorForm::groupClick(QCheckBox *box, QByteArray &record, int maskOffset,
                             std::initializer_list<QCheckBox *> group, QComboBox *list, QByteArray &timeRecord,
                             int timeOffset)
{
    if (m_restoring)
        return;
    setMaskBit(record, maskOffset, m_current, box->isChecked());
    // A tick only opens the list; the stored time stays as it was until the user picks one. With
    // two relays ticked, unticking one keeps both list and time, and unticking the second sets the
    // time to 0.
    if (box->isChecked()) {
        list->setEnabled(true);
    } else if (!anyTicked(group)) {
        timeRecord[timeOffset + m_current] = '\0';
        clearList(list);
    }
    list->update();
}

// Like groupClick, but a single box owns the time list, so unticking it always zeroes the time of
// the loop on show.
void TZentorForm::timedOptionClick(QCheckBox *box, int maskOffset, QComboBox *list, int timeOffset)
{
    if (m_restoring)
        return;
    QByteArray &loops = m_mainForm->LoopOptionsRecord;
    setMaskBit(loops, maskOffset, m_current, box->isChecked());
    if (box->isChecked()) {
        list->setEnabled(true);
    } else {
        loops[timeOffset + m_current] = '\0';
        clearList(list);
    }
}

// Type 0 enables all six boxes, type 1 just cbRadioPS and cbRadioPPS, types 2 and 3 none. Only the
// enabled state changes here, not the ticks, and the module relay and ВЗО boxes are not governed
// by the type.
void TZentorForm::enableOptionsForType(int type)
{
    const bool guard = type == 0;
    const bool alarm = type == 1;
    for (QCheckBox *b : {cbRadioD, cbRadioPSound, cbRadioSound, cbRadio300ms})
        b->setEnabled(guard);
    for (QCheckBox *b : {cbRadioPS, cbRadioPPS})
        b->setEnabled(guard || alarm);
}

void TZentorForm::RadioGroupRadioSHClick()
{
    if (m_restoring)
        return;
    const int type = RadioGroupRadioSH->itemIndex();
    if (type < 0)
        return;
    QByteArray &loops = m_mainForm->LoopOptionsRecord;
    QByteArray &modules = m_mainForm->ModuleOptionsRecord;
    // Each mask gets the result of its own comparison, so the chosen type's bit is set and the
    // other three are cleared in one pass, whatever the loop was before.
    setMaskBit(loops, lo::kTypeGuard, m_current, type == 0);
    setMaskBit(loops, lo::kTypeAlarm, m_current, type == 1);
    setMaskBit(loops, lo::kTypeAlarm24h, m_current, type == 2);
    setMaskBit(modules, mo::kTypeTechnical, m_current, type == kTypeTechnical);
    enableOptionsForType(type);
    if (type == 0)
        return;
    // Each box that was ticked fires its handler, which clears its mask bit; for cbRadioD the
    // delay time goes to 0 as well. Wrapping these calls in m_restoring would leave the old bits
    // in the records.
    for (QCheckBox *b : {cbRadioD, cbRadioPSound, cbRadio300ms})
        b->setChecked(false);
    if (type != kTypeTechnical) {
        // Through the relay group rule this also zeroes the relay time, unless a module relay is
        // still ticked for the loop.
        cbRadioSound->setChecked(false);
        return;
    }
    // The tick must come first: its handler enables the time list, which the next line locks
    // again.
    cbRadioSound->setChecked(true);
    cbShlfZTime->setEnabled(false);
    cbShlfZTime->setCurrentIndex(kItem255);
    // Selecting the item from code does not run the time handler, so the byte is written here.
    // Reading it back through quint8 gives 255 even where char is signed.
    loops[lo::kRelayTimes + m_current] = char(quint8(255));
}

// Runs for a picked item and for each edit of the text, so it sees half-typed values too. Typing
// 120 stores 1, then 12, then 120. Text that is not a number, an empty field included, brings up a
// message and leaves the stored byte unchanged.
void TZentorForm::timeChange(QComboBox *list, QByteArray &record, int timeOffset)
{
    const QString text = list->currentText();
    bool ok = false;
    const int seconds = text.trimmed().toInt(&ok, 10);
    if (!ok) {
        corvalde::vcl::showMessage(QStringLiteral("'%1' is not a valid integer value").arg(text), this);
        return;
    }
    // A time is one byte: a larger number is refused rather than cut to its low byte.
    if (seconds < 0 || seconds > 255) {
        // Cut to a byte, 300 would be stored as 44, since 300 - 256 = 44.
        corvalde::vcl::showMessage(QStringLiteral("Время должно быть от 0 до 255 сек"), this);
        return;
    }
    record[timeOffset + m_current] = char(quint8(seconds));
}

void TZentorForm::cbShlfZTimeChange()
{
    timeChange(cbShlfZTime, m_mainForm->LoopOptionsRecord, lo::kRelayTimes);
}

void TZentorForm::cbRadioShlfTimeBeepChange()
{
    // ВЗО times are the one kind of time kept in the module record; the other three lists write to
    // the loop record.
    timeChange(cbRadioShlfTimeBeep, m_mainForm->ModuleOptionsRecord, mo::kBeepTimes);
    cbRadioShlfTimeBeep->update();
}

void TZentorForm::cbShlfPSTimeChange()
{
    timeChange(cbShlfPSTime, m_mainForm->LoopOptionsRecord, lo::kDisarmConfirmTimes);
}

void TZentorForm::cbShlfDELAYTimeChange()
{
    timeChange(cbShlfDELAYTime, m_mainForm->LoopOptionsRecord, lo::kDelayTimes);
}

// ------------------------------------------------------------ radio expander

void TZentorForm::RadioGroupRadioExtClick()
{
    // Anything but item 1, no choice included, counts as the first type. The mode bit and
    // LaunchRavelin hold the same choice with opposite sense: item 1 sets bit 5 and makes the flag
    // false, item 0 does the reverse, so they must change together.
    const bool zentor = RadioGroupRadioExt->itemIndex() == 1;
    setModeBit(5, zentor);
    m_mainForm->LaunchRavelin = !zentor;
}
