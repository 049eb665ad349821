#include "celvaro/tzentorform.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "celvaro/communicatorrecord.h"
#include "celvaro/communicatorvariants.h"
#include "celvaro/tmainform.h"
#include "celvaro/zonetable.h"
#include "common/vcl/radiogroup.h"
#include "common/vcl/vcl.h"
#include "sentrel/exchange/loopcodec.h"
#include "sentrel/forms/radiohandover.h"

using namespace corvalde;
using corvalde::vcl::named;

namespace {

constexpr int kZentorLoops = celvaro::kGroupLoops;
constexpr int kGroups = 8;
constexpr int kRelay2LongItem = 8;
constexpr quint8 kRelay2Long = 255;
constexpr int kExtender300msLoops = 8; // one byte: loops 1-8 of an extender

const char *const kZentorGroupNames[kGroups] = {
    "ЗВЕ (ШС 5-32)",           "ДНЛЗ1 zez.2 (ШС 33-64)",   "ДНЛЗ2 zez.3 (ШС 65-96)",   "ДНЛЗ3 zez.4 (ШС 97-128)",
    "ДНЛЗ4 zez.5 (ШС 129-160)", "ДНЛЗ5 zez.6 (ШС 161-192)", "ДНЛЗ6 zez.7 (ШС 193-224)", "ДНЛЗ7 zez.8 (ШС 225-256)",
};

QComboBox *timeCombo(QWidget *parent, const QString &name, bool withLong)
{
    auto *combo = named(new QComboBox(parent), name);
    const int count = withLong ? sentrel::kLongTimeItems : sentrel::kShortTimeItems;
    for (int i = 0; i < count; ++i)
        combo->addItem(QString::number(sentrel::LoopTimeOfItem(i)));
    combo->setCurrentIndex(-1);
    combo->setEnabled(false);
    return combo;
}

// The item of a stored time; -1 for 0 and for any value the list has no item for.
int timeItem(quint8 seconds, bool withLong)
{
    if (withLong && seconds == kRelay2Long)
        return kRelay2LongItem;
    if (seconds >= 30 && seconds <= 240 && seconds % 30 == 0)
        return seconds / 30 - 1;
    return -1;
}

} // namespace

TZentorForm::TZentorForm(TMainForm *mainForm, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint), m_mainForm(mainForm)
{
    setObjectName(QStringLiteral("ZentorForm"));
    setWindowTitle(QStringLiteral("Настройка параметров внешних шлейфов"));
    buildForm();
    connectHandlers();
    FormCreate();
}

// ---------------------------------------------------------------- the form

void TZentorForm::buildForm()
{
    TrVwGroupSHS = named(new QTreeWidget(this), QStringLiteral("TrVwGroupSHS"));
    TrVwGroupSHS->setHeaderHidden(true);
    TrVwGroupSHS->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *root = new QTreeWidgetItem(TrVwGroupSHS, {QStringLiteral("Группы ШС (5-256)")});
    root->setData(0, Qt::UserRole, 0);
    for (int g = 1; g <= kGroups; ++g) {
        auto *child = new QTreeWidgetItem(root, {QString::fromUtf8(kZentorGroupNames[g - 1])});
        child->setData(0, Qt::UserRole, g);
    }
    TrVwGroupSHS->expandAll();
    int widest = 0;
    for (const char *name : kZentorGroupNames)
        widest = qMax(widest, TrVwGroupSHS->fontMetrics().horizontalAdvance(QString::fromUtf8(name)));
    TrVwGroupSHS->setMinimumWidth(widest + 2 * TrVwGroupSHS->indentation() + 30);

    ChListBoxRadioSH = named(new QListWidget(this), QStringLiteral("ChListBoxRadioSH"));
    for (int k = 1; k <= kZentorLoops; ++k) {
        auto *item = new QListWidgetItem(QStringLiteral("ШС%1").arg(k), ChListBoxRadioSH);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    ChListBoxRadioSH->setMinimumWidth(ChListBoxRadioSH->sizeHintForColumn(0) + 40);

    LabelRadioSH = named(new QLabel(this), QStringLiteral("LabelRadioSH"));
    QFont bold = LabelRadioSH->font();
    bold.setBold(true);
    LabelRadioSH->setFont(bold);

    RadioGroupRadioSH = named(new vcl::RadioGroup(QStringLiteral("Тип шлейфа"),
                                                  {QStringLiteral("Охранный"), QStringLiteral("Тревожный снимаемый"),
                                                   QStringLiteral("Тревожный круглосуточный")},
                                                  this),
                              QStringLiteral("RadioGroupRadioSH"));
    RadioGroupRadioSH->setItemIndex(-1);
    RadioGroupRadioSH->setEnabled(false);

    GroupBoxRadioSH = named(new QGroupBox(QStringLiteral("Настройки шлейфа"), this), QStringLiteral("GroupBoxRadioSH"));
    auto *options = new QVBoxLayout(GroupBoxRadioSH);
    const auto box = [&](const QString &caption, const QString &name) {
        auto *b = named(new QCheckBox(caption, GroupBoxRadioSH), name);
        options->addWidget(b);
        return b;
    };
    cbRadioPSound = box(QStringLiteral("Звук по взятию/снятию"), QStringLiteral("cbRadioPSound"));
    cbRadio300ms = box(QStringLiteral("Время реакции 300 мс"), QStringLiteral("cbRadio300ms"));
    cbRadioSound = box(QStringLiteral("Вкл. реле №1 и ВЗО"), QStringLiteral("cbRadioSound"));
    cbRadioRele2 = box(QStringLiteral("Вкл. реле №2"), QStringLiteral("cbRadioRele2"));
    cbRadioPS = box(QStringLiteral("Подтверждение снятия"), QStringLiteral("cbRadioPS"));
    cbRadioPPS = box(QStringLiteral("Звук подтв. снятия"), QStringLiteral("cbRadioPPS"));
    cbRadioD = box(QStringLiteral("Задержка на вход/выход "), QStringLiteral("cbRadioD"));

    GroupBoxRadio2 = named(new QGroupBox(this), QStringLiteral("GroupBoxRadio2"));
    auto *times = new QGridLayout(GroupBoxRadio2);
    int row = 0;
    const auto time = [&](const QString &first, const QString &second, const QString &name, bool withLong) {
        times->addWidget(new QLabel(first, GroupBoxRadio2), row, 0);
        if (!second.isEmpty())
            times->addWidget(new QLabel(second, GroupBoxRadio2), row + 1, 0);
        QComboBox *combo = timeCombo(GroupBoxRadio2, name, withLong);
        times->addWidget(combo, row, 1, 2, 1);
        row += 2;
        return combo;
    };
    cbShlfZTime = time(QStringLiteral("Время работы реле №1"), QStringLiteral("и ВЗО, сек"), QStringLiteral("cbShlfZTime"),
                       false);
    cbShlfRele2Time = time(QStringLiteral("Время работы реле №2,"), QStringLiteral("сек"),
                           QStringLiteral("cbShlfRele2Time"), true);
    cbShlfPSTime = time(QStringLiteral("Время подтв. снятия,"), QStringLiteral("сек"), QStringLiteral("cbShlfPSTime"),
                        false);
    cbShlfDELAYTime = time(QStringLiteral("Время задержки на"), QStringLiteral("вход/выход, сек"),
                           QStringLiteral("cbShlfDELAYTime"), false);

    Button1 = named(new QPushButton(QStringLiteral("Связывание радиодатчиков"), this), QStringLiteral("Button1"));

    m_options = {{
        {cbRadioPSound, Field::ArmSound, nullptr, Field::ArmSound},
        {cbRadioSound, Field::Relay1, cbShlfZTime, Field::Relay1},
        {cbRadioRele2, Field::Relay2, cbShlfRele2Time, Field::Relay2},
        {cbRadio300ms, Field::Reaction300ms, nullptr, Field::Reaction300ms},
        {cbRadioPS, Field::Confirm, cbShlfPSTime, Field::Confirm},
        {cbRadioPPS, Field::ConfirmSound, nullptr, Field::ConfirmSound},
        {cbRadioD, Field::Delay, cbShlfDELAYTime, Field::Delay},
    }};

    auto *settings = new QHBoxLayout;
    settings->addWidget(GroupBoxRadioSH);
    settings->addWidget(GroupBoxRadio2);
    auto *right = new QVBoxLayout;
    right->addWidget(LabelRadioSH);
    right->addWidget(RadioGroupRadioSH);
    right->addLayout(settings);
    right->addStretch(1);
    right->addWidget(Button1);
    auto *form = new QHBoxLayout(this);
    form->addWidget(TrVwGroupSHS);
    form->addWidget(ChListBoxRadioSH);
    form->addLayout(right, 1);
    form->setSizeConstraint(QLayout::SetFixedSize);
    showOptions(false);
}

void TZentorForm::connectHandlers()
{
    connect(TrVwGroupSHS, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current, QTreeWidgetItem *) { TrVwGroupSHSChange(current); });
    connect(ChListBoxRadioSH, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (!m_tickDetached)
            ChListBoxRadioSHClickCheck(ChListBoxRadioSH->row(item));
    });
    connect(ChListBoxRadioSH, &QListWidget::currentRowChanged, this,
            [this](int row) { ChListBoxRadioSHClick(row); });
    vcl::onClick(cbRadioPSound, this, &TZentorForm::cbRadioPSoundClick);
    vcl::onClick(cbRadio300ms, this, &TZentorForm::cbRadio300msClick);
    vcl::onClick(cbRadioSound, this, &TZentorForm::cbRadioSoundClick);
    vcl::onClick(cbRadioRele2, this, &TZentorForm::cbRadioRele2Click);
    vcl::onClick(cbRadioPS, this, &TZentorForm::cbRadioPSClick);
    vcl::onClick(cbRadioPPS, this, &TZentorForm::cbRadioPPSClick);
    vcl::onClick(cbRadioD, this, &TZentorForm::cbRadioDClick);
    connect(RadioGroupRadioSH, &vcl::RadioGroup::click, this, &TZentorForm::RadioGroupRadioSHClick);
    vcl::onChange(cbShlfPSTime, this, &TZentorForm::cbShlfPSTimeChange);
    vcl::onChange(cbShlfZTime, this, &TZentorForm::cbShlfZTimeChange);
    vcl::onChange(cbShlfDELAYTime, this, &TZentorForm::cbShlfDELAYTimeChange);
    vcl::onChange(cbShlfRele2Time, this, &TZentorForm::cbShlfRele2TimeChange);
    connect(Button1, &QPushButton::clicked, this, &TZentorForm::Button1Click);
}

void TZentorForm::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TZentorForm::closeEvent(QCloseEvent *event)
{
    FormClose();
    QWidget::closeEvent(event);
}

// ---------------------------------------------------------- records

TZentorForm::Place TZentorForm::maskPlace(Field field, int group) const
{
    using namespace celvaro;
    SideRecords &side = m_mainForm->Side;
    if (group == 1) {
        switch (field) {
        case Field::InUse: return {&side.LoopOptionsRecord, loopoptions::kInUse};
        case Field::Type0: return {&side.LoopOptionsRecord, loopoptions::kTypeGuard};
        case Field::Type1: return {&side.LoopOptionsRecord, loopoptions::kTypeAlarmDisarmable};
        case Field::Type2: return {&side.LoopOptionsRecord, loopoptions::kTypeAlarm24h};
        case Field::ArmSound: return {&side.LoopOptionsRecord, loopoptions::kArmSound};
        case Field::Relay1: return {&side.LoopOptionsRecord, loopoptions::kRelay1};
        case Field::Relay2: return {&side.ExtraSettingsRecord, extrasettings::kRelay2};
        case Field::Reaction300ms: return {&side.LoopOptionsRecord, loopoptions::kReaction300ms};
        case Field::Confirm: return {&side.LoopOptionsRecord, loopoptions::kDisarmConfirm};
        case Field::ConfirmSound: return {&side.LoopOptionsRecord, loopoptions::kConfirmSound};
        case Field::Delay: return {&side.LoopOptionsRecord, loopoptions::kDelay};
        }
    }
    const int base = extenderloop::kSize * (group - 2);
    int offset = 0;
    switch (field) {
    case Field::InUse: offset = extenderloop::kInUse; break;
    case Field::Type0: offset = extenderloop::kTypeGuard; break;
    case Field::Type1: offset = extenderloop::kTypeAlarmDisarmable; break;
    case Field::Type2: offset = extenderloop::kTypeAlarm24h; break;
    case Field::ArmSound: offset = extenderloop::kArmSound; break;
    case Field::Relay1: offset = extenderloop::kRelay1; break;
    case Field::Relay2: offset = extenderloop::kRelay2; break;
    case Field::Reaction300ms: offset = extenderloop::kReaction300ms; break;
    case Field::Confirm: offset = extenderloop::kDisarmConfirm; break;
    case Field::ConfirmSound: offset = extenderloop::kConfirmSound; break;
    case Field::Delay: offset = extenderloop::kDelay; break;
    }
    return {&side.ExtenderLoops, base + offset};
}

TZentorForm::Place TZentorForm::timePlace(Field timeField, int group) const
{
    using namespace celvaro;
    SideRecords &side = m_mainForm->Side;
    if (group == 1) {
        switch (timeField) {
        case Field::Relay2: return {&side.ExtraSettingsRecord, extrasettings::kRelay2Times};
        case Field::Relay1: return {&side.LoopOptionsRecord, loopoptions::kRelay1Times};
        case Field::Confirm: return {&side.LoopOptionsRecord, loopoptions::kConfirmTimes};
        default: return {&side.LoopOptionsRecord, loopoptions::kDelayTimes};
        }
    }
    const int base = extenderloop::kSize * (group - 2);
    switch (timeField) {
    case Field::Relay2: return {&side.ExtenderLoops, base + extenderloop::kRelay2Times};
    case Field::Relay1: return {&side.ExtenderLoops, base + extenderloop::kRelay1Times};
    case Field::Confirm: return {&side.ExtenderLoops, base + extenderloop::kConfirmTimes};
    default: return {&side.ExtenderLoops, base + extenderloop::kDelayTimes};
    }
}

bool TZentorForm::loopBit(Field field, int group, int loop) const
{
    const Place p = maskPlace(field, group);
    if (field == Field::Reaction300ms && group > 1)
        return loop < kExtender300msLoops && (quint8(p.bytes->at(p.offset)) & (1u << loop));
    return celvaro::mask(*p.bytes, p.offset) & (1u << loop);
}

void TZentorForm::setLoopBit(Field field, int group, int loop, bool on)
{
    const Place p = maskPlace(field, group);
    if (field == Field::Reaction300ms && group > 1) {
        if (loop >= kExtender300msLoops)
            return;
        char &byte = p.bytes->data()[p.offset];
        byte = char(on ? quint8(byte) | (1u << loop) : quint8(byte) & ~(1u << loop));
        return;
    }
    const quint32 m = celvaro::mask(*p.bytes, p.offset);
    celvaro::setMask(*p.bytes, p.offset, on ? m | (1u << loop) : m & ~(1u << loop));
}

quint8 TZentorForm::loopTime(Field timeField, int group, int loop) const
{
    const Place p = timePlace(timeField, group);
    return quint8(p.bytes->at(p.offset + loop));
}

void TZentorForm::setLoopTime(Field timeField, int group, int loop, quint8 seconds)
{
    const Place p = timePlace(timeField, group);
    p.bytes->data()[p.offset + loop] = char(seconds);
}

// ---------------------------------------------------------- list helpers

bool TZentorForm::withoutRadio() const
{
    return CommunicatorVariants::WithoutRadio(m_mainForm->DeviceIdent.modelCode());
}

// Loops 1-4 of group 1 are the communicator's own; every handler leaves them alone.
bool TZentorForm::locked(int index, int group) const
{
    return index < 0 || index >= kZentorLoops || (group == 1 && index < celvaro::kOwnLoops);
}

void TZentorForm::selectItem(int index)
{
    const QSignalBlocker blocker(ChListBoxRadioSH);
    ChListBoxRadioSH->setCurrentRow(index);
}

int TZentorForm::selectedIndex() const
{
    return ChListBoxRadioSH->currentRow();
}

bool TZentorForm::ticked(int index) const
{
    return ChListBoxRadioSH->item(index)->checkState() == Qt::Checked;
}

void TZentorForm::setTicked(int index, bool on)
{
    ChListBoxRadioSH->item(index)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

void TZentorForm::setItemEnabled(int index, bool on)
{
    QListWidgetItem *item = ChListBoxRadioSH->item(index);
    const QSignalBlocker blocker(ChListBoxRadioSH);
    item->setFlags(on ? item->flags() | Qt::ItemIsEnabled : item->flags() & ~Qt::ItemIsEnabled);
}

void TZentorForm::showLabel(int index, int group)
{
    LabelRadioSH->setText(ChListBoxRadioSH->item(index)->text() + QStringLiteral(" , группа ШС № ") +
                          QString::number(group));
}

void TZentorForm::showOptions(bool on)
{
    GroupBoxRadioSH->setVisible(on);
    GroupBoxRadio2->setVisible(on);
}

QTreeWidgetItem *TZentorForm::node(int index) const
{
    QTreeWidgetItem *root = TrVwGroupSHS->topLevelItem(0);
    if (index == 0)
        return root;
    return index >= 1 && index <= root->childCount() ? root->child(index - 1) : nullptr;
}

void TZentorForm::selectNode(int index)
{
    if (QTreeWidgetItem *n = node(index))
        TrVwGroupSHS->setCurrentItem(n);
}

// ---------------------------------------------------------- showing

void TZentorForm::TrVwGroupSHSChange(QTreeWidgetItem *n)
{
    const int group = n ? n->data(0, Qt::UserRole).toInt() : 0;
    if (group < 1 || group > kGroups)
        return;
    ShownLoopGroup = group;
    if (group == 1) {
        selectItem(celvaro::kOwnLoops);
        for (int i = 0; i < celvaro::kOwnLoops; ++i) {
            setItemEnabled(i, false);
            setTicked(i, false);
        }
    } else {
        selectItem(0);
        for (int i = 0; i < celvaro::kOwnLoops; ++i)
            setItemEnabled(i, true);
    }
    ShowLoopGroup(selectedIndex(), group);
    ShowGroupLoop(selectedIndex(), group);
    repaint();
}

void TZentorForm::ShowLoopGroup(int index, int group)
{
    if (index < 0 || index >= kZentorLoops)
        return;
    m_tickDetached = true;
    showLabel(index, group);
    ChListBoxRadioSH->setEnabled(!(group == 1 && withoutRadio()));
    const quint32 inUse = celvaro::mask(*maskPlace(Field::InUse, group).bytes, maskPlace(Field::InUse, group).offset);
    for (int i = 0; i < kZentorLoops; ++i) {
        if (group == 1 && i < celvaro::kOwnLoops) {
            setItemEnabled(i, false);
            setTicked(i, false);
        } else {
            setItemEnabled(i, true);
            setTicked(i, inUse & (1u << i));
        }
    }
    m_tickDetached = false;
    ApplyLoopTypeRules();
    repaint();
}

void TZentorForm::ShowGroupLoop(int index, int group)
{
    if (locked(index, group))
        return;
    CurrentLoop = index;
    if (group == 1 && withoutRadio()) {
        ChListBoxRadioSH->setEnabled(false);
        RadioGroupRadioSH->setEnabled(false);
        showOptions(false);
        return;
    }
    if (ticked(index)) {
        setLoopBit(Field::InUse, group, index, true);
        RadioGroupRadioSH->setEnabled(true);
        showOptions(true);
        if (!loopBit(Field::Type0, group, index) && !loopBit(Field::Type1, group, index)
            && !loopBit(Field::Type2, group, index))
            setLoopBit(Field::Type0, group, index, true);
    } else {
        RadioGroupRadioSH->setEnabled(false);
        showOptions(false);
        for (Field f : {Field::InUse, Field::Type0, Field::Type1, Field::Type2})
            setLoopBit(f, group, index, false);
        celvaro::zones::removeLoop(m_mainForm->Side.ZoneTable, group, index + 1);
    }

    const std::array<QCheckBox *, 7> order =
        group == 1 ? std::array<QCheckBox *, 7>{cbRadioPSound, cbRadioSound, cbRadio300ms, cbRadioPS, cbRadioPPS,
                                                cbRadioD, cbRadioRele2}
                   : std::array<QCheckBox *, 7>{cbRadioPSound, cbRadioSound, cbRadioRele2, cbRadio300ms, cbRadioPS,
                                                cbRadioPPS, cbRadioD};
    for (QCheckBox *box : order)
        box->setChecked(loopBit(option(box).field, group, index));

    int type = -1;
    if (loopBit(Field::Type0, group, index))
        type = 0;
    else if (loopBit(Field::Type1, group, index))
        type = 1;
    else if (loopBit(Field::Type2, group, index))
        type = 2;
    if (type < 0)
        RadioGroupRadioSH->setItemIndex(-1);
    else
        RadioGroupRadioSH->setItemIndex(type);

    for (const Option &o : m_options) {
        if (!o.times)
            continue;
        o.times->setCurrentIndex(-1);
        const int item = timeItem(loopTime(o.timeField, group, index), o.field == Field::Relay2);
        if (item >= 0)
            o.times->setCurrentIndex(item);
    }
    ApplyLoopTypeRules();
}

void TZentorForm::ApplyLoopTypeRules()
{
    const int index = selectedIndex();
    const std::array<QCheckBox *, 6> six{cbRadioD, cbRadioPSound, cbRadioSound, cbRadio300ms, cbRadioPS, cbRadioPPS};
    if (index < 0 || index >= kZentorLoops || !ticked(index)) {
        for (QCheckBox *box : six)
            box->setEnabled(false);
        cbRadioRele2->setEnabled(false);
        for (QComboBox *combo : {cbShlfPSTime, cbShlfRele2Time, cbShlfZTime, cbShlfDELAYTime})
            combo->setEnabled(false);
        return;
    }
    cbRadioRele2->setEnabled(true);
    const int type = RadioGroupRadioSH->itemIndex();
    for (size_t i = 0; i < six.size(); ++i) {
        // Type 1 takes the first four, type 2 all six.
        const bool off = (type == 1 && i < 4) || type == 2;
        if (type < 0)
            continue;
        six[i]->setEnabled(!off);
        if (off)
            six[i]->setChecked(false);
    }
    for (const Option &o : m_options) {
        if (o.times)
            o.times->setEnabled(o.box->isChecked() && o.box->isEnabled());
    }
}

// ---------------------------------------------------------- handlers

void TZentorForm::ChListBoxRadioSHClickCheck(int index)
{
    ChListBoxRadioSHClick(index);
}

void TZentorForm::ChListBoxRadioSHClick(int index)
{
    if (locked(index, ShownLoopGroup))
        return;
    selectItem(index);
    showLabel(index, ShownLoopGroup);
    ShowGroupLoop(index, ShownLoopGroup);
}

const TZentorForm::Option &TZentorForm::option(QCheckBox *box) const
{
    for (const Option &o : m_options) {
        if (o.box == box)
            return o;
    }
    Q_UNREACHABLE();
}

void TZentorForm::optionClick(const Option &o)
{
    if (locked(CurrentLoop, ShownLoopGroup))
        return;
    const bool on = o.box->isChecked();
    setLoopBit(o.field, ShownLoopGroup, CurrentLoop, on);
    if (!o.times)
        return;
    if (on) {
        o.times->setEnabled(true);
    } else {
        setLoopTime(o.timeField, ShownLoopGroup, CurrentLoop, 0);
        o.times->setEnabled(false);
        o.times->setCurrentIndex(-1);
    }
}

void TZentorForm::cbRadioPSoundClick() { optionClick(option(cbRadioPSound)); }
void TZentorForm::cbRadio300msClick() { optionClick(option(cbRadio300ms)); }
void TZentorForm::cbRadioSoundClick() { optionClick(option(cbRadioSound)); }
void TZentorForm::cbRadioRele2Click() { optionClick(option(cbRadioRele2)); }
void TZentorForm::cbRadioPSClick() { optionClick(option(cbRadioPS)); }
void TZentorForm::cbRadioPPSClick() { optionClick(option(cbRadioPPS)); }
void TZentorForm::cbRadioDClick() { optionClick(option(cbRadioD)); }

void TZentorForm::RadioGroupRadioSHClick()
{
    const int index = selectedIndex();
    const int type = RadioGroupRadioSH->itemIndex();
    if (locked(index, ShownLoopGroup) || type < 0)
        return;
    const int g = ShownLoopGroup;
    const Field types[] = {Field::Type0, Field::Type1, Field::Type2};
    for (int t = 0; t < 3; ++t)
        setLoopBit(types[t], g, index, t == type);
    if (type >= 1) {
        for (Field f : {Field::Delay, Field::ArmSound, Field::Relay1, Field::Reaction300ms})
            setLoopBit(f, g, index, false);
    }
    if (type == 2) {
        for (Field f : {Field::Confirm, Field::ConfirmSound})
            setLoopBit(f, g, index, false);
    }
    ApplyLoopTypeRules();
}

void TZentorForm::timeChange(QComboBox *combo, Field timeField, bool relay2)
{
    const int index = selectedIndex();
    if (locked(index, ShownLoopGroup))
        return;
    const int item = combo->currentIndex();
    if (relay2) {
        const quint8 seconds = item < 0 ? 0 : item == kRelay2LongItem ? kRelay2Long : quint8(30 * (item + 1));
        setLoopTime(timeField, ShownLoopGroup, index, seconds);
    } else if (item >= 0) {
        setLoopTime(timeField, ShownLoopGroup, index, quint8(30 * (item + 1)));
    }
}

void TZentorForm::cbShlfPSTimeChange() { timeChange(cbShlfPSTime, Field::Confirm, false); }
void TZentorForm::cbShlfZTimeChange() { timeChange(cbShlfZTime, Field::Relay1, false); }
void TZentorForm::cbShlfDELAYTimeChange() { timeChange(cbShlfDELAYTime, Field::Delay, false); }
void TZentorForm::cbShlfRele2TimeChange() { timeChange(cbShlfRele2Time, Field::Relay2, true); }

// ---------------------------------------------------------- lifecycle

void TZentorForm::FormCreate()
{
    selectItem(0);
    celvaro::SideRecords &side = m_mainForm->Side;
    side.LoopOptionsRecord.fill('\0');
    side.ExtenderLoops.fill('\0');
    celvaro::setMask(side.LoopOptionsRecord, celvaro::loopoptions::kInUse, celvaro::kOwnLoopBits);
    selectNode(1);
}

void TZentorForm::FormActivate()
{
    if (withoutRadio()) {
        ChListBoxRadioSH->setEnabled(false);
        selectNode(2);
        ShownLoopGroup = 2;
        ShowLoopGroup(1, 2);
    } else {
        selectNode(1);
        ShowLoopGroup(celvaro::kOwnLoops, ShownLoopGroup);
    }
    repaint();
}

void TZentorForm::FormClose()
{
    selectItem(-1);
    LabelRadioSH->clear();
    RadioGroupRadioSH->setEnabled(false);
    showOptions(false);
}

void TZentorForm::Button1Click()
{
    if (!m_restartPrompt)
        return;
    // The communicator's radio is always bound by the radio-channel configurator.
    RadioHandOver(*m_mainForm->Port, m_mainForm, m_restartPrompt, QStringLiteral("Celvaro.exe")).Run(true);
}
