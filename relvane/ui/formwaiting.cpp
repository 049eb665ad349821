/*
 * Shows how far a running sequence has got and lets the user ask it to stop. Set_Operation
 * prepares the form for a new sequence, Step then counts its progress, and Is_Aborted tells
 * whether the abort button was pressed since that preparation. Counting and display are separate:
 * Step raises Steps_Value at once, while the single-shot Step_Timer copies it to the bar a little
 * later.
 */
#include "relvane/ui/formwaiting.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "common/ui/screenfit.h"
#include "relvane/ui/relvane_services.h"

FormWaiting::FormWaiting(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FormWaiting"));
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    label = new QLabel(this);
    label->setObjectName(QStringLiteral("label"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    progressBar = new QProgressBar(this);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    pushButton_Abort = new QPushButton(this);
    pushButton_Abort->setObjectName(QStringLiteral("pushButton_Abort"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label, 1);
    layout->addWidget(progressBar);
    layout->addWidget(pushButton_Abort, 0, Qt::AlignHCenter);

    setWindowTitle(tr("Execution of operation"));
    pushButton_Abort->setText(tr("Abort"));
    for (QWidget *w : {static_cast<QWidget *>(label), static_cast<QWidget *>(progressBar),
                       static_cast<QWidget *>(pushButton_Abort)})
        w->setFont(Get_Font(false));
    // The selector uses the object name set above, so the background rule applies to the form and
    // leaves its child widgets alone.
    setStyleSheet(QStringLiteral("QWidget#FormWaiting{") + Style_Background + QStringLiteral("}"));
    pushButton_Abort->setStyleSheet(Style_Title + QStringLiteral("; border: 1px solid black;"));
    pushButton_Abort->setGraphicsEffect(Get_Shadow_Effect(pushButton_Abort));
    pushButton_Abort->setMinimumSize(pushButton_Abort->sizeHint().expandedTo(QSize(100, 30)));
    resize(QSize(402, 192).expandedTo(layout->sizeHint()));
    setFixedSize(size());
    connect(pushButton_Abort, &QPushButton::clicked, this, [this] { Abort_Requested = true; });
    Step_Timer = new QTimer(this);
    Step_Timer->setSingleShot(true);
    Step_Timer->setInterval(kStepShowMs);
    connect(Step_Timer, &QTimer::timeout, this, [this] { progressBar->setValue(Steps_Value); });
}

void FormWaiting::Set_Operation(const QString &text, int minimum, int maximum, bool abortShown)
{
    label->setText(text);
    progressBar->setRange(minimum, maximum);
    progressBar->setValue(0);
    Steps_Value = 0;
    // A display still pending from the previous operation is dropped together with its count.
    Step_Timer->stop();
    // An abort of the previous operation must not end this one.
    Abort_Requested = false;
    pushButton_Abort->setVisible(abortShown);
}

void FormWaiting::Step()
{
    // A progress bar repaints at once whenever its text changes, which costs
    // more than a whole exchange; steps that come close together are shown
    // together.
    Steps_Value = qMin(qMax(Steps_Value, progressBar->value()) + 1, progressBar->maximum());
    // A running timer is left alone. Restarting it on each step would put the display off for as
    // long as steps come faster than kStepShowMs; as it is, steps 10 ms apart reach the bar about
    // four at a time.
    if (!Step_Timer->isActive())
        Step_Timer->start();
}

void FormWaiting::Set_Maximum(int maximum)
{
    progressBar->setMaximum(maximum);
}

void FormWaiting::Set_Text(const QString &text)
{
    label->setText(text);
}

void FormWaiting::showEvent(QShowEvent *event)
{
    // Centred on its screen, its frame counted.
    corvalde::centreOver(this, nullptr);
    QWidget::showEvent(event);
}
