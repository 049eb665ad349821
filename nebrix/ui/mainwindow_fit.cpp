// Sizes that follow the font in use: the form's widths are those of the design
// font and hold as least widths; a wider font widens a control, its column
// and its caption just enough for its text, in both modes, and the window
// opens within its screen.

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionSpinBox>

#include "common/ui/screenfit.h"
#include "nebrix/ui/mainwindow.h"
#include "nebrix/ui/mainwindow_form.h"
#include "nebrix/ui/timetablerow.h"
#include "nebrix/ui/widgets/circledateedit.h"
#include "nebrix/ui/widgets/circlespinbox.h"

namespace {

// The design widths of a timetable row's controls.
constexpr int kStatusWidth = 195;
constexpr int kDayWidth = 23;
constexpr int kDateWidth = 100;
constexpr int kDeleteWidth = 65;
// The design widths of the duration's hint and of the DIP conversion's frame.
constexpr int kSecConvertWidth = 124;
constexpr int kConvertWidth = 560;

// The width at which button shows text whole: the text and what its style
// draws around it.
int buttonWidthFor(QPushButton *button, const QString &text)
{
    button->ensurePolished();
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = text;
    const int room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
    return button->fontMetrics().horizontalAdvance(text) + button->width() - room;
}

// The width at which box shows its longest entry whole (an entry of two
// lines by its longer line), measured by its style as its size hint is.
int comboWidthFor(QComboBox *box)
{
    box->ensurePolished();
    int longest = 0;
    for (int i = 0; i < box->count(); ++i) {
        for (const QString &line : box->itemText(i).split(QLatin1Char('\n')))
            longest = qMax(longest, box->fontMetrics().horizontalAdvance(line));
    }
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    option.frame = box->hasFrame();
    // A pixel more each side than the label is drawn in from the field.
    const QSize text(longest + 4, box->fontMetrics().height());
    return box->style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, box).width();
}

// The width at which edit shows text whole: the field its style gives the
// text, less what its line edit keeps for itself.
int editWidthFor(QAbstractSpinBox *edit, const QString &text)
{
    edit->ensurePolished();
    QStyleOptionSpinBox option;
    option.initFrom(edit);
    option.buttonSymbols = edit->buttonSymbols();
    option.frame = edit->hasFrame();
    option.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField | QStyle::SC_SpinBoxUp
                         | QStyle::SC_SpinBoxDown;
    const QRect field = edit->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxEditField, edit);
    // A line edit keeps two pixels of its own on each side, and its frame.
    constexpr int kLineChrome = 8;
    return edit->fontMetrics().horizontalAdvance(text) + edit->width() - field.width() + kLineChrome;
}

void setWidth(QWidget *w, int width)
{
    w->setMinimumWidth(width);
    w->setMaximumWidth(width);
}

} // namespace

void MainWindow::fitPanelCaptions()
{
    // The captions of both panels (right-aligned before their values) keep one
    // line each; the values take their own text's width as it comes.
    for (QFrame *panel : {ui->frame, ui->frame_2}) {
        for (QLabel *l : panel->findChildren<QLabel *>()) {
            if (!(l->alignment() & Qt::AlignRight) || l->text().isEmpty() || l->text().contains(QLatin1Char('\n')))
                continue;
            l->ensurePolished();
            const int need = QFontMetrics(l->font()).horizontalAdvance(l->text()) + 2 * (l->frameWidth() + l->margin());
            l->setMinimumWidth(qMax(l->minimumWidth(), need));
        }
    }
    // 484 wide at the design font: a least width, the panel wider where its
    // captions and values need it.
    for (QFrame *panel : {ui->frame, ui->frame_2}) {
        panel->setMinimumWidth(0);
        panel->setMaximumWidth(QWIDGETSIZE_MAX);
        const QMargins outer = panel->layout()->contentsMargins();
        QLabel *title = panel == ui->frame ? ui->label_5 : ui->label_9;
        title->setMinimumWidth(kPanelWidth - outer.left() - outer.right() - 2 * panel->frameWidth());
    }
    // The duration's hint and its counter: least widths as well.
    ui->labelSecConvert->setMinimumWidth(0);
    ui->labelSecConvert->setMaximumWidth(QWIDGETSIZE_MAX);
    ui->gridLayout_4->addItem(new QSpacerItem(kSecConvertWidth, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), 2, 3);
    CircleSpinBox *counter = spinBoxDurationCircle;
    setWidth(counter, qMax(counter->minimumWidth(),
                           editWidthFor(counter, counter->prefix() + QString::number(counter->circleMaximum())
                                                     + counter->suffix())));
    // The DIP switches' picture and the DIP frame take what their rows need.
    ui->F_VisualDIP->setFixedHeight(qMax(ui->F_VisualDIP->height(), ui->F_VisualDIP->minimumSizeHint().height()));
    ui->F_DIPs->setMaximumHeight(qMax(ui->F_DIPs->maximumHeight(), ui->F_DIPs->minimumSizeHint().height()));
}

void MainWindow::fitDipConversion()
{
    // One line below the brace's ends, centred where the design has it.
    QLabel *text = ui->label_ConvertDIP;
    text->ensurePolished();
    const QRect design(69, 20, 491, 20);
    const int width = qMax(design.width(), text->fontMetrics().horizontalAdvance(text->text()) + 4);
    const int height = qMax(design.height(), text->fontMetrics().height() + 2);
    const int left = qMax(0, design.center().x() - width / 2);
    const int top = qMax(design.top(), ui->label_brace->geometry().bottom() + 1);
    text->setGeometry(left, top, width, height);
    ui->F_CONVERT_DIP->setMinimumSize(qMax(kConvertWidth, left + width + design.left()), top + height + 2);
    ui->F_DIPs->setMaximumHeight(qMax(ui->F_DIPs->maximumHeight(), ui->F_DIPs->minimumSizeHint().height()));
}

void MainWindow::fitPortPanel()
{
    // The port panel's design width is a least width: it widens for the
    // longest port in the list (a simulator's port is a long path), so that
    // the chosen one reads whole.
    constexpr int kPortPanelWidth = 252;
    QComboBox *box = ui->comboBoxPorts;
    box->setMinimumWidth(comboWidthFor(box));
    ui->gridLayout_26->invalidate();
    const int settingFrame = 2 * ui->F_SettingPort->frameWidth();
    const int panel = qMax(kPortPanelWidth, ui->gridLayout_26->minimumSize().width() + settingFrame + 2);
    if (panel == ui->frame_PortInfo->minimumWidth())
        return;
    ui->frame_PortInfo->setFixedWidth(panel);
    ui->F_SettingPort->setFixedWidth(panel - 2);
    ui->deviceErrorBrowser->setFixedWidth(panel - 2);
    setWidth(ui->label_Utility_On, panel - 2);
}

void MainWindow::fitTimeTableRow(TimeTableRow *row)
{
    const int status = qMax(kStatusWidth, comboWidthFor(row->statusCombo));
    row->statusCombo->setMinimumWidth(status);
    row->statusCombo->setMaximumWidth(status);
    int days = 0;
    for (QPushButton *b : qAsConst(row->dayButtons)) {
        const int width = qMax(kDayWidth, buttonWidthFor(b, b->text()));
        b->setFixedWidth(width);
        days += width;
    }
    const QString sampleDate = QDate(2000, 12, 28).toString(row->beginDateEdit->displayFormat());
    int date = kDateWidth;
    for (circleDateEdit *e : {row->beginDateEdit, row->endDateEdit})
        date = qMax(date, editWidthFor(e, sampleDate));
    for (circleDateEdit *e : {row->beginDateEdit, row->endDateEdit})
        setWidth(e, date);
    row->deleteButton->setFixedWidth(qMax(kDeleteWidth, buttonWidthFor(row->deleteButton, row->deleteButton->text())));

    // The captions above follow their columns.
    const int statusWider = status - kStatusWidth;
    const int daysWider = days - 7 * kDayWidth;
    const int dateWider = date - kDateWidth;
    const struct
    {
        QLabel *caption;
        int design;
        int wider;
    } captions[] = {{ui->label_2, 200, statusWider}, {ui->label_23, 166, daysWider},
                    {ui->label_25, 106, dateWider},  {ui->label_27, 107, dateWider}};
    for (const auto &c : captions)
        c.caption->setFixedWidth(qMax(c.caption->width(), c.design + c.wider));

    // The list shows a whole row beside its scroll bar; the frame around it
    // widens past its design width for that.
    QScrollArea *list = ui->scrollArea_TimeTable;
    const int bar = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    list->setMinimumWidth(qMax(list->minimumWidth(), row->rowLayout->minimumSize().width() + bar + 2 * list->frameWidth()));
    int frame = list->minimumWidth();
    for (QFrame *f : {ui->Frame_TimeTable, ui->F_TimeTable}) {
        int left = 0;
        int right = 0;
        f->layout()->getContentsMargins(&left, nullptr, &right, nullptr);
        frame += left + right + 2 * f->frameWidth();
    }
    for (QWidget *w : {static_cast<QWidget *>(ui->F_TimeTable), static_cast<QWidget *>(ui->F_READ_BUTTON_2)})
        w->setMaximumWidth(qMax(w->maximumWidth(), frame));
}

void MainWindow::fitWindow()
{
    fitPanelCaptions();
    // The schedule switch's caption is shown in child mode only: its column
    // widens to it at a font wider than the design's.
    QLabel *caption = ui->label_U8;
    caption->setMinimumWidth(qMax(caption->minimumWidth(), caption->sizeHint().width()));
    ui->frameManualDIP->setMaximumWidth(
        qMax(ui->frameManualDIP->maximumWidth(), ui->frameManualDIP->minimumSizeHint().width()));
    // Shown at its normal size, which the screen bounds: the child window at
    // what its pages ask, the stand-alone one at the design's size.
    ensurePolished();
    QSize size = ashMode ? sizeHint() : this->size();
    if (const QScreen *s = screen()) {
        const QSize room = s->availableGeometry().size()
            - QSize(corvalde::kFrameAllowanceWidth, corvalde::kFrameAllowanceHeight);
        // A page cut in height scrolls: its bar takes width.
        if (ashMode && size.height() > room.height())
            size.rwidth() += style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        size = size.boundedTo(room);
        // The child window goes where the window manager puts it.
        if (ashMode)
            resize(size);
        else
            corvalde::fitToScreen(this, size);
        return;
    }
    resize(size);
}
