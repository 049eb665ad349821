/*
 * Shows the start window and decides what follows it. The constructor builds a picture, a fixed
 * note and a button; after that one of two paths is taken. The button records the handover in
 * m_handedOver, hides this window and shows the main form given to setMainForm, which therefore
 * has to be called before the button is pressed. Rejecting the dialog before that handover runs
 * the terminate callback instead.
 */
#include "celvaro/tstartform.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "celvaro/celvaropictures.h"
#include "common/ui/screenfit.h"
#include "common/vcl/vcl.h"

using corvalde::vcl::named;

TStartForm::TStartForm(std::function<void()> terminate, QWidget *parent)
    : QDialog(parent), m_terminate(std::move(terminate))
{
    setObjectName(QStringLiteral("StartForm"));
    setWindowTitle(QStringLiteral("Конфигуратор Brivon-VOD4 V2  Версия 2.1.1"));
    Image1 = named(new QLabel(this), QStringLiteral("Image1"));
    Image1->setPixmap(CelvaroPictures::communicatorWithBlocks(QSize(405, 120)));
    GroupBox1 = named(new QGroupBox(this), QStringLiteral("GroupBox1"));
    PnlStart = named(new QWidget(GroupBox1), QStringLiteral("PnlStart"));
    memTipPKO = named(new QPlainTextEdit(PnlStart), QStringLiteral("memTipPKO"));
    memTipPKO->setPlainText(QStringLiteral("Для программирования настроек только\n"
                                           "      \"Brivon-VOD4\" всех исп. V2  \n"
                                           "          до 252 радиошлейфов.\n"
                                           "        Функция групповых зон.\n"
                                           "(для версии ПО 2 модификация 1 и выше)"));
    memTipPKO->setReadOnly(true);
    memTipPKO->setEnabled(false);
    // Disabled only against input: the text reads as plain text, not greyed out.
    QPalette readable = memTipPKO->palette();
    readable.setColor(QPalette::Disabled, QPalette::Text, readable.color(QPalette::Active, QPalette::WindowText));
    memTipPKO->setPalette(readable);
    memTipPKO->setFrameShape(QFrame::NoFrame);
    memTipPKO->setBackgroundRole(QPalette::Window);
    // The viewport paints its own base colour by default; without the fill the text appears to lie
    // directly on the panel.
    memTipPKO->viewport()->setAutoFillBackground(false);
    QFont bold = memTipPKO->font();
    bold.setBold(true);
    memTipPKO->setFont(bold);
    // Measured with the bold font set above, as the regular one would give too small a width. The
    // height allows one line more than the text has: its five lines at a spacing of 16 give 16 * 6
    // + 12 = 108 pixels. Both scroll bars are off, so text that did not fit would be cut.
    const QFontMetrics fm(bold);
    int widest = 0;
    const QStringList lines = memTipPKO->toPlainText().split(QLatin1Char('\n'));
    for (const QString &line : lines)
        widest = qMax(widest, fm.horizontalAdvance(line));
    memTipPKO->setMinimumSize(widest + 24, fm.lineSpacing() * (lines.size() + 1) + 12);
    memTipPKO->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memTipPKO->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *panel = new QVBoxLayout(PnlStart);
    panel->addWidget(memTipPKO);
    auto *group = new QVBoxLayout(GroupBox1);
    group->addWidget(PnlStart);
    btmOkStartForm = named(new QPushButton(QStringLiteral("OK"), this), QStringLiteral("btmOkStartForm"));
    connect(btmOkStartForm, &QPushButton::clicked, this, &TStartForm::btmOkStartFormClick);

    auto *form = new QVBoxLayout(this);
    form->addWidget(Image1, 0, Qt::AlignHCenter);
    form->addWidget(GroupBox1);
    form->addWidget(btmOkStartForm, 0, Qt::AlignHCenter);
    form->setSizeConstraint(QLayout::SetFixedSize);
    corvalde::centreOver(this, parent);
}

// The flag is set first, so a later reject() of this hidden window cannot end the program. The
// window is hidden and not closed, because closing a visible dialog goes through reject(). Without
// a main form nothing is shown in its place.
void TStartForm::btmOkStartFormClick()
{
    m_handedOver = true;
    hide();
    setEnabled(false);
    if (m_mainForm) {
        m_mainForm->setEnabled(true);
        m_mainForm->show();
    }
}

void TStartForm::reject()
{
    // The application's main window: closing it (its close box, Escape) ends the program.
    QDialog::reject();
    // Calling an empty std::function throws, hence the test of m_terminate.
    if (!m_handedOver && m_terminate)
        m_terminate();
}
