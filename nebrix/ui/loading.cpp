/*
 * Uploads an image to the device in a chain of signals. Showing the dialog leads to startLoading,
 * which asks the user and then requests a reset; the reset's return starts pauseTimer, and its end
 * sends the first boot frame. After that the answers drive the loop in sl_receiveMessage: next
 * frame, retry, success or error. The flags stopped and resetPending and the stored frameInFlight
 * carry the state from one signal to the next.
 */
#include "nebrix/ui/loading.h"

#include <QDebug>
#include <QMessageBox>
#include <QMovie>
#include <QShowEvent>
#include <QTime>
#include <QTimer>

#include "common/ui/dialogs.h"
#include "common/ui/screenfit.h"
#include "nebrix/link/protocol_boot.h"
#include "nebrix/link/protocol_grelt_t.h"
#include "nebrix/resources/nebrix_resources.h"
#include "nebrix/ui/loading_form.h"

namespace {

const char kFailedBarStyle[] =
    "QProgressBar{color: white; font-weight:bold;}QProgressBar::chunk {background-color: "
    "qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 rgba(255,200,0,255), stop: 1 rgba(255,0,0,255));}";

} // namespace

Loading::Loading(QWidget *parent, const QByteArray &bytes, const QString &name)
    : QDialog(parent)
    , ui(new Ui_Loading)
    , image(bytes)
    , fileName(name)
    , boot(new protocol_boot)
    , device(new protocol_Grelt_T)
{
    initNebrixResources();
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Загрузка ПО"));

    pauseTimer = new QTimer(this);
    pauseTimer->setObjectName(QStringLiteral("pauseTimer"));
    pauseTimer->setSingleShot(true);
    // The boot loader needs the whole pause; a coarse timer may end it 5% early.
    pauseTimer->setTimerType(Qt::PreciseTimer);
    pauseTimer->setInterval(kResetPause);
    connect(pauseTimer, &QTimer::timeout, this, [this] {
        // An abort or close during the pause sends nothing.
        if (stopped)
            return;
        sendNextFrame();
    });

    movie = new QMovie(QStringLiteral(":/icons/smoke.gif"), QByteArray(), this);
    ui->label->setMovie(movie);
    movie->start();
    corvalde::centreOver(this, parent);
}

Loading::~Loading()
{
    delete boot;
    delete device;
    delete ui;
}

void Loading::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore after minimising, and must
    // not start the upload again.
    if (!event->spontaneous())
        QTimer::singleShot(kStartDelay, this, &Loading::startLoading);
}

void Loading::done(int result)
{
    // Nothing more goes out once the dialog has ended, not even from a running pause.
    stopped = true;
    resetPending = false;
    pauseTimer->stop();
    frameInFlight = message();
    QDialog::done(result);
}

void Loading::on_ButtonRepeat_clicked()
{
    startLoading();
}

void Loading::on_ButtonAbort_clicked()
{
    // The button's text is its state: 'Отменить' closes the dialog, any other text aborts the run
    // and leaves it open. showError and finishSuccess set the same text, so change all three
    // together.
    if (ui->ButtonAbort->text() == tr("Отменить")) {
        close();
        return;
    }
    showError(tr("Программирование прервано"));
}

void Loading::startLoading()
{
    ui->labelTamper->hide();
    boot->setImage(image);
    ui->labelFileName->setText(fileName);

    const QRect repeat = ui->ButtonRepeat->geometry();
    ui->ButtonAbort->setText(tr("Прервать"));
    // During a run the abort button covers both places: with Repeat at x 80, 121 wide, and a gap
    // of 10, it is 252 wide. showError puts it back beside Repeat, at x 211.
    ui->ButtonAbort->setGeometry(repeat.x(), repeat.y(), repeat.width() * 2 + kButtonGap, repeat.height());
    ui->ButtonRepeat->hide();

    ui->progressBar->setAlignment(Qt::AlignCenter);
    ui->progressBar->setStyleSheet(QStringLiteral("color: black"));
    ui->progressBar->setFormat(tr("Идет программирование...") + QStringLiteral(" %p%"));
    ui->progressBar->setValue(0);
    ui->progressBar->setMaximum(boot->blockCount());

    // Cleared before the question opens, so that a late answer from a former run finds no reset
    // pending and no frame to match while the user decides.
    stopped = false;
    resetPending = false;
    pauseTimer->stop();
    frameInFlight = message();

    const QString cancel = tr("Отмена");
    const auto style = [](QMessageBox &box) { box.setIcon(QMessageBox::Warning); };
    const int answer = corvalde::Dialogs::instance().choice(
        this, tr("Загрузка ПО"),
        tr("Для загрузки ПО проделайте следующие действия:\n"
           "1) зажмите и удерживайте в нажатом состоянии кнопку 'TAMPER' на плате управления\n"
           "2) нажмите кнопку 'Продолжить'"),
        {tr("Продолжить"), cancel}, 2, style);
    if (answer != 1) {
        close();
        return;
    }
    // Set before the emit, as a directly connected receiver may answer before it returns.
    // sendFrame stores its frame first for the same reason.
    resetPending = true;
    emit sig_SendMessage(device->getRequestReset());
}

void Loading::sendFrame(const message &frame)
{
    frameInFlight = frame;
    emit sig_SendMessage(frame);
}

void Loading::sendNextFrame()
{
    sendFrame(boot->takeNext());
}

void Loading::sl_receiveMessage(message mess)
{
    if (mess.getType() == protocol_Grelt_T::Type_Reset) {
        // Its outcome is not looked at: a device that stays out of its boot
        // loader shows up as failing frames.
        if (!resetPending || stopped)
            return;
        // A second reset answer now finds the flag cleared and cannot restart the pause.
        resetPending = false;
        qDebug().noquote() << QTime::currentTime().toString(QStringLiteral("HH:mm:ss:zzz")) << ":" << this
                           << ": Port is RESET. Sending commands will start in" << pauseTimer->interval() / 1000
                           << "seconds";
        pauseTimer->start();
        return;
    }
    // Drops what is not the awaited answer: no boot command, an ended run, nothing in flight, or a
    // different request, such as a late duplicate of an earlier one.
    if (mess.getBootCommand() == 0 || stopped || frameInFlight.isRequestEmpty()
        || mess.getRequest() != frameInFlight.getRequest())
        return;

    const bool accepted = mess.isAnswerOk() && !mess.isNoAnswer() && !mess.isPortError()
                          && (mess.getState() == qint32(AnswerState::Accepted)
                              || mess.getState() == qint32(AnswerState::Complete));
    if (accepted) {
        ui->labelTamper->show(); // the user may let go of the button
        // One step per accepted frame, up to blockCount: with 200 blocks the 50th shows 25%.
        if (ui->progressBar->value() < ui->progressBar->maximum())
            ui->progressBar->setValue(ui->progressBar->value() + 1);
        if (!boot->hasBlocks())
            finishSuccess();
        else
            sendNextFrame();
        return;
    }
    // Counts 1 and 2 send the same request again; 3 falls through to the error texts. The count is
    // read from the message, so mess itself goes back out.
    if (mess.getTryCount() <= 2) {
        mess.resetForRetry();
        sendFrame(mess);
        return;
    }
    // The first match wins: a port error is reported even if the answer is missing too, and the
    // state is looked at last.
    if (mess.isPortError())
        showError(tr("Ошибка порта"));
    else if (mess.isNoAnswer())
        showError(tr("Прибор не отвечает"));
    else if (mess.getState() == qint32(AnswerState::WriteError))
        showError(tr("Ошибка записи"));
    else
        showError(tr("Ошибка программирования"));
}

void Loading::finishSuccess()
{
    frameInFlight = message();
    ui->progressBar->setFormat(tr("Программирование успешно завершено"));
    ui->progressBar->setValue(ui->progressBar->maximum());
    ui->progressBar->setStyleSheet(QStringLiteral("color: black; font-weight:bold;"));
    // This text makes the next call take its closing branch, so success ends the dialog at once.
    ui->ButtonAbort->setText(tr("Отменить"));
    on_ButtonAbort_clicked();
}

// Serves a user's abort as well as a failure. The bar is filled so that the failure colours cover
// its whole width, and the dialog stays open for Repeat.
void Loading::showError(const QString &text)
{
    ui->progressBar->setFormat(text);
    ui->progressBar->setValue(ui->progressBar->maximum());
    ui->progressBar->setStyleSheet(QString::fromLatin1(kFailedBarStyle));
    const QRect repeat = ui->ButtonRepeat->geometry();
    ui->ButtonAbort->setText(tr("Отменить"));
    ui->ButtonAbort->setGeometry(repeat.x() + repeat.width() + kButtonGap, repeat.y(), repeat.width(),
                                 repeat.height());
    ui->ButtonRepeat->show();
    // From here late answers are dropped until startLoading clears the flag.
    stopped = true;
    resetPending = false;
    pauseTimer->stop();
    frameInFlight = message();
}
