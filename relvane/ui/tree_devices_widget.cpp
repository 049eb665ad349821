/*
 * Stacks the frames of the model's devices and their outputs in one grid column and handles
 * selection, folding and renaming there. The widgets belong to the model's records; the panel only
 * places, styles and watches them. The constructor builds the column once, and Update_Tree then
 * copies the records' state into the widgets. Mouse, key and focus events return through
 * eventFilter, which reads the device and output numbers from dynamic properties and calls
 * Select_Output or the rename methods. Current_Device and Current_Output hold the selection, whose
 * changes are announced by sig_Set_Current_Output.
 */
#include "relvane/ui/tree_devices_widget.h"

#include <QEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QSpacerItem>

#include "relvane/data/device_outputs_model.h"
#include "relvane/resources/relvane_resources.h"
#include "relvane/ui/relvane_services.h"
#include "relvane/ui/widget_updates.h"
#include "ui_tree_devices_widget.h"

namespace {

// The address and index must already be on the widgets when they are placed: a widget without an
// address is ignored by the event filter, and one with an address but no index stands for the
// device itself. "isChecked" is written here and remembers whether the outputs are unfolded.
const char *const kAddressProperty = "Address_Device";
const char *const kIndexProperty = "Index_Output";
const char *const kShownProperty = "isChecked";

const QString kScrollStyle = QStringLiteral(
    "QScrollArea#scroll_main{border: 1px solid rgb(154,166,181); border-top: 0px;} QFrame {border: 0px;} "
    "QFrame#Frame_Output_Top {border: 1px solid rgb(171,171,171); border-top-right-radius: 3px; "
    "border-top-left-radius: 3px; border-bottom: 0px;} "
    "QFrame#Frame_Output_Bottom {border: 1px solid rgb(171,171,171); border-bottom-right-radius: 3px; "
    "border-bottom-left-radius: 3px; border-top: 0px;} "
    "QFrame#Frame_Output {border: 1px solid rgb(171,171,171); border-radius: 3px;} "
    "QPushButton#Button_InitState {border: 1px solid rgb(171,171,171); border-radius: 3px; }");
const QString kTreeTitleStyle = QStringLiteral(
    "text-align: center; background: rgb(165,205,249); border: 1px solid rgb(154,166,181); border-bottom: 0px;");
const QString kEditorStyle = QStringLiteral("background-color: white;");

// Returns a reference to one of two constants of static storage, so the result doesn't depend on
// the lifetime of output.
const QString &outputStyle(const st_Executive_Output_Info &output)
{
    return output.Activated_Scripts.isEmpty() ? Style_Output_Empty : Style_Output_Used;
}

bool outputShown(const st_Executive_Device_Info &device, const st_Executive_Output_Info &output)
{
    return output.Present && device.Show_Outputs && device.In_Use;
}

// Sets every descendant of top to the normal font, then the listed ones to bold; the order
// matters, since the listed widgets are normally among the descendants. Null entries are skipped,
// and top itself keeps its font.
void setFonts(QWidget *top, const QList<QWidget *> &bold)
{
    const QList<QWidget *> children = top->findChildren<QWidget *>();
    for (QWidget *w : children)
        w->setFont(Get_Font(false));
    for (QWidget *w : bold)
        if (w)
            w->setFont(Get_Font(true));
}

} // namespace

Tree_Devices_Widget::Tree_Devices_Widget(QWidget *parent, QSharedPointer<Device_Outputs_Model> model)
    : QWidget(parent)
    , ui(new Ui::Tree_Devices_Widget)
    , Model(std::move(model))
{
    Init_Relvane_Resources();
    ui->setupUi(this);
    // Style_Background is a bare declaration and needs the "QWidget {...}" around it to stand
    // beside complete rules. This rule also gives a frame its ground again once Select_Output has
    // cleared the frame's own sheet.
    setStyleSheet(Style_Scroll_Bars + QLatin1Char(' ') + Style_Check_Box_Indicators + QStringLiteral("QWidget {")
                  + Style_Background + QStringLiteral("}"));
    ui->scroll_main->setStyleSheet(kScrollStyle);
    Build_Column();
}

Tree_Devices_Widget::~Tree_Devices_Widget()
{
    // The records outlive the panel and keep pointers into their frames: give the
    // frames back to them instead of deleting them with the column.
    if (Model) {
        for (const auto &device : Model->Get_List_Executive_Devices()) {
            for (const auto &output : qAsConst(device->Outputs))
                if (output->Main_Frame_Output)
                    output->Main_Frame_Output->setParent(nullptr);
            if (device->Main_Frame_Device)
                device->Main_Frame_Device->setParent(nullptr);
        }
    }
    // Frees only the struct of pointers from the form; the form's widgets go with the QWidget
    // base, which by then no longer has the records' frames as children.
    delete ui;
}

// Meant to run once, from the constructor: a second run would connect the buttons twice, so that
// one click folds and unfolds again. A device without a main frame is skipped along with its
// outputs and takes no row. Each output frame gets a row of its own below its device, which is why
// the destructor must release the output frames one by one.
void Tree_Devices_Widget::Build_Column()
{
    if (!Model)
        return;
    QGridLayout *grid = ui->gridLayout_Main;
    int row = 0;
    for (int a = 0; a < Device_Outputs_Model::Count_Devices; ++a) {
        const auto device = Model->Get_Device(quint8(a));
        if (!device || !device->Main_Frame_Device)
            continue;
        grid->addWidget(device->Main_Frame_Device, row++, 0);
        for (QWidget *w : {static_cast<QWidget *>(device->Label_Name), static_cast<QWidget *>(device->Edit_Name)})
            if (w)
                w->installEventFilter(this);
        setFonts(device->Main_Frame_Device, {device->Label_Address, device->Label_Name});
        if (device->Button_ShowMore)
            connect(device->Button_ShowMore, &QPushButton::clicked, this, &Tree_Devices_Widget::sl_ClickBtn_ShowMore);
        if (device->Edit_Name)
            device->Edit_Name->setStyleSheet(kEditorStyle);

        for (const auto &output : qAsConst(device->Outputs)) {
            if (!output->Main_Frame_Output)
                continue;
            grid->addWidget(output->Main_Frame_Output, row++, 0);
            for (QWidget *w : {static_cast<QWidget *>(output->Main_Frame_Output.data()),
                               static_cast<QWidget *>(output->Frame_Output),
                               static_cast<QWidget *>(output->Label_Name), static_cast<QWidget *>(output->Edit_Name)})
                if (w)
                    w->installEventFilter(this);
            setFonts(output->Main_Frame_Output, {output->Label_Index, output->Label_Name, output->Button_InitState});
            if (QPushButton *button = output->Button_InitState) {
                connect(button, &QPushButton::clicked, this, &Tree_Devices_Widget::sl_ClickBtn_InitialState);
                button->setChecked(false);
                // setChecked doesn't emit clicked, so the signal is sent by hand to give the
                // button its first text and colour, "OFF" and Style_Button_Off. Calling the slot
                // directly would do nothing, as it finds its button through sender().
                emit button->clicked(false);
            }
            if (output->Edit_Name)
                output->Edit_Name->setStyleSheet(kEditorStyle);
        }
        Set_Show_Outputs(a, true);
    }
    // Takes up the spare height below the last row, keeping the rows together at the top.
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), row, 0);
    Update_Tree();
}

void Tree_Devices_Widget::Set_Title_Label(QLabel *label)
{
    Title_Label = label;
    if (!label)
        return;
    label->setText(tr("List of executive terminals"));
    label->setStyleSheet(kTreeTitleStyle);
}

// Brings every widget in line with its record; call it after records change. Folding returns to
// the record's Show_Outputs here, so a fold made by a click lasts only until the next call.
void Tree_Devices_Widget::Update_Tree()
{
    if (!Model)
        return;
    for (int a = 0; a < Device_Outputs_Model::Count_Devices; ++a) {
        const auto device = Model->Get_Device(quint8(a));
        if (!device)
            continue;
        if (device->Main_Frame_Device)
            device->Main_Frame_Device->setVisible(device->In_Use);
        Set_Show_Outputs(a, device->Show_Outputs);
        Update_Style_Sheet(device->Frame_Device, device->Connected ? Style_Device_On : Style_Device_Off);
        if (device->Label_Name)
            device->Label_Name->setText(device->Name);
        for (const auto &output : qAsConst(device->Outputs)) {
            if (output->Main_Frame_Output)
                output->Main_Frame_Output->setVisible(outputShown(*device, *output));
            Update_Style_Sheet(output->Frame_Output, outputStyle(*output));
            if (output->Label_Name)
                output->Label_Name->setText(output->Name);
        }
    }
}

// Folds or unfolds a device's outputs and remembers the choice on its button. Unfolding doesn't
// force an output into view: it must also pass outputShown, so an absent output stays hidden. The
// record's Show_Outputs is not written.
void Tree_Devices_Widget::Set_Show_Outputs(int index, bool show)
{
    const auto device = Model && index >= 0 ? Model->Get_Device(quint8(index)) : nullptr;
    // The range is tested on the int because the cast above wraps: 256 becomes 0 and would find
    // the first device.
    if (!device || index >= Device_Outputs_Model::Count_Devices)
        return;
    QPushButton *button = device->Button_ShowMore;
    const QVariant shown = button ? button->property(kShownProperty) : QVariant();
    // A button without the property counts as changed, so the first call sets its icon. Later
    // calls load an icon only when the state flips, while the visibility below is renewed each
    // time, since Present or In_Use may have changed.
    const bool changed = !shown.isValid() || shown.toBool() != show;
    if (button)
        button->setProperty(kShownProperty, show);
    for (const auto &output : qAsConst(device->Outputs))
        if (output->Main_Frame_Output)
            output->Main_Frame_Output->setVisible(show && outputShown(*device, *output));
    if (changed && button)
        button->setIcon(QIcon(show ? QStringLiteral(":/icons/Hide.png") : QStringLiteral(":/icons/Show.png")));
}

void Tree_Devices_Widget::sl_ClickBtn_ShowMore()
{
    const QObject *button = sender();
    const QVariant address = button ? button->property(kAddressProperty) : QVariant();
    if (!address.isValid() || !Model || !Model->Get_Device(quint8(address.toInt())))
        return;
    const QVariant shown = button->property(kShownProperty);
    Set_Show_Outputs(address.toInt(), !(shown.isValid() ? shown.toBool() : true));
}

void Tree_Devices_Widget::sl_ClickBtn_InitialState()
{
    auto *button = qobject_cast<QPushButton *>(sender());
    if (!button)
        return;
    const bool on = button->isChecked();
    button->setText(on ? tr("ON") : tr("OFF"));
    Update_Style_Sheet(button, on ? Style_Button_On : Style_Button_Off);
}

// Recolours the inner Frame_Output after the output's script list has changed. The selection
// colour sits on Main_Frame_Output and is not touched.
void Tree_Devices_Widget::sl_Update_Display_SelectedOutput()
{
    if (!Model || Current_Device < 0 || Current_Output < 0)
        return;
    const auto output = Model->Get_Output(quint8(Current_Device), quint8(Current_Output));
    if (output && output->Frame_Output)
        Update_Style_Sheet(output->Frame_Output, outputStyle(*output));
}

// Moves the highlight and announces the new pair. An index outside the device's outputs, such as
// -1 for a press on the device's name, means the device as a whole: its first output is taken, or
// nothing changes if the device is already current. With device 1, output 3 selected,
// Select_Output(2, -1) clears the frames of device 1 and its output 3, highlights device 2 and its
// output 0, and emits those two. Within one device only the output highlight moves.
void Tree_Devices_Widget::Select_Output(int deviceIndex, int outputIndex)
{
    if (!Model || deviceIndex < 0 || deviceIndex >= Device_Outputs_Model::Count_Devices)
        return;
    const auto device = Model->Get_Device(quint8(deviceIndex));
    if (!device || device->Outputs.isEmpty())
        return;
    const bool namesOutput = outputIndex >= 0 && outputIndex < device->Outputs.size();
    const bool sameDevice = deviceIndex == Current_Device;
    if (namesOutput && sameDevice && outputIndex == Current_Output)
        return;
    if (!namesOutput) {
        if (sameDevice)
            return;
        outputIndex = 0;
    }

    const auto oldDevice = Current_Device >= 0 ? Model->Get_Device(quint8(Current_Device)) : nullptr;
    if (!sameDevice) {
        if (oldDevice && oldDevice->Main_Frame_Device)
            Update_Style_Sheet(oldDevice->Main_Frame_Device, QString());
        if (device->Main_Frame_Device)
            Update_Style_Sheet(device->Main_Frame_Device, Style_Selected);
    }
    // The old index belongs to the old device, so it is checked against that device's list, not
    // the new one's.
    if (oldDevice && Current_Output >= 0 && Current_Output < oldDevice->Outputs.size()) {
        if (QFrame *frame = oldDevice->Outputs.at(Current_Output)->Main_Frame_Output)
            Update_Style_Sheet(frame, QString());
    }
    const auto output = device->Outputs.at(outputIndex);
    if (output->Main_Frame_Output)
        Update_Style_Sheet(output->Main_Frame_Output, Style_Selected);

    // Stored before the signal, so that a directly connected slot already works on the new
    // selection, and one that selects the same pair again returns early instead of looping.
    Current_Device = deviceIndex;
    Current_Output = outputIndex;
    emit sig_Set_Current_Output(device, output);
}

void Tree_Devices_Widget::Start_Rename(st_Executive_Output_Info &output)
{
    if (!output.Edit_Name || !output.Label_Name)
        return;
    output.Edit_Name->setText(output.Name);
    output.Edit_Name->selectAll();
    output.Edit_Name->show();
    // Focus is needed for the rename to end: leaving the editor commits it through FocusOut. A
    // hidden widget can't take focus at once, hence show() first.
    output.Edit_Name->setFocus();
    output.Label_Name->hide();
}

void Tree_Devices_Widget::Commit_Rename(st_Executive_Output_Info &output)
{
    // Hiding the focused editor loses its focus once more: only the first commit counts.
    if (!output.Edit_Name || output.Edit_Name->isHidden())
        return;
    // The name is stored as typed, and the signal below is sent even if the text is the same as
    // before. The record is written before the editor is hidden, because hiding triggers the
    // nested FocusOut.
    output.Name = output.Edit_Name->text();
    if (output.Label_Name) {
        output.Label_Name->setText(output.Name);
        output.Label_Name->show();
    }
    output.Edit_Name->hide();
    emit sig_Update_Current_Output();
}

// Only observes: each path ends in the base class, so labels and editors still get their events.
// The output stays null for device widgets, which keeps the rename cases to outputs; a device's
// name can't be edited through this filter.
bool Tree_Devices_Widget::eventFilter(QObject *watched, QEvent *event)
{
    const QVariant address = watched->property(kAddressProperty);
    if (!address.isValid() || !Model)
        return QWidget::eventFilter(watched, event);
    const QVariant index = watched->property(kIndexProperty);
    const int a = address.toInt();
    const auto output = index.isValid() && a >= 0 && a < Device_Outputs_Model::Count_Devices
        ? Model->Get_Output(quint8(a), quint8(index.toInt()))
        : nullptr;

    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Labels and frames pass an unhandled press on to their parent, so one click can arrive
        // here several times, from the label and then its frames. Select_Output ignores the
        // repeats because the pair is already current.
        Select_Output(a, index.isValid() ? index.toInt() : -1);
        break;
    case QEvent::MouseButtonDblClick:
        // The first press of the double click has already selected this output.
        if (output && watched == output->Label_Name)
            Start_Rename(*output);
        break;
    case QEvent::KeyPress:
        if (output && watched == output->Edit_Name) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Key_Enter is the keypad's key. Committing hides the editor, and the FocusOut this
            // causes calls Commit_Rename again, which then returns at once.
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                Commit_Rename(*output);
        }
        break;
    case QEvent::FocusOut:
        if (output && watched == output->Edit_Name)
            Commit_Rename(*output);
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
