/*
 * Turns the bare generated form of a script panel into a ready one: it styles the frames, sets
 * fonts, fills the combo boxes from the script and device catalogues, creates the check boxes and
 * address buttons, and puts in the translated texts. setupUi drives the set-up steps, and their
 * order matters because later steps use widgets, fonts and object names that earlier ones provide.
 * The created check boxes and buttons are kept in member lists whose positions carry meaning: a
 * bit of a state byte or a device address. Narrow_Terminal_States works on the check box lists, so
 * it has an effect only once setupUi has filled them.
 */
#include "relvane/scripts/script_widget_form.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDate>
#include <QFontMetrics>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QPushButton>

#include "relvane/data/device_outputs_model.h"
#include "relvane/data/name_field.h"
#include "relvane/scripts/full_info_about_script.h"
#include "relvane/ui/relvane_services.h"

namespace {

// Light-blue frames inside the page, the page framed, its title frame without border.
QString Script_Page_Sheet(const QString &page, const QString &title)
{
    // The type selector reaches the page and every frame nested in it, while the #page selector
    // gives the border to the page alone. Selectors go by object name, so the page must have its
    // name before this is called.
    QString sheet = QStringLiteral("QFrame {") + Window_Background_Style + QStringLiteral("} QFrame#") + page
                    + QStringLiteral(" {") + Style_Border + QStringLiteral("}");
    // With a null title object the caller passes an empty name, and the rule is left out;
    // otherwise it would read "QFrame#" with no name behind it.
    if (!title.isEmpty())
        sheet += QStringLiteral(" QFrame#") + title + QStringLiteral(" {border: 0px;}");
    return sheet;
}

// Clearing first keeps a second call from doubling the entries. The fallback item is added after
// the options, so index 0 selects the first option whenever the list has one. The list pointer
// must not be null.
void Fill_Script_Option_Box(Special_ComboBox *box, const Script_Option_List &options)
{
    box->clear();
    Script_Widget_Form::Add_Option_Items(box, options);
    box->addFallbackItem(QString(), QColor(255, 120, 0), QColor(Qt::black));
    box->setCurrentIndex(0);
}

// The caption on two lines, broken at the blank that leaves the wider line
// narrowest; a caption of one word stays as it is. Its width goes to *wide.
QString Caption_On_Two_Lines(const QFontMetrics &metrics, const QString &text, int *wide)
{
    // The unbroken text is the starting candidate, so a break is taken only if it makes the
    // caption narrower.
    QString best = text;
    *wide = metrics.horizontalAdvance(text);
    // Tries each blank in turn. The search returns -1 when no blank is left, which ends the loop;
    // a blank at position 0 ends it too, so a first line is never empty.
    for (int i = text.indexOf(QLatin1Char(' ')); i > 0; i = text.indexOf(QLatin1Char(' '), i + 1)) {
        const QString first = text.left(i);
        const QString second = text.mid(i + 1).trimmed();
        // A trailing blank leaves nothing for the second line, and a break there would only add an
        // empty line.
        if (second.isEmpty())
            continue;
        // The wider line decides. For words 30, 50 and 40 wide with blanks of 5, breaking at the
        // first blank gives max(30, 95) = 95 and at the second max(85, 40) = 85, so the second
        // break wins over the 130 of the whole caption.
        const int w = qMax(metrics.horizontalAdvance(first), metrics.horizontalAdvance(second));
        // Being a strict comparison, it keeps the earlier break when two are equally wide.
        if (w < *wide) {
            *wide = w;
            best = first + QLatin1Char('\n') + second;
        }
    }
    return best;
}

constexpr int Relay_Block_Button_Width = 265;
// The style sheet in Setup_Address_Page rounds corners by 20px, half of this size, which makes the
// numbered buttons circles. Change the two together.
constexpr int Address_Button_Size = 40;

} // namespace

// The generated setupUi must run first, since it creates the widgets everything else touches.
// Fonts come before the pages and texts: widgets made later set their own font, and Setup_Texts
// measures titles in the final one. The devices pointer may be null, which leaves the type list
// with just its first entry.
void Script_Widget_Form::setupUi(QWidget *widget, const Full_Info_About_Script &scripts,
                                 const Device_Outputs_Model *devices)
{
    Ui_Script_Widget::setupUi(widget);
    widget->setMinimumHeight(100);
    widget->setStyleSheet(Style_Scroll_Bars + QLatin1Char(' ') + Style_Check_Box_Indicators);
    Setup_Style_Sheets();
    Setup_Fonts(widget);

    Setup_Main_Page(scripts);
    Setup_State_Channel_Page(scripts);
    Setup_State_Terminal_Page(scripts);
    Setup_Advanced_Page();
    Setup_Calendar_Page();
    Setup_Address_Page();
    Setup_Type_Page(devices);
    Setup_Texts();
}

// Appends without clearing, so callers empty the box beforehand. The stored value is the sum of
// code and group code: code 2 in a group coded 256 is stored as 258. Options therefore stay
// distinguishable only while their sums differ. The list pointer is dereferenced unchecked and
// must not be null.
void Script_Widget_Form::Add_Option_Items(Special_ComboBox *box, const Script_Option_List &options)
{
    for (const script_option &option : qAsConst(*options))
        box->addItemWithValue(option.Text, option.Code + option.Group_Code, option.Icon, option.Background,
                              option.Foreground);
}

// Packs three bytes into one number, t0 highest: 35, 5, 10 gives 35 * 65536 + 5 * 256 + 10 =
// 2295050. t1 and t2 must lie in 0..255, or they run into the neighbouring field.
int Script_Widget_Form::Type_Value(int t0, int t1, int t2)
{
    return t0 * 65536 + t1 * 256 + t2;
}

// Works in three passes that build on each other: wrap the captions, level the heights of each
// pair, then raise the frames to the sum of those heights. Minimum heights are only ever raised,
// never lowered.
void Script_Widget_Form::Narrow_Terminal_States(QWidget *widget)
{
    // A caption goes on two lines where it is wider than the widest caption
    // of its column is on two lines; the shorter ones keep one line.
    for (const QList<QCheckBox *> *column : {&List_State_Terminal_1, &List_State_Terminal_2}) {
        // Becomes the narrowest width the column can have when every caption may take two lines.
        // Boxes without text measure 0 and do not affect it.
        int least = 0;
        for (const QCheckBox *box : *column) {
            int wide = 0;
            Caption_On_Two_Lines(box->fontMetrics(), box->text(), &wide);
            least = qMax(least, wide);
        }
        for (QCheckBox *box : *column) {
            // With two-line widths of 60, 90 and 80 the column needs 90 in any case, so a caption
            // 85 wide on one line stays whole and one 120 wide is broken.
            if (box->fontMetrics().horizontalAdvance(box->text()) <= least)
                continue;
            int wide = 0;
            box->setText(Caption_On_Two_Lines(box->fontMetrics(), box->text(), &wide));
        }
    }
    // An event and its restore stand side by side: a pair keeps one height.
    for (int k = 0; k < List_State_Terminal_1.size() && k < List_State_Terminal_2.size(); ++k) {
        QCheckBox *event = List_State_Terminal_1.at(k);
        QCheckBox *restore = List_State_Terminal_2.at(k);
        // Measured after the captions are set, so the hint includes a second line. If one box asks
        // for 44 and its partner for 22, both get a minimum of 44; where both ask for less than
        // their present minimum of 29, that minimum stays.
        const int high = qMax(event->sizeHint().height(), restore->sizeHint().height());
        event->setMinimumHeight(qMax(event->minimumHeight(), high));
        restore->setMinimumHeight(qMax(restore->minimumHeight(), high));
    }
    // Each frame as high as its options, as it is with one line each.
    for (const auto &frame : {qMakePair(F_StatesTerminal_1, &List_State_Terminal_1),
                              qMakePair(F_StatesTerminal_2, &List_State_Terminal_2)}) {
        // Text marks a box as in use, because unused ones stay without it. isVisible() would not
        // do here: it is false as long as a parent has not been shown. Three used boxes of 29, 44
        // and 29 give 102.
        int high = 0;
        for (const QCheckBox *box : *frame.second) {
            if (!box->text().isEmpty())
                high += box->minimumHeight();
        }
        frame.first->setMinimumHeight(qMax(frame.first->minimumHeight(), high));
    }
    // The holders' sizes are asked for before the panel is first laid out.
    for (QWidget *w : {F_StatesTerminal_1, F_StatesTerminal_2}) {
        // Climbs from the frame to just below the panel, so that each layout on the way drops its
        // cached size. The null test ends the climb if the panel is not an ancestor.
        for (; w && w != widget; w = w->parentWidget())
            w->updateGeometry();
    }
}

// Several sheets are built from object names, so this must follow the generated setupUi.
// setStyleSheet replaces a widget's earlier sheet, which is why all rules for one widget have to
// go into a single string.
void Script_Widget_Form::Setup_Style_Sheets()
{
    scroll_main->setStyleSheet(QStringLiteral("QScrollArea#scroll_main{border: 0px;}"));

    // Pairs a page with its title frame; a null title means the page gets no separate title rule.
    const struct
    {
        QFrame *page;
        QFrame *title;
    } pages[] = {
        {F_MainParamScript, nullptr},
        {F_MainActiveStateChannel, F_1},
        {F_MainActiveStateTerminal, F_2},
        {F_MainActiveDopParameter, nullptr},
        {F_MainActiveDateTime, F_4},
        {F_MainActiveFilterAddress, F_5},
        {F_MainActiveFilterTypeTerminal, F_6},
    };
    for (const auto &p : pages)
        p.page->setStyleSheet(
            Script_Page_Sheet(p.page->objectName(), p.title ? p.title->objectName() : QString()));

    // The name selector confines the top border to the settings frame itself; a plain QFrame rule
    // would draw it on nested frames and labels too.
    for (QFrame *settings : {F_SettingStateChannel, F_SettingStateTerminal, F_SettingDopParameter, F_SettingDateTime,
                             F_SettingFilterAddress, F_SettingFilterTypeTerminal})
        settings->setStyleSheet(QStringLiteral("QFrame#") + settings->objectName() + QStringLiteral(" {")
                                + Style_Border_Top + QStringLiteral("}"));

    // A widget's own sheet takes precedence over one inherited from a parent, so these frames stay
    // borderless whatever the page's sheet says. QLabel derives from QFrame, so labels inside them
    // are covered as well.
    for (QFrame *frame : {F_StateChannelGZF, F_Other_ChannelState, F_2, F_StatesTerminal_1, F_StatesTerminal_2, F_3,
                          F_4, F_NameDateTime, F_SettingDateFilter, F_SettingTimeFilter, F_Other_DateTime, F_DayOfWeek,
                          F_5, F_Other_Address, F_6, F_Other_TypeTerminal})
        frame->setStyleSheet(QStringLiteral("QFrame {border: 0px;}"));

    F_Tactic->setStyleSheet(
        QStringLiteral("QFrame {background-color: white; border: 1px solid rgb(171,171,171); border-radius: 3px;}"));
    for (QWidget *radio : {radioButton_TacticByState, radioButton_TacticByEvent, radioButton_Short, radioButton_Long})
        radio->setStyleSheet(QStringLiteral("QRadioButton::indicator {width: 21px; height: 21px;}"));
    for (QWidget *frame : {F_StateChannelCounter, F_StateChannelCounter_2})
        frame->setStyleSheet(QStringLiteral("QFrame {border: 0px;} QRadioButton::indicator {width: 21px; height: 21px;}"));
    // A channel counts while its button is unchecked (green).
    F_NumChannel->setStyleSheet(QStringLiteral(
        "QFrame {border: 0px;} QPushButton {border: 1px solid rgb(171,171,171); border-radius: 3px; "
        "background-color: rgb(89, 246, 114);} QPushButton:checked {background-color: white;} "
        "QPushButton:disabled {background-color: rgb(150,150,150); color: white;}"));
    F_SettingTypeTerminal->setStyleSheet(
        QStringLiteral("QFrame {border: 0px;} QFrame:disabled {background-color: rgb(200, 200, 200)}"));
}

// Reaches only widgets that exist at the time of the call. Check boxes and address buttons are
// created afterwards and set their fonts where they are made.
void Script_Widget_Form::Setup_Fonts(QWidget *widget)
{
    const QFont normal = Get_Font(false);
    const QList<QWidget *> children = widget->findChildren<QWidget *>();
    for (QWidget *child : children)
        child->setFont(normal);
    const QFont bold = Get_Font(true);
    // Must follow the loop above, which would otherwise reset these to the normal font. The list
    // type is spelled out because labels and buttons are mixed and no common type could be
    // deduced.
    for (QWidget *w : std::initializer_list<QWidget *>{
             label_MainActivateStateChannel, label_MainActivateStateTerminal, label_MainActivateDopParameter,
             label_MainActivateDateTime, label_MainActivateFilterAddress, label_MainActivateFilterTypeTerminal,
             pushButton_1Ch, pushButton_2Ch, pushButton_3Ch, pushButton_4Ch, title_BeginDate, title_EndDate, title_Mon,
             title_Tue, title_Wed, title_Thu, title_Fri, title_Sat, title_Sun})
        w->setFont(bold);
}

void Script_Widget_Form::Setup_Fold_Button(QPushButton *button)
{
    button->setStyleSheet(Button_Style);
    // The effect is requested for each button separately, since Qt lets an effect serve one widget
    // at a time; the button takes ownership of it.
    button->setGraphicsEffect(Get_Shadow_Effect(button));
}

void Script_Widget_Form::Setup_Main_Page(const Full_Info_About_Script &scripts)
{
    lineEdit_Name->setMaxLength(Name_Field_Size);
    Fill_Script_Option_Box(comboBox_Mode, scripts.Get_List_Mode());
    radioButton_TacticByState->setChecked(true);
    Fill_Script_Option_Box(comboBox_Duration, scripts.Get_List_Duration());
    Fill_Script_Option_Box(comboBox_Delay, scripts.Get_List_Delay());
}

// The first box gets its options without the fallback item that Fill_Script_Option_Box adds. The
// second box is left empty and, like the three frames, hidden, so the page starts with the main
// choice alone.
void Script_Widget_Form::Setup_State_Channel_Page(const Full_Info_About_Script &scripts)
{
    Setup_Fold_Button(pushButton_ShowMoreStateChannel);
    comboBox_ActivateStateChannel->clear();
    Add_Option_Items(comboBox_ActivateStateChannel, scripts.Get_List_State_Channel());
    comboBox_Dop_ActivateStateChannel->clear();
    comboBox_Dop_ActivateStateChannel->hide();
    F_StateChannelGZF->hide();
    F_StateChannelCounter->hide();
    F_StateChannelCounter_2->hide();
}

// Makes one box per bit of a state byte, highest bit in the top row, and then fills in and shows
// those that have an option. The list holds all eight, used or not, so position k stands for bit 7
// - k. Clearing the list drops the pointers only; the boxes belong to the frame.
void Script_Widget_Form::Setup_Terminal_Boxes(QFrame *frame, QGridLayout *grid, const Script_Option_List &options,
                                              QList<QCheckBox *> &boxes)
{
    boxes.clear();
    for (int k = 0; k < 8; ++k) {
        auto *box = new QCheckBox(frame);
        box->setMinimumHeight(29);
        box->setChecked(false);
        // Hidden until an option claims it, so a bit without an option shows no empty row.
        box->hide();
        box->setFont(Get_Font(false));
        grid->addWidget(box, k, 0);
        boxes.append(box);
    }
    for (const script_option &option : qAsConst(*options)) {
        for (int j = 0; j < 8; ++j) {
            // Looks for the bit that equals the code. A code that is not a single bit from 1 to
            // 128 matches none and gets no box.
            if (option.Code != (1 << j))
                continue;
            // Code 128 is bit 7 and goes to box 0, code 4 is bit 2 and goes to box 5, code 1 goes
            // to box 7.
            QCheckBox *box = boxes.at(7 - j);
            box->setText(option.Text);
            box->setIcon(QIcon(option.Icon));
            box->setStyleSheet(QStringLiteral("QCheckBox {color: ") + option.Foreground.name()
                               + QStringLiteral("; background-color: ") + option.Background.name() + QStringLiteral(";}"));
            box->show();
        }
    }
    // Room for one 29-pixel row per option, so three options give 87. Narrow_Terminal_States
    // raises this when captions take two lines.
    frame->setMinimumHeight(29 * options->size());
}

void Script_Widget_Form::Setup_State_Terminal_Page(const Full_Info_About_Script &scripts)
{
    Setup_Fold_Button(pushButton_ShowMoreStateTerminal);
    Setup_Terminal_Boxes(F_StatesTerminal_1, gridLayout_StateTerminal_1, scripts.Get_List_State_Terminal_1(),
                         List_State_Terminal_1);
    // Both lists use the same bit order, which lets Narrow_Terminal_States match an event with its
    // restore by position.
    Setup_Terminal_Boxes(F_StatesTerminal_2, gridLayout_StateTerminal_2, scripts.Get_List_State_Terminal_2(),
                         List_State_Terminal_2);
    // The raw bytes show only on Ctrl and a click on the page's title.
    spinBox_BYTE_STATE_TERMINAL_1->hide();
    spinBox_BYTE_STATE_TERMINAL_2->hide();
}

void Script_Widget_Form::Setup_Advanced_Page()
{
    // Hiding the outer frame takes the whole page with it, including the fold button set up next.
    F_MainActiveDopParameter->hide();
    Setup_Fold_Button(pushButton_ShowMoreDopParameter);
}

void Script_Widget_Form::Setup_Calendar_Page()
{
    Setup_Fold_Button(pushButton_ShowMoreDateTime);
    // The form limits the date to 1 January 2000; every date set here lies in 2024.
    dateEdit_End->setMaximumDate(QDate(3000, 1, 1));
    // QDateEdit pulls a date beyond its maximum back to that maximum, so both limits have to be
    // raised before a later date is set.
    dateEdit_Begin->setMaximumDate(QDate(3000, 1, 1));
    F_Other_DateTime->hide();
}

// Creates a button per device address and appends them in order, so the index in
// List_Address_Buttons is the address. The meaning of checked is inverted: checked is white and
// not selected.
void Script_Widget_Form::Setup_Address_Page()
{
    Setup_Fold_Button(pushButton_ShowMoreFilterAddress);

    QFrame *frame = F_SettingAddresses;
    // Disabling a frame also disables its children, including the buttons added below, so the
    // addresses start greyed out and follow the frame when it is enabled.
    frame->setEnabled(false);
    frame->setVisible(true);
    // A selected address is an unchecked (green) button.
    frame->setStyleSheet(QStringLiteral(
        "QFrame {border: 0px;} QFrame:disabled {background-color: rgb(200, 200, 200);} "
        "QPushButton {background-color:rgb(89, 246, 114); border-radius: 20px; border: 1px solid rgb(180,180,180);} "
        "QPushButton:checked {background-color:white;} "
        "QPushButton:disabled {background-color:rgb(150,150,150); color:white;} "
        "QToolTip {background-color: #F4F4F4; border: 1px solid black; font: bold 15px \"Arial\";}"));

    List_Address_Buttons.clear();
    for (int n = 0; n < Device_Outputs_Model::Count_Devices; ++n) {
        auto *button = new QPushButton(frame);
        // Has to come before setChecked, which does nothing on a button that is not checkable.
        // Starting checked means that no address is selected.
        button->setCheckable(true);
        button->setChecked(true);
        button->setVisible(true);
        button->setFont(Get_Font(true));
        if (n == 0) {
            // Address 0 has a caption instead of a number and sits alone in row 0, spanning
            // columns 1 to 6 and thus centred over the eight columns below.
            button->setText(QCoreApplication::translate("Script_Widget", "DNLZ"));
            button->setFixedSize(Relay_Block_Button_Width, Address_Button_Size);
            gridLayout_Addresses->addWidget(button, 0, 1, 1, 6, Qt::AlignCenter);
        } else {
            button->setText(QString::number(n));
            button->setFixedSize(Address_Button_Size, Address_Button_Size);
            // Eight to a row beneath the wide button: address 1 lands in row 1, column 0, address
            // 8 in row 1, column 7, and address 9 in row 2, column 0.
            gridLayout_Addresses->addWidget(button, (n - 1) / 8 + 1, (n - 1) % 8, Qt::AlignCenter);
        }
        List_Address_Buttons.append(button);
    }
    F_Other_Address->hide();
}

// Rebuilds the type list so that an item's value is the packed number from Type_Value, and its
// text shows the same bytes in hexadecimal behind the name.
void Script_Widget_Form::Setup_Type_Page(const Device_Outputs_Model *devices)
{
    Setup_Fold_Button(pushButton_ShowMoreFilterTypeTerminal);

    Special_ComboBox *types = comboBox_TypeTerminal;
    types->clear();
    // Added first, so it holds index 0, with value 0 for a type outside the catalogue. A catalogue
    // entry whose fields are all zero would pack to the same value.
    types->addItemWithValue(QCoreApplication::translate("Script_Widget", "<Other type>"), 0, QString(),
                            QColor(150, 150, 150), QColor(Qt::white));
    const QList<Description_Of_Device> catalogue = devices ? devices->Get_List_Devices() : QList<Description_Of_Device>();
    for (const Description_Of_Device &d : catalogue) {
        // Class goes into the upper four bits and version into the lower four: class 2, version 3
        // gives 2 * 16 + 3 = 35, or 23 in hexadecimal. The masks keep either from spilling over.
        const int t0 = (d.Class & 15) * 16 + (d.Version & 15);
        // Class 2, version 3, type 5 and characteristic 10 read " (23 05 0a)". arg() is applied to
        // the suffix before the name is joined on, so a percent sign in a device name is left
        // alone.
        const QString text = d.Name
                             + QStringLiteral(" (%1%2 %3 %4)")
                                   .arg(uint(d.Class), 1, 16, QLatin1Char('0'))
                                   .arg(uint(d.Version), 1, 16, QLatin1Char('0'))
                                   .arg(uint(d.Type), 2, 16, QLatin1Char('0'))
                                   .arg(uint(d.Characteristic), 2, 16, QLatin1Char('0'));
        types->addItemWithValue(text, Type_Value(t0, d.Type, d.Characteristic), QString(),
                                QColor(Qt::white), QColor(Qt::black));
    }
    F_Other_TypeTerminal->hide();
}

// Source strings and the context "Script_Widget" are the lookup keys, so altering either loses the
// translation. The caption of address button 0 and the "<Other type>" entry are translated where
// they are created, so calling this again does not renew them.
void Script_Widget_Form::Setup_Texts()
{
    // Joined on after translation, so the keys carry no colon.
    const QString colon = QStringLiteral(":");
    title_Name->setText(QCoreApplication::translate("Script_Widget", "Name") + colon);
    title_Mode->setText(QCoreApplication::translate("Script_Widget", "Mode") + colon);
    title_Tactic->setText(QCoreApplication::translate("Script_Widget", "Tactics") + colon);
    radioButton_TacticByState->setText(QCoreApplication::translate("Script_Widget", "By state"));
    radioButton_TacticByEvent->setText(QCoreApplication::translate("Script_Widget", "By event"));
    title_Duration->setText(QCoreApplication::translate("Script_Widget", "Duration") + colon);
    title_Delay->setText(QCoreApplication::translate("Script_Widget", "Delay") + colon);
    // The spaced titles begin "С" with the Cyrillic Es (U+0421) where the translation
    // file has it so; the source texts must match it character for character.
    label_MainActivateStateChannel->setText(
        QCoreApplication::translate("Script_Widget", "С h a n n e l ' s  s t a t e"));
    radioButton_Short->setText(QCoreApplication::translate("Script_Widget", "Short press"));
    radioButton_Long->setText(QCoreApplication::translate("Script_Widget", "Long press"));
    title_NumberChannel->setText(QCoreApplication::translate("Script_Widget", "Number of channel") + colon);
    label_MainActivateStateTerminal->setText(
        QCoreApplication::translate("Script_Widget", "T e r m i n a l ' s  s t a t e"));
    label_MainActivateDopParameter->setText(
        QCoreApplication::translate("Script_Widget", "A d v a n c e d  s e t t i n g s"));
    label_MainActivateDateTime->setText(QCoreApplication::translate("Script_Widget", "С a l e n d a r"));
    title_BeginDate->setText(QCoreApplication::translate("Script_Widget", "Start"));
    title_EndDate->setText(QCoreApplication::translate("Script_Widget", "End"));
    title_Mon->setText(QCoreApplication::translate("Script_Widget", "MON"));
    title_Tue->setText(QCoreApplication::translate("Script_Widget", "TUE"));
    title_Wed->setText(QCoreApplication::translate("Script_Widget", "WED"));
    title_Thu->setText(QCoreApplication::translate("Script_Widget", "THU"));
    title_Fri->setText(QCoreApplication::translate("Script_Widget", "FRI"));
    title_Sat->setText(QCoreApplication::translate("Script_Widget", "SAT"));
    title_Sun->setText(QCoreApplication::translate("Script_Widget", "SUN"));
    label_MainActivateFilterAddress->setText(
        QCoreApplication::translate("Script_Widget", "T e r m i n a l ' s  a d d r e s s e s"));
    label_MainActivateFilterTypeTerminal->setText(
        QCoreApplication::translate("Script_Widget", "T e r m i n a l ' s  t y p e"));
    // These four texts must be set before the loop below, which takes its widths from their size
    // hints.
    title_Filter_Class->setText(QCoreApplication::translate("Script_Widget", "Class") + colon);
    title_Filter_Version->setText(QCoreApplication::translate("Script_Widget", "Version") + colon);
    title_Filter_Type->setText(QCoreApplication::translate("Script_Widget", "Type") + colon);
    title_Filter_Characteristic->setText(QCoreApplication::translate("Script_Widget", "Characteristic") + colon);
    // Each title whole, at least the form's width and never squeezed below
    // its text, and clear of its field, also where a disabled page greys the
    // titles' ground.
    for (QLabel *title : {title_Filter_Class, title_Filter_Version, title_Filter_Type, title_Filter_Characteristic})
        title->setMinimumWidth(qMax(title->minimumWidth(), title->sizeHint().width()));
    // The minimum widths end where the text ends, so the gap to the field has to come from the
    // grid's spacing.
    gridLayout_50->setHorizontalSpacing(Caption_Gap);
    checkBox_AlwaysConnect->setText(QCoreApplication::translate("Script_Widget", "Always connected"));
    checkBox_Sound->setText(QCoreApplication::translate("Script_Widget", "Sound"));
    checkBox_ExtPower->setText(QCoreApplication::translate("Script_Widget", "Ext. power"));
    checkBox_Battery->setText(QCoreApplication::translate("Script_Widget", "Battery"));
}
