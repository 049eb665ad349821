/*
 * Lets the user edit two byte records that belong to the main window, through tick boxes and two
 * text grids. A click on a loop box ends in StoreZoneLoops, which rewrites the selected zone's
 * loop set and its grid row; a click on an indicator box ends in IndicatorClick, which writes one
 * zone byte. Each time the window becomes active, FormActivate redraws the loop side from the
 * record and locks or hides the boxes that do not apply. ZonesUpdating keeps those redraws from
 * being stored as user edits. LoadIndicatorZones is a separate step that has to run before the
 * window is shown.
 */
#include "sentrel/ui/tformzones.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/vcl/stringgrid.h"
#include "common/vcl/vcl.h"
#include "sentrel/exchange/loopcodec.h"
#include "sentrel/ui/modellayout.h"
#include "sentrel/ui/tmainform.h"

using corvalde::vcl::named;
using corvalde::vcl::StringGrid;

namespace {

// Zone 1 starts at byte 57 and zone 32 at 57 + 4 * 31 = 181, so the settings record must hold at
// least 185 bytes before a zone is read or written.
constexpr int kZoneLoopsOffset = 57; // zone z at 57 + 4(z - 1), least significant byte first

// Loops of the panel's own eight that the model has: the 6-loop models end
// at loop 6, the 4-loop ones (the VOD4 family among them) at loop 4.
int OwnLoopCount(int modelCode)
{
    // A model without a known layout, or with a loop count of zero, gets all eight, so no box is
    // locked on its account.
    const std::optional<ModelLayout::Settings> layout = ModelLayout::OfModel(modelCode);
    return layout && layout->loops > 0 ? layout->loops : 8;
}

using IndicatorHandler = void (TFormZones::*)();
// Address by address, indicator by indicator, as the boxes are laid out.
const std::array<IndicatorHandler, 36> kIndicatorHandlers = {
    &TFormZones::chbAdr1Ind1Click, &TFormZones::chbAdr1Ind2Click, &TFormZones::chbAdr1Ind3Click,
    &TFormZones::chbAdr1Ind4Click, &TFormZones::chbAdr1Ind5Click, &TFormZones::chbAdr1Ind6Click,
    &TFormZones::chbAdr2Ind1Click, &TFormZones::chbAdr2Ind2Click, &TFormZones::chbAdr2Ind3Click,
    &TFormZones::chbAdr2Ind4Click, &TFormZones::chbAdr2Ind5Click, &TFormZones::chbAdr2Ind6Click,
    &TFormZones::chbAdr3Ind1Click, &TFormZones::chbAdr3Ind2Click, &TFormZones::chbAdr3Ind3Click,
    &TFormZones::chbAdr3Ind4Click, &TFormZones::chbAdr3Ind5Click, &TFormZones::chbAdr3Ind6Click,
    &TFormZones::chbAdr4Ind1Click, &TFormZones::chbAdr4Ind2Click, &TFormZones::chbAdr4Ind3Click,
    &TFormZones::chbAdr4Ind4Click, &TFormZones::chbAdr4Ind5Click, &TFormZones::chbAdr4Ind6Click,
    &TFormZones::chbAdr5Ind1Click, &TFormZones::chbAdr5Ind2Click, &TFormZones::chbAdr5Ind3Click,
    &TFormZones::chbAdr5Ind4Click, &TFormZones::chbAdr6Ind1Click, &TFormZones::chbAdr6Ind2Click,
    &TFormZones::chbAdr6Ind3Click, &TFormZones::chbAdr6Ind4Click, &TFormZones::chbAdr7Ind1Click,
    &TFormZones::chbAdr7Ind2Click, &TFormZones::chbAdr7Ind3Click, &TFormZones::chbAdr7Ind4Click,
};

} // namespace

// The order is fixed. connectHandlers finds the loop boxes by the names buildForm gives them, and
// the zone list gets its first selection before its handler is connected. Otherwise
// ZoneNmbComboBoxSelect would run while LoopBoxes still holds null pointers, which FormCreate
// replaces last.
TFormZones::TFormZones(TMainForm *mainForm, QWidget *parent)
    : QWidget(parent ? parent : mainForm, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                              | Qt::WindowCloseButtonHint),
      m_mainForm(mainForm)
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
    auto *loops = new QGridLayout;
    for (int n = 1; n <= kLoops; ++n) {
        auto *box = named(new QCheckBox(QStringLiteral("ШС%1").arg(n), this), QStringLiteral("CheckBox%1").arg(n));
        // Fills columns of eight from top to bottom: loop 8 is in row 7 of column 0, loop 9 in row
        // 0 of column 1.
        loops->addWidget(box, (n - 1) % 8, (n - 1) / 8);
    }
    Label1 = named(new QLabel(QStringLiteral("Номер зоны"), this), QStringLiteral("Label1"));
    ZoneNmbComboBox = named(new QComboBox(this), QStringLiteral("ZoneNmbComboBox"));
    for (int z = 1; z <= kZones; ++z)
        ZoneNmbComboBox->addItem(QString::number(z));
    ZoneNmbComboBox->setCurrentIndex(0);
    Button1 = named(new QPushButton(QStringLiteral("Сбросить все зоны"), this), QStringLiteral("Button1"));
    auto *zoneColumn = new QVBoxLayout;
    zoneColumn->addWidget(Label1);
    zoneColumn->addWidget(ZoneNmbComboBox);
    zoneColumn->addStretch(1);
    zoneColumn->addWidget(Button1);

    StringGridZones = named(new StringGrid(2, 2, 1, this), QStringLiteral("StringGridZones"));
    StringGridZones->setMinimumSize(510, 200);

    auto *top = new QHBoxLayout;
    top->addLayout(loops);
    top->addLayout(zoneColumn);
    top->addWidget(StringGridZones, 1);

    lblTextIndZone = named(new QLabel(QStringLiteral("Передать состояние зоны на индикаторы устройств подключенных к RS485"), this),
                           QStringLiteral("lblTextIndZone"));
    QFont heading = lblTextIndZone->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.2);
    lblTextIndZone->setFont(heading);

    auto *groups = new QHBoxLayout;
    for (int a = 1; a <= kAddresses; ++a) {
        auto *group = named(new QGroupBox(QStringLiteral("Zez %1").arg(a), this), QStringLiteral("gbIndAdr%1").arg(a));
        auto *l = new QVBoxLayout(group);
        for (int k = 1; k <= IndicatorsAt(a); ++k) {
            auto *box = named(new QCheckBox(QStringLiteral("Инд%1").arg(k), group),
                              QStringLiteral("chbAdr%1Ind%2").arg(a).arg(k));
            // Stays locked until LoadIndicatorZones or EnableIndicatorBoxes has looked at the
            // module side record.
            box->setEnabled(false);
            l->addWidget(box);
            // Slots 5 and 6 of addresses 5-7 are never filled and stay null, so code that walks
            // the indicators has to stop at IndicatorsAt.
            m_indicatorBoxes[size_t(a - 1)][size_t(k - 1)] = box;
        }
        l->addStretch(1);
        gbIndAdr[size_t(a - 1)] = group;
        groups->addWidget(group);
    }

    // Column 0 holds the address captions and row 0 the headings, so indicator k at address a is
    // cell (k, a) with no further offset.
    StringGridIndZones = named(new StringGrid(7, 8, 1, this), QStringLiteral("StringGridIndZones"));
    StringGridIndZones->setSelectionMode(QAbstractItemView::NoSelection);
    StringGridIndZones->verticalHeader()->setDefaultSectionSize(qMax(25, fontMetrics().height() + 6));
    StringGridIndZones->horizontalHeader()->setMinimumSectionSize(74);
    StringGridIndZones->horizontalHeader()->setStretchLastSection(false);
    StringGridIndZones->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The window is as wide as all the columns; where a screen is narrower, they scroll into view.
    StringGridIndZones->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    StringGridIndZones->setShowsAllColumns(true);

    auto *indicators = new QHBoxLayout;
    indicators->addLayout(groups);
    indicators->addWidget(StringGridIndZones, 1);

    auto *form = new QVBoxLayout(this);
    form->addLayout(top);
    form->addWidget(lblTextIndZone);
    form->addLayout(indicators);
    // Fixed single border: the size the layout asks for, at least the form's own.
    form->setSizeConstraint(QLayout::SetMinimumSize);
    resize(sizeHint().expandedTo(QSize(805, 508)));
}

void TFormZones::connectHandlers()
{
    for (int n = 1; n <= kLoops; ++n)
        corvalde::vcl::onClick(findChild<QCheckBox *>(QStringLiteral("CheckBox%1").arg(n)), this,
                               &TFormZones::processCheckBoxClick);
    corvalde::vcl::onChange(ZoneNmbComboBox, this, &TFormZones::ZoneNmbComboBoxSelect);
    connect(Button1, &QPushButton::clicked, this, &TFormZones::Button1Click);
    // Walks the handler table in step with the two loops: 4 addresses of 6 and 3 of 4 make 36
    // entries. A change to IndicatorsAt or kAddresses needs the same change in the table, or boxes
    // get their neighbour's handler.
    size_t h = 0;
    for (int a = 1; a <= kAddresses; ++a) {
        for (int k = 1; k <= IndicatorsAt(a); ++k)
            corvalde::vcl::onClick(IndicatorBox(a, k), this, kIndicatorHandlers[h++]);
    }
}

bool TFormZones::event(QEvent *event)
{
    // Activation, not showing, triggers the refresh, so loop sets changed while another window was
    // in front are picked up on return. The indicator ticks are not reloaded here.
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QWidget::event(event);
}

QCheckBox *TFormZones::IndicatorBox(int address, int indicator) const
{
    // Null comes back both for numbers out of range and for indicators 5 and 6 at addresses 5-7;
    // callers that use the result directly must stay inside IndicatorsAt.
    if (address < 1 || address > kAddresses || indicator < 1 || indicator > kIndicators)
        return nullptr;
    return m_indicatorBoxes[size_t(address - 1)][size_t(indicator - 1)];
}

// ---------------------------------------------------------------- records

int TFormZones::SelectedZone() const
{
    // The list holds the texts 1 to 32 and has a selection from the start, so the result is a
    // valid zone for ZoneLoops and setZoneLoops, which do not check it.
    return ZoneNmbComboBox->currentText().toInt();
}

// Puts the four bytes together, lowest first. Zone 2 starts at byte 61; bytes 05 01 00 00 there
// give 0x105, which is loops 1, 3 and 9. The cast to quint8 matters: a char of 0x80 or more could
// otherwise be sign-extended and set the higher bits, adding loops that are not in the record.
quint32 TFormZones::ZoneLoops(int zone) const
{
    const QByteArray &config = m_mainForm->DeviceConfig;
    const int at = kZoneLoopsOffset + 4 * (zone - 1);
    quint32 loops = 0;
    for (int i = 0; i < 4; ++i)
        loops |= quint32(quint8(config.at(at + i))) << (8 * i);
    return loops;
}

// The inverse of ZoneLoops, with the same byte order and the same unchecked preconditions. It
// changes neither boxes nor grid; the caller keeps those in step.
void TFormZones::setZoneLoops(int zone, quint32 loops)
{
    QByteArray &config = m_mainForm->DeviceConfig;
    const int at = kZoneLoopsOffset + 4 * (zone - 1);
    for (int i = 0; i < 4; ++i)
        config[at + i] = char((loops >> (8 * i)) & 0xff);
}

// Ends each number with a bar, the last one too: 0x105 gives "1|3|9|". An empty set gives an empty
// text, which RebuildZoneGrid takes as the sign to leave the zone out. StoreZoneLoops builds the
// same format from the boxes.
QString TFormZones::LoopListText(quint32 loops)
{
    QString text;
    for (int j = 0; j < kLoops; ++j) {
        if (loops & (quint32(1) << j))
            text += QString::number(j + 1) + QLatin1Char('|');
    }
    return text;
}

// ---------------------------------------------------------------- handlers

void TFormZones::FormCreate()
{
    StringGridZones->setCells(0, 0, QStringLiteral("Зона"));
    StringGridZones->setCells(1, 0, QStringLiteral("Шлейфы в зоне"));
    // Has to be done before the first activation, since the loop box operations use the table
    // without a null check.
    RefreshLoopBoxTable();
}

// Unticking comes first, because CheckZoneLoopBoxes only adds ticks. The flag covers the whole
// sequence: without it, a tick changed by the code could reach StoreZoneLoops and overwrite the
// zone's record with a half-drawn set.
void TFormZones::FormActivate()
{
    ZonesUpdating = true;
    UncheckLoopBoxes();
    EnableLoopBoxes(SelectedZone());
    CheckZoneLoopBoxes(SelectedZone());
    RebuildZoneGrid();
    ZonesUpdating = false;
    EnableIndicatorBoxes();
}

// The zone being left needs no saving, as each click has already stored it. The grid lists the
// zones whichever one is selected, so it is not rebuilt.
void TFormZones::ZoneNmbComboBoxSelect()
{
    ZonesUpdating = true;
    UncheckLoopBoxes();
    EnableLoopBoxes(SelectedZone());
    CheckZoneLoopBoxes(SelectedZone());
    ZonesUpdating = false;
}

// The record is cleared before the boxes are refreshed, so that EnableLoopBoxes finds no loop
// taken by another zone and unlocks them again. There is nothing to tick afterwards. Zones given
// to indicators are left as they are.
void TFormZones::Button1Click()
{
    for (int z = 1; z <= kZones; ++z)
        setZoneLoops(z, 0);
    ZonesUpdating = true;
    UncheckLoopBoxes();
    EnableLoopBoxes(SelectedZone());
    RebuildZoneGrid();
    ZonesUpdating = false;
}

void TFormZones::processCheckBoxClick()
{
    StoreZoneLoops();
}

// Brings ticks and grid in line with the module side record, where a zero byte means no zone. It
// unlocks each box whether or not a unit is present; EnableIndicatorBoxes, run on activation,
// locks the ones that do not apply.
void TFormZones::LoadIndicatorZones()
{
    const QByteArray &options = m_mainForm->ModuleOptionsRecord;
    for (int a = 1; a <= kAddresses; ++a) {
        for (int k = 1; k <= IndicatorsAt(a); ++k) {
            QCheckBox *box = IndicatorBox(a, k);
            // Indicator 3 at address 2 is byte 42 + 6 + 2 = 50. The step stays six bytes per
            // address even where only four are used.
            const quint8 zone = quint8(options.at(IndicatorByte(a, k)));
            if (zone != 0) {
                // The tick's click must not take the selected zone for this one.
                corvalde::vcl::setTag(box, 1);
                box->setEnabled(true);
                box->setChecked(true);
                StringGridIndZones->setCells(k, a, QString::number(zone));
            } else {
                box->setEnabled(true);
                box->setChecked(false);
                StringGridIndZones->setCells(k, a, QString());
            }
        }
    }
}

// Runs after the box has changed. A tick assigns the zone selected at that moment, so moving an
// indicator to another zone means unticking it, selecting the zone and ticking again. A tag of 1
// marks a tick set by LoadIndicatorZones and is used up here without touching the record.
void TFormZones::IndicatorClick(int address, int indicator)
{
    QCheckBox *box = IndicatorBox(address, indicator);
    if (box->isChecked()) {
        if (corvalde::vcl::tag(box) == 1) {
            corvalde::vcl::setTag(box, 0);
            return;
        }
        setIndicatorZone(address, indicator, quint8(SelectedZone() & 0xff));
        StringGridIndZones->setCells(indicator, address, ZoneNmbComboBox->currentText());
    } else {
        setIndicatorZone(address, indicator, 0);
        StringGridIndZones->setCells(indicator, address, QString());
        // A box that was already ticked when LoadIndicatorZones ran does not change state and can
        // keep its mark. Clearing it here lets the next tick by the user count.
        corvalde::vcl::setTag(box, 0);
    }
}

void TFormZones::setIndicatorZone(int address, int indicator, quint8 zone)
{
    m_mainForm->ModuleOptionsRecord[IndicatorByte(address, indicator)] = char(zone);
}

// ---------------------------------------------------------------- operations

void TFormZones::RefreshLoopBoxTable()
{
    // Index n - 1 is loop n, the same numbering as the bits of a zone's loop set; the other
    // operations rely on that match.
    for (int n = 1; n <= kLoops; ++n)
        LoopBoxes[size_t(n - 1)] = findChild<QCheckBox *>(QStringLiteral("CheckBox%1").arg(n));
}

// Call it with ZonesUpdating set, as the callers here do; otherwise each untick could store a
// smaller set for the selected zone.
void TFormZones::UncheckLoopBoxes()
{
    for (QCheckBox *box : LoopBoxes)
        box->setChecked(false);
}

// Leaves clickable only the loops that the selected zone may take, so a loop cannot be clicked
// into two zones. If zone 1 holds 0x05 and zone 2 is selected, boxes 1 and 3 are locked.
void TFormZones::EnableLoopBoxes(int zone)
{
    for (QCheckBox *box : LoopBoxes)
        box->setEnabled(true);
    const int ownLoops = OwnLoopCount(m_mainForm->DeviceIdent.modelCode());
    // With six own loops this locks boxes 7 and 8; with eight it does nothing. Loops 9-32 do not
    // depend on the model.
    for (int n = ownLoops + 1; n <= 8; ++n) {
        LoopBoxes[size_t(n - 1)]->setChecked(false);
        LoopBoxes[size_t(n - 1)]->setEnabled(false);
    }
    repaint();
    for (int other = 1; other <= kZones; ++other) {
        // The zone's own loops must stay clickable, or they could not be taken out again.
        if (other == zone)
            continue;
        const quint32 loops = ZoneLoops(other);
        for (int j = 0; j < kLoops; ++j) {
            if (loops & (quint32(1) << j))
                LoopBoxes[size_t(j)]->setEnabled(false);
        }
    }
}

void TFormZones::CheckZoneLoopBoxes(int zone)
{
    const quint32 loops = ZoneLoops(zone);
    for (int j = 0; j < kLoops; ++j) {
        if (loops & (quint32(1) << j))
            LoopBoxes[size_t(j)]->setChecked(true);
    }
}

// Lists the zones that have loops in ascending order and keeps one blank row below them. Row 1
// survives the shrink to two rows, so its old text has to be cleared as well.
void TFormZones::RebuildZoneGrid()
{
    for (int r = 1; r < StringGridZones->rowCount(); ++r) {
        StringGridZones->setCells(0, r, QString());
        StringGridZones->setCells(1, r, QString());
    }
    StringGridZones->setRowCountVcl(2);
    StringGridZones->setCells(0, 0, QStringLiteral("Зона"));
    StringGridZones->setCells(1, 0, QStringLiteral("Шлейфы в зоне"));
    StringGridIndZones->setCells(0, 0, QStringLiteral("Адрес"));
    for (int k = 1; k <= kIndicators; ++k)
        StringGridIndZones->setCells(k, 0, QStringLiteral("Инд%1").arg(k));
    for (int z = 1; z <= kZones; ++z) {
        const QString text = LoopListText(ZoneLoops(z));
        if (text.isEmpty())
            continue;
        StringGridZones->setRowCountVcl(StringGridZones->rowCount() + 1);
        // The row before the last, which leaves the new last row blank: the first zone makes 3
        // rows and goes to row 1, the second makes 4 and goes to row 2.
        const int row = StringGridZones->rowCount() - 2;
        StringGridZones->setCells(0, row, QString::number(z));
        StringGridZones->setCells(1, row, text);
    }
}

// Bit a - 1 of each byte stands for address a: 0x12 means addresses 2 and 5. An output module
// takes precedence over the other unit type at the same address, and its bits count for addresses
// 1-4 only. Besides locking boxes this can also write to the record, see indicators 5 and 6 below.
void TFormZones::EnableIndicatorBoxes()
{
    repaint();
    const QByteArray &options = m_mainForm->ModuleOptionsRecord;
    const quint8 zezUnits = quint8(options.at(sentrel::moduleoptions::kZezAddresses));
    const quint8 outputModules = quint8(options.at(sentrel::moduleoptions::kOutputModules));
    for (int a = 1; a <= kAddresses; ++a) {
        const bool zez = zezUnits & (1u << (a - 1));
        const bool outputModule = a <= 4 && (outputModules & (1u << (a - 1)));
        QString caption;
        if (outputModule)
            caption = QStringLiteral("ДГФ-6 Zez.%1").arg(a);
        else if (zez)
            caption = QStringLiteral("УД Zez.%1").arg(a);
        else
            caption = QStringLiteral("Zez.%1").arg(a);
        gbIndAdr[size_t(a - 1)]->setTitle(caption);
        const bool unit = outputModule || zez;
        StringGridIndZones->setCells(0, a, unit ? caption : QString());
        // Without a unit the boxes are only locked; their ticks and stored zones remain.
        for (int k = 1; k <= 4; ++k)
            IndicatorBox(a, k)->setEnabled(unit);
        // IndicatorBox returns null for indicators 5 and 6 from address 5 on.
        if (a > 4)
            continue;
        for (int k = 5; k <= 6; ++k) {
            QCheckBox *box = IndicatorBox(a, k);
            // An output module uses both boxes; with no unit at the address they stay visible but
            // locked.
            if (outputModule || !zez) {
                box->setEnabled(outputModule);
                box->setVisible(true);
            } else {
                // A reader unit has four indicators: the two others lose their zones.
                box->setEnabled(false);
                box->setVisible(false);
                // Record and cell are cleared directly, because unticking a box that is already
                // clear changes nothing and would not bring IndicatorClick into play.
                setIndicatorZone(a, k, 0);
                StringGridIndZones->setCells(k, a, QString());
                box->setChecked(false);
            }
        }
    }
    // The address column is as wide as its longest caption.
    const QFontMetrics metrics(StringGridIndZones->font());
    int widest = StringGridIndZones->horizontalHeader()->minimumSectionSize();
    for (int a = 0; a <= kAddresses; ++a)
        widest = qMax(widest, metrics.horizontalAdvance(StringGridIndZones->cells(0, a)) + 12);
    // The column is only ever widened, so a width that is already larger is kept.
    if (StringGridIndZones->columnWidth(0) < widest)
        StringGridIndZones->setColumnWidth(0, widest);
}

// Rebuilds the whole set from the 32 boxes instead of flipping one bit. With boxes 1 and 3 ticked,
// loops becomes 0x05 and text "1|3|".
void TFormZones::StoreZoneLoops()
{
    if (ZonesUpdating)
        return;
    const int zone = SelectedZone();
    quint32 loops = 0;
    QString text;
    for (int n = 1; n <= kLoops; ++n) {
        if (LoopBoxes[size_t(n - 1)]->isChecked()) {
            text += QString::number(n) + QLatin1Char('|');
            loops |= quint32(1) << (n - 1);
        }
    }
    setZoneLoops(zone, loops);

    int row = -1;
    // Stops before the blank last row. When the zone has no row yet, one is added at the end, so
    // new zones stand in the order of their first click until RebuildZoneGrid sorts them again.
    for (int r = 1; r <= StringGridZones->rowCount() - 2; ++r) {
        if (StringGridZones->cells(0, r).toInt() == zone)
            row = r;
    }
    if (row < 0) {
        StringGridZones->setRowCountVcl(StringGridZones->rowCount() + 1);
        row = StringGridZones->rowCount() - 2;
    }
    // A zone whose last loop was unticked leaves the list, just as a rebuild would skip it.
    if (text.isEmpty()) {
        RemoveGridRow(StringGridZones, row);
    } else {
        StringGridZones->setCells(0, row, ZoneNmbComboBox->currentText());
        StringGridZones->setCells(1, row, text);
    }
}

void TFormZones::RemoveGridRow(StringGrid *grid, int row)
{
    // At least one row below the fixed ones must remain. With one fixed row, a grid of 3 rows may
    // lose one and a grid of 2 may not.
    if (grid->rowCount() - grid->fixedRows() < 2)
        return;
    grid->removeRow(row);
    grid->setFocus();
}
