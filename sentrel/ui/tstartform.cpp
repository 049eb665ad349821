/*
 * Builds a splash dialog with a notice and a progress bar, then swaps it for the main window. The
 * constructor starts Timer1, whose first timeout runs Timer1Timer; that steps the bar in a
 * blocking loop paced by the clock, stops the timer, hides the splash and shows the main window.
 * The main form and the clock are held as plain pointers and used on the timeout, so both must
 * still exist then.
 */
#include "sentrel/ui/tstartform.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

#include "common/core/clock.h"
#include "common/ui/screenfit.h"
#include "sentrel/ui/tmainform.h"

namespace {
// One sleep per step: 400 steps of 1 ms ask for at least 0.4 s on top of the first 1000 ms wait.
constexpr int kHandOverSteps = 400;
constexpr int kHandOverStepMs = 1;
constexpr int kTimerIntervalMs = 1000;
} // namespace

TStartForm::TStartForm(TMainForm *mainForm, corvalde::Clock *clock, QWidget *parent)
    : QDialog(parent), m_mainForm(mainForm), m_clock(clock)
{
    setObjectName(QStringLiteral("StartForm"));
    setWindowTitle(QStringLiteral("Конфигуратор ППКО серии Brivon  Версия 2.0.1"));
    auto *group = new QGroupBox(QStringLiteral("ВНИМАНИЕ"), this);
    auto *label = new QLabel(QStringLiteral("Предназначен для ППКО:"), group);
    Memo1 = new QPlainTextEdit(group);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setEnabled(false);
    Memo1->setPlainText(QStringLiteral("\"Brivon-11\" всех модификаций;\n\"Brivon-14\" всех модификаций;\n"
                                       "\"Brivon-15\" всех модификаций;\n\"Brivon-VOD4\" всех модификаций."));
    Memo1->setMinimumHeight(Memo1->fontMetrics().lineSpacing() * 5 + 12);
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(label);
    groupLayout->addWidget(Memo1);
    pbStart = new QProgressBar(this);
    pbStart->setObjectName(QStringLiteral("pbStart"));
    pbStart->setTextVisible(false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(pbStart);
    setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) + 120);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kTimerIntervalMs);
    connect(Timer1, &QTimer::timeout, this, &TStartForm::Timer1Timer);
    Timer1->start();
    corvalde::centreOver(this, parent);
}

void TStartForm::Timer1Timer()
{
    pbStart->setMinimum(0);
    pbStart->setMaximum(kHandOverSteps);
    pbStart->setValue(0);
    for (int i = 0; i < kHandOverSteps; ++i) {
        pbStart->setValue(i);
        // The loop does not return to the event loop between steps, so the bar is drawn here
        // directly rather than by a queued update.
        pbStart->repaint();
        m_clock->sleep(kHandOverStepMs);
    }
    // A QTimer repeats by default; left running, it would start the hand-over again.
    Timer1->stop();
    repaint();
    hide();
    setEnabled(false);
    m_mainForm->setEnabled(true);
    m_mainForm->show();
}
