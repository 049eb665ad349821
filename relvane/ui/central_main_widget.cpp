#include "relvane/ui/central_main_widget.h"

#include <QChildEvent>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>

#include <functional>

#include "common/core/hextext.h"
#include "relvane/data/device_outputs_model.h"
#include "relvane/data/sqlmodel.h"
#include "relvane/resources/relvane_resources.h"
#include "relvane/scripts/delegate_for_listscript.h"
#include "relvane/scripts/full_info_about_script.h"
#include "relvane/ui/cell_width.h"
#include "relvane/ui/fixed_header_view.h"
#include "relvane/ui/packet_description.h"
#include "relvane/ui/relvane_services.h"
#include "relvane/ui/widget_updates.h"
#include "relvane/ui/wrapping_row_layout.h"
#include "ui_central_main_widget.h"

namespace {

const QString kCentralTitleStyle = QStringLiteral(
    "text-align: center; background: rgb(165,205,249); padding-top: 5px; padding-bottom: 5px;");
const QString kListStyle = QStringLiteral(
    "QFrame {border: 1px solid black; background-color: white;} QToolTip {font: 15px \"Arial\";} ");
const QString kCommentStyle = QStringLiteral("QFrame {border: 1px solid black; background-color: white;} ");
const QString kHeaderStyle = QStringLiteral(
    "QHeaderView{color:black;} QHeaderView::section { background-color:rgb(165,205,249); border: 1px solid "
    "black;} QTableView {background-color: white; color: black; }");
const QString kBlankSectionsStyle = QStringLiteral(" QHeaderView::section { color: transparent; }");
const QString kLoggerTableStyle = QStringLiteral(
    "QTableWidget { selection-background-color: rgb(230,230,230); selection-color: black; "
    "background-color:white; }QToolTip {font: 15px \"Arial\";} ");
const QString kLogTableStyle = QStringLiteral(
    "QTableView { selection-background-color: rgb(230,230,230); selection-color: black; "
    "background-color:white; }QToolTip {font: 15px \"Arial\";} ");
const QString kExtraLoggerStyle = QStringLiteral(
    " QListWidget {selection-background-color: rgb(230,230,230); selection-color: black; background-color:white; }");
const QString kStopStyle = QStringLiteral(
    "QPushButton{background-color: rgb(220, 20, 20);} QPushButton:checked{background-color: rgb(0, 180, 0);}");

const QString kArrowDownActive = QStringLiteral("border-image: url(:/icons/Red_Arrow_Down.png); stretch;");
const QString kArrowUpActive = QStringLiteral("border-image: url(:/icons/Green_Arrow_UP.png); stretch;");
const QString kArrowDownInactive = QStringLiteral("border-image: url(:/icons/UnActive_Arrow_Down.png); stretch;");
const QString kArrowUpInactive = QStringLiteral("border-image: url(:/icons/UnActive_Arrow_Up.png); stretch;");
const QString kAddPicture = QStringLiteral("border-image: url(:/icons/Green_Arrow.png) stretch;");
const QString kDeletePicture = QStringLiteral("border-image: url(:/icons/Red_Arrow.png) stretch;");

const QString kLoggerTimeFormat = QStringLiteral("dd/MM/yy hh:mm:ss:zzz");
const QString kExtraTimeFormat = QStringLiteral("hh:mm:ss:zzz");

// Packet table columns.
enum LoggerColumn { Col_Time_Request, Col_Description_Request, Col_Request, Col_Time_Answer,
                    Col_Description_Answer, Col_Answer, Logger_Columns };

// Event-log columns 0..10 are the model's keys and codes; 11..17 are shown.
constexpr int kFirstShownLogColumn = 11;
constexpr int kEventLogColumn = 15; // the event's text, the column a user reads
const int kLogColumnWidths[] = {106, 102, 63, 63, 160, 168, 200};

// Room a table takes beside its columns: its frame, its row header (both
// tables fix its width) and its vertical scroll bar.
int tableRoom(const QTableView *table)
{
    QScrollBar *bar = table->verticalScrollBar();
    bar->ensurePolished();
    return 2 * table->frameWidth() + (table->verticalHeader()->isHidden() ? 0 : table->verticalHeader()->minimumWidth())
           + bar->sizeHint().width();
}

int horizontalMargins(const QLayout *layout)
{
    int left = 0;
    int right = 0;
    if (layout)
        layout->getContentsMargins(&left, nullptr, &right, nullptr);
    return left + right;
}

QString bytesText(const QByteArray &bytes)
{
    // Every byte with a blank after it.
    return bytes.isEmpty() ? QString() : corvalde::toHexText(bytes) + QLatin1Char(' ');
}

// A packet-logger cell that keeps the packet and makes its text the first time
// the cell is shown or read: most rows are never looked at, and the
// description columns are hidden unless asked for, while a time formatted in
// local time and a frame described cost more than the rest of the row.
class Logger_Item : public QTableWidgetItem
{
public:
    enum Kind { Time, Bytes, Request_Description, Answer_Description };

    Logger_Item(Kind kind, const QDateTime &time) : Cell_Kind(kind), Time_Stamp(time) {}
    Logger_Item(Kind kind, const QByteArray &frame) : Cell_Kind(kind), Frame(frame) {}

    QVariant data(int role) const override
    {
        const bool description = Cell_Kind == Request_Description || Cell_Kind == Answer_Description;
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            if (!Text_Made) {
                Text = Make_Text();
                Text_Made = true;
            }
            return Text;
        case Qt::TextAlignmentRole:
            if (description)
                return int(Qt::AlignCenter);
            break;
        case Qt::FontRole:
            if (description)
                return Get_Font_Small(true);
            break;
        default:
            break;
        }
        return QTableWidgetItem::data(role);
    }

private:
    QString Make_Text() const
    {
        switch (Cell_Kind) {
        case Time:
            // Stamped in UTC or any other zone; shown in local time.
            return Time_Stamp.toLocalTime().toString(kLoggerTimeFormat);
        case Bytes:
            return bytesText(Frame);
        case Request_Description:
            return Describe_Request(Frame);
        case Answer_Description:
            return Describe_Answer(Frame);
        }
        return QString();
    }

    const Kind Cell_Kind;
    const QDateTime Time_Stamp;
    const QByteArray Frame;
    mutable QString Text;
    mutable bool Text_Made = false;
};

QString addressText(qint16 address)
{
    return address == 0 ? QString() : QStringLiteral("#%1").arg(address);
}

void setSelectedBlocked(QListWidget *list, const std::function<void()> &change)
{
    const bool was = list->blockSignals(true);
    change();
    list->blockSignals(was);
}

} // namespace

Central_Main_Widget::Central_Main_Widget(QWidget *parent, QSharedPointer<Full_Info_About_Script> scripts,
                                         QSharedPointer<Device_Outputs_Model> model)
    : QWidget(parent)
    , ui(new Ui::Central_Main_Widget)
    , Scripts(std::move(scripts))
    , Model(std::move(model))
{
    Init_Relvane_Resources();
    ui->setupUi(this);
    Logger_Page = ui->tabLogger;

    ui->labelTitleParamRelay->setText(QString(13, QLatin1Char('?')));
    ui->labelTitleParamRelay->setStyleSheet(kCentralTitleStyle);
    ui->labelTitleParamRelay->setWordWrap(true); // a long device name and output take two lines
    ui->tabWidget->setStyleSheet(Style_Background);
    connect(ui->tabWidget, &QTabWidget::currentChanged, this, &Central_Main_Widget::sig_TabWidget_CurrentChange);

    Setup_Logger();
    Setup_Script_Lists();
    ui->labelTitleComment->setStyleSheet(kCentralTitleStyle);
    ui->textEditComment->setStyleSheet(kCommentStyle + Style_Scroll_Bars);
    connect(ui->textEditComment, &QTextEdit::textChanged, this, &Central_Main_Widget::sl_textEditComment_textChanged);
    Setup_Log_Table();
    ui->tabWidget->setCurrentIndex(0);
    Setup_Texts_And_Fonts();
}

Central_Main_Widget::~Central_Main_Widget()
{
    // The script records own their list items and outlive this view: hand them back
    // instead of letting the list widgets delete them.
    for (QListWidget *list : {ui->listWidgetAllScript, ui->listWidgetActivateScript}) {
        list->blockSignals(true);
        while (list->count() > 0)
            list->takeItem(0);
    }
    delete ui;
}

void Central_Main_Widget::Setup_Logger()
{
    QTableWidget *table = ui->tableLogger;
    table->setHorizontalHeader(new Fixed_Header_View(Qt::Horizontal, table));
    table->setVerticalHeader(new Fixed_Header_View(Qt::Vertical, table));
    table->setColumnCount(Logger_Columns);
    const QStringList headers{tr("Time of request"), tr("Description request"), tr("Request"),
                              tr("Time of answer"), tr("Description answer"), tr("Answer")};
    for (int c = 0; c < Logger_Columns; ++c) {
        auto *item = new QTableWidgetItem(headers.at(c));
        item->setTextAlignment(Qt::AlignCenter | Qt::TextWordWrap);
        table->setHorizontalHeaderItem(c, item);
    }
    const int widths[] = {130, 137, 200, 130, 81};
    for (int c = 0; c < Col_Answer; ++c)
        table->setColumnWidth(c, widths[c]);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setStyleSheet(kLoggerTableStyle + Style_Scroll_Bars);
    table->setShowGrid(true);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->setVisible(true);
    table->verticalHeader()->setFixedWidth(10);
    // Rows come in at their height: a row resized as it is added would lay the
    // table out once more on every request.
    table->verticalHeader()->setDefaultSectionSize(Logger_Row_Height);
    table->horizontalHeader()->setFixedHeight(37);
    table->horizontalHeader()->setStyleSheet(kHeaderStyle);
    // The rows have no header items: the vertical header's numbers are not drawn.
    table->verticalHeader()->setStyleSheet(kHeaderStyle + kBlankSectionsStyle);
    table->setColumnHidden(Col_Description_Request, true);
    table->setColumnHidden(Col_Description_Answer, true);

    // The controls above the table, left to right; where the page is too
    // narrow for them on one line, "More" and "Clear" go below the others.
    QGridLayout *grid = ui->gridLayout_Logger;
    auto *controls = new Wrapping_Row_Layout;
    controls->setObjectName(QStringLiteral("layout_LoggerControls"));
    controls->setSpacing(grid->horizontalSpacing());
    for (QWidget *w : {static_cast<QWidget *>(ui->pushButtonStopLog), static_cast<QWidget *>(ui->checkBoxPeriodicRequest),
                       static_cast<QWidget *>(ui->checkBox_More), static_cast<QWidget *>(ui->pushButtonClearLog)})
        grid->removeWidget(w);
    delete grid->takeAt(grid->indexOf(ui->horizontalSpacer_Logger));
    controls->Add_Left(ui->pushButtonStopLog);
    controls->Add_Left(ui->checkBoxPeriodicRequest);
    controls->Add_Right(ui->checkBox_More);
    controls->Add_Right(ui->pushButtonClearLog);
    grid->addLayout(controls, 0, 0, 1, 5);

    ui->listWidget_DopLogger->setStyleSheet(table->styleSheet() + kExtraLoggerStyle);
    ui->listWidget_DopLogger->hide();

    ui->pushButtonStopLog->setStyleSheet(kStopStyle);
    ui->pushButtonStopLog->setGraphicsEffect(Get_Shadow_Effect(ui->pushButtonStopLog));
    ui->pushButtonStopLog->setChecked(false);
    ui->pushButtonClearLog->setStyleSheet(Style_Title);
    ui->pushButtonClearLog->setGraphicsEffect(Get_Shadow_Effect(ui->pushButtonClearLog));
    ui->checkBoxPeriodicRequest->setChecked(true);
    ui->checkBox_More->setChecked(false);
    ui->tabLogger->setStyleSheet(Style_Check_Box_Indicators);

    connect(ui->pushButtonStopLog, &QPushButton::clicked, this, &Central_Main_Widget::sl_pushButtonStopLog_clicked);
    connect(ui->pushButtonClearLog, &QPushButton::clicked, this, &Central_Main_Widget::sl_pushButtonClearLog_clicked);
    connect(ui->checkBox_More, &QCheckBox::clicked, this, &Central_Main_Widget::sl_checkBoxMore_clicked);
}

void Central_Main_Widget::Setup_Script_Lists()
{
    // Made first: filling the lists and making row 0 current already start them.
    auto makeTimer = [this](const char *name, int interval, void (Central_Main_Widget::*slot)()) {
        auto *timer = new QTimer(this);
        timer->setObjectName(QLatin1String(name));
        timer->setInterval(interval);
        timer->setTimerType(Qt::PreciseTimer);
        connect(timer, &QTimer::timeout, this, slot);
        return timer;
    };
    Timer_Select_Script = makeTimer("Timer_Select_Script", Interval_Select_Script,
                                    &Central_Main_Widget::sl_Timeout_Select_CurrentScript);
    Timer_Sync_To_All = makeTimer("Timer_Sync_To_All", Interval_Sync,
                                  &Central_Main_Widget::sl_SyncSelected_From_Activate_To_All);
    Timer_Sync_To_Active = makeTimer("Timer_Sync_To_Active", Interval_Sync,
                                     &Central_Main_Widget::sl_SyncSelected_From_All_To_Activate);

    QListWidget *all = ui->listWidgetAllScript;
    QListWidget *active = ui->listWidgetActivateScript;
    active->installEventFilter(this);

    for (QListWidget *list : {all, active}) {
        list->clear();
        list->setFont(Get_Font(false));
        list->setItemDelegate(new Delegate_For_ListScript(list));
        list->setStyleSheet(kListStyle + Style_Scroll_Bars);
    }
    connect(all, &QListWidget::currentItemChanged, this, &Central_Main_Widget::sl_listWidgetAllScript_currentItemChanged);
    connect(all, &QListWidget::itemSelectionChanged, this, &Central_Main_Widget::sl_listWidgetAllScript_itemSelectionChanged);
    connect(active, &QListWidget::currentItemChanged, this,
            &Central_Main_Widget::sl_listWidgetActivateScript_currentItemChanged);
    connect(active, &QListWidget::itemSelectionChanged, this,
            &Central_Main_Widget::sl_listWidgetActivateScript_itemSelectionChanged);

    All_Scripts.clear();
    for (int k = 0; k < Full_Info_About_Script::Count_Scripts; ++k) {
        const auto script = Scripts ? Scripts->Get_Script(k) : QSharedPointer<st_Script_Info>();
        if (!script || !script->Item_All_Scripts)
            continue;
        All_Scripts.append(script);
        all->addItem(script->Item_All_Scripts);
    }
    all->setCurrentRow(0);

    Update_Style_Sheet(ui->pushButtonMoveScriptDown, kArrowDownActive);
    Update_Style_Sheet(ui->pushButtonMoveScriptUp, kArrowUpActive);
    ui->pushButtonAddScript->setStyleSheet(kAddPicture);
    ui->pushButtonDeleteScript->setStyleSheet(kDeletePicture);
    connect(ui->pushButtonAddScript, &QPushButton::clicked, this, &Central_Main_Widget::sl_AddScriptInActivateList);
    connect(ui->pushButtonDeleteScript, &QPushButton::clicked, this,
            &Central_Main_Widget::sl_DeleteScriptFromActivateList);
    connect(ui->pushButtonMoveScriptUp, &QPushButton::clicked, this, &Central_Main_Widget::sl_MoveActiveScriptsUp);
    connect(ui->pushButtonMoveScriptDown, &QPushButton::clicked, this, &Central_Main_Widget::sl_MoveActiveScriptsDown);
    connect(all, &QListWidget::itemDoubleClicked, this, &Central_Main_Widget::sl_listWidgetALLScript_itemDoubleClicked);
    connect(active, &QListWidget::itemDoubleClicked, this,
            &Central_Main_Widget::sl_listWidgetActivateScript_itemDoubleClicked);

}

void Central_Main_Widget::Setup_Log_Table()
{
    QTableView *table = ui->tableViewLogEvents;
    table->setStyleSheet(kLogTableStyle + Style_Scroll_Bars);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QHeaderView *vertical = table->verticalHeader();
    vertical->setVisible(true);
    vertical->setFixedWidth(60);
    vertical->setDefaultSectionSize(40);
    vertical->setDefaultAlignment(Qt::AlignCenter);
    QHeaderView *horizontal = table->horizontalHeader();
    horizontal->setFixedHeight(60);
    horizontal->setDefaultAlignment(Qt::AlignCenter | Qt::Alignment(Qt::TextWordWrap));
    horizontal->setStretchLastSection(true);
    horizontal->setSectionsMovable(true);
    vertical->setStyleSheet(kHeaderStyle);
    horizontal->setStyleSheet(kHeaderStyle);
}

void Central_Main_Widget::Setup_Texts_And_Fonts()
{
    ui->labelTitleAllScript->setText(tr("Available scripts"));
    ui->labelTitleComment->setText(tr("Comment"));
    ui->tabWidget->setTabText(ui->tabWidget->indexOf(ui->tabSettingRelay), tr("Parameters of output"));
    ui->tabWidget->setTabText(ui->tabWidget->indexOf(ui->tabLogEvents), tr("Log events"));
    ui->tabWidget->setTabText(ui->tabWidget->indexOf(ui->tabLogger), tr("Packet log"));
    ui->pushButtonStopLog->setText(tr("Stop"));
    ui->checkBoxPeriodicRequest->setText(tr("Show periodic request"));
    ui->checkBox_More->setText(tr("More"));
    ui->pushButtonClearLog->setText(tr("Clear"));

    const QList<QWidget *> children = findChildren<QWidget *>();
    for (QWidget *w : children)
        w->setFont(Get_Font(false));
    for (QWidget *w : {static_cast<QWidget *>(ui->labelTitleParamRelay), static_cast<QWidget *>(ui->labelTitleComment),
                       static_cast<QWidget *>(ui->labelTitleActivateScript),
                       static_cast<QWidget *>(ui->labelTitleAllScript), static_cast<QWidget *>(ui->labelCountRows)})
        w->setFont(Get_Font(true));
    ui->tableLogger->setFont(Get_Font_Small(false));
    ui->listWidget_DopLogger->setFont(Get_Font_Small(false));
}

// ---------------------------------------------------------------- script lists

QSharedPointer<st_Script_Info> Central_Main_Widget::Script_Of(const QListWidgetItem *item) const
{
    if (!Scripts || !item)
        return {};
    const int index = Scripts->Get_Index_Script_By_Item(item);
    return index < 0 ? QSharedPointer<st_Script_Info>() : Scripts->Get_Script(index);
}

QListWidgetItem *Central_Main_Widget::Item_In(const st_Script_Info &script, const QListWidget *list)
{
    for (QListWidgetItem *item : {script.Item_All_Scripts, script.Item_Activated_Scripts})
        if (item && item->listWidget() == list)
            return item;
    return nullptr;
}

void Central_Main_Widget::sl_Set_Current_Output(QSharedPointer<st_Executive_Device_Info> device,
                                                QSharedPointer<st_Executive_Output_Info> output)
{
    if (!device || !output)
        return;
    Current_Device = device;
    Current_Output = output;
    if (!output->Activated_Scripts.isEmpty() && Scripts) {
        const auto first = Scripts->Get_Script(output->Activated_Scripts.first());
        if (first) {
            Selected_Indexes = {int(first->Index)};
            emit sig_Select_SCRIPT(first);
            QListWidget *all = ui->listWidgetAllScript;
            setSelectedBlocked(all, [&] {
                for (const auto &script : qAsConst(All_Scripts))
                    if (QListWidgetItem *item = Item_In(*script, all))
                        item->setSelected(script == first);
            });
        }
    }
    sl_Update_Current_Output();
}

void Central_Main_Widget::sl_Update_Current_Output()
{
    if (!Current_Device || !Current_Output)
        return;
    const QString address = addressText(Current_Device->Address);
    ui->labelTitleActivateScript->setText(QStringLiteral("%1\n%2 %3\n(%4 %5)")
                                              .arg(tr("Active scripts for"), Current_Device->Name, address,
                                                   Current_Output->Name)
                                              .arg(int(Current_Output->Index) + 1));
    // Its three lines fit its fixed height only unwrapped.
    QLabel *title = ui->labelTitleActivateScript;
    int width = 0;
    for (const QString &line : title->text().split(QLatin1Char('\n')))
        width = qMax(width, title->fontMetrics().horizontalAdvance(line));
    for (const int most = width + 20; title->heightForWidth(width) > title->maximumHeight() && width < most;)
        ++width;
    title->setMinimumWidth(width);
    ui->labelTitleParamRelay->setText(QStringLiteral("%1 %2 (%3 %4)")
                                          .arg(Current_Device->Name, address, Current_Output->Name)
                                          .arg(int(Current_Output->Index) + 1));

    QListWidget *active = ui->listWidgetActivateScript;
    Active_Scripts.clear();
    setSelectedBlocked(active, [active] {
        while (active->count() > 0)
            active->takeItem(0);
    });
    for (const auto &script : qAsConst(All_Scripts))
        script->Item_All_Scripts->setHidden(false);
    for (const quint8 index : qAsConst(Current_Output->Activated_Scripts)) {
        const auto script = Scripts->Get_Script(index);
        if (!script || !script->Item_Activated_Scripts || Active_Scripts.contains(script))
            continue;
        Active_Scripts.append(script);
        active->addItem(script->Item_Activated_Scripts);
        if (script->Item_All_Scripts)
            script->Item_All_Scripts->setHidden(true);
    }
    Timer_Sync_To_Active->start();
}

void Central_Main_Widget::Current_Item_Changed(QListWidget *list, const Script_List &scope,
                                               QListWidgetItem *current, QTimer *syncTimer)
{
    Selected_Indexes.clear();
    for (const auto &script : scope) {
        QListWidgetItem *item = Item_In(*script, list);
        if (!item)
            continue;
        if (item == current) {
            Current_Script = script;
            Timer_Select_Script->start();
        }
        if (item->isSelected())
            Selected_Indexes.append(script->Index);
    }
    syncTimer->start();
}

void Central_Main_Widget::sl_listWidgetAllScript_currentItemChanged(QListWidgetItem *current, QListWidgetItem *)
{
    Current_Item_Changed(ui->listWidgetAllScript, All_Scripts, current, Timer_Sync_To_Active);
}

void Central_Main_Widget::sl_listWidgetActivateScript_currentItemChanged(QListWidgetItem *current, QListWidgetItem *)
{
    Current_Item_Changed(ui->listWidgetActivateScript, Active_Scripts, current, Timer_Sync_To_All);
}

void Central_Main_Widget::Selection_Changed(QListWidget *list, const Script_List &scope, QTimer *syncTimer)
{
    QList<int> selected;
    for (const auto &script : scope) {
        QListWidgetItem *item = Item_In(*script, list);
        if (item && item->isSelected())
            selected.append(script->Index);
    }
    if (!selected.isEmpty()) {
        Selected_Indexes = selected;
    } else {
        // A click never empties the selection: the last one comes back.
        setSelectedBlocked(list, [&] {
            for (const auto &script : scope)
                if (QListWidgetItem *item = Item_In(*script, list))
                    item->setSelected(Selected_Indexes.contains(script->Index));
        });
    }
    syncTimer->start();
}

void Central_Main_Widget::sl_listWidgetAllScript_itemSelectionChanged()
{
    Selection_Changed(ui->listWidgetAllScript, All_Scripts, Timer_Sync_To_Active);
}

void Central_Main_Widget::sl_listWidgetActivateScript_itemSelectionChanged()
{
    Selection_Changed(ui->listWidgetActivateScript, Active_Scripts, Timer_Sync_To_All);
}

void Central_Main_Widget::Sync_Selection(QListWidget *target, const Script_List &targetScope)
{
    QListWidget *source = target == ui->listWidgetAllScript ? ui->listWidgetActivateScript : ui->listWidgetAllScript;
    setSelectedBlocked(target, [&] {
        target->setCurrentRow(-1);
        for (const auto &script : targetScope) {
            QListWidgetItem *item = Item_In(*script, target);
            if (!item)
                continue;
            const QListWidgetItem *other = Item_In(*script, source);
            item->setSelected(other && other->isSelected());
        }
    });
    Update_Move_Buttons();
}

void Central_Main_Widget::sl_SyncSelected_From_All_To_Activate()
{
    Timer_Sync_To_Active->stop();
    Sync_Selection(ui->listWidgetActivateScript, Active_Scripts);
}

void Central_Main_Widget::sl_SyncSelected_From_Activate_To_All()
{
    Timer_Sync_To_All->stop();
    Sync_Selection(ui->listWidgetAllScript, All_Scripts);
}

void Central_Main_Widget::Update_Move_Buttons()
{
    bool anySelected = false;
    for (const auto &script : qAsConst(Active_Scripts)) {
        const QListWidgetItem *item = Item_In(*script, ui->listWidgetActivateScript);
        anySelected = anySelected || (item && item->isSelected());
    }
    ui->pushButtonAddScript->setVisible(!anySelected);
    ui->pushButtonDeleteScript->setVisible(anySelected);
    Update_Style_Sheet(ui->pushButtonMoveScriptDown, anySelected ? kArrowDownActive : kArrowDownInactive);
    Update_Style_Sheet(ui->pushButtonMoveScriptUp, anySelected ? kArrowUpActive : kArrowUpInactive);
}

void Central_Main_Widget::sl_Timeout_Select_CurrentScript()
{
    Timer_Select_Script->stop();
    emit sig_Select_SCRIPT(Current_Script);
}

void Central_Main_Widget::sl_AddScriptInActivateList()
{
    QListWidget *all = ui->listWidgetAllScript;
    QListWidget *active = ui->listWidgetActivateScript;
    if (!Current_Output || all->selectedItems().isEmpty())
        return;
    bool added = false;
    const QList<QListWidgetItem *> selected = all->selectedItems();
    for (QListWidgetItem *item : selected) {
        const auto script = Script_Of(item);
        if (!script || !script->Item_Activated_Scripts)
            continue;
        if (script->Item_Activated_Scripts->listWidget() != active)
            active->addItem(script->Item_Activated_Scripts);
        if (!Active_Scripts.contains(script))
            Active_Scripts.append(script);
        if (!Current_Output->Activated_Scripts.contains(script->Index))
            Current_Output->Activated_Scripts.append(script->Index);
        item->setHidden(true);
        added = true;
    }
    if (added)
        emit sig_Update_Display_Output();
    Timer_Sync_To_Active->start();
}

void Central_Main_Widget::sl_DeleteScriptFromActivateList()
{
    QListWidget *active = ui->listWidgetActivateScript;
    if (!Current_Output || active->selectedItems().isEmpty())
        return;
    bool removed = false;
    for (int row = active->count() - 1; row >= 0; --row) {
        QListWidgetItem *item = active->item(row);
        const auto script = item && item->isSelected() ? Script_Of(item) : QSharedPointer<st_Script_Info>();
        if (!script)
            continue;
        setSelectedBlocked(active, [&] { active->takeItem(row); });
        Active_Scripts.removeAll(script);
        Current_Output->Activated_Scripts.removeAll(script->Index);
        if (script->Item_All_Scripts)
            script->Item_All_Scripts->setHidden(false);
        removed = true;
    }
    if (removed)
        emit sig_Update_Display_Output();
    Timer_Sync_To_Active->start();
}

void Central_Main_Widget::Move_Active_Scripts(bool up)
{
    QListWidget *active = ui->listWidgetActivateScript;
    if (active->selectedItems().isEmpty())
        return;
    const int count = active->count();
    const int step = up ? -1 : 1;
    // A selected block already at the edge stays; any other selected row swaps with its
    // neighbour, so it jumps over exactly one unselected row.
    int edge = up ? 0 : count - 1;
    const bool was = active->blockSignals(true);
    for (int row = edge; row >= 0 && row < count; row -= step) {
        QListWidgetItem *item = active->item(row);
        if (!item->isSelected())
            continue;
        if (row == edge) {
            edge -= step;
            continue;
        }
        QListWidgetItem *neighbour = active->item(row + step);
        const auto moved = Script_Of(item);
        const auto other = Script_Of(neighbour);
        active->takeItem(row);
        active->insertItem(row + step, item);
        item->setSelected(true);
        if (!moved || !other)
            continue;
        // Swapped by script, so entries the list does not show stay where they are.
        const int a = Active_Scripts.indexOf(moved);
        const int b = Active_Scripts.indexOf(other);
        if (a >= 0 && b >= 0)
            Active_Scripts.swapItemsAt(a, b);
        if (Current_Output) {
            QList<quint8> &order = Current_Output->Activated_Scripts;
            const int i = order.indexOf(moved->Index);
            const int j = order.indexOf(other->Index);
            if (i >= 0 && j >= 0)
                order.swapItemsAt(i, j);
        }
    }
    active->blockSignals(was);
}

void Central_Main_Widget::sl_MoveActiveScriptsUp()
{
    Move_Active_Scripts(true);
}

void Central_Main_Widget::sl_MoveActiveScriptsDown()
{
    Move_Active_Scripts(false);
}

void Central_Main_Widget::sl_listWidgetALLScript_itemDoubleClicked(QListWidgetItem *)
{
    sl_AddScriptInActivateList();
}

void Central_Main_Widget::sl_listWidgetActivateScript_itemDoubleClicked(QListWidgetItem *)
{
    sl_DeleteScriptFromActivateList();
}

bool Central_Main_Widget::eventFilter(QObject *watched, QEvent *event)
{
    // A drag inside the activated list ends with its drag object removed: the rows then
    // hold the new activation order.
    if (watched == ui->listWidgetActivateScript && event->type() == QEvent::ChildRemoved && Current_Output) {
        QList<quint8> order;
        QListWidget *active = ui->listWidgetActivateScript;
        for (int row = 0; row < active->count(); ++row)
            if (const auto script = Script_Of(active->item(row)))
                order.append(script->Index);
        Current_Output->Activated_Scripts = order;
    }
    return QWidget::eventFilter(watched, event);
}

void Central_Main_Widget::sl_textEditComment_textChanged()
{
    if (Scripts)
        Scripts->Set_Comment(ui->textEditComment->toPlainText());
}

void Central_Main_Widget::Update_Comment()
{
    const bool was = ui->textEditComment->blockSignals(true);
    ui->textEditComment->clear();
    ui->textEditComment->setPlainText(Scripts ? Scripts->Get_Comment() : QString());
    ui->textEditComment->blockSignals(was);
}

// ---------------------------------------------------------------- event log

int Central_Main_Widget::Wanted_Page_Width() const
{
    int events = tableRoom(ui->tableViewLogEvents);
    for (int c = kFirstShownLogColumn; c <= kEventLogColumn; ++c)
        events += kLogColumnWidths[c - kFirstShownLogColumn];
    events += horizontalMargins(ui->tabLogEvents->layout());
    if (!Logger_Page)
        return events;
    const QTableWidget *table = ui->tableLogger;
    int packets = tableRoom(table);
    for (int c = 0; c < Col_Answer; ++c) {
        if (!table->isColumnHidden(c))
            packets += table->columnWidth(c);
    }
    packets += table->horizontalHeader()->sectionSizeHint(Col_Answer);
    const int controls = ui->gridLayout_Logger->itemAtPosition(0, 0)->sizeHint().width();
    return qMax(events, qMax(packets, controls) + horizontalMargins(ui->gridLayout_Logger));
}

void Central_Main_Widget::sl_SettingTableView(SqlModel *model)
{
    Log_Model = model;
    QTableView *table = ui->tableViewLogEvents;
    table->setModel(model);
    if (!model)
        return;
    for (int c = 0; c < kFirstShownLogColumn; ++c)
        table->setColumnHidden(c, true);
    for (int k = 0; k < int(sizeof(kLogColumnWidths) / sizeof(kLogColumnWidths[0])); ++k)
        table->setColumnWidth(kFirstShownLogColumn + k, kLogColumnWidths[k]);
}

void Central_Main_Widget::sl_setStatusLog(int count, bool)
{
    ui->labelCountRows->setText(tr("Count of rows in log - ") + QString::number(count));
    QTableView *table = ui->tableViewLogEvents;
    table->setModel(Log_Model);
    if (!Log_Model)
        return;
    const int columns = Log_Model->columnCount();
    if (Saved_Widths.size() == columns && Saved_Hidden.size() == columns) {
        for (int c = 0; c < columns; ++c) {
            table->setColumnWidth(c, Saved_Widths.at(c));
            table->setColumnHidden(c, Saved_Hidden.at(c));
        }
    }
    table->resizeRowsToContents();
}

void Central_Main_Widget::Detach_Log_Model()
{
    QTableView *table = ui->tableViewLogEvents;
    if (Log_Model) {
        Saved_Widths.clear();
        Saved_Hidden.clear();
        const int columns = Log_Model->columnCount();
        for (int c = 0; c < columns; ++c) {
            Saved_Widths.append(table->columnWidth(c));
            Saved_Hidden.append(table->isColumnHidden(c));
        }
    }
    table->setModel(nullptr);
    ui->labelCountRows->clear();
}

void Central_Main_Widget::Set_Log_Tab_Enabled(bool enabled)
{
    Update_Tab_Enabled(ui->tabWidget, ui->tabWidget->indexOf(ui->tabLogEvents), enabled);
}

// ---------------------------------------------------------------- packet logger

bool Central_Main_Widget::Logging_Suppressed(bool periodic) const
{
    return !Logger_Page || ui->pushButtonStopLog->isChecked()
        || (periodic && !ui->checkBoxPeriodicRequest->isChecked());
}

void Central_Main_Widget::sl_RequestInLog(QDateTime time, QByteArray request, bool periodic)
{
    if (Logging_Suppressed(periodic))
        return;
    QTableWidget *table = ui->tableLogger;
    if (table->rowCount() >= Max_Logger_Rows)
        table->removeRow(table->rowCount() - 1);
    // The row comes in at the header's default height, and the vertical header
    // paints no numbers: nothing of the header is set per row.
    table->insertRow(0);
    table->setItem(0, Col_Time_Request, new Logger_Item(Logger_Item::Time, time));
    table->setItem(0, Col_Description_Request, new Logger_Item(Logger_Item::Request_Description, request));
    table->setItem(0, Col_Request, new Logger_Item(Logger_Item::Bytes, request));
}

void Central_Main_Widget::sl_AnswerInLog(QDateTime time, QByteArray answer, bool periodic)
{
    if (Logging_Suppressed(periodic))
        return;
    QTableWidget *table = ui->tableLogger;
    if (table->rowCount() == 0)
        return; // cleared while the request was under way
    table->setItem(0, Col_Time_Answer, new Logger_Item(Logger_Item::Time, time));
    table->setItem(0, Col_Description_Answer, new Logger_Item(Logger_Item::Answer_Description, answer));
    const QString noAnswer = QStringLiteral("-----<") + tr("No answer") + QStringLiteral(">-----");
    if (answer.isEmpty())
        table->setItem(0, Col_Answer, new QTableWidgetItem(noAnswer));
    else
        table->setItem(0, Col_Answer, new Logger_Item(Logger_Item::Bytes, answer));
    // The answers' column stretches over the room the others leave, and is at
    // least as wide as the longest answer, which reads on one line scrolled to.
    const int length = answer.isEmpty() ? noAnswer.size() : 3 * answer.size();
    if (length >= Longest_Answer) {
        Longest_Answer = length;
        const int needs = Unwrapped_Column_Width(table, table->font(), {answer.isEmpty() ? noAnswer : bytesText(answer)});
        if (needs > Answer_Width) {
            Answer_Width = needs;
            table->setColumnWidth(Col_Answer, needs);
        }
    }
}

void Central_Main_Widget::sl_InfoForLogUtility(QDateTime time, QString info)
{
    if (!Logger_Page)
        return;
    QListWidget *list = ui->listWidget_DopLogger;
    if (list->count() >= Max_Logger_Rows)
        delete list->takeItem(list->count() - 1);
    list->insertItem(0, time.toString(kExtraTimeFormat) + QStringLiteral(" : ") + info);
}

void Central_Main_Widget::sl_pushButtonStopLog_clicked(bool checked)
{
    if (Logger_Page)
        ui->pushButtonStopLog->setText(checked ? tr("Start") : tr("Stop"));
}

void Central_Main_Widget::sl_pushButtonClearLog_clicked()
{
    if (!Logger_Page)
        return;
    while (ui->tableLogger->rowCount() > 0)
        ui->tableLogger->removeRow(0);
    ui->listWidget_DopLogger->clear();
}

void Central_Main_Widget::sl_checkBoxMore_clicked()
{
    if (!Logger_Page)
        return;
    const bool more = ui->checkBox_More->isChecked();
    ui->tableLogger->setColumnHidden(Col_Description_Request, !more);
    ui->tableLogger->setColumnHidden(Col_Description_Answer, !more);
}

void Central_Main_Widget::Show_Extra_Logger()
{
    if (Logger_Page)
        ui->listWidget_DopLogger->show();
}

void Central_Main_Widget::Remove_Logger_Tab()
{
    if (Logger_Page)
        Logger_Page->deleteLater();
    // Gone for the logger's slots from now on, and for the room the pages want.
    Logger_Page = nullptr;
}
