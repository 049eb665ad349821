/*
 * Lets the user join loop zones into a numbered group zone and writes the result into ZoneTable
 * only on saving. An activation of the window leads to FormActivate, which works out from the
 * table which zones may be picked and sets the boxes; the user's clicks then feed MemberSet, and
 * btnSaveClick stores that mask. The zone sets are 32-bit masks in which bit z - 1 stands for zone
 * z. MemberSet outlives a loss of focus, and resetState clears it once the user saves or cancels.
 */
#include "celvaro/tformgrzone.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "celvaro/tmainform.h"
#include "celvaro/zonetable.h"
#include "common/vcl/vcl.h"

using namespace corvalde;
using corvalde::vcl::named;
namespace zones = celvaro::zones;

namespace {
const QString kTooFewMembers = QStringLiteral("В групповой зоне не может быть\n меньше 2-х зон");
const QString kNoFreeZones = QStringLiteral("Нет свободных зон");
const QString kZoneTaken = QStringLiteral("Зона занята\nВыберите другую зону");
} // namespace

// CustomizeWindowHint drops the default title bar buttons, so the form offers Save and Cancel as
// its ways out, and both lead to resetState.
TFormGrZone::TFormGrZone(TMainForm *mainForm, QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_mainForm(mainForm)
{
    setObjectName(QStringLiteral("FormGrZone"));
    setWindowTitle(QStringLiteral("Настройка групповых зон"));

    cbxGrZone = named(new QComboBox(this), QStringLiteral("cbxGrZone"));
    for (int z = 1; z <= zones::kZones; ++z)
        cbxGrZone->addItem(QString::number(z));
    cbxGrZone->setCurrentIndex(0);
    PnlGrZone = named(new QWidget(this), QStringLiteral("PnlGrZone"));
    auto *boxes = new QGridLayout;
    for (int z = 1; z <= zones::kZones; ++z) {
        // FormCreate finds the boxes by this object name, so the name and the lookup must change
        // together. Eight boxes go in a row: zone 9 lands in row 1, column 0.
        auto *box = named(new QCheckBox(QStringLiteral("Зона %1").arg(z), PnlGrZone), QStringLiteral("CheckBox%1").arg(z));
        boxes->addWidget(box, (z - 1) / 8, (z - 1) % 8);
    }
    auto *panel = new QVBoxLayout(PnlGrZone);
    panel->addWidget(named(new QLabel(QStringLiteral("Выбор свободных зон"), PnlGrZone), QStringLiteral("Label1")));
    panel->addLayout(boxes);
    btnSave = named(new QPushButton(QStringLiteral("Сохранить"), this), QStringLiteral("btnSave"));
    btnCancel = named(new QPushButton(QStringLiteral("Отмена"), this), QStringLiteral("btnCancel"));

    auto *number = new QHBoxLayout;
    number->addWidget(named(new QLabel(QStringLiteral("№ групповой зоны"), this), QStringLiteral("Label2")));
    number->addWidget(cbxGrZone);
    number->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);
    auto *form = new QVBoxLayout(this);
    form->addLayout(number);
    form->addWidget(PnlGrZone);
    form->addLayout(buttons);
    form->setSizeConstraint(QLayout::SetFixedSize);

    // activated fires only for a choice by the user, so the setCurrentIndex calls in the fill
    // methods do not come back through cbxGrZoneChange.
    connect(cbxGrZone, QOverload<int>::of(&QComboBox::activated), this, [this](int) { cbxGrZoneChange(); });
    connect(btnSave, &QPushButton::clicked, this, &TFormGrZone::btnSaveClick);
    connect(btnCancel, &QPushButton::clicked, this, &TFormGrZone::btnCancelClick);
    // Must come after the boxes are created and named, because it looks them up.
    FormCreate();
}

// word & (word - 1) clears the lowest set bit, so the loop runs once per set bit: 1011 becomes
// 1010, then 1000, then 0, which gives 3.
int TFormGrZone::CountBits(quint32 word)
{
    int count = 0;
    while (word) {
        word &= word - 1;
        ++count;
    }
    return count;
}

bool TFormGrZone::createMode() const
{
    return vcl::tag(this) == 0;
}

// The flag is raised only while the dialog is active, because only then does closing the box bring
// an activation to swallow. Without it the notice in FillGroupZoneBoxes would come up again each
// time it was closed.
void TFormGrZone::inform(const QString &text)
{
    m_skipActivation = isActiveWindow();
    vcl::messageBox(text, QStringLiteral("ВНИМАНИЕ"), Dialogs::Icon::Information, this);
}

void TFormGrZone::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // ActivationChange also arrives when the window loses focus; that event leaves
    // m_skipActivation set for the return.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow())
        return;
    if (m_skipActivation) {
        m_skipActivation = false;
        return;
    }
    FormActivate();
}

void TFormGrZone::FormCreate()
{
    for (int z = 1; z <= zones::kZones; ++z)
        CheckBoxes[size_t(z - 1)] = findChild<QCheckBox *>(QStringLiteral("CheckBox%1").arg(z));
    UncheckMemberBoxes();
    // Ticks the program sets are not the installer's: only clicks count.
    for (QCheckBox *box : CheckBoxes)
        connect(box, &QCheckBox::clicked, this, [this, box](bool) { CheckBoxClick(box); });
}

// Order matters in both branches. Create mode picks the number first, because FillGroupZoneBoxes
// tests GroupZoneIndex. Edit mode fills the boxes first, because FillGroupZoneEdit enables members
// which that pass has just disabled.
void TFormGrZone::FormActivate()
{
    cbxGrZone->setEnabled(true);
    btnSave->setEnabled(true);
    if (createMode()) {
        PickFreeGroupZoneNumber();
        FillGroupZoneBoxes();
    } else {
        FillGroupZoneBoxes();
        FillGroupZoneEdit();
    }
}

// Takes the lowest free number, or leaves -1 and an empty combo box when every zone is defined.
void TFormGrZone::PickFreeGroupZoneNumber()
{
    const QByteArray &table = m_mainForm->Side.ZoneTable;
    GroupZoneIndex = -1;
    cbxGrZone->setCurrentIndex(-1);
    for (int z = 1; z <= zones::kZones; ++z) {
        if (zones::kind(table, z) == zones::kFree) {
            GroupZoneIndex = z - 1;
            cbxGrZone->setCurrentIndex(z - 1);
            return;
        }
    }
}

void TFormGrZone::FillGroupZoneBoxes()
{
    const QByteArray &table = m_mainForm->Side.ZoneTable;
    DefinedSet = 0;
    GroupedSet = 0;
    for (int z = 1; z <= zones::kZones; ++z) {
        if (zones::kind(table, z) != zones::kFree)
            DefinedSet |= 1u << (z - 1);
    }
    for (int z = 1; z <= zones::kZones; ++z) {
        // A group zone blocks its own number as well as its members: zone 5 holding zones 1 and 2
        // adds 10000 | 00011 = 10011.
        if (zones::kind(table, z) == zones::kGroupZone)
            GroupedSet |= (1u << (z - 1)) | zones::members(table, z);
    }
    // Members are loop zones not yet grouped; a free or unknown zone is never offered.
    SelectableSet = 0;
    for (int z = 1; z <= zones::kZones; ++z) {
        const quint32 bit = 1u << (z - 1);
        if (zones::isLoopZone(zones::kind(table, z)) && !(GroupedSet & bit))
            SelectableSet |= bit;
    }
    SelectableCount = 0;
    for (int z = 1; z <= zones::kZones; ++z) {
        const quint32 bit = 1u << (z - 1);
        QCheckBox *box = CheckBoxes[size_t(z - 1)];
        if (SelectableSet & bit) {
            // A zone chosen before the dialog was left keeps its tick.
            box->setChecked(MemberSet & bit);
            box->setEnabled(true);
            ++SelectableCount;
        } else {
            // A defined zone that cannot be picked shows a fixed tick; a free one stays blank.
            box->setEnabled(false);
            box->setChecked(DefinedSet & bit);
        }
    }
    // Edit mode is exempt: its zone already has a number, and its members count as grouped here,
    // so few or no selectable zones are normal.
    if (createMode() && (SelectableCount < 2 || GroupZoneIndex < 0)) {
        cbxGrZone->setEnabled(false);
        btnSave->setEnabled(false);
        inform(kNoFreeZones);
    }
}

void TFormGrZone::FillGroupZoneEdit()
{
    cbxGrZone->setCurrentIndex(GroupZoneIndex);
    cbxGrZone->setEnabled(false);
    const int zone = GroupZoneIndex + 1;
    if (zone < 1 || zone > zones::kZones)
        return;
    // OR, not assignment, so that loop zones ticked before the dialog lost focus stay chosen
    // beside the stored members.
    MemberSet |= zones::members(m_mainForm->Side.ZoneTable, zone);
    for (int z = 1; z <= zones::kZones; ++z) {
        const quint32 bit = 1u << (z - 1);
        CheckBoxes[size_t(z - 1)]->setEnabled((MemberSet & bit) || (SelectableSet & bit));
    }
}

void TFormGrZone::UncheckMemberBoxes()
{
    for (QCheckBox *box : CheckBoxes)
        box->setChecked(false);
}

void TFormGrZone::CheckBoxClick(QCheckBox *box)
{
    const auto it = std::find(CheckBoxes.begin(), CheckBoxes.end(), box);
    if (it == CheckBoxes.end())
        return;
    const quint32 bit = 1u << int(it - CheckBoxes.begin());
    if (box->isChecked()) {
        // The count below is taken before the bit goes: three members may drop to two, but with
        // two MemberSet stays as it is and saving is disabled.
        MemberSet |= bit;
    } else if (CountBits(MemberSet) < 3) {
        inform(kTooFewMembers);
        btnSave->setEnabled(false);
    } else {
        MemberSet &= ~bit;
    }
}

void TFormGrZone::cbxGrZoneChange()
{
    const int index = cbxGrZone->currentIndex();
    if (index < 0)
        return;
    const quint32 bit = 1u << index;
    if (zones::kind(m_mainForm->Side.ZoneTable, index + 1) != zones::kFree || (GroupedSet & bit)) {
        inform(kZoneTaken);
        // Putting the old number back does not emit activated, so this handler is not entered
        // again.
        cbxGrZone->setCurrentIndex(GroupZoneIndex);
        return;
    }
    GroupZoneIndex = index;
}

void TFormGrZone::btnSaveClick()
{
    if (CountBits(MemberSet) < 2) {
        inform(kTooFewMembers);
        return;
    }
    QByteArray &table = m_mainForm->Side.ZoneTable;
    const int zone = GroupZoneIndex + 1;
    // An index of -1, left when no number was free, becomes zone 0 and stops here.
    if (zone < 1 || zone > zones::kZones) {
        inform(kNoFreeZones);
        return;
    }
    // A new group zone never takes the number of a defined zone.
    if (createMode() && zones::kind(table, zone) != zones::kFree) {
        inform(kZoneTaken);
        return;
    }
    zones::setEntry(table, zone, zones::kGroupZone, MemberSet);
    resetState();
    hide();
}

void TFormGrZone::btnCancelClick()
{
    resetState();
    hide();
}

// The mode in Tag is left alone, since the zones window sets it before each showing.
void TFormGrZone::resetState()
{
    GroupZoneIndex = 0;
    MemberSet = 0;
    DefinedSet = 0;
    GroupedSet = 0;
    SelectableSet = 0;
    SelectableCount = 0;
}
