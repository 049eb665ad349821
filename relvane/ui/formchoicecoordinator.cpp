/*
 * Lists the serial ports in a table, looks for a coordinator behind each and hands the chosen link
 * to the rest of the program. A timer adds a row for each new port, with its own link thread and
 * transmitter; the transmitters report back by signals carrying their own pointer, from which the
 * row is found. A port goes through a search over baud rates, then over addresses, then periodic
 * checks, with the message type saying which step an answer belongs to. The text of a row's
 * connect button doubles as its connection state, so it must be set before a click is simulated.
 */
#include "relvane/ui/formchoicecoordinator.h"

#include <QCheckBox>
#include <QGraphicsDropShadowEffect>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>

#include "common/serial/serialports.h"
#include "common/ui/dialogs.h"
#include "common/ui/screenfit.h"
#include "relvane/link/link_thread.h"
#include "relvane/link/protocol_dnlz_rk_r.h"
#include "relvane/ui/cell_width.h"
#include "relvane/ui/loading.h"
#include "relvane/ui/relvane_services.h"
#include "relvane/ui/running_process.h"

using P = protocol_DNLZ_RK_R;

#ifdef Q_OS_WIN
const QString FormChoiceCoordinator::kConfiguratorProcess = QStringLiteral("Vuvudizuvava.exe");
#else
const QString FormChoiceCoordinator::kConfiguratorProcess = QStringLiteral("Vuvudizuvava");
#endif

namespace {
constexpr quint32 kFirstRate = 57600; // the search tries 57600, then 9600
// The name cell is also what sl_Btn_Select_Coordinator_Clicked uses to get from a table line to
// its Port_Row.
constexpr int kColumnName = 2;
constexpr int kColumnState = 5;
constexpr int kRowHeight = 60;
constexpr int kHeaderHeight = 50;
// Starting widths, 948 pixels in all; Place_Row and sl_setStatePort only ever widen columns. The
// column count is taken from this array, so a new entry also needs a header label in Setup_Table
// and a cell in Place_Row.
constexpr int kColumnWidths[] = {87, 98, 135, 109, 109, 205, 205};
constexpr int kColumns = int(sizeof kColumnWidths / sizeof kColumnWidths[0]);
constexpr int kDesignedWidth = 973;
constexpr int kDesignedHeight = 573;

// Reads two bytes, low byte first: 0x39 0x30 gives 0x3039, which is 12345. The casts to quint8
// keep a byte of 0x80 or more from being sign-extended into the high half.
quint16 Word_At(const QByteArray &data, int at)
{
    // Data too short gives 0, so a coordinator that sends no such bytes is shown with serial 0 and
    // version 0.00.
    if (data.size() < at + 2)
        return 0;
    return quint16(quint8(data.at(at)) | quint8(data.at(at + 1)) << 8);
}

// Address of the answering unit: byte 2 of the frame the parser took, which
// begins at the last 0xC2 (bytes before it are noise or an echo).
quint8 Answer_Address(const QByteArray &raw)
{
    // Without a 0xC2 the index is -1 and the whole answer is taken as the frame. For 00 C2 10 05
    // the frame starts at index 1 and the address is 05. A frame of fewer than three bytes gives
    // 0xFF, the value a disconnected row also holds.
    const int start = raw.lastIndexOf(char(0xC2));
    const QByteArray frame = raw.mid(qMax(0, start));
    return frame.size() > 2 ? quint8(frame.at(2)) : 0xFF;
}

// The item belongs to the caller until setItem passes it to the table. Leaving out the editable
// flag makes the cell read-only but still selectable.
QTableWidgetItem *Make_Item(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}
} // namespace

FormChoiceCoordinator::FormChoiceCoordinator(QWidget *parent) : QWidget(parent)
{
    // A signal queued between threads can carry only argument types known to the meta-type system,
    // so these are registered before Make_Row makes the first link connections.
    qRegisterMetaType<StatePort>("StatePort");
    qRegisterMetaType<QSharedPointer<QThread>>("QSharedPointer<QThread>");
    qRegisterMetaType<QSharedPointer<Transmitter>>("QSharedPointer<Transmitter>");

    setObjectName(QStringLiteral("FormChoiceCoordinator"));
    setWindowTitle(tr("Coordinator selection"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);
    setStyleSheet(QStringLiteral("QWidget#FormChoiceCoordinator {") + Window_Background_Style + QStringLiteral("}"));

    ui.gridLayout = new QGridLayout(this);
    ui.tableWidget = new QTableWidget(this);
    ui.tableWidget->setObjectName(QStringLiteral("tableWidget"));
    ui.gridLayout->addWidget(ui.tableWidget, 1, 0, 1, 3);
    ui.buttonChoicePort = new QPushButton(tr("Select"), this);
    ui.buttonChoicePort->setObjectName(QStringLiteral("buttonChoicePort"));
    ui.buttonChoicePort->setMinimumSize(200, 40);
    ui.gridLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 2, 0);
    ui.gridLayout->addWidget(ui.buttonChoicePort, 2, 1);
    ui.gridLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 2, 2);

    // Reaches only the widgets that exist by now, the table's inner ones included; the widgets of
    // a row get their font in Make_Row. The button's own font has to follow this loop, which would
    // otherwise overwrite it.
    for (QWidget *w : findChildren<QWidget *>())
        w->setFont(Get_Font(false));
    ui.buttonChoicePort->setFont(Get_Font(true));
    ui.buttonChoicePort->setGraphicsEffect(Get_Shadow_Effect(ui.buttonChoicePort));
    ui.buttonChoicePort->setStyleSheet(Button_Style + QStringLiteral(" border:1px solid black;"));
    connect(ui.buttonChoicePort, &QPushButton::clicked, this, &FormChoiceCoordinator::sl_Btn_Select_Coordinator_Clicked);

    Setup_Table();

    // The first scan runs at once instead of waiting for the timer. It comes before the final fit
    // because placing rows may widen columns, which Table_Needs_Width then counts.
    sl_updatePortList();
    corvalde::fitToScreen(this, QSize(qMax(kDesignedWidth, Table_Needs_Width()), kDesignedHeight));
}

FormChoiceCoordinator::~FormChoiceCoordinator()
{
    portListTimer->stop();
    // Each link thread ends with a bounded wait once nobody holds it; the main
    // window may still hold the selected one.
    for (Port_Row *row : qAsConst(rows)) {
        // The timers are children of the window and outlive the row, so they are stopped before it
        // goes. The items and cell widgets of placed rows belong to the table and are not deleted
        // here.
        row->periodicTimer->stop();
        row->firstConnectTimer->stop();
        delete row;
    }
    rows.clear();
}

void FormChoiceCoordinator::Setup_Table()
{
    QTableWidget *t = ui.tableWidget;
    t->setColumnCount(kColumns);
    t->setHorizontalHeaderLabels({tr("Name of\nport"), tr("Baudrate of\nport"), tr("Name of\ncoordinator"),
                                  tr("Serial\nnumber"), tr("Version"), tr("State"), QString()});
    for (int c = 0; c < kColumns; ++c)
        t->setColumnWidth(c, kColumnWidths[c]);
    t->horizontalHeader()->setFixedHeight(kHeaderHeight);
    t->verticalHeader()->setVisible(false);
    t->verticalHeader()->setDefaultSectionSize(kRowHeight);
    t->setShowGrid(true);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setStyleSheet(QStringLiteral("selection-background-color: rgb(230,230,230); selection-color: black"));
    t->horizontalHeader()->setStyleSheet(QStringLiteral(
        "QHeaderView{color:black;} QHeaderView::section { background-color:rgb(165,205,249); border: 1px solid "
        "black;} QTableView {background-color: white; color: black; }"));

    // Repeats for as long as the window object exists, hidden or not, so ports plugged in later
    // get a row and are searched too.
    portListTimer = new QTimer(this);
    portListTimer->setObjectName(QStringLiteral("portListTimer"));
    portListTimer->setInterval(kPortListInterval);
    connect(portListTimer, &QTimer::timeout, this, &FormChoiceCoordinator::sl_updatePortList);
    portListTimer->start();
}

// Also serves as the test for whether a port already has a row: an empty pointer means the name is
// new.
QSharedPointer<Transmitter> FormChoiceCoordinator::Port_Transmitter(const QString &portName) const
{
    for (const Port_Row *row : rows) {
        if (row->portItem->text() == portName)
            return row->transmitter;
    }
    return {};
}

// Compares the pointer without dereferencing it. Null means no row has this transmitter, and
// callers then drop the signal.
Port_Row *FormChoiceCoordinator::Row_Of(const Transmitter *t) const
{
    for (Port_Row *row : rows) {
        if (row->transmitter.data() == t)
            return row;
    }
    return nullptr;
}

// The rows share their slots, so each slot passes its sender() here to learn which row is meant. A
// slot called directly, with no sender, gets null and does nothing.
Port_Row *FormChoiceCoordinator::Row_Of_Control(const QObject *control) const
{
    for (Port_Row *row : rows) {
        if (control == row->connectButton || control == row->checkBox || control == row->firmwareButton
            || control == row->periodicTimer || control == row->firstConnectTimer)
            return row;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Port list

void FormChoiceCoordinator::sl_updatePortList()
{
    const QStringList names = corvalde::availablePortNames();
    // Ports already listed are skipped, and a new row joins the list at once, so a name that came
    // twice would still get one row. Rows are not taken out here: a port that vanishes keeps its
    // line.
    for (const QString &name : names) {
        if (!Port_Transmitter(name))
            rows.append(Make_Row(name));
    }
    // Widening waits until the new rows are all in the table, so the window is fitted at most once
    // for a scan.
    bool placed = false;
    for (Port_Row *row : qAsConst(rows)) {
        if (!row->placed) {
            Place_Row(row);
            placed = true;
        }
    }
    if (placed)
        Widen_For_Table();
}

void FormChoiceCoordinator::Widen_For_Table()
{
    // A table widened after the start widens the window with it, as far as
    // the screen allows.
    if (Table_Needs_Width() > width())
        corvalde::fitToScreen(this, QSize(Table_Needs_Width(), height()));
}

// Example: columns of 948 with margins of 9 and 9, a frame of 1 and a scroll bar of 16 need 948 +
// 18 + 2 + 16 = 984 pixels, more than the designed 973.
int FormChoiceCoordinator::Table_Needs_Width() const
{
    QTableWidget *t = ui.tableWidget;
    int left = 0;
    int right = 0;
    ui.gridLayout->getContentsMargins(&left, nullptr, &right, nullptr);
    // Every column, and room for the vertical scroll bar that many ports bring.
    return left + right + 2 * t->frameWidth() + t->horizontalHeader()->length()
           + t->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, t);
}

// Builds a row's cells, timers and link, and starts the link. The row reaches the table only in
// Place_Row and the list only after this returns, so a state reported before then would find no
// row.
Port_Row *FormChoiceCoordinator::Make_Row(const QString &portName)
{
    auto *row = new Port_Row;
    row->portItem = Make_Item(portName);
    row->baudItem = Make_Item(QStringLiteral("-"));
    row->nameItem = Make_Item(QStringLiteral("-"));
    row->serialItem = Make_Item(QStringLiteral("-"));
    row->versionItem = Make_Item(QStringLiteral("-"));
    row->stateItem = Make_Item(tr("Connection to port..."));

    row->cellWidget = new QWidget;
    row->cellWidget->setObjectName(QStringLiteral("cellWidget"));
    auto *layout = new QHBoxLayout(row->cellWidget);
    layout->setContentsMargins(0, 0, 0, 0);
    row->checkBox = new QCheckBox(tr("checking"));
    row->checkBox->setObjectName(QStringLiteral("checkBox"));
    row->checkBox->setStyleSheet(QStringLiteral("QCheckBox::indicator { width: 20px; height: 20px; }"));
    // The button starts as Disconnect because the link tries the port straight away. Its text is
    // compared, spaces included, in sl_buttonConnectPress and sl_receiveAnswer, so a change of
    // wording must be made in each place.
    row->connectButton = new QPushButton(tr(" Disconnect "));
    row->connectButton->setObjectName(QStringLiteral("connectButton"));
    row->connectButton->setStyleSheet(QStringLiteral("background-color: red"));
    row->firmwareButton = new QPushButton(tr("Load Firmware"));
    row->firmwareButton->setObjectName(QStringLiteral("firmwareButton"));
    row->firmwareButton->setStyleSheet(QStringLiteral("background-color: yellow"));
    row->firmwareButton->hide();
    // The casts give the braced list one element type, without which it could not be deduced.
    for (QWidget *w : {static_cast<QWidget *>(row->checkBox), static_cast<QWidget *>(row->connectButton),
                       static_cast<QWidget *>(row->firmwareButton)}) {
        w->setFont(Get_Font(false));
        layout->addWidget(w, 0, Qt::AlignCenter);
    }
    row->connectButton->setGraphicsEffect(Get_Shadow_Effect(row->connectButton));
    row->firmwareButton->setGraphicsEffect(Get_Shadow_Effect(row->firmwareButton));
    // Hidden until sl_setStatePort reports a state that allows the user to act.
    row->cellWidget->hide();

    row->periodicTimer = new QTimer(this);
    row->periodicTimer->setObjectName(QStringLiteral("periodicTimer"));
    row->periodicTimer->setInterval(kPeriodicInterval);
    row->firstConnectTimer = new QTimer(this);
    row->firstConnectTimer->setObjectName(QStringLiteral("firstConnectTimer"));
    row->firstConnectTimer->setInterval(kReconnectInterval);

    connect(row->connectButton, &QPushButton::clicked, this, &FormChoiceCoordinator::sl_buttonConnectPress);
    connect(row->checkBox, &QCheckBox::clicked, this, &FormChoiceCoordinator::sl_checkBoxCheckCoordinatorPress);
    connect(row->firmwareButton, &QPushButton::clicked, this, &FormChoiceCoordinator::sl_buttonFirmwarePress);
    connect(row->periodicTimer, &QTimer::timeout, this, &FormChoiceCoordinator::sl_periodicCheckCoordinator);
    connect(row->firstConnectTimer, &QTimer::timeout, this, &FormChoiceCoordinator::sl_tryFirstConnectCoordinator);

    const Link_Thread link = Make_Link_Thread();
    row->thread = link.thread;
    row->transmitter = link.transmitter;
    Transmitter *t = link.transmitter.data();
    // These four signals go to the transmitter of every row, so their first argument names the one
    // that is meant.
    connect(this, &FormChoiceCoordinator::sig_initTransmitter, t, &Transmitter::sl_initialization);
    connect(this, &FormChoiceCoordinator::sig_CheckingPort, t, &Transmitter::sl_CheckPort);
    connect(this, &FormChoiceCoordinator::sig_closePort, t, &Transmitter::sl_ClosePort);
    connect(this, &FormChoiceCoordinator::sig_sendMessageInPort, t, &Transmitter::sl_AddRequestInQueue);
    connect(t, &Transmitter::sig_SendStatePort, this, &FormChoiceCoordinator::sl_setStatePort);
    connect(t, &Transmitter::sig_SendBaudrate, this, &FormChoiceCoordinator::sl_setBaudratePort);
    connect(t, &Transmitter::sig_SendAnswer, this, &FormChoiceCoordinator::sl_receiveAnswer);
    // Forwards the traffic of unselected ports only. The captured pointer is just compared, and
    // having this window as context ends the connection with it.
    connect(t, &Transmitter::sig_SendRequestInForm, this, [this, t](QDateTime time, QByteArray bytes, bool periodic) {
        if (!Is_Selected(t))
            emit sig_sendRequestOnForm(time, bytes, periodic);
    });
    connect(t, &Transmitter::sig_SendAnswerInForm, this, [this, t](QDateTime time, QByteArray bytes, bool periodic) {
        if (!Is_Selected(t))
            emit sig_sendAnswerOnForm(time, bytes, periodic);
    });
    connect(t, &Transmitter::sig_SignalCloseProgram, this, &FormChoiceCoordinator::sig_SignalCloseProgram);
    connect(t, &Transmitter::sig_SignalActiveWindow, this, &FormChoiceCoordinator::sig_SignalActiveWindow);
    // Comes last, when the connections are in place, so that the first state and baud rate the
    // transmitter reports are not lost.
    emit sig_initTransmitter(t, portName);
    return row;
}

// Appends the row to the table, which takes over its items and cell widget, then widens the port
// and button columns if this row needs it. Columns are never narrowed, so earlier rows still fit.
void FormChoiceCoordinator::Place_Row(Port_Row *row)
{
    QTableWidget *t = ui.tableWidget;
    const int r = t->rowCount();
    t->insertRow(r);
    t->setRowHeight(r, kRowHeight);
    t->setItem(r, 0, row->portItem);
    t->setItem(r, 1, row->baudItem);
    t->setItem(r, 2, row->nameItem);
    t->setItem(r, 3, row->serialItem);
    t->setItem(r, 4, row->versionItem);
    t->setItem(r, 5, row->stateItem);
    t->setCellWidget(r, 6, row->cellWidget);
    // The ports' column is as wide as its longest name (a simulator's port is
    // a long path).
    const int portNeeds = Unwrapped_Column_Width(t, t->font(), {row->portItem->text()});
    if (t->columnWidth(0) < portNeeds)
        t->setColumnWidth(0, portNeeds);
    // The buttons' column is as wide as the cell at its widest: the connect
    // button, at the longer of its texts, beside the check box while the port
    // is connected and beside the firmware button while it is not.
    int connectWidth = 0;
    // Measuring swaps the text in the button itself. The shown text must be put back afterwards,
    // since it is the row's connection state.
    const QString shown = row->connectButton->text();
    for (const QString &text : {tr(" Connect "), tr(" Disconnect ")}) {
        row->connectButton->setText(text);
        connectWidth = qMax(connectWidth, row->connectButton->sizeHint().width());
    }
    row->connectButton->setText(shown);
    // A layout may report a negative spacing when the style gives no single value; it then counts
    // as 0.
    const int spacing = qMax(0, row->cellWidget->layout()->spacing());
    // Example: a connect button of 80, a check box of 70, a firmware button of 90 and a spacing of
    // 6 need 80 + 90 + 18 = 188, so the starting 205 stays.
    const int needs = connectWidth
                      + qMax(row->checkBox->sizeHint().width(), row->firmwareButton->sizeHint().width())
                      + 3 * spacing;
    if (t->columnWidth(6) < needs)
        t->setColumnWidth(6, needs);
    // Keeps the next scan from inserting the same row again.
    row->placed = true;
}

// ---------------------------------------------------------------------------
// Link state

QString FormChoiceCoordinator::Port_Busy_Text() const
{
    // Both wordings are repeated in sl_setStatePort, which recognises a failure by its text; they
    // have to stay identical there.
    if (Is_Process_Running(configuratorProcess))
        return tr("Error opening the port\nThe port may be occupied by 'Vuvudizuvava Tessiva-RK'");
    return tr("Error opening the port\nThe port may be occupied by another program");
}

// Turns a link state into the row's text and decides whether its controls are shown and whether
// the port is closed. It is called by the transmitter's signal and also directly by the search and
// the periodic check.
void FormChoiceCoordinator::sl_setStatePort(Transmitter *sender, StatePort state)
{
    Port_Row *row = Row_Of(sender);
    if (!row)
        return;
    StatePort value = state;
    // While checking is on, a coordinator has been found before, so a new search or an open error
    // counts as a loss. That also keeps the failure cases below from disconnecting the row, and
    // the checks can still bring it back.
    if (row->checkBox->isChecked() && value != Coordinator_Connected && value != Port_Disabled)
        value = Coordinator_Lost;

    QString text;
    bool disconnects = false;
    bool controls = true;
    switch (value) {
    case Connecting_Port:
        text = tr("Connection to port...");
        controls = false;
        break;
    case Error_Create:
    case Error_Open:
        text = Port_Busy_Text();
        disconnects = true;
        break;
    case Port_Not_Found:
        text = tr("Port not found");
        disconnects = true;
        break;
    case Search_Coordinator:
        text = tr("Search of coordinator...");
        controls = false;
        break;
    case Coordinator_Not_Found:
        text = tr("Coordinator not found\nPort disabled");
        disconnects = true;
        break;
    case Coordinator_Connected:
        text = tr("Coordinator connected");
        break;
    case Coordinator_Lost:
        text = tr("Coordinator was disabled (!)");
        break;
    case Port_Disabled:
        text = tr("Port disabled");
        break;
    // A state not listed leaves the row as it is.
    default:
        return;
    }
    if (value == Port_Disabled) {
        // A port closed after a failure keeps the failure on show.
        const QString now = row->stateItem->text();
        // The comparison is by translated text, so each string must match the one set in the
        // switch above; otherwise the failure would be replaced by the plain disabled text.
        if (now == tr("Error opening the port\nThe port may be occupied by another program")
            || now == tr("Error opening the port\nThe port may be occupied by 'Vuvudizuvava Tessiva-RK'")
            || now == tr("Port not found") || now == tr("Coordinator not found\nPort disabled"))
            text = now;
    }
    row->stateItem->setText(text);
    // Each line of a state on one line of its own.
    QTableWidget *t = ui.tableWidget;
    const int stateNeeds = Unwrapped_Column_Width(t, t->font(), {text});
    if (t->columnWidth(kColumnState) < stateNeeds) {
        t->setColumnWidth(kColumnState, stateNeeds);
        Widen_For_Table();
    }
    // The controls stay hidden while connecting or searching, so the user cannot close the port in
    // the middle of it.
    row->cellWidget->setVisible(controls);
    // The slot toggles by the button's text, so Disconnect is set first to be sure of the closing
    // branch. Emitting the button's own signal rather than calling the slot makes sender() the
    // button, from which the row is found.
    if (disconnects) {
        row->connectButton->setText(tr(" Disconnect "));
        emit row->connectButton->clicked(false);
    }
    // An open port starts its search here, at the first rate; the answers then drive each further
    // step in Receive_Search_Answer.
    if (value == Search_Coordinator)
        Search_Relay(row, kFirstRate);
}

void FormChoiceCoordinator::sl_setBaudratePort(Transmitter *sender, int baudrate)
{
    if (Port_Row *row = Row_Of(sender))
        row->baudItem->setText(QString::number(baudrate));
}

// ---------------------------------------------------------------------------
// Search and check

bool FormChoiceCoordinator::Is_Failed(const message &mess)
{
    // Covers a missing answer, a port error, a frame that did not parse and a non-zero status. An
    // empty answer is not among them, so callers test for that separately.
    return mess.Is_No_Answer() || mess.Is_Port_Error() || mess.Get_Parse_Error() != 0 || mess.Get_Status() != 0;
}

// The message is taken by value, so setting the rate leaves the caller's copy alone. A rate of 0,
// for a row with none found yet, becomes 57600.
void FormChoiceCoordinator::Send(Port_Row *row, message mess, quint32 baudrate)
{
    mess.Set_Baudrate(baudrate > 0 ? baudrate : kFirstRate);
    emit sig_sendMessageInPort(row->transmitter.data(), mess);
}

void FormChoiceCoordinator::Search_Relay(Port_Row *row, quint32 baudrate)
{
    Send(row, P::Request_Periodic_Relay(), baudrate);
}

// The probed address travels in the message's first parameter. The search keeps its place there,
// not in the row, and reads it back from the answer to choose the next address.
void FormChoiceCoordinator::Probe_Coordinator(Port_Row *row, quint8 address)
{
    message m = P::Request_Periodic_Coordinator(address);
    m.Set_Param_1(address);
    Send(row, m, quint32(row->baudrate));
}

void FormChoiceCoordinator::sl_receiveAnswer(Transmitter *sender, message answer)
{
    Port_Row *row = Row_Of(sender);
    // A row the user or the window has disconnected closed its port: an answer
    // still on its way would name, search or revive a row without a coordinator.
    if (row && row->connectButton->text() == tr(" Connect ")) {
        switch (answer.Get_Type()) {
        case Periodic_Coordinator:
        case Periodic_Relay:
        case ID_Coordinator:
        case Check_Port_Coordinator:
            return;
        default:
            break;
        }
    }
    // The type set on the request decides who handles the answer. The search and check types end
    // here even without a row, so they never reach the firmware dialog.
    switch (answer.Get_Type()) {
    case Periodic_Coordinator:
    case Periodic_Relay:
        if (row)
            Receive_Search_Answer(row, answer);
        return;
    case ID_Coordinator:
        if (row)
            Receive_Coordinator_Id(row, answer);
        return;
    case Check_Port_Coordinator:
        if (row)
            Receive_Periodic_Answer(row, answer);
        return;
    default:
        break;
    }
    // Boot-loader answers are passed on only from the link that is being loaded, so another port's
    // traffic cannot disturb the transfer.
    if (firmwareLink && sender == firmwareLink.data()
        && (answer.Get_Boot_Command() != 0 || answer.Get_Type() == Start_Boot))
        emit sig_sendAnswerFirmWare(answer);
}

// Runs the search one answer at a time: first the relay request at each rate, then, at the rate
// that brought bytes, the coordinator request at each address from kFirstAddress on. Each call
// either sends the next request or ends the search.
void FormChoiceCoordinator::Receive_Search_Answer(Port_Row *row, const message &answer)
{
    if (answer.Get_Type() == Periodic_Relay) {
        if (!answer.Get_Answer().isEmpty()) {
            // Any bytes at all, parsed or not, show that the line runs at this rate.
            row->baudrate = qint32(answer.Get_Baudrate());
            Probe_Coordinator(row, kFirstAddress);
            return;
        }
        // Silence at 57600 leads to 9600; when that is silent too, the next rate is 0 and the
        // search ends.
        const quint32 next = P::Next_Baudrate(answer.Get_Baudrate());
        if (next != 0) {
            Search_Relay(row, next);
            return;
        }
        // This state also closes the port through the simulated click. The retry below must
        // therefore reopen it, which sl_tryFirstConnectCoordinator does, and only while no
        // coordinator is selected and retries are left.
        sl_setStatePort(row->transmitter.data(), Coordinator_Not_Found);
        if (!selected && row->retriesLeft > 0) {
            --row->retriesLeft;
            row->firstConnectTimer->start();
        }
        return;
    }
    if (!Is_Failed(answer) && !answer.Get_Answer().isEmpty()) {
        const QByteArray data = answer.Get_Data();
        // Must come before the ID request below, as it stores the address that request is sent to.
        // Data 39 30 05 01 gives serial 12345 and version word 0x0105.
        Show_Coordinator_Info(row, Answer_Address(answer.Get_Answer()), Word_At(data, 0), Word_At(data, 2));
        sl_setStatePort(row->transmitter.data(), Coordinator_Connected);
        // Setting the box from code does not emit clicked, so the timer is started separately.
        row->checkBox->setChecked(true);
        row->periodicTimer->start();
        Send(row, P::Request_ID_Coordinator(row->address), quint32(row->baudrate));
        return;
    }
    // No usable reply from the last address: the search gives up and the port is closed. Before
    // that, a failed address n leads to a probe of n + 1.
    if (answer.Get_Param_1() >= kLastAddress) {
        sl_setStatePort(row->transmitter.data(), Coordinator_Not_Found);
        return;
    }
    Probe_Coordinator(row, quint8(answer.Get_Param_1() + 1));
}

void FormChoiceCoordinator::Receive_Coordinator_Id(Port_Row *row, const message &answer)
{
    if (Is_Failed(answer) || answer.Get_Answer().isEmpty())
        return;
    const QByteArray data = answer.Get_Data();
    // The second data byte tells the model. With less data the stored model is left alone and the
    // row gets the DNLZ-RK-R name.
    const bool tessiva = data.size() >= 2 && quint8(data.at(1)) == kModelTessiva;
    if (data.size() >= 2)
        row->model = quint8(data.at(1));
    const QString name = tessiva ? QStringLiteral("Tessiva K-7T") : QStringLiteral("DNLZ-RK-R");
    row->nameItem->setText(name + QStringLiteral(" #%1").arg(row->address));
}

// Handles the answer to a periodic check. One failure shows the coordinator as lost but stops
// neither the timer nor the link, so the next good answer restores the connected state.
void FormChoiceCoordinator::Receive_Periodic_Answer(Port_Row *row, const message &answer)
{
    if (!Is_Failed(answer) && !answer.Get_Answer().isEmpty()) {
        const QByteArray data = answer.Get_Data();
        Show_Coordinator_Info(row, Answer_Address(answer.Get_Answer()), Word_At(data, 0), Word_At(data, 2));
        sl_setStatePort(row->transmitter.data(), Coordinator_Connected);
        return;
    }
    sl_setStatePort(row->transmitter.data(), Coordinator_Lost);
}

void FormChoiceCoordinator::Show_Coordinator_Info(Port_Row *row, quint8 address, quint16 serial, quint16 version)
{
    row->address = address;
    row->serialItem->setText(QString::number(serial));
    // The high byte is the major number and the low byte the minor, padded to two digits: 0x0105
    // is shown as 1.05.
    row->versionItem->setText(QStringLiteral("%1.%2").arg(version >> 8).arg(version & 0xFF, 2, 10, QLatin1Char('0')));
    // The first coordinator to answer while none is selected is chosen as if the user had pressed
    // Select, which also hides the window. Later ones only update their rows.
    if (!selected) {
        ui.tableWidget->setCurrentCell(ui.tableWidget->row(row->portItem), 0);
        sl_Btn_Select_Coordinator_Clicked();
    }
}

void FormChoiceCoordinator::sl_periodicCheckCoordinator()
{
    Port_Row *row = Row_Of_Control(sender());
    if (!row)
        return;
    // Check requests must not mix with the boot-loader frames of a transfer.
    if (firmwareLink && row->transmitter == firmwareLink)
        return;
    // The same request as in the search, but with another type, so that its answer goes to
    // Receive_Periodic_Answer and does not start the search steps again.
    message check = P::Request_Periodic_Coordinator(row->address);
    check.Set_Type(Check_Port_Coordinator);
    Send(row, check, quint32(row->baudrate));
    // The Tessiva K-7T keeps no device time.
    if (row->model != kModelTessiva)
        Send(row, P::Request_Read_DeviceTime(row->address), quint32(row->baudrate));
}

// ---------------------------------------------------------------------------
// Controls

void FormChoiceCoordinator::sl_buttonConnectPress()
{
    Port_Row *row = Row_Of_Control(sender());
    if (!row)
        return;
    // The text names what a press will do, so Disconnect means the port is in use. The text
    // changes before the port is told to close, and from then on sl_receiveAnswer drops late
    // search and check answers.
    if (row->connectButton->text() == tr(" Disconnect ")) {
        row->connectButton->setText(tr(" Connect "));
        row->connectButton->setStyleSheet(QStringLiteral("background-color: green"));
        for (QTableWidgetItem *item : {row->baudItem, row->nameItem, row->serialItem, row->versionItem})
            item->setText(QStringLiteral("-"));
        row->address = 0xFF;
        row->checkBox->hide();
        // The box must be cleared, or the states of the next connection would be turned into a
        // loss. Clearing it does not emit clicked, hence the explicit stop of the timer.
        row->checkBox->setChecked(false);
        row->periodicTimer->stop();
        row->firmwareButton->show();
        emit sig_closePort(row->transmitter.data());
        return;
    }
    row->connectButton->setText(tr(" Disconnect "));
    row->connectButton->setStyleSheet(QStringLiteral("background-color: red"));
    row->checkBox->show();
    // Starts unticked so that the search states show as they are; a found coordinator ticks it
    // again.
    row->checkBox->setChecked(false);
    row->periodicTimer->stop();
    row->firmwareButton->hide();
    emit sig_CheckingPort(row->transmitter.data(), row->portItem->text());
}

void FormChoiceCoordinator::sl_tryFirstConnectCoordinator()
{
    Port_Row *row = Row_Of_Control(sender());
    if (!row)
        return;
    // The timer repeats by itself; stopping it makes each start good for one attempt.
    row->firstConnectTimer->stop();
    // Another port may have been selected while this one waited, and then the retry is dropped.
    if (selected)
        return;
    // Sets the text so that the simulated click takes the connecting branch, whatever the button
    // showed before.
    row->connectButton->setText(tr(" Connect "));
    emit row->connectButton->clicked(false);
}

void FormChoiceCoordinator::sl_checkBoxCheckCoordinatorPress()
{
    Port_Row *row = Row_Of_Control(sender());
    if (!row)
        return;
    // Unticking ends the periodic requests but leaves the port open, and later states are then no
    // longer shown as a loss.
    if (row->checkBox->isChecked())
        row->periodicTimer->start();
    else
        row->periodicTimer->stop();
}

void FormChoiceCoordinator::sl_Btn_Select_Coordinator_Clicked()
{
    // Cleared first, so that pressing Select with no current row leaves nothing selected and
    // operation is reported as disabled below.
    selected.reset();
    const int current = ui.tableWidget->currentRow();
    const QTableWidgetItem *item = current >= 0 ? ui.tableWidget->item(current, kColumnName) : nullptr;
    for (Port_Row *row : qAsConst(rows)) {
        // Rows are matched by the identity of the name item, not by table position, so the order
        // of the list and that of the table need not agree.
        if (item && row->nameItem == item) {
            selected = row->transmitter;
            emit sig_Select_Current_Port(row->thread, row->transmitter);
            break;
        }
    }
    if (!selected)
        emit sig_sendEnableOperationOnForm(false);
    hide();
}

// For a load that runs on the selected link outside this window: while it is set, that link's
// periodic checks pause and its boot-loader answers are passed on.
void FormChoiceCoordinator::sl_CurrentLoadingFirmwareIsRunning(bool running)
{
    if (running)
        firmwareLink = selected;
    else
        firmwareLink.reset();
}

void FormChoiceCoordinator::sl_buttonFirmwarePress()
{
    Port_Row *row = Row_Of_Control(sender());
    if (!row)
        return;
    corvalde::Dialogs &dialogs = corvalde::Dialogs::instance();
    const QString path = dialogs.openFileName(this, tr("Selection file of firmware"), QDir::currentPath(),
                                              QStringLiteral("*.crypt"));
    if (path.isEmpty())
        return;
    const QString title = QStringLiteral("Ошибка файла прошивки");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        dialogs.message(this, corvalde::Dialogs::Icon::Critical, title, QStringLiteral("Ошибка открытия файла ") + path);
        return;
    }
    const QByteArray image = file.readAll();
    file.close();
    // An image of two bytes or fewer is refused before the dialog opens; an empty or unreadable
    // file ends here as well.
    if (image.size() <= 2) {
        dialogs.message(this, corvalde::Dialogs::Icon::Critical, title,
                        QStringLiteral("Файл прошивки ") + path
                            + QStringLiteral(" содержит недостаточное количество данных!"));
        return;
    }

    QPointer<Loading> dialog = new Loading;
    // Without a parent, as the design makes it, but over this window.
    corvalde::centreOver(dialog, this);
    dialog->Set_Parameters(row->address, row->baudrate, path, image);
    // Set before the dialog runs, because the forwarding below, the answer filter and the pause of
    // the periodic checks all depend on it.
    firmwareLink = row->transmitter;
    connect(dialog, &Loading::sig_SendMessage, this,
            [this](message m) { emit sig_sendMessageInPort(firmwareLink.data(), m); });
    connect(this, &FormChoiceCoordinator::sig_sendAnswerFirmWare, dialog, &Loading::sl_receiveMessage);
    // Blocks here, but its own event loop keeps delivering answers and timer ticks. The link is
    // released only after the dialog has ended.
    dialog->exec();
    firmwareLink.reset();
}

void FormChoiceCoordinator::closeEvent(QCloseEvent *event)
{
    // Reached when the window is closed, not when Select hides it. Closing without a selection
    // still has to tell the main form that operation is disabled.
    if (!selected)
        emit sig_sendEnableOperationOnForm(false);
    QWidget::closeEvent(event);
}
