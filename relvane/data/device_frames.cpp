/*
 * Creates the frames, labels, editors and buttons of one device row or one output block and hands
 * them back through the pointer fields of the structure passed in. Both builders work in the same
 * order: parentless top frame, inner frame, controls, grid layouts, initial visibility, and the
 * pointers after that. The controls hang below the top frame in Qt's parent tree, so they go when
 * it is deleted. Address and index are read once at the start and stamped on the widgets as
 * properties, so they have to be set before the call.
 */
#include "relvane/data/device_frames.h"

#include <QGraphicsDropShadowEffect>
#include <QGridLayout>

#include "relvane/ui/relvane_services.h"

namespace {
// Readers have to ask property() for exactly these names; an unknown name yields an invalid
// QVariant, which converts to 0 and so looks like address 0 or output 0.
const char *const kAddressProperty = "Address_Device";
const char *const kIndexProperty = "Index_Output";

QFrame *newFrame(QWidget *parent, const QString &objectName)
{
    auto *frame = new QFrame(parent);
    // Without a name, a style sheet selector or findChild() by object name cannot pick this frame
    // out.
    if (!objectName.isEmpty())
        frame->setObjectName(objectName);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    return frame;
}

QGridLayout *newGrid(QWidget *owner, int spacing, int left, int top, int right, int bottom)
{
    // Constructing the grid with owner installs it as that widget's layout. Qt accepts one layout
    // per widget, so call this once for each frame.
    auto *grid = new QGridLayout(owner);
    grid->setSpacing(spacing);
    grid->setContentsMargins(left, top, right, bottom);
    return grid;
}

void markDevice(QObject *o, qint16 address)
{
    o->setProperty(kAddressProperty, int(address));
}

void markOutput(QObject *o, qint16 address, quint8 index)
{
    o->setProperty(kAddressProperty, int(address));
    o->setProperty(kIndexProperty, int(index));
}

// A frame without parent must never be shown here: it would open as a window of its own.
void setInitialVisibility(QWidget *top, bool visible)
{
    // hide() marks the frame as explicitly hidden, so it stays hidden when it is later put into a
    // layout of a visible window. A frame that is to be visible but has no parent yet is left
    // untouched.
    if (!visible)
        top->hide();
    else if (top->parentWidget())
        top->show();
}
} // namespace

namespace Device_Frames {

// Name and In_Use are taken over as they are now: the text is copied into label and editor. A
// second call would build a new set and overwrite the pointers to the first.
void Make_Device_Frames(st_Executive_Device_Info &device)
{
    const qint16 a = device.Address;

    auto *main = newFrame(nullptr, QStringLiteral("Main_Frame_Device"));
    main->setFixedHeight(32);
    markDevice(main, a);

    auto *frame = newFrame(main, QStringLiteral("Frame_Device"));
    markDevice(frame, a);

    auto *showMore = new QPushButton(frame);
    showMore->setFixedSize(25, 25);
    showMore->setStyleSheet(Button_Style);
    showMore->setGraphicsEffect(Get_Shadow_Effect(showMore));
    markDevice(showMore, a);

    auto *labelAddress = new QLabel(frame);
    labelAddress->setFixedWidth(30);
    labelAddress->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    labelAddress->setText(QStringLiteral("#%1.").arg(a));

    auto *labelName = new QLabel(frame);
    labelName->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    labelName->setText(device.Name);
    // Clear of the button's shadow where the address is not shown.
    labelName->setContentsMargins(Caption_Gap, 0, 0, 0);
    markDevice(labelName, a);

    auto *editName = new QLineEdit(frame);
    editName->setMaxLength(32);
    editName->setText(device.Name);
    editName->hide();
    markDevice(editName, a);

    auto *mainGrid = newGrid(main, 0, 6, 2, 2, 2);
    mainGrid->addWidget(frame, 0, 0);
    auto *grid = newGrid(frame, 4, 0, 0, 0, 0);
    // Label and editor have neighbouring columns; a hidden widget takes no room in a grid, so
    // hiding one and showing the other swaps them in place.
    grid->addWidget(showMore, 0, 0);
    grid->addWidget(labelAddress, 0, 1);
    grid->addWidget(labelName, 0, 2);
    grid->addWidget(editName, 0, 3);

    setInitialVisibility(main, device.In_Use);

    device.Main_Frame_Device = main;
    device.Frame_Device = frame;
    device.Button_ShowMore = showMore;
    device.Label_Address = labelAddress;
    device.Label_Name = labelName;
    device.Edit_Name = editName;
}

void Make_Output_Frames(qint16 address, st_Executive_Output_Info &output, bool visible)
{
    const quint8 i = output.Index;

    auto *main = newFrame(nullptr, QStringLiteral("Main_Frame_Output"));
    markOutput(main, address, i);

    auto *frame = newFrame(main, QStringLiteral("Frame_Output"));
    markOutput(frame, address, i);

    auto *labelIndex = new QLabel(frame);
    labelIndex->setFixedWidth(20);
    labelIndex->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Index counts from 0 and the caption from 1: index 0 reads "1.".
    labelIndex->setText(QStringLiteral("%1.").arg(int(i) + 1));
    labelIndex->setContentsMargins(0, 0, Caption_Gap, 0);

    auto *frameName = newFrame(frame, QString());

    auto *labelName = new QLabel(frameName);
    labelName->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    labelName->setMinimumHeight(25);
    labelName->setText(output.Name);
    markOutput(labelName, address, i);

    auto *editName = new QLineEdit(frameName);
    editName->setMaxLength(32);
    editName->hide();
    markOutput(editName, address, i);

    auto *frameTop = newFrame(frame, QStringLiteral("Frame_Output_Top"));
    auto *captionTop = new QLabel(frameTop);
    captionTop->setWordWrap(true);
    captionTop->setScaledContents(false);
    captionTop->setText(QObject::tr("Initial state:"));
    captionTop->setContentsMargins(0, 0, Caption_Gap, 0);

    auto *buttonInit = new QPushButton(frameTop);
    buttonInit->setObjectName(QStringLiteral("Button_InitState"));
    buttonInit->setFixedSize(100, 29);
    // setChecked() has no effect on a button that is not checkable, and the model keeps the
    // output's initial state in this button.
    buttonInit->setCheckable(true);
    buttonInit->setChecked(false);
    markOutput(buttonInit, address, i);

    auto *frameBottom = newFrame(frame, QStringLiteral("Frame_Output_Bottom"));
    auto *captionBottom = new QLabel(frameBottom);
    captionBottom->setWordWrap(true);
    captionBottom->setText(QObject::tr("Return to initial state:"));

    auto *checkReturn = new QCheckBox(frameBottom);
    checkReturn->setFixedSize(29, 29);
    checkReturn->setLayoutDirection(Qt::RightToLeft);
    markOutput(checkReturn, address, i);

    // The left margin of 20, against 6 in the device frame, indents the outputs below their
    // device.
    newGrid(main, 0, 20, 1, 2, 1)->addWidget(frame, 0, 0);
    auto *grid = newGrid(frame, 0, 0, 0, 5, 2);
    grid->addWidget(labelIndex, 0, 0);
    grid->addWidget(frameName, 0, 1);
    grid->addWidget(frameTop, 1, 1);
    grid->addWidget(frameBottom, 2, 1);
    auto *gridName = newGrid(frameName, 0, 0, 0, 0, 0);
    gridName->addWidget(labelName, 0, 0);
    gridName->addWidget(editName, 0, 1);
    auto *gridTop = newGrid(frameTop, 0, 3, 2, 3, 0);
    gridTop->addWidget(captionTop, 0, 0);
    gridTop->addWidget(buttonInit, 0, 1);
    auto *gridBottom = newGrid(frameBottom, 0, 3, 0, 3, 0);
    gridBottom->addWidget(captionBottom, 0, 0);
    gridBottom->addWidget(checkReturn, 0, 1);

    setInitialVisibility(main, visible);

    output.Main_Frame_Output = main;
    output.Frame_Output = frame;
    output.Label_Index = labelIndex;
    output.Label_Name = labelName;
    output.Edit_Name = editName;
    output.Button_InitState = buttonInit;
    output.CheckBox_Return = checkReturn;

    // Connected views caption the button from this signal.
    emit buttonInit->clicked(false);
}

} // namespace Device_Frames
