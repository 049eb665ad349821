/*
 * Creates the widgets of the time editor and arranges them in one grid around the time fields.
 * Small helpers give buttons, fields and separators their shared look, and setupUi names, places
 * and fills them. The arrows for all layouts are created together; choosing which ones show is
 * left to CircleTimeEdit::setEditMode. The widgets belong to their Qt parents, and the member
 * pointers are usable only after setupUi has run.
 */
#include "nebrix/ui/widgets/circletimeeditform.h"

#include <QCoreApplication>
#include <QIcon>

#include "nebrix/resources/nebrix_resources.h"

namespace {

const char kTopArrow[] = ":/icons/top_arrow.png";
const char kDownArrow[] = ":/icons/down_arrow.png";

const char kFieldStyle[] = "border: 0px; \nbackground-color: rgb(255, 255, 255);";
const char kSideStyle[] = "background-color: rgb(240, 240, 240);\nborder: 1px solid rgb(122, 122, 122);";

QFont fieldFont()
{
    QFont font(QStringLiteral("Calibri"));
    font.setPointSize(12);
    return font;
}

QFrame *panel(QWidget *parent, const char *name)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    return frame;
}

QPushButton *arrowButton(QWidget *parent, const char *name, bool up)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    // Clicking an arrow leaves the keyboard focus where it is, so an edited field does not lose
    // it.
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(QIcon(QString::fromLatin1(up ? kTopArrow : kDownArrow)));
    // An upper limit: Qt does not scale a smaller icon up to it.
    button->setIconSize(QSize(100, 4));
    return button;
}

// The style is a parameter because the outer buttons of a row each round a different corner, while
// the middle one rounds none.
QPushButton *rowButton(QWidget *parent, const char *name, bool up, const char *style)
{
    QPushButton *button = arrowButton(parent, name, up);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setFixedHeight(10);
    button->setStyleSheet(QString::fromLatin1(style));
    return button;
}

QPushButton *sideButton(QWidget *parent, const char *name, bool up)
{
    QPushButton *button = arrowButton(parent, name, up);
    button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
    // Only the width is fixed; the height follows the grid rows the button spans.
    button->setFixedWidth(13);
    button->setStyleSheet(QString::fromLatin1(kSideStyle));
    return button;
}

// Fields and separators share the font and the borderless white background, so together they look
// like one input box.
void dressLikeField(QWidget *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setFont(fieldFont());
    widget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    widget->setStyleSheet(QString::fromLatin1(kFieldStyle));
}

QLineEdit *field(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    dressLikeField(edit, name);
    edit->setAlignment(Qt::AlignCenter);
    // Tab does not stop at a field with click focus; CircleTimeEdit::eventFilter moves between the
    // fields instead.
    edit->setFocusPolicy(Qt::ClickFocus);
    return edit;
}

QLabel *separator(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    dressLikeField(label, name);
    label->setAlignment(Qt::AlignCenter);
    // The narrow fixed width leaves the rest of the row to the fields.
    label->setFixedWidth(5);
    return label;
}

} // namespace

void Ui_CircleTimeEdit::setupUi(QFrame *CircleTimeEdit)
{
    // Called before any arrow button is created, as their icons use ":/" paths, which Qt looks up
    // in its resource system.
    initNebrixResources();
    if (CircleTimeEdit->objectName().isEmpty())
        CircleTimeEdit->setObjectName(QStringLiteral("CircleTimeEdit"));
    CircleTimeEdit->resize(372, 139);
    // Selects by object name, so the rule reaches the two arrow rows and not frameTime, which has
    // a border of its own.
    CircleTimeEdit->setStyleSheet(
        QStringLiteral("QFrame[objectName=\"frame\"], QFrame[objectName=\"frame_2\"] { border: 0 px;}"));

    // Column 2 holds the time and its arrow rows, columns 0 and 1 the side arrows on the left,
    // columns 3 and 4 those on the right. The upper arrow row is grid row 1, the time fills rows 3
    // to 6 and the lower arrow row is row 7.
    gridLayout_2 = new QGridLayout(CircleTimeEdit);
    gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
    gridLayout_2->setSpacing(0);
    gridLayout_2->setContentsMargins(0, 0, 0, 0);

    frame = panel(CircleTimeEdit, "frame");
    // Leaves room for the row's buttons, which are 10 high.
    frame->setFixedHeight(13);
    horizontalLayout = new QHBoxLayout(frame);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    ButtonHourIncrement = rowButton(frame, "ButtonHourIncrement", true,
        "background-color: rgb(240, 240, 240);\nborder-top-left-radius: 10px;\nborder-style: solid;\n"
        "border-width:1px;\nborder-color:  rgb(122, 122, 122);");
    ButtonMinuteIncrement = rowButton(frame, "ButtonMinuteIncrement", true,
        "background-color: rgb(240, 240, 240);\nborder-style: solid;\nborder-width:1px;\n"
        "border-color:  rgb(122,122, 122);");
    ButtonSecondIncrement = rowButton(frame, "ButtonSecondIncrement", true,
        "background-color: rgb(240, 240, 240);\nborder-top-right-radius: 10px;\nborder-style: solid;\n"
        "border-width:1px;\nborder-color:  rgb(122, 122, 122);");
    horizontalLayout->addWidget(ButtonHourIncrement);
    horizontalLayout->addWidget(ButtonMinuteIncrement);
    horizontalLayout->addWidget(ButtonSecondIncrement);
    gridLayout_2->addWidget(frame, 1, 2, 1, 1);

    frameTime = panel(CircleTimeEdit, "frameTime");
    // The frame's own height hint is ignored, so it takes whatever height the grid can give.
    frameTime->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    // Without a selector the sheet also applies to the children, so the fields and separators need
    // their own sheets to drop the border and turn white.
    frameTime->setStyleSheet(QStringLiteral(
        "border: 1px solid  rgb(122, 122, 122);\nborder-radius: 0px;\nbackground-color: rgb(240, 240, 240);\n"));
    gridLayout = new QGridLayout(frameTime);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    lineEditHour = field(frameTime, "lineEditHour");
    labelSeparator_1 = separator(frameTime, "labelSeparator_1");
    lineEditMinute = field(frameTime, "lineEditMinute");
    labelSeparator_2 = separator(frameTime, "labelSeparator_2");
    lineEditSecond = field(frameTime, "lineEditSecond");
    // Fields and separators alternate over columns 0 to 4. A hidden one takes no space, so the
    // two-field modes close up without a gap.
    gridLayout->addWidget(lineEditHour, 0, 0);
    gridLayout->addWidget(labelSeparator_1, 0, 1);
    gridLayout->addWidget(lineEditMinute, 0, 2);
    gridLayout->addWidget(labelSeparator_2, 0, 3);
    gridLayout->addWidget(lineEditSecond, 0, 4);
    gridLayout_2->addWidget(frameTime, 3, 2, 4, 1);

    frame_2 = panel(CircleTimeEdit, "frame_2");
    frame_2->setFixedHeight(13);
    horizontalLayout_2 = new QHBoxLayout(frame_2);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setSpacing(0);
    horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
    // Mirrors the upper row: here the bottom corners of the outer buttons are rounded.
    ButtonHourDecrement = rowButton(frame_2, "ButtonHourDecrement", false,
        "background-color: rgb(240, 240, 240);\nborder-bottom-left-radius: 10px;\nborder-style: solid;\n"
        "border-width:1px;\nborder-color:  rgb(122, 122, 122);");
    ButtonMinuteDecrement = rowButton(frame_2, "ButtonMinuteDecrement", false,
        "background-color: rgb(240, 240, 240);\nborder-style: solid;\nborder-width:1px;\n"
        "border-color:  rgb(122, 122, 122);");
    ButtonSecondDecrement = rowButton(frame_2, "ButtonSecondDecrement", false,
        "background-color: rgb(240, 240, 240);\nborder-bottom-right-radius: 10px;\nborder-style: solid;\n"
        "border-width:1px;\nborder-color:  rgb(122, 122, 122);");
    horizontalLayout_2->addWidget(ButtonHourDecrement);
    horizontalLayout_2->addWidget(ButtonMinuteDecrement);
    horizontalLayout_2->addWidget(ButtonSecondDecrement);
    gridLayout_2->addWidget(frame_2, 7, 2, 1, 1);

    // Hours get side arrows only on the left and seconds only on the right, while minutes get
    // both. setEditMode shows columns 0 and 3 for hh:mm and columns 1 and 4 for mm:ss, so two
    // neighbouring columns on one side are not shown together.
    ButtonHourIncrement_2 = sideButton(CircleTimeEdit, "ButtonHourIncrement_2", true);
    ButtonHourDecrement_2 = sideButton(CircleTimeEdit, "ButtonHourDecrement_2", false);
    ButtonMinuteIncrement_2 = sideButton(CircleTimeEdit, "ButtonMinuteIncrement_2", true);
    ButtonMinuteDecrement_2 = sideButton(CircleTimeEdit, "ButtonMinuteDecrement_2", false);
    ButtonMinuteIncrement_3 = sideButton(CircleTimeEdit, "ButtonMinuteIncrement_3", true);
    ButtonMinuteDecrement_3 = sideButton(CircleTimeEdit, "ButtonMinuteDecrement_3", false);
    ButtonSecondIncrement_2 = sideButton(CircleTimeEdit, "ButtonSecondIncrement_2", true);
    ButtonSecondDecrement_2 = sideButton(CircleTimeEdit, "ButtonSecondDecrement_2", false);
    // Each button spans two of the time frame's four rows: increments take rows 3 and 4,
    // decrements rows 5 and 6.
    gridLayout_2->addWidget(ButtonHourIncrement_2, 3, 0, 2, 1);
    gridLayout_2->addWidget(ButtonHourDecrement_2, 5, 0, 2, 1);
    gridLayout_2->addWidget(ButtonMinuteIncrement_2, 3, 1, 2, 1);
    gridLayout_2->addWidget(ButtonMinuteDecrement_2, 5, 1, 2, 1);
    gridLayout_2->addWidget(ButtonMinuteIncrement_3, 3, 3, 2, 1);
    gridLayout_2->addWidget(ButtonMinuteDecrement_3, 5, 3, 2, 1);
    gridLayout_2->addWidget(ButtonSecondIncrement_2, 3, 4, 2, 1);
    gridLayout_2->addWidget(ButtonSecondDecrement_2, 5, 4, 2, 1);

    QWidget::setTabOrder(lineEditHour, lineEditMinute);
    QWidget::setTabOrder(lineEditMinute, lineEditSecond);

    retranslateUi(CircleTimeEdit);
}

// Also sets the starting texts of the fields, not only labels, so calling it again on a live
// editor overwrites the edited time. The empty hour reads as 0, which makes the start 00:02:03.
void Ui_CircleTimeEdit::retranslateUi(QFrame *CircleTimeEdit)
{
    CircleTimeEdit->setWindowTitle(QCoreApplication::translate("CircleTimeEdit", "Frame"));
    lineEditHour->setText(QString());
    lineEditMinute->setText(QStringLiteral("02"));
    lineEditSecond->setText(QStringLiteral("03"));
    labelSeparator_1->setText(QStringLiteral(":"));
    labelSeparator_2->setText(QStringLiteral(":"));
}
