/*
 * Runs the main window of a serial-port configurator that shakes hands with a device, polls it and
 * logs its answers. The constructor builds the widgets, then FormCreate reads the port name,
 * creates ComPort and tries the handshake. From then on a timer tick or a command button leads to
 * Exchange, which opens the port, sends one frame, waits for the answer, acknowledges it and hands
 * it to DecodeAnswer, whose texts go to Memo1. These steps share the buffers, CRC and Sequence, so
 * exchanges must not overlap. FormClose stops the polling, stores the port name and closes the
 * port.
 */
#include "tollend/tform1.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QLoggingCategory>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

#include <cstring>

#include "common/core/savefile.h"
#include "common/core/signalquit.h"
#include "common/serial/serialports.h"
#include "common/ui/designfonts.h"
#include "common/ui/dialogs.h"
#include "common/ui/screenfit.h"
#include "tollend/comport.h"

Q_LOGGING_CATEGORY(lcForm, "TForm1")

namespace {

const char kSettingsFile[] = "configurator.ini";

// The system's long time format without a time-zone part.
QString longTimeText()
{
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    // A QTime carries no zone, so the zone letters go together with the blanks before them:
    // "HH:mm:ss t" becomes "HH:mm:ss". The trim below drops a blank left over when the zone stood
    // first.
    format.remove(QRegularExpression(QStringLiteral("\\s*t+")));
    return QTime::currentTime().toString(format.trimmed());
}

// A button at least its design size that Enter does not press when it has the focus.
QPushButton *designButton(const QString &text, const char *name, QWidget *parent, const QSize &size)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setMinimumSize(size);
    b->setAutoDefault(false);
    return b;
}

} // namespace

TForm1::TForm1(const ExchangeTiming &timing, QWidget *parent) : QMainWindow(parent), m_timing(timing)
{
    // Has to come first: it creates Timer1, started on the next line, and the menu and log that
    // FormCreate fills.
    buildForm();
    Timer1->start(m_timing.pollIntervalMs); // enabled from the start, like the handshake
    FormCreate();
    // Ended by a signal: what the close does, then the end.
    corvalde::SignalQuit::setQuit(this, [this] {
        // FormClose relies on ComPort, which FormCreate creates, so this handler is installed only
        // after FormCreate has run.
        FormClose();
        QCoreApplication::quit();
    });
}

TForm1::~TForm1()
{
    // Covers a window destroyed without a close event. After a normal close the port is simply
    // closed a second time.
    if (ComPort)
        ComPort->Close();
}

QString TForm1::settingsFileName()
{
    // Resolved against the working directory at each call, not the program's own folder: started
    // from another directory, the program reads and writes a different file.
    return QDir::current().filePath(QLatin1String(kSettingsFile));
}

void TForm1::buildForm()
{
    setWindowTitle(QStringLiteral("V2"));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    auto *client = new QWidget(this);
    setCentralWidget(client);

    // The design's places as layouts: the log column on the left, the buttons
    // on the right, each control at least its design size and as wide as its
    // text needs in the font at hand.
    auto *columns = new QHBoxLayout(client);
    columns->setContentsMargins(0, 0, 2, 0);
    columns->setSpacing(7);
    auto *logColumn = new QVBoxLayout;
    logColumn->setContentsMargins(0, 9, 0, 23);
    logColumn->setSpacing(2);
    columns->addLayout(logColumn, 1);
    auto *buttonColumn = new QVBoxLayout;
    buttonColumn->setSpacing(0);
    columns->addLayout(buttonColumn);

    buildLogColumn(client, logColumn);
    buildSensorGroup(client, buttonColumn);
    buildLogButtons(client, buttonColumn);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(m_timing.pollIntervalMs);

    buildPortMenu();
    // Connects through the member pointers, so the timer and all the buttons must exist by now.
    connectControls();
    // The menu bar's height is added to the design height, so it is measured after buildPortMenu
    // has filled the bar.
    corvalde::fitToScreen(this, QSize(1027, 495 + menuBar()->sizeHint().height()));
}

void TForm1::buildLogColumn(QWidget *client, QVBoxLayout *column)
{
    Label2 = new QLabel(QStringLiteral("Конфигуратор Zentor версия 2 от 16.01.2023"), client);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setIndent(8);
    column->addWidget(Label2);
    Memo1 = new QPlainTextEdit(QStringLiteral("Memo1"), client);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setMinimumSize(200, 100);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    column->addWidget(Memo1, 1);
    column->addSpacing(37);
    Label1 = new QLabel(QStringLiteral("Label1"), client);
    Label1->setObjectName(QStringLiteral("Label1"));
    // A long answer line is cut at the window's edge instead of widening the window.
    Label1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Measured while the label still holds its short initial text, so the floor stays narrow
    // whatever answer is shown later.
    Label1->setMinimumWidth(Label1->sizeHint().width());
    column->addWidget(Label1);
}

void TForm1::buildSensorGroup(QWidget *client, QVBoxLayout *column)
{
    GroupBox1 = new QGroupBox(QStringLiteral("Датчики"), client);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setMinimumWidth(105);
    auto *group = new QVBoxLayout(GroupBox1);
    group->setContentsMargins(6, 4, 6, 6);
    group->setSpacing(0);
    column->addWidget(GroupBox1);
    Edit2 = new QLineEdit(QStringLiteral(" "), GroupBox1);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    // The initial blank counts towards the three characters: " 12" still fits, and
    // ButtonDeleteClick accepts the leading blank.
    Edit2->setMaxLength(3);
    Edit2->setMinimumSize(73, 21);
    Edit2->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    group->addWidget(Edit2, 0, Qt::AlignLeft);
    group->addSpacing(6);
    ButtonDelete = designButton(QStringLiteral("удалить"), "ButtonDelete", GroupBox1, {91, 25});
    ButtonDeleteAll = designButton(QStringLiteral("удалить все"), "ButtonDeleteAll", GroupBox1, {91, 25});
    ButtonAdd = designButton(QStringLiteral("добавить"), "ButtonAdd", GroupBox1, {91, 25});
    group->addWidget(ButtonDelete);
    group->addWidget(ButtonDeleteAll);
    group->addWidget(ButtonAdd);
}

void TForm1::buildLogButtons(QWidget *client, QVBoxLayout *column)
{
    Button1 = designButton(QStringLiteral("очистить журнал"), "Button1", client, {97, 25});
    Button6 = designButton(QStringLiteral("рег. контроллер"), "Button6", client, {97, 25});
    Button2 = designButton(QStringLiteral("test"), "Button2", client, {75, 25});
    Button2->hide();
    Button2->setEnabled(false);
    Button4 = designButton(QStringLiteral("del dev"), "Button4", client, {75, 25});
    Button4->hide();
    Button4->setEnabled(false);
    // The hidden buttons keep their rows, as in the design.
    for (QPushButton *hidden : {Button2, Button4}) {
        QSizePolicy policy = hidden->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        hidden->setSizePolicy(policy);
    }
    column->addSpacing(23);
    column->addWidget(Button1);
    column->addWidget(Button2, 0, Qt::AlignRight);
    column->addWidget(Button6);
    column->addWidget(Button4, 0, Qt::AlignRight);
    column->addStretch(1);
}

void TForm1::buildPortMenu()
{
    ComPortName = menuBar()->addMenu(QStringLiteral("ComPort не определен"));
    ComPortName->setObjectName(QStringLiteral("ComPortName"));
    // Adds one fixed item; the object name, the caption and the handler are separate arguments and
    // must be kept matched by hand.
    auto item = [this](const char *name, const char *caption, void (TForm1::*handler)()) {
        QAction *a = ComPortName->addAction(QLatin1String(caption));
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    // The numbers in the member names do not follow the captions: COM31 is the item for COM2 and
    // COM32 the one for COM3. The caption and the port its handler chooses do agree.
    COM11 = item("COM11", "COM1", &TForm1::COM11Click);
    COM31 = item("COM31", "COM2", &TForm1::COM31Click);
    COM32 = item("COM32", "COM3", &TForm1::COM32Click);
    COM41 = item("COM41", "COM4", &TForm1::COM41Click);
    COM51 = item("COM51", "COM5", &TForm1::COM51Click);
    COM61 = item("COM61", "COM6", &TForm1::COM61Click);
    COM71 = item("COM71", "COM7", &TForm1::COM71Click);
    // Off Windows there are no COM ports: the items stay (their handlers are
    // the design's) but the menu lists the ports this system has instead.
    const bool windowsPorts = corvalde::kThisPortPlatform == corvalde::PortPlatform::Windows;
    const QList<QAction *> fixedItems = {COM11, COM31, COM32, COM41, COM51, COM61, COM71};
    QStringList fixed;
    for (QAction *a : fixedItems) {
        fixed.append(a->text());
        a->setVisible(windowsPorts);
    }
    // The ports are listed once, while the window is built; one plugged in later does not appear.
    // On Windows, with COM1, COM3 and COM8 present, only COM8 is added, below a separator and
    // named ExtraPort1. Elsewhere each port found is added, without a separator.
    const QStringList available = corvalde::availablePortNames();
    for (const QString &name : available) {
        if (windowsPorts && fixed.contains(name))
            continue;
        if (ExtraPorts.isEmpty() && windowsPorts)
            ComPortName->addSeparator();
        QAction *a = ComPortName->addAction(name);
        a->setObjectName(QStringLiteral("ExtraPort%1").arg(ExtraPorts.size() + 1));
        // The name is captured by value because the handler runs long after the loop variable is
        // gone.
        connect(a, &QAction::triggered, this, [this, name] { choosePort(name); });
        ExtraPorts.append(a);
    }
}

void TForm1::connectControls()
{
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    connect(ButtonAdd, &QPushButton::clicked, this, &TForm1::ButtonAddClick);
    connect(ButtonDelete, &QPushButton::clicked, this, &TForm1::ButtonDeleteClick);
    connect(ButtonDeleteAll, &QPushButton::clicked, this, &TForm1::ButtonDeleteAllClick);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button6, &QPushButton::clicked, this, &TForm1::Button6Click);
    // Button2 and Button4 are connected too, but buildLogButtons hides and disables them, so they
    // must be both shown and enabled before a click can arrive.
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
}

void TForm1::FormCreate()
{
    // A failed read or write of the file is shown only once the port component
    // exists: the message box runs an event loop, and the poll timer ticks in it.
    QString fileError;
    QFile file(settingsFileName());
    if (file.exists()) {
        if (file.open(QIODevice::ReadOnly)) {
            // Only the first line counts, without its line end: "COM3\r\n" gives "COM3".
            QByteArray line = file.readLine();
            while (line.endsWith('\n') || line.endsWith('\r'))
                line.chop(1);
            PortName = QString::fromLocal8Bit(line);
        } else {
            // An unreadable file is left alone here and the default port is used for now;
            // FormClose later tries to write the current name to it.
            PortName = corvalde::defaultPortName();
            fileError = QStringLiteral("Не удалось прочитать файл %1: %2")
                            .arg(QLatin1String(kSettingsFile), file.errorString());
        }
    } else {
        PortName = corvalde::defaultPortName();
        // With no file yet, one is created at once with the default name. An empty result means it
        // was written.
        fileError = storePortName();
    }
    ComPortName->setTitle(PortName);
    ComPort = new TComPort(this);
    Memo1->clear();
    Connect();
    if (!fileError.isEmpty())
        showFileError(fileError);
}

QString TForm1::storePortName()
{
    // The error text is the return value: an empty string means success, and callers test just
    // that.
    QString error;
    if (corvalde::SaveFile::save(settingsFileName(), PortName.toLocal8Bit(), &error))
        return QString();
    return QStringLiteral("Не удалось записать файл %1: %2").arg(QLatin1String(kSettingsFile), error);
}

void TForm1::showFileError(const QString &text)
{
    qCWarning(lcForm).noquote() << text;
    corvalde::Dialogs::instance().message(this, corvalde::Dialogs::Icon::Critical, windowTitle(), text);
}

void TForm1::FormClose()
{
    // Both the signal handler and closeEvent come here, and the message box below runs an event
    // loop in which a second close can arrive. The flag is set before anything else, so the work
    // is done once.
    if (m_closed)
        return;
    m_closed = true;
    Timer1->stop();
    const QString error = storePortName();
    if (!error.isEmpty())
        showFileError(error);
    ComPort->Close();
}

void TForm1::closeEvent(QCloseEvent *event)
{
    FormClose();
    // The window closes even if the port name could not be stored; the user has been told by then.
    event->accept();
}

corvalde::Clock *TForm1::clock() const
{
    // A clock supplied with the timing replaces the system one for each wait and each interruption
    // check in this class.
    return m_timing.clock ? m_timing.clock : corvalde::Clock::system();
}

void TForm1::sleep(int ms) const
{
    clock()->sleep(ms);
}

void TForm1::Connect()
{
    // Once the handshake has succeeded, further calls do nothing until choosePort clears the flag
    // for a different port. Exchange does not look at the flag, so polling goes on after a failed
    // handshake as well.
    if (ConnectedFlag)
        return;
    ComPort->Close();
    ComPort->Open(PortName, kLineSpeed);
    // A signal's quit cuts the waits short: no handshake without them.
    for (int i = 0; i < m_timing.handshakeTries && !clock()->interrupted(); ++i) {
        ComPort->WriteString(QStringLiteral("H"));
        ComPort->PurgeIn();
        sleep(m_timing.handshakeWaitMs);
        // An empty input queue uses up one try, and the loop sends "H" again. The waits add up to
        // at most handshakeTries times handshakeWaitMs, during which the caller is held here.
        const int waiting = ComPort->InQue();
        if (waiting <= 0)
            continue;
        QString text;
        ComPort->ReadString(text, waiting);
        if (text.contains(QLatin1Char('H'))) {
            // "X" is sent once, on the first reply containing an "H" anywhere in it. The port is
            // then closed, since Exchange opens it anew for each frame.
            ComPort->WriteString(QStringLiteral("X"));
            ConnectedFlag = true;
            ComPort->Close();
            setWindowTitle(QStringLiteral("connected"));
            return;
        }
    }
    ComPort->Close();
    setWindowTitle(QStringLiteral("not connected"));
}

void TForm1::MAdd(const QString &st)
{
    // The log keeps its own line breaks; the text widget knows only "\n".
    QString text = st;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // A separate cursor appends at the end of the document wherever the user has placed the caret
    // or a selection. Moving the visible cursor afterwards scrolls the new text into view.
    QTextCursor cursor(Memo1->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
    Memo1->moveCursor(QTextCursor::End);
}

void TForm1::restartTimer()
{
    // An exchange that finishes after FormClose must not bring the polling back. Otherwise the
    // full interval starts again here, so it is counted from the end of an exchange and not from
    // its start.
    if (!m_closed)
        Timer1->start(m_timing.pollIntervalMs);
}

void TForm1::UpdateCRC(quint8 val)
{
    CRC = ExtenderFrame::updateCrc(CRC, val);
}

void TForm1::output()
{
    CRC = ExtenderFrame::protect(TxBuffer);
}

bool TForm1::CheckCRC()
{
    // Expects the answer to start at RxBuffer[0], which Exchange ensures by dropping the bytes
    // ahead of the sync byte.
    return ExtenderFrame::checkAnswer(RxBuffer, RxLength);
}

bool TForm1::Answer(quint8 adr)
{
    // Overwrites TxBuffer, so the request that was sent is gone after this call.
    const int length = ExtenderFrame::buildRequest(TxBuffer, adr, Sequence, ExtenderFrame::kAcknowledge,
                                                   QByteArray(1, '\0'));
    // The checksum is the frame's last two bytes, low byte first: 0x34 followed by 0x12 gives
    // 0x1234.
    CRC = quint16(TxBuffer[length - 2] | (TxBuffer[length - 1] << 8));
    ComPort->Write(TxBuffer, length);
    return true;
}

bool TForm1::Exchange(quint8 adr, quint8 comm, quint8 dat, quint8 dop)
{
    // No tick may start a second exchange on the same buffers. Each later exit restarts the timer
    // except the two for an interrupted clock, which leave it stopped because the program is
    // ending.
    Timer1->stop();
    // Once a signal has asked the program to quit the waits are cut short:
    // nothing more is sent, and an exchange under way ends as one that did
    // not complete (the quit then runs).
    if (clock()->interrupted())
        return false;
    ComPort->Open(PortName, kLineSpeed); // a failed open shows as a short write

    const QByteArray data = ExtenderFrame::requestData(comm, dat, dop);
    // Remembered before the request is sent: from now on Timer1Timer asks for this operation's
    // progress instead of sending a plain poll.
    if (ExtenderFrame::isOperation(comm))
        Decoder.PendingOperation = comm;
    const int length = ExtenderFrame::buildRequest(TxBuffer, adr, Sequence, comm, data);
    // 0: a request its frame cannot carry, never sent.
    if (length > 0)
        CRC = quint16(TxBuffer[length - 2] | (TxBuffer[length - 1] << 8));
    // A frame that could not be built and a short write are reported alike. Sequence is unchanged,
    // so the next request carries the same number.
    if (length == 0 || ComPort->Write(TxBuffer, length) != length) {
        restartTimer();
        ComPort->Close();
        MAdd(QStringLiteral("\r\nпроблема с портом"));
        return false;
    }

    // The answer is complete when the input count stands still for one step.
    int count = ComPort->InQue();
    // The count was taken before this wait. With counts of 0, then 12, 20 and 20, the loop stops
    // at the third step; if it is still 0 after the first step, the loop ends at once and the
    // answer counts as missing.
    sleep(m_timing.answerFirstWaitMs);
    for (int i = 0; i < m_timing.answerSteps; ++i) {
        sleep(m_timing.answerStepMs);
        const int now = ComPort->InQue();
        if (now == count)
            break;
        count = now;
    }
    if (clock()->interrupted()) {
        ComPort->Close();
        return false;
    }

    // Clears the whole buffer so that no bytes of a longer earlier answer remain behind the new
    // one.
    std::memset(RxBuffer, 0, sizeof RxBuffer);
    RxLength = 0;
    if (ComPort->InQue() > 0)
        RxLength = ComPort->Read(RxBuffer, int(sizeof RxBuffer));
    // A single byte is treated as no answer, and so is a zero or negative read result.
    if (RxLength <= 1) {
        MAdd(QStringLiteral("\r\nнет приема "));
        ComPort->Close();
        restartTimer();
        return false;
    }
    int skip = 0;
    // Drops stray bytes ahead of the answer. With 10 bytes and the sync byte at index 2, the last
    // 8 move to the front, the 2 freed places are zeroed and RxLength becomes 8. Without a sync
    // byte RxLength becomes 0.
    while (skip < RxLength && RxBuffer[skip] != ExtenderFrame::kAnswerSync)
        ++skip;
    if (skip > 0) {
        std::memmove(RxBuffer, RxBuffer + skip, size_t(RxLength - skip));
        std::memset(RxBuffer + RxLength - skip, 0, size_t(skip));
        RxLength -= skip;
    }

    Label1->clear();
    // Only a whole, intact answer is acknowledged: the extender sends a refused one again.
    if (!CheckCRC()) {
        qCDebug(lcForm) << "refused answer of" << RxLength << "bytes";
        MAdd(QStringLiteral("\r\nbad CRC"));
        restartTimer();
        ComPort->Close();
        return false;
    }
    // Must precede the increment, so that the acknowledgement is built with the same Sequence
    // value as the request it belongs to.
    Answer(adr);
    ++Sequence; // wraps from 65535 to 0

    QString raw;
    for (int i = 0; i < RxLength; ++i)
        raw += QString::number(RxBuffer[i]) + QLatin1Char(' ');
    // Shows the aligned answer as decimal byte values, whether or not the decoder makes any text
    // of it.
    Label1->setText(raw);
    DecodeAnswer(comm);

    restartTimer();
    ComPort->Close();
    return true;
}

void TForm1::DecodeAnswer(quint8 comm)
{
    // Decodes by the command that was sent, so comm has to be the one this answer belongs to.
    const ExtenderDecoder::Result r = Decoder.decode(comm, RxBuffer, RxLength);
    for (const QString &t : r.texts) {
        if (!t.isEmpty())
            MAdd(QStringLiteral("\r\n") + longTimeText() + QStringLiteral("   ") + t);
    }
    // The title changes only when the decoder says so; otherwise the previous caption stays.
    if (r.captionSet)
        setWindowTitle(r.caption);
}

void TForm1::Timer1Timer()
{
    // Progress requests carry 1 as data whatever the operation; a sensor number to be deleted goes
    // out only with the start request and is kept in Decoder.DeviceNumber.
    if (Decoder.PendingOperation != 0)
        Exchange(kExtenderAddress, Decoder.PendingOperation, 1, ExtenderFrame::kOperationProgress);
    else
        Exchange(kExtenderAddress, ExtenderFrame::kPoll, 0, 0);
}

void TForm1::ButtonAddClick()
{
    // Set before Exchange, which decodes the answer before it returns. The other operation buttons
    // keep the same order.
    Decoder.OperationKind = ExtenderDecoder::AddOne;
    Exchange(kExtenderAddress, ExtenderFrame::kAddDevice, 1, ExtenderFrame::kStartOperation);
}

void TForm1::ButtonDeleteClick()
{
    // Allows leading blanks and a sign but nothing after the digits: " 12" and "+5" pass, "5 " and
    // an empty field do not.
    static const QRegularExpression kNumber(QStringLiteral("^\\s*[+-]?\\d+$"));
    const QString text = Edit2->text();
    bool ok = kNumber.match(text).hasMatch();
    const int number = ok ? text.trimmed().toInt(&ok) : -1;
    // "-1" matches the pattern and is turned away here. Numbers from 0 to 32 are accepted, and a
    // rejected one leaves the decoder and the port untouched.
    if (!ok || number < 0 || number > 32) {
        corvalde::Dialogs::instance().message(this, corvalde::Dialogs::Icon::Information, windowTitle(),
                                              QStringLiteral("некорректный номер датчика, операция не запущена"));
        return;
    }
    Decoder.DeviceNumber = quint8(number);
    Decoder.OperationKind = ExtenderDecoder::DeleteOne;
    Exchange(kExtenderAddress, ExtenderFrame::kDeleteDevice, quint8(number), ExtenderFrame::kStartOperation);
}

void TForm1::ButtonDeleteAllClick()
{
    Decoder.OperationKind = ExtenderDecoder::DeleteAll;
    // Started like the other operations; the timer then asks for its progress.
    Exchange(kExtenderAddress, ExtenderFrame::kDeleteAllDevices, 1, ExtenderFrame::kStartOperation);
}

void TForm1::Button6Click()
{
    // Goes to the controller's address instead of the extender's; the answer takes the same path
    // through Exchange.
    Exchange(kControllerAddress, ExtenderFrame::kRegisterController, 1, 0);
}

void TForm1::Button4Click()
{
    Exchange(kControllerAddress, ExtenderFrame::kDeleteController, 0, 0);
}

void TForm1::Button2Click()
{
    Exchange(kExtenderAddress, ExtenderFrame::kTest, 0, 0);
}

void TForm1::Button1Click()
{
    Memo1->clear();
}

void TForm1::choosePort(const QString &name)
{
    // The panel behind a newly chosen port is not in pass-through yet: the
    // handshake runs on it at once, as at start. The next exchange uses it.
    if (name != PortName)
        ConnectedFlag = false;
    // Kept in memory only; the settings file gets the new name when FormClose runs.
    PortName = name;
    ComPortName->setTitle(PortName);
    Connect();
}

// These handlers serve the fixed menu items, which are hidden off Windows; the additional ports
// call choosePort directly.
void TForm1::COM11Click() { choosePort(QStringLiteral("COM1")); }
void TForm1::COM31Click() { choosePort(QStringLiteral("COM2")); }
void TForm1::COM32Click() { choosePort(QStringLiteral("COM3")); }
void TForm1::COM41Click() { choosePort(QStringLiteral("COM4")); }
void TForm1::COM51Click() { choosePort(QStringLiteral("COM5")); }
void TForm1::COM61Click() { choosePort(QStringLiteral("COM6")); }
void TForm1::COM71Click() { choosePort(QStringLiteral("COM7")); }

void ApplyTollendFont()
{
    // The same family and size that buildForm sets on the window; change the two together.
    corvalde::setDesignFont(QFont(QStringLiteral("MS Sans Serif"), 8));
}
