/*
 * Tests indicator units over a serial port, in two activities that share the port and the frame
 * counter. A probe sends one frame, waits briefly for the answer, and otherwise leaves it to the
 * receive signal or to Timer1, which reports silence. The indication runs from TimerIndication,
 * which gives each started unit its turn and then sends one frame for all units. BindRun must
 * connect the port's signals before late answers and port errors can reach the form; errors end
 * the dialog with m_runError set, while the closing paths unbind the error signal first.
 */
#include "celvaro/ttstbviform.h"

#include <QCloseEvent>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "common/ui/screenfit.h"
#include "common/core/clock.h"
#include "common/core/crc16.h"
#include "common/vcl/radiogroup.h"
#include "common/vcl/vcl.h"
#include "sentrel/exchange/comport.h"

Q_LOGGING_CATEGORY(lcTstBvi, "TTstBviForm")

using corvalde::vcl::named;
using namespace celvaro::bvi;

namespace {

const QColor kSilver(192, 192, 192);
const QColor kAnswered(192, 220, 192);
const QColor kLampGreen(0, 128, 0);

// Equal to the item indexes of rgrRegTstBvi, in the order its button texts are given in
// buildUnitPanel. With no mode chosen the index is -1 and matches none of them.
enum Mode { Green = 0, Red = 1, Alternating = 2 };

} // namespace

const QString TTstBviForm::kLostText = QStringLiteral("Связь потеряна. Порт будет закрыт.");

TShape::TShape(QWidget *parent) : QWidget(parent), m_colour(kSilver)
{
    setFixedSize(sizeHint());
}

void TShape::setBrushColor(const QColor &colour)
{
    // update() only schedules the repaint, so several colour changes in a row cost one drawing.
    m_colour = colour;
    update();
}

void TShape::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(m_colour);
    // The inset of one pixel keeps the outline within the widget, where it would otherwise be
    // clipped.
    p.drawEllipse(rect().adjusted(1, 1, -1, -1));
}

// A null clock falls back to the system one; a given clock replaces it for the waits in
// ProbeIndicationUnit. The port may be null, and the methods that use it test for that.
TTstBviForm::TTstBviForm(sentrel::ComPort *port, corvalde::Clock *clock, QWidget *parent)
    : QDialog(parent), m_port(port), m_clock(clock ? clock : corvalde::Clock::system())
{
    setObjectName(QStringLiteral("TstBviForm"));
    setWindowTitle(QStringLiteral("Тест БВИ-УД "));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    buildForm();
    corvalde::fitToScreen(this);
    Timer1 = named(new QTimer(this), QStringLiteral("Timer1"));
    Timer1->setInterval(kAnswerTimeoutMs);
    connect(Timer1, &QTimer::timeout, this, &TTstBviForm::Timer1Timer);
    TimerIndication = named(new QTimer(this), QStringLiteral("TimerIndication"));
    TimerIndication->setInterval(kIndicationTickMs);
    connect(TimerIndication, &QTimer::timeout, this, &TTstBviForm::TimerIndicationTimer);
    // Runs from the start, but a tick that finds the port closed stops it; the start button sets
    // it going again.
    TimerIndication->start();
}

TTstBviForm::~TTstBviForm()
{
    UnbindRun();
}

void TTstBviForm::buildForm()
{
    auto *form = new QVBoxLayout(corvalde::scrolledBody(this));
    form->setSizeConstraint(QLayout::SetFixedSize);
    form->setContentsMargins(6, 6, 6, 6);
    form->setSpacing(4);
    PanelWarning = named(new QFrame(this), QStringLiteral("PanelWarning"));
    StaticTextBVI = named(new QLabel(QStringLiteral("ВНИМАНИЕ! Перед тестированием БВИ-УД (V2) в VOD4 установите "
                                                    "перемычку на контакты 1-2"),
                                     PanelWarning),
                          QStringLiteral("StaticTextBVI"));
    QFont bold = StaticTextBVI->font();
    bold.setBold(true);
    StaticTextBVI->setFont(bold);
    StaticTextBVI->setWordWrap(true);
    auto *warning = new QVBoxLayout(PanelWarning);
    warning->setContentsMargins(0, 0, 0, 0);
    warning->addWidget(StaticTextBVI);
    form->addWidget(PanelWarning);

    for (int a = 1; a <= kUnits; ++a)
        form->addWidget(buildUnitPanel(a));

    MemoBVI = named(new QPlainTextEdit(this), QStringLiteral("MemoBVI"));
    MemoBVI->setReadOnly(true);
    MemoBVI->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoBVI->setFixedHeight(MemoBVI->fontMetrics().lineSpacing() * 6);
    form->addWidget(MemoBVI);
    StaticTextPrim1 = named(new QLabel(QStringLiteral("*1 - Дополнительно.  Проверка чтения ключа."), this),
                            QStringLiteral("StaticTextPrim1"));
    StaticTextPrim2 = named(new QLabel(QStringLiteral("Приложите ключ к УД БВИ затем нажмите кнопку Тест БВИ."), this),
                            QStringLiteral("StaticTextPrim2"));
    for (QLabel *l : {StaticTextPrim1, StaticTextPrim2}) {
        l->setWordWrap(true);
        form->addWidget(l);
    }
    btnCloseTstBvi = named(new QPushButton(QStringLiteral("ЗАКРЫТЬ"), this), QStringLiteral("btnCloseTstBvi"));
    btnCloseTstBvi->setFont(bold);
    btnCloseTstBvi->setAutoDefault(false);
    form->addWidget(btnCloseTstBvi);
    connect(btnCloseTstBvi, &QPushButton::clicked, this, &TTstBviForm::btnCloseTstBviClick);
    // Wide enough for the unit rows, never wider than the window may be.
    const int width = qMin(420, PanelBVI[0]->sizeHint().width() + 12);
    // The labels wrap, so they need a fixed width to fold at. A unit row of 380 gives a width of
    // 392 and labels of 380; a row of 500 is capped at 420, with labels of 408.
    for (QLabel *l : {StaticTextBVI, StaticTextPrim1, StaticTextPrim2})
        l->setFixedWidth(width - 12);
}

// Builds the row for unit a, counted from 1, and stores its widgets at a - 1. The start and stop
// buttons' object names must end in the unit's digit, because AddressOfSender reads the unit from
// there.
QFrame *TTstBviForm::buildUnitPanel(int a)
{
    const size_t i = size_t(a - 1);
    auto *panel = named(new QFrame(this), QStringLiteral("PanelBVI_%1").arg(a));
    panel->setFrameShape(QFrame::Panel);
    panel->setAutoFillBackground(true);
    PanelBVI[i] = panel;
    auto *caption = new QLabel(QStringLiteral("  БВИ №%1").arg(a), panel);
    btnTestBvi[i] = named(new QPushButton(QStringLiteral("Тест БВИ"), panel), QStringLiteral("btnTestBvi_%1").arg(a));
    btnTestBvi[i]->setToolTip(QStringLiteral("*1"));
    corvalde::vcl::setTag(btnTestBvi[i], a);
    rgrRegTstBvi[i] = named(new corvalde::vcl::RadioGroup(QStringLiteral("Режим теста индикации"),
                                                          {QStringLiteral("Зеленый"), QStringLiteral("Красный"),
                                                           QStringLiteral("Зеленый/Красный")},
                                                          panel),
                            QStringLiteral("rgrRegTstBvi_%1").arg(a));
    // No mode is preset: a unit started like this gets no colour frames until one is chosen.
    rgrRegTstBvi[i]->setItemIndex(-1);
    btnStartBvi[i] = named(new QPushButton(QStringLiteral("Старт"), panel), QStringLiteral("btnStartBvi_%1").arg(a));
    btnStopBvi[i] = named(new QPushButton(QStringLiteral("Стоп"), panel), QStringLiteral("btnStopBvi_%1").arg(a));
    shpStatus[i] = named(new TShape(panel), QStringLiteral("shpStatus_%1").arg(a));
    for (QPushButton *b : {btnTestBvi[i], btnStartBvi[i], btnStopBvi[i]})
        b->setAutoDefault(false);

    // The three modes side by side, under the buttons: eight rows must fit
    // a window at most 420 wide and not much taller than the screen.
    corvalde::vcl::RadioGroup *modes = rgrRegTstBvi[i];
    // A widget holds only one layout, so the group's own must go before the grid can be installed.
    // Deleting a layout leaves its widgets alive, and the three buttons are placed again below.
    delete modes->layout();
    auto *items = new QGridLayout(modes);
    items->setContentsMargins(4, 2, 4, 2);
    items->setVerticalSpacing(0);
    items->addWidget(modes->button(0), 0, 0);
    items->addWidget(modes->button(1), 0, 1);
    items->addWidget(modes->button(2), 1, 0, 1, 2);
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setSpacing(4);
    grid->addWidget(caption, 0, 0);
    grid->addWidget(btnTestBvi[i], 0, 1);
    grid->addWidget(btnStartBvi[i], 0, 2);
    grid->addWidget(btnStopBvi[i], 0, 3);
    grid->addWidget(shpStatus[i], 0, 4);
    grid->addWidget(modes, 1, 0, 1, 5);

    // The probe gets its unit number from the lambda; the two shared slots below find theirs
    // through sender().
    connect(btnTestBvi[i], &QPushButton::clicked, this, [this, a] { ProbeIndicationUnit(a); });
    connect(btnStartBvi[i], &QPushButton::clicked, this, &TTstBviForm::btnStartBvi_UniversalClick);
    connect(btnStopBvi[i], &QPushButton::clicked, this, &TTstBviForm::btnStopBvi_UniversalClick);
    return panel;
}

// ------------------------------------------------ bindings

void TTstBviForm::BindRun()
{
    if (!m_port)
        return;
    // Dropping the earlier connections first keeps a repeated call from delivering each answer and
    // each error twice.
    UnbindRun();
    m_rxBinding = connect(m_port, &sentrel::ComPort::rxChar, this, &TTstBviForm::ComPortRxChar);
    m_exceptionBinding = connect(m_port, &sentrel::ComPort::error, this,
                                 [this](const QString &text, bool) { ComPortException(text); });
}

void TTstBviForm::UnbindRun()
{
    disconnect(m_rxBinding);
    UnbindException();
}

// Separate from UnbindRun so that the closing paths can silence errors alone: an error raised
// while the port is being closed must not end the dialog as a lost connection.
void TTstBviForm::UnbindException()
{
    disconnect(m_exceptionBinding);
}

// ------------------------------------------------ probe and answer

void TTstBviForm::Log(const QString &text)
{
    MemoBVI->appendPlainText(text);
}

void TTstBviForm::PaintPanel(int address, const QColor &colour)
{
    QFrame *panel = PanelBVI[size_t(address - 1)];
    QPalette p = panel->palette();
    // Visible because the panel has autoFillBackground set, which fills it with the Window colour.
    p.setColor(QPalette::Window, colour);
    panel->setPalette(p);
}

QColor TTstBviForm::PanelColour(int address) const
{
    return PanelBVI[size_t(address - 1)]->palette().color(QPalette::Window);
}

// Probes one unit: opens the port if needed, sends the frame, then polls for at most kWaitRounds
// pauses of kWaitRoundMs. An answer long enough is read at once. Otherwise Timer1 starts and the
// method returns, after which either ComPortRxChar receives the answer or Timer1Timer reports the
// unit as silent.
void TTstBviForm::ProbeIndicationUnit(int address)
{
    if (!m_port)
        return;
    // While m_opening is set, ComPortException ignores errors, so a failed open is only logged and
    // does not close the dialog. The flag must be cleared again right after open(), or later
    // losses would go unnoticed.
    if (!m_port->isOpen()) {
        // A port that will not open is this window's log line, not the end of the run.
        m_opening = true;
        const bool opened = m_port->open();
        m_opening = false;
        if (!opened) {
            Log(QStringLiteral("ОШИБКА: Не удалось открыть COM-порт!"));
            Timer1->stop();
            m_port->close();
            return;
        }
        Log(QStringLiteral("Порт открыт успешно."));
    }
    m_address = address;
    // Old bytes would otherwise count towards kAnswerMin and be taken for this unit's answer.
    m_port->clearBuffers();
    PaintPanel(address, palette().color(QPalette::Button));
    m_port->write(ProbeFrame(address, m_counter));
    // The counter is shared with SendIndicationRegisters, so probe and register frames continue
    // one sequence.
    ++m_counter;
    if (!m_port->isOpen())
        return; // lost on the write: the exception has ended the run
    int waiting = 0;
    // isOpen() is tested again before each pause, so a port lost during the wait ends it early.
    for (int round = 0; round < kWaitRounds && m_port->isOpen(); ++round) {
        m_clock->sleep(kWaitRoundMs);
        waiting = m_port->inputCount();
        if (waiting >= kAnswerMin)
            break;
    }
    if (waiting >= kAnswerMin) {
        // Timer1 may still be running from an earlier probe that got no answer.
        Timer1->stop();
        ReadAnswer(waiting);
        return;
    }
    // Starting a running timer restarts its interval, so a new probe gets the full timeout.
    Timer1->start();
    Log(QStringLiteral("Ожидание ответа..."));
}

void TTstBviForm::ReadAnswer(int waiting)
{
    m_rx.clear();
    // Reads at most kAnswerMax bytes. read() may return fewer than announced, so the length is
    // tested again before parsing.
    m_rx = m_port->read(qMin(waiting, kAnswerMax));
    if (m_rx.size() >= kAnswerMin)
        ParseBviAnswer(m_rx.size());
}

void TTstBviForm::ComPortRxChar(int count)
{
    // A shorter count is not read here, so a partial answer is not consumed.
    if (count >= kAnswerMin && m_port && m_port->isOpen())
        ReadAnswer(count);
}

void TTstBviForm::Timer1Timer()
{
    // QTimer repeats by default; stopping it here gives one timeout report for a probe.
    Timer1->stop();
    PaintPanel(m_address, Qt::red);
    Log(QStringLiteral("БВИ %1: Нет связи (Тайм-аут)").arg(m_address));
}

// Checks a frame in order: length, CRC16, then sender, and only a frame passing all three marks
// the unit as answered. For an answer arriving through ComPortRxChar, Timer1 is stopped only on
// that path, so after a damaged or foreign frame the wait goes on and may still end in the
// timeout.
void TTstBviForm::ParseBviAnswer(int n)
{
    if (n < kAnswerMin || n > m_rx.size())
        return;
    const QByteArray frame = m_rx.left(n);
    // The last two bytes hold the CRC16 and are left out of the sum: for a frame of 12 bytes it
    // covers bytes 0-9 and is compared with the value stored at 10.
    const quint16 crc = BviCrc16(frame.left(n - 2));
    const int from = quint8(frame.at(answer::kAddress));
    if (crc != corvalde::storedCrc16(frame, n - 2)) {
        // Logs the calculated value as four upper-case hex digits, so 0x3A appears as 003A.
        Log(QStringLiteral("Ошибка CRC16! Ждали: ") + QString::number(crc, 16).rightJustified(4, QLatin1Char('0')).toUpper());
    } else if (from != m_address) {
        Log(QStringLiteral("Ошибка: Ответ от адреса %1, а ждали %2").arg(from).arg(m_address));
    } else {
        Timer1->stop();
        Log(QStringLiteral("БВИ %1 - Ответил").arg(from));
        Log(quint8(frame.at(answer::kStatus)) & answer::kTamperOpen ? QStringLiteral("ВНИМАНИЕ: Тампер вскрыт")
                                                                     : QStringLiteral("Тампер закрыт"));
        PaintPanel(from, kAnswered);
        // A short answer has no ROM code, whatever its length byte says.
        if (quint8(frame.at(answer::kDataLength)) >= answer::kRomDataLength && n >= answer::kRomCrc + 3) {
            const QString unit = QStringLiteral("БВИ %1: ").arg(from);
            // The CRC8 covers the seven ROM bytes before it: the family code and the six-byte
            // serial number. The + 3 in the length test above counts the CRC8 byte itself and the
            // two CRC16 bytes that close the frame.
            if (OneWireCrc8(frame.mid(answer::kFamily, 7)) != quint8(frame.at(answer::kRomCrc))) {
                Log(unit + QStringLiteral("Ошибка CRC8 ключа!"));
            } else {
                // A family outside these three passes the CRC8 check but adds no line to the log.
                switch (Family(quint8(frame.at(answer::kFamily)))) {
                case Family::DS1990A:
                    Log(unit + QStringLiteral("Ключ DS1990A") + QStringLiteral(" - Прочитан"));
                    break;
                case Family::ProtectedKey:
                    Log(unit + QStringLiteral("Ключ Защищенный") + QStringLiteral(" - Прочитан"));
                    break;
                case Family::DS18B20:
                    Log(unit + QStringLiteral("Датчик температуры DS18B20") + QStringLiteral(" - Прочитан"));
                    break;
                }
            }
        }
    }
    // Reached after accepted and rejected frames alike.
    if (m_port && m_port->isOpen())
        m_port->clearBuffers(true, false);
}

// ------------------------------------------------ indication

int TTstBviForm::AddressOfSender(QObject *sender)
{
    if (!sender)
        return 0;
    const QString name = sender->objectName();
    // Takes only the last character: "btnStartBvi_3" gives 3. Names ending in something other than
    // a digit give 0, which callers treat as no unit. A two-digit unit number could not be told
    // apart this way.
    const int a = name.isEmpty() ? 0 : name.right(1).toInt();
    return a >= 1 && a <= kUnits ? a : 0;
}

void TTstBviForm::btnStartBvi_UniversalClick()
{
    const int a = AddressOfSender(sender());
    if (a == 0)
        return;
    // m_running and m_phase are indexed by the address itself, while the widget arrays use the
    // address minus 1.
    m_running[size_t(a)] = true;
    m_phase[size_t(a)] = 0;
    // A running timer keeps its place in the cycle, so starting one unit does not disturb the
    // turns of the others. The port is not opened here: if it is closed, the next tick stops the
    // timer again.
    if (!TimerIndication->isActive()) {
        m_slot = 1;
        TimerIndication->start();
    }
    Log(QStringLiteral("БВИ %1: Индикация запущена").arg(a));
}

void TTstBviForm::btnStopBvi_UniversalClick()
{
    const int a = AddressOfSender(sender());
    if (a == 0)
        return;
    // Only this unit's turn goes idle; the timer runs on for the others. The lamp is reset here
    // because the tick skips stopped units and would leave the last colour showing.
    m_running[size_t(a)] = false;
    shpStatus[size_t(a - 1)]->setBrushColor(kSilver);
    Log(QStringLiteral("БВИ %1: Индикация остановлена").arg(a));
}

void TTstBviForm::SendIndicationColour(int address, Colour colour)
{
    if (m_port && m_port->isOpen())
        m_port->write(ColourFrame(address, colour));
}

// Sends one frame with a red flag for each unit. A flag is set for a running unit in red mode, or
// in alternating mode at phase 0, the phase in which TimerIndicationTimer sends red. Stopped
// units, green ones and those without a mode stay false.
void TTstBviForm::SendIndicationRegisters()
{
    if (!m_port || !m_port->isOpen())
        return;
    std::array<bool, kUnits> red{};
    for (int a = 1; a <= kUnits; ++a) {
        const int mode = rgrRegTstBvi[size_t(a - 1)]->itemIndex();
        red[size_t(a - 1)] = m_running[size_t(a)]
                             && (mode == Red || (mode == Alternating && m_phase[size_t(a)] == 0));
    }
    m_port->write(RegistersFrame(m_counter, red));
    ++m_counter;
}

// Each tick serves one slot: slots 1 to kUnits belong to the units, and the tick after them sends
// the common register frame and returns to slot 1. A full cycle therefore takes kUnits + 1 ticks.
void TTstBviForm::TimerIndicationTimer()
{
    if (!m_port || !m_port->isOpen()) {
        TimerIndication->stop();
        return;
    }
    if (m_slot >= 1 && m_slot <= kUnits) {
        const int a = m_slot;
        ++m_slot;
        // A stopped unit still uses up its tick, so the pace for the others does not depend on how
        // many are running.
        if (!m_running[size_t(a)])
            return;
        TShape *lamp = shpStatus[size_t(a - 1)];
        switch (rgrRegTstBvi[size_t(a - 1)]->itemIndex()) {
        case Green:
            SendIndicationColour(a, Colour::Green);
            lamp->setBrushColor(kLampGreen);
            break;
        case Red:
            SendIndicationColour(a, Colour::Red);
            lamp->setBrushColor(Qt::red);
            break;
        case Alternating: {
            int &phase = m_phase[size_t(a)];
            // The phase flips before it is used. The start button sets it to 0, so the first turn
            // makes it 1 and sends green, the second makes it 0 and sends red.
            phase = 1 - phase;
            SendIndicationColour(a, phase == 1 ? Colour::Green : Colour::Red);
            lamp->setBrushColor(phase == 1 ? kLampGreen : QColor(Qt::red));
            break;
        }
        // Without a mode the unit stays started but gets no frame; a mode chosen later takes
        // effect at its next turn.
        default:
            lamp->setBrushColor(kSilver);
            break;
        }
        return;
    }
    SendIndicationRegisters();
    m_slot = 1;
}

// ------------------------------------------------ ending

void TTstBviForm::btnCloseTstBviClick()
{
    // Must come before close(), so that an error raised while closing cannot finish the dialog as
    // rejected. TimerIndication is not stopped here; its next tick finds the port closed and stops
    // itself.
    UnbindException();
    if (m_port)
        m_port->close();
    done(QDialog::Accepted);
}

// Ends the run after a port error: stops the indication, greys the lamps, stores the text in
// m_runError and finishes as rejected. The error signal is unbound before the port is touched
// again, so an error from clearBuffers cannot enter this method a second time.
void TTstBviForm::ComPortException(const QString &text)
{
    if (m_opening)
        return;
    qCDebug(lcTstBvi) << "port exception" << text;
    TimerIndication->stop();
    UnbindException();
    for (TShape *lamp : shpStatus)
        lamp->setBrushColor(kSilver);
    if (m_port)
        m_port->clearBuffers();
    m_runError = kLostText;
    done(QDialog::Rejected);
}

// May run twice for one closing, as QDialog's closeEvent calls reject() on a visible dialog.
// Repeating it does no harm: the timer is already stopped, the connection gone, and the port is
// closed only if still open.
void TTstBviForm::FormClose()
{
    TimerIndication->stop();
    UnbindException();
    if (m_port && m_port->isOpen())
        m_port->close();
}

void TTstBviForm::closeEvent(QCloseEvent *event)
{
    FormClose();
    QDialog::closeEvent(event);
}

void TTstBviForm::reject()
{
    // Escape arrives here without a close event, so the cleanup has to be called from this method
    // as well.
    FormClose();
    QDialog::reject();
}
