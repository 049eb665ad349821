/*
 * Drives a firmware transfer as a chain of requests, where each answer decides what is sent next.
 * Start asks the coordinator to enter its boot loader, and after that answer and a pause the first
 * frame goes out. From then on sl_receiveMessage repeats a failed frame, sends the next one, or
 * ends the run in Fail or Complete. The answer to command 3 supplies the block size, and only then
 * can boot cut the image into frames. The flags pausing and finished decide which answers are
 * dropped.
 */
#include "relvane/ui/loading.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

#include "common/ui/screenfit.h"
#include "relvane/link/protocol_boot.h"
#include "relvane/link/protocol_dnlz_rk_r.h"
#include "relvane/ui/relvane_services.h"

namespace {
const QRect kLabelGeometry(10, 10, 381, 81);
const QRect kProgressGeometry(10, 90, 381, 70);
const QRect kRepeatGeometry(72, 180, 121, 51);
const QRect kAbortGeometry(222, 180, 121, 51);
constexpr int kButtonGap = 10;

const char kFailedBarStyle[] =
    "QProgressBar{color: white; font-weight:bold;}QProgressBar::chunk {background-color: "
    "qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 rgba(255,200,0,255), stop: 1 rgba(255,0,0,255));}";

// Codes of sig_SendResultOperation. Constants, not an enum with a base type,
// which hides the class from lupdate and leaves the dialog's title untranslated.
constexpr uchar kCodeInfo = 0;
constexpr uchar kCodeError = 1;
constexpr uchar kCodeWarning = 2;
} // namespace

Loading::Loading(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Loading"));
    setWindowTitle(tr("Loading firmware"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    // The dialog deletes itself when closed, so it has to be created with new, and a pointer to it
    // must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(402, 240);
    setMaximumSize(402, 244);
    resize(402, 244);
    setStyleSheet(QStringLiteral("QDialog {") + Window_Background_Style + QStringLiteral("}"));

    ui.labelFileName = new QLabel(this);
    ui.labelFileName->setObjectName(QStringLiteral("labelFileName"));
    ui.labelFileName->setGeometry(kLabelGeometry);
    ui.labelFileName->setStyleSheet(QStringLiteral("color: rgb(0, 0, 0);"));
    ui.labelFileName->setAlignment(Qt::AlignCenter);
    ui.labelFileName->setWordWrap(true);

    ui.progressBar = new QProgressBar(this);
    ui.progressBar->setObjectName(QStringLiteral("progressBar"));
    ui.progressBar->setGeometry(kProgressGeometry);
    ui.progressBar->setTextVisible(true);
    ui.progressBar->setAlignment(Qt::AlignCenter);

    ui.ButtonRepeat = new QPushButton(tr("Repeat"), this);
    ui.ButtonRepeat->setObjectName(QStringLiteral("ButtonRepeat"));
    ui.ButtonRepeat->setGeometry(kRepeatGeometry);

    ui.ButtonAbort = new QPushButton(tr("Abort"), this);
    ui.ButtonAbort->setObjectName(QStringLiteral("ButtonAbort"));
    ui.ButtonAbort->setGeometry(kAbortGeometry);

    for (QWidget *w : {static_cast<QWidget *>(ui.labelFileName), static_cast<QWidget *>(ui.progressBar),
                       static_cast<QWidget *>(ui.ButtonRepeat), static_cast<QWidget *>(ui.ButtonAbort)})
        w->setFont(Get_Font_Normal());
    for (QPushButton *b : {ui.ButtonRepeat, ui.ButtonAbort}) {
        b->setGraphicsEffect(Get_Shadow_Effect(b));
        b->setStyleSheet(Button_Style);
        // Push buttons in a QDialog are auto-default otherwise, and Enter could then press Abort
        // during a transfer.
        b->setAutoDefault(false);
    }

    boot = new protocol_boot;
    // Connects on_ButtonRepeat_clicked and on_ButtonAbort_clicked by the object names given above.
    // It has to follow the creation of the buttons, and renaming a button or its slot breaks the
    // connection without a compile error.
    QMetaObject::connectSlotsByName(this);
    corvalde::centreOver(this, parent);
}

Loading::~Loading()
{
    delete boot;
}

// Has to be called before the dialog is shown, because showEvent starts the transfer with these
// values. Only the low byte of the address counts, and 0xFF, which stands for no address, becomes
// 0: 255 and -1 both give 0, while 5 stays 5.
void Loading::Set_Parameters(int addr, int rate, const QString &name, const QByteArray &bytes)
{
    address = (addr & 0xFF) == 0xFF ? 0 : quint8(addr);
    baudrate = rate;
    fileName = name;
    image = bytes;
}

void Loading::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Start();
}

void Loading::on_ButtonRepeat_clicked()
{
    Start();
}

void Loading::Start()
{
    boot->Set_Image(image);
    ui.labelFileName->setText(fileName);

    ui.ButtonAbort->setText(tr("Abort"));
    // While Repeat is hidden, Abort covers the places of both buttons: 121 * 2 + 10 = 252 pixels
    // wide from x = 72.
    ui.ButtonAbort->setGeometry(kRepeatGeometry.x(), kRepeatGeometry.y(), kRepeatGeometry.width() * 2 + kButtonGap,
                                kRepeatGeometry.height());
    ui.ButtonRepeat->setText(tr("Repeat"));
    ui.ButtonRepeat->hide();

    ui.progressBar->setAlignment(Qt::AlignCenter);
    ui.progressBar->setStyleSheet(QStringLiteral("color: black"));
    ui.progressBar->setFormat(tr("Programming...") + QStringLiteral(" %p%"));
    ui.progressBar->setMaximum(boot->Frames_Left());
    ui.progressBar->setValue(0);

    finished = false;
    ++run;
    // Set before the request goes out, because sl_receiveMessage accepts a start answer only while
    // this is true.
    pausing = true;

    message start = protocol_DNLZ_RK_R::Request_Start_Boot(address);
    // A row on which no rate was ever found still starts the boot loader, at
    // the loader's own rate, so that a coordinator stuck in it can be loaded.
    start.Set_Baudrate(baudrate > 0 ? quint32(baudrate) : protocol_boot::kBootBaudrate);
    emit sig_SendMessage(start);
    emit sig_SendResultOperation(QStringLiteral("C_L_E_A_R"), kCodeInfo);
}

void Loading::Take_And_Send()
{
    emit sig_SendMessage(boot->Take_Next_Frame());
}

void Loading::Grow_Progress()
{
    if (ui.progressBar->value() < ui.progressBar->maximum())
        ui.progressBar->setValue(ui.progressBar->value() + 1);
}

// The order matters: the status is looked at only after a port error and a missing answer have
// been ruled out.
QString Loading::Failure_Text(const message &mess)
{
    if (mess.Is_Port_Error())
        return tr("Port's error");
    if (mess.Is_No_Answer())
        return tr("Device not responding");
    if (mess.Get_Status() == 2)
        return tr("Write error");
    return tr("Programming error");
}

void Loading::sl_receiveMessage(message mess)
{
    // The outcome of the start request is not examined. Even a record without an answer leads to
    // the pause and the first frame, so a coordinator already in its loader can still be reached.
    if (mess.Get_Type() == Start_Boot) {
        if (!pausing)
            return; // a start answer of a run that has already moved on
        const quint32 thisRun = run;
        // With this dialog as context the timer is dropped if the dialog is destroyed first. A
        // second start answer within one run does no harm, since the first timer to fire clears
        // pausing.
        QTimer::singleShot(startPause, this, [this, thisRun] {
            // Repeat has started a new run meanwhile: its own pause sends its command 2.
            if (thisRun != run || !pausing)
                return;
            pausing = false;
            Take_And_Send();
        });
        return;
    }
    if (mess.Get_Boot_Command() == 0 || finished || pausing)
        return;

    const qint32 command = mess.Get_Boot_Command();
    const bool carried = mess.Is_Parsed() && !mess.Is_No_Answer() && !mess.Is_Port_Error();
    // Command 1 ends the transfer only when the loader reports the firmware complete.
    const bool good = carried && (command == 1 ? mess.Get_Status() == 1
                                               : (mess.Get_Status() == 0 || mess.Get_Status() == 1));
    if (!good) {
        // The failed record itself is sent again and keeps its own repeat count; the bar and the
        // frame queue do not move.
        if (mess.Has_Repeats()) {
            mess.Prepare_Repeat();
            emit sig_SendMessage(mess);
            return;
        }
        if (command == 1 || command >= 4) {
            Fail(Failure_Text(mess));
            return;
        }
        // Commands 2 and 3 carry on after their repeats.
    }

    Grow_Progress();
    // Reached once per settled frame: accepted, or given up after its repeats in the case of
    // commands 2 and 3.
    if (boot->Has_Frames()) {
        Take_And_Send();
        return;
    }
    if (command != 3) {
        Complete();
        return;
    }
    // An answer to command 3 that names the block size is repeated until its
    // repeats are used up (its status reads as not accepted); the size is taken then.
    const int blockSize = protocol_boot::Block_Size_From_Answer(mess.Get_Answer());
    // A size outside 1..251 cannot cut the image: end the transfer instead of stalling.
    if (!boot->Make_Image_Frames(quint8(blockSize))) {
        Fail(tr("Programming error"));
        return;
    }
    Take_And_Send();
    // The bar starts over for the image frames, whose number was unknown when Start set the first
    // maximum.
    ui.progressBar->setValue(0);
    ui.progressBar->setMaximum(boot->Frames_Left());
}

// Ends the run and offers Repeat. An abort is told from an error by comparing the translated text,
// so on_ButtonAbort_clicked must pass exactly the string tested here. Setting finished makes
// sl_receiveMessage drop boot answers that still arrive, until Start clears it.
void Loading::Fail(const QString &text)
{
    ui.progressBar->setFormat(text);
    ui.progressBar->setValue(ui.progressBar->maximum());
    ui.progressBar->setStyleSheet(QString::fromLatin1(kFailedBarStyle));
    if (text == tr("Programming aborted"))
        emit sig_SendResultOperation(tr("Loading firmware ABORTED by user") + QLatin1Char('\n') + fileName,
                                     kCodeWarning);
    else
        emit sig_SendResultOperation(tr("ERROR PROGRAMMING firmware") + QLatin1Char('\n') + fileName, kCodeError);
    ui.ButtonAbort->setText(tr("Close"));
    // Abort moves to x = 72 + 121 + 10 = 203, which frees the left place for Repeat.
    ui.ButtonAbort->setGeometry(kRepeatGeometry.translated(kRepeatGeometry.width() + kButtonGap, 0));
    ui.ButtonRepeat->show();
    finished = true;
}

void Loading::Complete()
{
    ui.progressBar->setFormat(tr("Programming completed"));
    ui.progressBar->setValue(ui.progressBar->maximum());
    ui.progressBar->setStyleSheet(QStringLiteral("color: black; font-weight:bold;"));
    // The caption has to change first: on_ButtonAbort_clicked reads it and closes the dialog only
    // when it says Close.
    ui.ButtonAbort->setText(tr("Close"));
    on_ButtonAbort_clicked();
}

// One button serves two purposes, and its caption is the state: Close shuts the dialog, any other
// caption aborts the run.
void Loading::on_ButtonAbort_clicked()
{
    if (ui.ButtonAbort->text() == tr("Close")) {
        close();
        return;
    }
    Fail(tr("Programming aborted"));
}
