/*
 * Builds the window's widget tree in code and publishes its controls as members. setupUi makes the
 * channel frames through one shared builder, copies the returned pointers into the differently
 * named members, adds the button row and ends by fixing the window's size. setDesignSize is static
 * and can be called again after texts change or frames are hidden, but it needs the layout that
 * setupUi installs. The widgets belong to their Qt parents, so the members are plain pointers,
 * valid while the window lives.
 */
#include "drevick/sonvethwidgetform.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QSpacerItem>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Starts from the application's default font and changes only the size, so the family is the one
// set for the application before the form is built.
QFont pointFont(int points)
{
    QFont f;
    f.setPointSize(points);
    return f;
}

QFrame *raisedPanel(QWidget *parent, const char *name)
{
    auto *f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setFrameShape(QFrame::StyledPanel);
    f->setFrameShadow(QFrame::Raised);
    return f;
}

QLabel *rightLabel(QWidget *parent, const char *name, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setMinimumHeight(40);
    l->setMaximumHeight(40);
    l->setFont(pointFont(10));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// Filled by position from kNames in setupUi, so the order of the fields must match the order of
// the strings there.
struct ChannelNames
{
    const char *frame, *modeLabel, *modeBox, *timeLabel, *timeFrame, *spin, *xLabel, *unitBox, *result;
};

// Has no initial values; buildChannel assigns each of the nine pointers before it returns the
// struct.
struct ChannelControls
{
    QFrame *frame, *timeFrame;
    QLabel *modeLabel, *timeLabel, *xLabel, *result;
    QComboBox *modeBox, *unitBox;
    QSpinBox *spin;
};

ChannelControls buildChannel(QWidget *parent, const ChannelNames &n, int number)
{
    ChannelControls c;
    c.frame = raisedPanel(parent, n.frame);
    c.frame->setMinimumHeight(100);
    c.frame->setMaximumHeight(100);
    auto *outer = new QVBoxLayout(c.frame);
    outer->setContentsMargins(0, 0, 0, 0);
    // Row 0 holds the mode. The time controls span rows 1 and 2, and the mode box spans columns 1
    // to 4 above them. The grid has no parent until addLayout hands it to the outer layout.
    auto *grid = new QGridLayout;
    // The frame's own layout has no margins; its texts keep off the frame's edge.
    const int margin = c.frame->style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
    grid->setContentsMargins(margin, 0, margin, 0);
    outer->addLayout(grid);

    c.modeLabel = rightLabel(c.frame, n.modeLabel, QStringLiteral("Режим работы канала %1:  ").arg(number));
    grid->addWidget(c.modeLabel, 0, 0);
    c.modeBox = new QComboBox(c.frame);
    c.modeBox->setObjectName(QLatin1String(n.modeBox));
    c.modeBox->setMaximumWidth(240);
    c.modeBox->setFont(pointFont(10));
    grid->addWidget(c.modeBox, 0, 1, 1, 4);

    c.timeLabel = rightLabel(c.frame, n.timeLabel, QStringLiteral("Время работы канала %1:  ").arg(number));
    grid->addWidget(c.timeLabel, 1, 0, 2, 1);

    c.timeFrame = raisedPanel(c.frame, n.timeFrame);
    // As wide as the spin box inside its border, so the panel frames it evenly
    // instead of cutting through it.
    c.timeFrame->setFixedWidth(70 + 2 * c.timeFrame->frameWidth());
    auto *timeLayout = new QVBoxLayout(c.timeFrame);
    timeLayout->setSpacing(0);
    timeLayout->setContentsMargins(0, 0, 0, 0);
    // Equal expanding spacers above and below the spin box keep it in the middle of the panel's
    // height.
    timeLayout->addItem(new QSpacerItem(20, 4, QSizePolicy::Minimum, QSizePolicy::Expanding));
    c.spin = new QSpinBox(c.timeFrame);
    c.spin->setObjectName(QLatin1String(n.spin));
    c.spin->setFixedWidth(70);
    c.spin->setFont(pointFont(10));
    c.spin->setAlignment(Qt::AlignCenter);
    // Only a starting range: the widget tests find a maximum of 191 once the window is
    // constructed, and 62 after seconds are chosen.
    c.spin->setMinimum(0);
    c.spin->setMaximum(250);
    timeLayout->addWidget(c.spin);
    timeLayout->addItem(new QSpacerItem(20, 4, QSizePolicy::Minimum, QSizePolicy::Expanding));
    grid->addWidget(c.timeFrame, 1, 1, 2, 1);

    c.xLabel = new QLabel(QStringLiteral("X"), c.frame);
    c.xLabel->setObjectName(QLatin1String(n.xLabel));
    c.xLabel->setMaximumWidth(20);
    c.xLabel->setFont(pointFont(8));
    c.xLabel->setAlignment(Qt::AlignCenter);
    grid->addWidget(c.xLabel, 1, 2, 2, 1);

    c.unitBox = new QComboBox(c.frame);
    c.unitBox->setObjectName(QLatin1String(n.unitBox));
    c.unitBox->setFixedWidth(80);
    c.unitBox->setFont(pointFont(10));
    grid->addWidget(c.unitBox, 1, 3, 2, 1);

    // A placeholder until the window writes the real result; a new window already shows the text
    // for no limit.
    c.result = new QLabel(QStringLiteral("  =  10 сек."), c.frame);
    c.result->setObjectName(QLatin1String(n.result));
    // An explicit minimum width replaces the label's own size hint in the layout's minimum, so a
    // longer or shorter result does not change the width the window needs.
    c.result->setMinimumWidth(160);
    c.result->setFont(pointFont(10));
    grid->addWidget(c.result, 1, 4, 2, 1);
    return c;
}

QPushButton *rowButton(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setFixedSize(150, 30);
    b->setFont(pointFont(10));
    b->setFlat(false);
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

// Descends through nested layouts only. The item of a widget returns null from layout(), so a
// layout installed on a child widget is not reached from here; setDesignSize visits those itself.
void invalidateAll(QLayout *layout)
{
    layout->invalidate();
    for (int i = 0; i < layout->count(); ++i) {
        if (QLayout *inner = layout->itemAt(i)->layout())
            invalidateAll(inner);
    }
}

} // namespace

void Ui_SonvethWidget::setupUi(QWidget *SonvethWidget)
{
    // The style sheet below selects the window by this name, so a different name set beforehand
    // would leave the window without its background.
    if (SonvethWidget->objectName().isEmpty())
        SonvethWidget->setObjectName(QStringLiteral("SonvethWidget"));
    SonvethWidget->setWindowTitle(QStringLiteral("SonvethWidget"));
    // The selector limits the picture to the window itself; a rule without it would also apply to
    // the child widgets.
    SonvethWidget->setStyleSheet(QStringLiteral(
        "QWidget#SonvethWidget {border-image: url(:/background/background.png) 0 0 0 0 stretch stretch;}"));

    auto *top = new QVBoxLayout(SonvethWidget);
    top->setContentsMargins(0, 0, 0, 0);

    // Index 0 is channel 1: the loop passes i + 1 as the number shown in the labels.
    static const ChannelNames kNames[4] = {
        {"soundFrame", "modeLabel_1", "soundModeComboBox", "timeLabel_1", "soundTimeFrame", "soundTimeSpinBox",
         "label_3", "soundTimeModeBox", "soundResultLabel"},
        {"ledFrame", "modeLabel_2", "ledModeComboBox", "timeLabel_2", "ledTimeFrame", "ledTimeSpinBox", "label_6",
         "ledTimeModeBox", "ledResultLabel"},
        {"chFrame_3", "modeLabel_3", "ModeComboBox_3", "timeLabel_3", "TimeFrame_3", "timeSpinBox_3", "label_9",
         "timeModeBox_3", "ResultLabel_3"},
        {"chFrame_4", "modeLabel_4", "ModeComboBox_4", "timeLabel_4", "TimeFrame_4", "timeSpinBox_4", "label_12",
         "timeModeBox_4", "ResultLabel_4"},
    };
    ChannelControls c[4];
    for (int i = 0; i < 4; ++i) {
        c[i] = buildChannel(SonvethWidget, kNames[i], i + 1);
        top->addWidget(c[i].frame);
    }
    // The array is local to this call, so later code can reach the controls by member only if each
    // pointer is copied here. A new control in ChannelControls needs a line for each channel.
    soundFrame = c[0].frame; modeLabel_1 = c[0].modeLabel; soundModeComboBox = c[0].modeBox;
    timeLabel_1 = c[0].timeLabel; soundTimeFrame = c[0].timeFrame; soundTimeSpinBox = c[0].spin;
    label_3 = c[0].xLabel; soundTimeModeBox = c[0].unitBox; soundResultLabel = c[0].result;
    ledFrame = c[1].frame; modeLabel_2 = c[1].modeLabel; ledModeComboBox = c[1].modeBox;
    timeLabel_2 = c[1].timeLabel; ledTimeFrame = c[1].timeFrame; ledTimeSpinBox = c[1].spin;
    label_6 = c[1].xLabel; ledTimeModeBox = c[1].unitBox; ledResultLabel = c[1].result;
    chFrame_3 = c[2].frame; modeLabel_3 = c[2].modeLabel; ModeComboBox_3 = c[2].modeBox;
    timeLabel_3 = c[2].timeLabel; TimeFrame_3 = c[2].timeFrame; timeSpinBox_3 = c[2].spin;
    label_9 = c[2].xLabel; timeModeBox_3 = c[2].unitBox; ResultLabel_3 = c[2].result;
    chFrame_4 = c[3].frame; modeLabel_4 = c[3].modeLabel; ModeComboBox_4 = c[3].modeBox;
    timeLabel_4 = c[3].timeLabel; TimeFrame_4 = c[3].timeFrame; timeSpinBox_4 = c[3].spin;
    label_12 = c[3].xLabel; timeModeBox_4 = c[3].unitBox; ResultLabel_4 = c[3].result;

    frame = raisedPanel(SonvethWidget, "frame");
    frame->setMaximumHeight(50);
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(0, 0, 0, 0);
    // This spacer and its twin after the buttons share the spare width, which centres the pair.
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    cancelButton = rowButton(frame, "cancelButton", QStringLiteral("Отмена"));
    row->addWidget(cancelButton);
    setButton = rowButton(frame, "setButton", QStringLiteral("Установить"));
    row->addWidget(setButton);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    top->addWidget(frame);
    setDesignSize(SonvethWidget, QSize(550, 500));
}

void Ui_SonvethWidget::setDesignSize(QWidget *SonvethWidget, const QSize &design)
{
    // Changed texts and hidden frames reach the window's layout only through
    // posted events; drop every cached size now.
    const auto children = SonvethWidget->findChildren<QWidget *>();
    // Each child's own layout is emptied of cached sizes, then updateGeometry makes the layout
    // above it ask for the child's size again.
    for (QWidget *child : children) {
        if (child->layout()) {
            invalidateAll(child->layout());
            child->updateGeometry();
        }
    }
    QLayout *top = SonvethWidget->layout();
    invalidateAll(top);
    // The larger value wins in each direction: a design of 550 x 500 with a layout minimum of 580
    // x 450 gives 580 x 500.
    SonvethWidget->setFixedSize(design.expandedTo(top->minimumSize()));
}
