/*
 * Edits which loops belong to each zone and which zone each indicator shows, writing straight into
 * the main form's Side records with no save step of its own. The combo box gives the zone and the
 * tree gives the loop group; a click on a loop box goes through StoreZoneLoops into ZoneTable and
 * the grid. ZonesUpdating is raised while the program changes the loop boxes, so that only the
 * user's changes are stored. Each activation rereads the tables, which is how the group-zone
 * dialog's result appears here. That dialog gets its mode before it is shown.
 */
#include "celvaro/tformzones.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "celvaro/communicatorrecord.h"
#include "celvaro/tformgrzone.h"
#include "celvaro/tmainform.h"
#include "celvaro/zonetable.h"
#include "common/ui/screenfit.h"
#include "common/vcl/stringgrid.h"
#include "common/vcl/vcl.h"

using namespace corvalde;
using corvalde::vcl::named;
namespace zones = celvaro::zones;

namespace {

constexpr int kLoops = celvaro::kGroupLoops;
// EnableIndicatorBoxes reads one bit per address from a single byte, so eight is also the most
// that byte can describe.
constexpr int kAddresses = 8;
constexpr int kIndicators = 4;

// Entry g - 1 names loop group g; the tree items carry g itself as their data.
const char *const kGroupNames[zones::kLoopGroups] = {
    "Группа 1 GSM ЗВЕ (1-32)",   "Группа 2 ДНЛЗ 1 (33-64)",   "Группа 3 ДНЛЗ 2 (65-96)",
    "Группа 4 ДНЛЗ 3 (96-128)",  "Группа 5 ДНЛЗ 4 (129-160)", "Группа 6 ДНЛЗ 5 (161-192)",
    "Группа 7 ДНЛЗ 6 (192-224)", "Группа 8 ДНЛЗ 7 (225-256)",
};

// Both arguments count from 1, and each address takes four consecutive bytes, one per indicator.
// Address 3, indicator 2 gives 4 * 2 + 1, the tenth byte of the block.
int indicatorByte(int address, int indicator)
{
    return celvaro::extrasettings::kIndicatorZones + 4 * (address - 1) + (indicator - 1);
}

// Bit j is written as number j + 1, so the mask 101 with the prefix "ШС " gives "ШС 1|3|". An
// empty mask leaves the bare prefix.
QString memberText(const QString &prefix, quint32 members)
{
    QString text = prefix;
    for (int j = 0; j < 32; ++j) {
        if (members & (1u << j))
            text += QString::number(j + 1) + QLatin1Char('|');
    }
    return text;
}

} // namespace

// The handlers are connected before FormCreate on purpose: it selects the first group in the tree,
// and that signal is what sets CurrentLoopGroup.
TFormZones::TFormZones(TMainForm *mainForm, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint), m_mainForm(mainForm)
{
    setObjectName(QStringLiteral("FormZones"));
    setWindowTitle(QStringLiteral("Програмирование зон"));
    buildForm();
    connectHandlers();
    FormCreate();
}

// ---------------------------------------------------------------- the form

void TFormZones::buildForm()
{
    ZoneNmbComboBox = named(new QComboBox(this), QStringLiteral("ZoneNmbComboBox"));
    for (int z = 1; z <= zones::kZones; ++z)
        ZoneNmbComboBox->addItem(QString::number(z));
    ZoneNmbComboBox->setCurrentIndex(0);

    TrVwZonesSHS = named(new QTreeWidget(this), QStringLiteral("TrVwZonesSHS"));
    TrVwZonesSHS->setHeaderHidden(true);
    TrVwZonesSHS->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *root = new QTreeWidgetItem(TrVwZonesSHS, {QStringLiteral("Группы ШС (1-256)")});
    // The root carries 0, which is no group number, so TrVwZonesSHSChange ignores a click on it.
    root->setData(0, Qt::UserRole, 0);
    for (int g = 1; g <= zones::kLoopGroups; ++g) {
        auto *child = new QTreeWidgetItem(root, {QString::fromUtf8(kGroupNames[g - 1])});
        child->setData(0, Qt::UserRole, g);
    }
    TrVwZonesSHS->expandAll();
    // The tree is made wide enough for the longest group name in the current font, plus the
    // indentation of two levels.
    int widest = 0;
    for (const char *name : kGroupNames)
        widest = qMax(widest, TrVwZonesSHS->fontMetrics().horizontalAdvance(QString::fromUtf8(name)));
    TrVwZonesSHS->setMinimumWidth(widest + 2 * TrVwZonesSHS->indentation() + 30);

    auto *loops = new QGridLayout;
    for (int k = 1; k <= kLoops; ++k) {
        QCheckBox *box = named(new QCheckBox(QStringLiteral("ШС%1").arg(k), this), QStringLiteral("CheckBox%1").arg(k));
        CheckBoxes[size_t(k - 1)] = box;
        // Fills downwards, eight boxes to a column: loop 9 starts the second column at row 0.
        loops->addWidget(box, (k - 1) % 8, (k - 1) / 8);
    }
    Button1 = named(new QPushButton(QStringLiteral("Сбросить все зоны"), this), QStringLiteral("Button1"));

    StringGridZones = named(new vcl::StringGrid(3, 2, 1, this), QStringLiteral("StringGridZones"));
    StringGridZones->setColumnWidth(0, 45);
    StringGridZones->setColumnWidth(1, 111);
    StringGridZones->setColumnWidth(2, 492);
    // customContextMenuRequested is emitted only under this policy; without it the zone menu would
    // never open.
    StringGridZones->setContextMenuPolicy(Qt::CustomContextMenu);
    StringGridZones->setMinimumWidth(45 + 111 + 492 + 24);

    PopMenuZone = named(new QMenu(this), QStringLiteral("PopMenuZone"));
    MnuZone = named(PopMenuZone->addMenu(QStringLiteral("Зоны")), QStringLiteral("MnuZone"));
    SubMnuDelZone = named(MnuZone->addAction(QStringLiteral("Удалить зону")), QStringLiteral("SubMnuDelZone"));
    MnuGrpZone = named(PopMenuZone->addMenu(QStringLiteral("Групповые зоны")), QStringLiteral("MnuGrpZone"));
    SubMnuCrtGrZone = named(MnuGrpZone->addAction(QStringLiteral("Создать групповую зону")),
                            QStringLiteral("SubMnuCrtGrZone"));
    SubMnuEdtGrZone = named(MnuGrpZone->addAction(QStringLiteral("Редактировать групповую зону")),
                            QStringLiteral("SubMnuEdtGrZone"));
    SubMnuDelGrZone = named(MnuGrpZone->addAction(QStringLiteral("Удалить групповую зону")),
                            QStringLiteral("SubMnuDelGrZone"));

    auto *number = new QHBoxLayout;
    number->addWidget(new QLabel(QStringLiteral("Номер зоны"), this));
    number->addWidget(ZoneNmbComboBox);
    number->addStretch(1);
    auto *left = new QVBoxLayout;
    left->addLayout(number);
    left->addWidget(TrVwZonesSHS, 1);
    auto *middle = new QVBoxLayout;
    middle->addLayout(loops);
    middle->addWidget(Button1);
    middle->addStretch(1);
    auto *top = new QHBoxLayout;
    top->addLayout(left);
    top->addLayout(middle);
    top->addWidget(StringGridZones, 1);

    auto *form = new QVBoxLayout(corvalde::scrolledBody(this));
    form->addLayout(top, 1);
    form->addWidget(buildIndicatorArea());
    form->setSizeConstraint(QLayout::SetMinimumSize);
    corvalde::fitToScreen(this);
}

// Builds one group box per address with its four indicator boxes, and beside them the grid that
// lists the zone number stored for each. Positions in chbAdrInd and in the grid follow the same
// address and indicator numbers, so the handlers can go from one to the other.
QWidget *TFormZones::buildIndicatorArea()
{
    auto *area = new QWidget(this);
    lblTextIndZone = named(new QLabel(QStringLiteral("Передать состояние зоны на индикаторы УД адресных БВИ подключенных к RS485"),
                                      area),
                           QStringLiteral("lblTextIndZone"));
    auto *units = new QGridLayout;
    for (int a = 1; a <= kAddresses; ++a) {
        QGroupBox *group = named(new QGroupBox(QStringLiteral("Zez.%1").arg(a), area), QStringLiteral("gbIndAdr%1").arg(a));
        gbIndAdr[size_t(a - 1)] = group;
        auto *l = new QHBoxLayout(group);
        // Four boxes close together, as the design places them: the eight
        // units and the grid beside them fit a laptop's screen.
        QMargins margins = l->contentsMargins();
        margins.setLeft(margins.left() / 2);
        margins.setRight(margins.right() / 2);
        l->setContentsMargins(margins);
        l->setSpacing(2);
        for (int i = 1; i <= kIndicators; ++i) {
            QCheckBox *box = named(new QCheckBox(QStringLiteral("Инд%1").arg(i), group),
                                   QStringLiteral("chbAdr%1Ind%2").arg(a).arg(i));
            // Boxes stay disabled until the records have been read; EnableIndicatorBoxes opens
            // those of the fitted units.
            box->setEnabled(false);
            chbAdrInd[size_t(a - 1)][size_t(i - 1)] = box;
            l->addWidget(box);
        }
        // Four units to a row: address 5 starts the second row.
        units->addWidget(group, (a - 1) / 4, (a - 1) % 4);
    }
    // Five columns hold the address and four indicators; nine rows hold the header and eight
    // addresses. Cell (i, a) therefore belongs to indicator i of address a with no offset.
    StringGridIndZones = named(new vcl::StringGrid(5, 9, 1, area), QStringLiteral("StringGridIndZones"));
    for (int c = 0; c < 5; ++c)
        StringGridIndZones->setColumnWidth(c, 74);
    for (int r = 0; r < 9; ++r)
        StringGridIndZones->setRowHeight(r, 25);
    StringGridIndZones->setMinimumSize(5 * 74 + 8, 9 * 25 + 8);

    auto *left = new QVBoxLayout;
    left->addWidget(lblTextIndZone);
    left->addLayout(units);
    left->addStretch(1);
    auto *l = new QHBoxLayout(area);
    l->setContentsMargins(0, 0, 0, 0);
    l->addLayout(left, 1);
    l->addWidget(StringGridIndZones);
    return area;
}

void TFormZones::connectHandlers()
{
    // activated reports only the user's choice, so setting the index in code does not refresh the
    // loop boxes.
    connect(ZoneNmbComboBox, QOverload<int>::of(&QComboBox::activated), this, [this](int) { ZoneNmbComboBoxSelect(); });
    connect(TrVwZonesSHS, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current, QTreeWidgetItem *) { TrVwZonesSHSChange(current); });
    for (QCheckBox *box : CheckBoxes)
        vcl::onClick(box, this, &TFormZones::processCheckBoxClick);
    connect(Button1, &QPushButton::clicked, this, &TFormZones::Button1Click);
    for (int a = 1; a <= kAddresses; ++a) {
        for (int i = 1; i <= kIndicators; ++i) {
            // toggled fires for setChecked as well as for clicks, so chbAdrIndClick has to tell
            // stored ticks from the user's by the box's tag.
            connect(chbAdrInd[size_t(a - 1)][size_t(i - 1)], &QCheckBox::toggled, this,
                    [this, a, i](bool) { chbAdrIndClick(a, i); });
        }
    }
    connect(StringGridZones, &QWidget::customContextMenuRequested, this, &TFormZones::StringGridZonesContextPopup);
    connect(SubMnuDelZone, &QAction::triggered, this, &TFormZones::SubMnuDelZoneClick);
    // Both delete items share one handler, because DeleteContextZone looks up the kind of the zone
    // itself.
    connect(SubMnuDelGrZone, &QAction::triggered, this, &TFormZones::SubMnuDelZoneClick);
    connect(SubMnuCrtGrZone, &QAction::triggered, this, &TFormZones::SubMnuCrtGrZoneClick);
    connect(SubMnuEdtGrZone, &QAction::triggered, this, &TFormZones::SubMnuEdtGrZoneClick);
}

// This also runs when focus comes back from a menu, a message box or the group-zone dialog, so
// nothing kept only in the grid, such as its current row, survives those.
void TFormZones::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

// ---------------------------------------------------------------- records

int TFormZones::SelectedZone() const
{
    return ZoneNmbComboBox->currentIndex() + 1;
}

// Returns a mask with bit j set when loop j + 1 of the group is in use. Group 1 has a record of
// its own; the later groups lie one after another in ExtenderLoops, so group 2 starts at offset 0
// and group 5 at three times kSize. The group must be at least 1, or the offset turns negative;
// EnableLoopBoxes checks this before calling.
quint32 TFormZones::LoopsInUse(int group) const
{
    const celvaro::SideRecords &side = m_mainForm->Side;
    if (group == 1)
        return celvaro::mask(side.LoopOptionsRecord, celvaro::loopoptions::kInUse);
    return celvaro::mask(side.ExtenderLoops, celvaro::extenderloop::kSize * (group - 2) + celvaro::extenderloop::kInUse);
}

// Gives the three cells of a grid row. For a loop zone the kind is itself the loop group number,
// so it is printed as such, and the mask counts loops; for a group zone the same mask counts
// zones.
QStringList TFormZones::zoneRow(int zone, quint8 kind, quint32 members)
{
    if (zones::isLoopZone(kind))
        return {QString::number(zone), QStringLiteral("Гр. ШС № ") + QString::number(kind),
                memberText(QStringLiteral("ШС "), members)};
    if (kind == zones::kGroupZone)
        return {QString::number(zone), QStringLiteral("Гр. Зона "), memberText(QStringLiteral("Зоны "), members)};
    // A kind the program never writes: listed by its value, members unread.
    return {QString::number(zone), QString::number(kind), QString()};
}

// ---------------------------------------------------------------- operations

void TFormZones::LoadIndicatorZones()
{
    const QByteArray &extra = m_mainForm->Side.ExtraSettingsRecord;
    for (int a = 1; a <= kAddresses; ++a) {
        for (int i = 1; i <= kIndicators; ++i) {
            QCheckBox *box = chbAdrInd[size_t(a - 1)][size_t(i - 1)];
            const quint8 zone = quint8(extra.at(indicatorByte(a, i)));
            box->setEnabled(true);
            if (zone != 0) {
                // The mark has to be set before the tick: setChecked calls chbAdrIndClick at once,
                // and without the mark it would overwrite the stored zone with the one now
                // selected.
                vcl::setTag(box, 1);
                box->setChecked(true);
                StringGridIndZones->setCells(i, a, QString::number(zone));
            } else {
                box->setChecked(false);
                StringGridIndZones->setCells(i, a, QString());
            }
        }
    }
}

// Callers raise ZonesUpdating first, so that clearing the boxes cannot reach StoreZoneLoops and
// empty the selected zone.
void TFormZones::UncheckLoopBoxes()
{
    for (QCheckBox *box : CheckBoxes)
        box->setChecked(false);
}

// Opens the boxes the given zone may use: loops in use that no other zone of the group holds. With
// loops 1 to 4 in use, zone 1 holding 1 and 2, and zone 2 holding 3, selecting zone 2 leaves 3 and
// 4 enabled. It also changes ZoneTable, since loops that have gone out of use are removed from the
// group's zones on the way.
void TFormZones::EnableLoopBoxes(int zone, int group)
{
    if (group >= 1 && group <= zones::kLoopGroups) {
        const quint32 inUse = LoopsInUse(group);
        for (int j = 0; j < kLoops; ++j)
            CheckBoxes[size_t(j)]->setEnabled(inUse & (1u << j));
        QByteArray &table = m_mainForm->Side.ZoneTable;
        for (int y = 1; y <= zones::kZones; ++y) {
            if (zones::kind(table, y) != group)
                continue;
            // Loops out of use leave the zones of their own group; other groups are not this mask's.
            const quint32 members = zones::members(table, y) & inUse;
            zones::setEntry(table, y, quint8(group), members);
            for (int j = 0; j < kLoops; ++j) {
                // The first pass enabled every loop in use; this one closes those held by another
                // zone and keeps the selected zone's own open, so they can be unticked.
                if (members & (1u << j))
                    CheckBoxes[size_t(j)]->setEnabled(y == zone);
            }
        }
    }
    repaint();
}

// Only adds ticks, so UncheckLoopBoxes must run before it. Running after EnableLoopBoxes means the
// stored mask no longer holds loops out of use. A zone of another group or kind gets no ticks.
void TFormZones::CheckZoneLoopBoxes(int zone, int group)
{
    if (group < 1 || group > zones::kLoopGroups)
        return;
    const QByteArray &table = m_mainForm->Side.ZoneTable;
    if (zones::kind(table, zone) != group)
        return;
    const quint32 members = zones::members(table, zone);
    for (int j = 0; j < kLoops; ++j) {
        if (members & (1u << j))
            CheckBoxes[size_t(j)]->setChecked(true);
    }
}

// Builds the whole mask afresh from the boxes rather than changing one bit, then replaces the
// selected zone's entry, kind included. The grid row is updated in place, so a click does not need
// a full rebuild.
void TFormZones::StoreZoneLoops(int group)
{
    const int zone = SelectedZone();
    quint32 members = 0;
    QString text = QStringLiteral("ШС ");
    for (int j = 0; j < kLoops; ++j) {
        if (CheckBoxes[size_t(j)]->isChecked()) {
            members |= 1u << j;
            text += QString::number(j + 1) + QLatin1Char('|');
        }
    }
    zones::setEntry(m_mainForm->Side.ZoneTable, zone, quint8(group), members);

    const QString number = ZoneNmbComboBox->currentText();
    int row = -1;
    // The last row is kept as a blank spare and is left out of the search.
    for (int r = StringGridZones->fixedRows(); r < StringGridZones->rowCount() - 1; ++r) {
        if (StringGridZones->cells(0, r) == number)
            row = r;
    }
    if (row < 0) {
        // Growing by one and writing to the row before the last keeps the spare blank: two rows,
        // header and spare, become three, and the zone goes into row 1. New zones thus land at the
        // end until RebuildZoneGrid lists them by number.
        StringGridZones->setRowCountVcl(StringGridZones->rowCount() + 1);
        row = StringGridZones->rowCount() - 2;
    }
    StringGridZones->setCells(0, row, number);
    StringGridZones->setCells(1, row, QStringLiteral("Гр.ШС № ") + QString::number(group));
    StringGridZones->setCells(2, row, text);
}

// Lists the defined zones in order of number and skips free ones, so a row's position says nothing
// about its zone; readers must take the number from column 0. The headers of both grids are
// written here too, because FormCreate leaves them blank.
void TFormZones::RebuildZoneGrid()
{
    StringGridZones->clearRows();
    StringGridZones->setCells(0, 0, QStringLiteral("Зона"));
    StringGridZones->setCells(1, 0, QStringLiteral("№ группы ШС или\nТип Зоны"));
    StringGridZones->setCells(2, 0, QStringLiteral("Шлейфы в зоне или\nЗоны в групповой зоне"));
    const QStringList indHeader{QStringLiteral("Адрес"), QStringLiteral("Инд1"), QStringLiteral("Инд2"),
                                QStringLiteral("Инд3"), QStringLiteral("Инд4")};
    for (int c = 0; c < indHeader.size(); ++c)
        StringGridIndZones->setCells(c, 0, indHeader.at(c));
    const QByteArray &table = m_mainForm->Side.ZoneTable;
    for (int z = 1; z <= zones::kZones; ++z) {
        const quint8 kind = zones::kind(table, z);
        if (kind != zones::kFree)
            StringGridZones->appendRow(zoneRow(z, kind, zones::members(table, z)));
    }
}

// Bit a - 1 of the units byte says whether address a is fitted: a value of 5 opens addresses 1 and
// 3. Disabling a box changes neither its tick nor the stored zone.
void TFormZones::EnableIndicatorBoxes()
{
    const quint8 units = quint8(m_mainForm->Side.ExtraSettingsRecord.at(celvaro::extrasettings::kIndicationUnits));
    for (int a = 1; a <= kAddresses; ++a) {
        const bool fitted = units & (1u << (a - 1));
        gbIndAdr[size_t(a - 1)]->setTitle(fitted ? QStringLiteral("УД Zez.%1").arg(a) : QStringLiteral("Zez.%1").arg(a));
        for (QCheckBox *box : chbAdrInd[size_t(a - 1)])
            box->setEnabled(fitted);
        StringGridIndZones->setCells(0, a, fitted ? QStringLiteral("УД Zez.%1").arg(a) : QString());
    }
}

// Works on ContextZone, the row the menu was opened on, not on the zone in the combo box. The
// range check also covers 0, which a blank row yields.
void TFormZones::DeleteContextZone()
{
    const int zone = ContextZone;
    if (zone < 1 || zone > zones::kZones)
        return;
    QByteArray &table = m_mainForm->Side.ZoneTable;
    if (zones::kind(table, zone) == zones::kGroupZone && m_groupZone) {
        // The members have to be read before the entry is cleared below. Clearing these ticks does
        // not emit clicked, so the dialog's MemberSet is not touched.
        const quint32 members = zones::members(table, zone);
        for (int j = 0; j < zones::kZones; ++j) {
            if (members & (1u << j))
                m_groupZone->CheckBoxes[size_t(j)]->setChecked(false);
        }
    }
    zones::setEntry(table, zone, zones::kFree, 0);
    // A freed zone is no longer a member of any group zone.
    zones::removeFromGroupZones(table, zone);
}

// ---------------------------------------------------------------- handlers

void TFormZones::FormCreate()
{
    for (int k = 1; k <= kLoops; ++k)
        CheckBoxes[size_t(k - 1)] = findChild<QCheckBox *>(QStringLiteral("CheckBox%1").arg(k));
    // Selects loop group 1 and, through TrVwZonesSHSChange, makes it the current one.
    TrVwZonesSHS->setCurrentItem(TrVwZonesSHS->topLevelItem(0)->child(0));
    StringGridZones->setRowHeight(0, 40);
    for (int c = 0; c < 3; ++c)
        StringGridZones->setCells(c, 0, QString());
}

// The order is fixed: ticks are cleared, then the allowed boxes opened, then the zone's own loops
// ticked. The grid comes after EnableLoopBoxes because that call may remove loops from the table,
// and the grid should list what is left.
void TFormZones::FormActivate()
{
    ZonesUpdating = true;
    UncheckLoopBoxes();
    EnableLoopBoxes(SelectedZone(), CurrentLoopGroup);
    CheckZoneLoopBoxes(SelectedZone(), CurrentLoopGroup);
    RebuildZoneGrid();
    ZonesUpdating = false;
    EnableIndicatorBoxes();
}

// Repeats the loop box steps of FormActivate for the new zone. The loop group stays as chosen in
// the tree, so a zone that belongs to another group shows no ticks.
void TFormZones::ZoneNmbComboBoxSelect()
{
    ZonesUpdating = true;
    UncheckLoopBoxes();
    EnableLoopBoxes(SelectedZone(), CurrentLoopGroup);
    CheckZoneLoopBoxes(SelectedZone(), CurrentLoopGroup);
    ZonesUpdating = false;
}

// The root item and a null node leave the last group in place, so CurrentLoopGroup does not take a
// value LoopsInUse could not handle.
void TFormZones::TrVwZonesSHSChange(QTreeWidgetItem *node)
{
    const int group = node ? node->data(0, Qt::UserRole).toInt() : 0;
    if (group >= 1 && group <= zones::kLoopGroups)
        CurrentLoopGroup = group;
}

void TFormZones::processCheckBoxClick()
{
    if (!ZonesUpdating)
        StoreZoneLoops(CurrentLoopGroup);
}

// Wipes every zone at once, keeping the table's size. CheckZoneLoopBoxes is not needed, as no zone
// has loops left to tick. The indicator bytes lie in another record and keep their zone numbers.
void TFormZones::Button1Click()
{
    m_mainForm->Side.ZoneTable.fill('\0');
    ZonesUpdating = true;
    UncheckLoopBoxes();
    EnableLoopBoxes(SelectedZone(), CurrentLoopGroup);
    RebuildZoneGrid();
    ZonesUpdating = false;
}

// Ticking stores the zone selected in the combo box: with zone 12 selected, indicator 2 of address
// 3 gets the byte 12 and the grid shows "12". Unticking stores 0, which LoadIndicatorZones reads
// as no zone.
void TFormZones::chbAdrIndClick(int address, int indicator)
{
    QCheckBox *box = chbAdrInd[size_t(address - 1)][size_t(indicator - 1)];
    char &byte = m_mainForm->Side.ExtraSettingsRecord.data()[indicatorByte(address, indicator)];
    if (box->isChecked()) {
        if (vcl::tag(box) == 0) {
            byte = char(SelectedZone());
            StringGridIndZones->setCells(indicator, address, ZoneNmbComboBox->currentText());
        } else {
            vcl::setTag(box, 0); // the tick came from stored data
        }
    } else {
        byte = 0;
        StringGridIndZones->setCells(indicator, address, QString());
        // LoadIndicatorZones may mark a box that is already ticked, and then no signal comes to
        // use up the mark. Clearing it here lets the next tick by the user be stored.
        vcl::setTag(box, 0);
    }
}

// Decides from the clicked row which menu items apply and remembers its zone in ContextZone for
// the handlers, which run later, since popup returns at once. On the header, the number column or
// empty space both submenus are disabled, so the old ContextZone cannot be acted on.
void TFormZones::StringGridZonesContextPopup(const QPoint &pos)
{
    const QModelIndex cell = StringGridZones->indexAt(pos);
    if (!cell.isValid() || cell.column() == 0 || cell.row() < StringGridZones->fixedRows()) {
        MnuZone->menuAction()->setEnabled(false);
        MnuGrpZone->menuAction()->setEnabled(false);
    } else {
        StringGridZones->setCurrentCell(cell.row(), cell.column());
        // A blank row reads as 0 and falls through to kFree, which is how the item for creating a
        // group zone becomes available.
        ContextZone = StringGridZones->cells(0, cell.row()).toInt();
        const quint8 kind = ContextZone >= 1 && ContextZone <= zones::kZones
                                ? zones::kind(m_mainForm->Side.ZoneTable, ContextZone)
                                : zones::kFree;
        if (kind == zones::kGroupZone) {
            MnuZone->menuAction()->setEnabled(false);
            MnuGrpZone->menuAction()->setEnabled(true);
            SubMnuEdtGrZone->setEnabled(true);
            SubMnuDelGrZone->setEnabled(true);
            SubMnuCrtGrZone->setEnabled(false);
        } else if (kind == zones::kFree) {
            MnuZone->menuAction()->setEnabled(false);
            MnuGrpZone->menuAction()->setEnabled(true);
            SubMnuCrtGrZone->setEnabled(true);
            SubMnuEdtGrZone->setEnabled(false);
            SubMnuDelGrZone->setEnabled(false);
        } else {
            // Loop zones, and kinds only a device or a file can bring, may only be deleted.
            MnuZone->menuAction()->setEnabled(true);
            MnuGrpZone->menuAction()->setEnabled(false);
        }
    }
    // For a scroll area Qt gives pos in viewport coordinates, so both indexAt and this mapping go
    // by the viewport.
    PopMenuZone->popup(StringGridZones->viewport()->mapToGlobal(pos));
}

// Only the grid is redone here; the loop boxes follow when FormActivate next runs.
void TFormZones::SubMnuDelZoneClick()
{
    DeleteContextZone();
    ZonesUpdating = true;
    RebuildZoneGrid();
    ZonesUpdating = false;
}

// Callers check m_groupZone and set its tag first, because activating the dialog runs its
// FormActivate, which reads the mode. A dialog already open stays where the user moved it.
void TFormZones::showGroupZoneDialog()
{
    // Over the centre of its owner, the main window.
    if (!m_groupZone->isVisible() && m_groupZone->parentWidget())
        corvalde::centreOver(m_groupZone, m_groupZone->parentWidget()->window());
    m_groupZone->show();
    m_groupZone->raise();
    m_groupZone->activateWindow();
}

void TFormZones::SubMnuCrtGrZoneClick()
{
    if (!m_groupZone)
        return;
    // Tag 0 means create mode; no zone is passed, since the dialog picks the lowest free number
    // itself.
    vcl::setTag(m_groupZone, 0);
    showGroupZoneDialog();
}

void TFormZones::SubMnuEdtGrZoneClick()
{
    if (!m_groupZone)
        return;
    // The row the menu was opened on: closing the menu reactivates the window, whose
    // rebuild of the grid loses the current row.
    const int zone = ContextZone;
    if (zone < 1 || zone > zones::kZones)
        return;
    // The dialog counts from 0, so zone 7 is passed as 6. Index and tag must both be in place
    // before it is shown, as its first activation loads that zone's members.
    m_groupZone->GroupZoneIndex = zone - 1;
    vcl::setTag(m_groupZone, 1);
    vcl::messageBox(QStringLiteral("Для редактирования будет доступна\nтолько выделенная групповая зона"),
                    QStringLiteral("ВНИМАНИЕ"), Dialogs::Icon::Information, this);
    showGroupZoneDialog();
}
