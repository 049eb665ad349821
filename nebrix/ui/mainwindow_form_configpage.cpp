// The main window's configuration page: the device's control board and
// liquid container, its DIP switches, the configuration it can be given and
// its firmware, over the page's read and write buttons.
#include "nebrix/ui/mainwindow_form.h"

#include <QImage>
#include <QPixmap>

namespace {

// The rows of a picture that draw something, without its clear top and bottom.
QPixmap drawnRows(const QPixmap &pixmap)
{
    // ARGB32 stores each pixel as one 32-bit QRgb, which is what the cast and qAlpha below rely
    // on. A picture without transparency becomes fully opaque, so all its rows count as drawn.
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    // The range starts out empty, with top past the last row and bottom before the first, so a
    // picture in which nothing is drawn can be recognised after the loop.
    int top = image.height();
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        // constScanLine gives read access without detaching the image, so no copy of the pixels is
        // made.
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Any alpha above zero counts, so faint, half-transparent edge pixels are kept as
            // well.
            if (qAlpha(line[x]) != 0) {
                // Rows are visited downwards, so top settles at the first drawn row while bottom
                // moves on to the latest one. Clear rows between two drawn ones stay inside the
                // range.
                top = qMin(top, y);
                bottom = y;
                // One visible pixel settles the row, so the rest of it need not be read.
                break;
            }
        }
    }
    // For a picture 10 rows high with rows 3 to 7 drawn, top is 3 and bottom is 7, and copy takes
    // 7 - 3 + 1 = 5 rows at full width. A null or fully clear picture leaves bottom at -1, below
    // top, and is returned unchanged.
    return bottom < top ? pixmap : pixmap.copy(0, top, pixmap.width(), bottom - top + 1);
}

} // namespace

// Makes the scroll area and its contents widget first, since the five panel builders use that
// widget as parent, then places the panels they left in the member pointers. tabWidget must exist
// before the call, because the finished page is added to it at the end.
void Ui_MainWindow::buildConfigurationPage(const QFont &windowFont)
{
    // Has no parent yet; addTab below hands it to tabWidget, which owns it from then on.
    tab = new QWidget();
    tab->setObjectName(QStringLiteral("tab"));
    gridLayout_10 = grid(tab, "gridLayout_10");
    gridLayout_10->setSpacing(6);
    gridLayout_10->setContentsMargins(-1, -1, -1, 0);
    scrollArea_Configuration = new QScrollArea(tab);
    scrollArea_Configuration->setObjectName(QStringLiteral("scrollArea_Configuration"));
    // Lets the contents grow with the viewport, so the fillers can centre the panels; when the
    // viewport is smaller than the contents' minimum size, scroll bars appear. Without it the
    // contents would keep their own size.
    scrollArea_Configuration->setWidgetResizable(true);
    scrollArea_ConfigurationContents = new QWidget();
    scrollArea_ConfigurationContents->setObjectName(QStringLiteral("scrollArea_ConfigurationContents"));
    gridLayout_12 = grid(scrollArea_ConfigurationContents, "gridLayout_12");
    gridLayout_12->setSpacing(0);
    gridLayout_12->setContentsMargins(0, 0, 0, 0);

    buildControlBoardPanel();
    buildContainerPanel();
    buildDipPanel(windowFont);
    buildDeviceConfigurationPanel();
    buildFirmwarePanel();

    // The control board and container panels share row 0 between two fillers. Each is 484 wide, so
    // with no spacing they make 968, and the three panels below span both columns to line up with
    // them. Row 1 stays empty and takes no height.
    gridLayout_12->addItem(hSpacer(), 0, 0);
    gridLayout_12->addWidget(frame, 0, 1);
    gridLayout_12->addWidget(frame_2, 0, 2);
    gridLayout_12->addItem(hSpacer(), 0, 3);
    gridLayout_12->addWidget(F_DIPs, 2, 1, 1, 2);
    gridLayout_12->addWidget(frame_11, 3, 1, 1, 2);
    gridLayout_12->addWidget(frame_8, 4, 1, 1, 2);
    // QScrollArea needs the widget to have its layout before this call, or the contents would not
    // show. The scroll area owns the contents from here on.
    scrollArea_Configuration->setWidget(scrollArea_ConfigurationContents);

    // These buttons are children of the page, not of the scrolled contents, so they stay in view
    // however far the panels are scrolled.
    buildConfigurationButtons();
    gridLayout_10->addWidget(scrollArea_Configuration, 1, 0, 1, 2);
    gridLayout_10->addWidget(F_READ_BUTTON_1, 2, 0, 1, 2);
    // The title is left empty because retranslateUi finds this page through indexOf and sets it
    // there.
    tabWidget->addTab(tab, QString());
}

void Ui_MainWindow::buildControlBoardPanel()
{
    frame = makeFrame(scrollArea_ConfigurationContents, "frame");
    // The same fixed size as the container panel, so the two stand level side by side.
    frame->setFixedSize(484, 200);
    verticalLayout_4 = new QVBoxLayout(frame);
    verticalLayout_4->setObjectName(QStringLiteral("verticalLayout_4"));
    verticalLayout_4->setContentsMargins(-1, -1, -1, 5);
    label_5 = sectionTitle(frame, "label_5");
    Frame_ControlBoard = makeFrame(frame, "Frame_ControlBoard");
    verticalLayout_3 = new QVBoxLayout(Frame_ControlBoard);
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    // Left without a parent because Frame_ControlBoard already has verticalLayout_3; addLayout
    // below adopts it.
    gridLayout_2 = new QGridLayout();
    gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
    gridLayout_2->setHorizontalSpacing(10);
    gridLayout_2->setVerticalSpacing(0);
    // In a layout nested inside another, -1 comes out as 0 rather than the style's margin, so only
    // the left side is indented, by 10.
    gridLayout_2->setContentsMargins(10, -1, -1, -1);
    // Each caption is followed by the label that holds its value. The captions' texts are fixed by
    // retranslateUi, while the value labels begin as dashes and are the ones to update from the
    // device.
    label_26 = caption(Frame_ControlBoard, "label_26");
    labelNameDevice = makeLabel(Frame_ControlBoard, "labelNameDevice");
    label_6 = caption(Frame_ControlBoard, "label_6");
    labelVersionHardware = makeLabel(Frame_ControlBoard, "labelVersionHardware");
    label_32 = caption(Frame_ControlBoard, "label_32");
    labelVersionFirmware = makeLabel(Frame_ControlBoard, "labelVersionFirmware");
    label_7 = caption(Frame_ControlBoard, "label_7");
    labelControlProductDate = makeLabel(Frame_ControlBoard, "labelControlProductDate");
    label_8 = caption(Frame_ControlBoard, "label_8");
    labelControlSerNumber = makeLabel(Frame_ControlBoard, "labelControlSerNumber");
    label_U1 = caption(Frame_ControlBoard, "label_U1");
    labelWorkingDevice = makeLabel(Frame_ControlBoard, "labelWorkingDevice");
    label_U2 = caption(Frame_ControlBoard, "label_U2");
    labelWorkingPump = makeLabel(Frame_ControlBoard, "labelWorkingPump");
    label_U3 = caption(Frame_ControlBoard, "label_U3");
    labelCountRun = makeLabel(Frame_ControlBoard, "labelCountRun");
    gridLayout_2->addWidget(label_26, 1, 0);
    // The device name spans columns 1 to 3, as it has its row to itself.
    gridLayout_2->addWidget(labelNameDevice, 1, 1, 1, 3);
    gridLayout_2->addWidget(label_6, 2, 0);
    gridLayout_2->addWidget(labelVersionHardware, 2, 1);
    gridLayout_2->addWidget(label_32, 2, 2);
    gridLayout_2->addWidget(labelVersionFirmware, 2, 3);
    gridLayout_2->addWidget(label_7, 3, 0);
    gridLayout_2->addWidget(labelControlProductDate, 3, 1);
    gridLayout_2->addWidget(label_8, 3, 2);
    gridLayout_2->addWidget(labelControlSerNumber, 3, 3);
    // The last three rows split the four columns into two halves, giving their long captions
    // columns 0 and 1 and the values 2 and 3, so they do not widen the narrow caption column of
    // the rows above.
    gridLayout_2->addWidget(label_U1, 4, 0, 1, 2);
    gridLayout_2->addWidget(labelWorkingDevice, 4, 2, 1, 2);
    gridLayout_2->addWidget(label_U2, 5, 0, 1, 2);
    gridLayout_2->addWidget(labelWorkingPump, 5, 2, 1, 2);
    gridLayout_2->addWidget(label_U3, 6, 0, 1, 2);
    gridLayout_2->addWidget(labelCountRun, 6, 2, 1, 2);
    verticalLayout_3->addLayout(gridLayout_2);
    verticalLayout_4->addWidget(label_5);
    verticalLayout_4->addWidget(Frame_ControlBoard);
}

void Ui_MainWindow::buildContainerPanel()
{
    // Built like the control board panel: a title strip over a styled frame, with a parentless
    // grid nested in the frame's vertical layout.
    frame_2 = makeFrame(scrollArea_ConfigurationContents, "frame_2");
    frame_2->setFixedSize(484, 200);
    verticalLayout_5 = new QVBoxLayout(frame_2);
    verticalLayout_5->setObjectName(QStringLiteral("verticalLayout_5"));
    verticalLayout_5->setSpacing(6);
    verticalLayout_5->setContentsMargins(4, -1, -1, -1);
    label_9 = sectionTitle(frame_2, "label_9");
    Frame_ConsumableMaterial = makeFrame(frame_2, "Frame_ConsumableMaterial");
    verticalLayout_6 = new QVBoxLayout(Frame_ConsumableMaterial);
    verticalLayout_6->setObjectName(QStringLiteral("verticalLayout_6"));
    gridLayout_3 = new QGridLayout();
    gridLayout_3->setObjectName(QStringLiteral("gridLayout_3"));
    gridLayout_3->setHorizontalSpacing(10);
    gridLayout_3->setVerticalSpacing(0);
    gridLayout_3->setContentsMargins(10, -1, -1, -1);
    label_11 = caption(Frame_ConsumableMaterial, "label_11");
    labelCodeLiquid = makeLabel(Frame_ConsumableMaterial, "labelCodeLiquid");
    label_13 = caption(Frame_ConsumableMaterial, "label_13");
    labelSizeBottle = makeLabel(Frame_ConsumableMaterial, "labelSizeBottle");
    label_14 = caption(Frame_ConsumableMaterial, "label_14");
    // Keeps this caption on one line, whatever wrapping caption() sets.
    label_14->setWordWrap(false);
    labelUsedLiquid = makeLabel(Frame_ConsumableMaterial, "labelUsedLiquid");
    label_10 = caption(Frame_ConsumableMaterial, "label_10");
    labelConsumProductDate = makeLabel(Frame_ConsumableMaterial, "labelConsumProductDate");
    label_12 = caption(Frame_ConsumableMaterial, "label_12");
    labelConsumSerNumber = makeLabel(Frame_ConsumableMaterial, "labelConsumSerNumber");
    // Rows 0, 2 and 5 are used; the empty ones between them take no height, so the three lines sit
    // directly below each other.
    gridLayout_3->addWidget(label_11, 0, 0, 1, 2);
    gridLayout_3->addWidget(labelCodeLiquid, 0, 2, 1, 2);
    gridLayout_3->addWidget(label_13, 2, 0);
    gridLayout_3->addWidget(labelSizeBottle, 2, 1);
    gridLayout_3->addWidget(label_14, 2, 2);
    gridLayout_3->addWidget(labelUsedLiquid, 2, 3);
    gridLayout_3->addWidget(label_10, 5, 0);
    gridLayout_3->addWidget(labelConsumProductDate, 5, 1);
    gridLayout_3->addWidget(label_12, 5, 2);
    gridLayout_3->addWidget(labelConsumSerNumber, 5, 3);
    verticalLayout_6->addLayout(gridLayout_3);
    verticalLayout_5->addWidget(label_9);
    verticalLayout_5->addWidget(Frame_ConsumableMaterial);
}

// Makes the picture of the six switches with their numbers, the names below it, and the notice
// with its brace. The font is passed in because the numbers and names need a bold version of it.
void Ui_MainWindow::buildDipPanel(const QFont &windowFont)
{
    F_DIPs = makeFrame(scrollArea_ConfigurationContents, "F_DIPs");
    F_DIPs->setMaximumHeight(194);
    gridLayout_22 = grid(F_DIPs, "gridLayout_22");
    title_DIP = sectionTitle(F_DIPs, "title_DIP");
    F_VisualDIP = makeFrame(F_DIPs, "F_VisualDIP", false);
    F_VisualDIP->setFixedSize(300, 82);
    gridLayout_20 = grid(F_VisualDIP, "gridLayout_20");
    gridLayout_20->setContentsMargins(2, 2, 2, 2);
    gridLayout_20->setVerticalSpacing(0);
    label_22 = makeLabel(F_VisualDIP, "label_22", Qt::AlignCenter);
    // Set explicitly, so this label does not follow the window's 12-point font.
    label_22->setFont(QFont(QStringLiteral("Calibri"), 11));
    gridLayout_20->addWidget(label_22, 0, 1);
    // Addresses of the member pointers, so the loop can store each new label in its own field. The
    // four arrays are read with the same index and must keep the same order: i = 3 makes
    // label_DIP_TURBO and title_4, both in column 4.
    QLabel **switches[] = {&label_DIP_T1, &label_DIP_T2, &label_DIP_T3,
                           &label_DIP_TURBO, &label_DIP_ECO, &label_DIP_MUTE};
    const char *switchNames[] = {"label_DIP_T1", "label_DIP_T2", "label_DIP_T3",
                                 "label_DIP_TURBO", "label_DIP_ECO", "label_DIP_MUTE"};
    QLabel **numbers[] = {&title_1, &title_2, &title_3, &title_4, &title_5, &title_6};
    const char *numberNames[] = {"title_1", "title_2", "title_3", "title_4", "title_5", "title_6"};
    // A copy, so the caller's font stays as it is.
    QFont bold = windowFont;
    bold.setBold(true);
    for (int i = 0; i < 6; ++i) {
        *switches[i] = picture(F_VisualDIP, switchNames[i], QStringLiteral(":/icons/ON.png"), 2);
        // Columns start at 1 so that the first switch stands right under label_22; the number goes
        // one row below its switch.
        gridLayout_20->addWidget(*switches[i], 1, i + 1);
        *numbers[i] = makeLabel(F_VisualDIP, numberNames[i], Qt::AlignHCenter | Qt::AlignTop);
        (*numbers[i])->setFont(bold);
        gridLayout_20->addWidget(*numbers[i], 2, i + 1);
    }
    label_Dip_change = makeLabel(F_DIPs, "label_Dip_change", Qt::AlignCenter);
    label_Dip_change->setWordWrap(true);
    frame_4 = makeFrame(F_DIPs, "frame_4", false);
    frame_4->setMinimumHeight(17);
    gridLayout_25 = grid(frame_4, "gridLayout_25");
    // The same left and right margins as gridLayout_20, and the outer grid puts this frame in the
    // column of the switch picture, so the names run below the switches in the same order.
    gridLayout_25->setContentsMargins(2, 0, 2, 0);
    QLabel **names[] = {&title_T1, &title_T2, &title_T3, &title_TURBO, &title_ECO, &title_MUTE};
    const char *nameNames[] = {"title_T1", "title_T2", "title_T3", "title_TURBO", "title_ECO", "title_MUTE"};
    for (int i = 0; i < 6; ++i) {
        *names[i] = makeLabel(frame_4, nameNames[i], Qt::AlignHCenter | Qt::AlignTop);
        (*names[i])->setFont(bold);
        // Here the columns start at 0, unlike the grid above, which leaves its first column empty.
        gridLayout_25->addWidget(*names[i], 0, i);
    }
    pushButtonUpdateDIP = makeButton(F_DIPs, "pushButtonUpdateDIP");
    F_CONVERT_DIP = makeFrame(F_DIPs, "F_CONVERT_DIP", false);
    // This frame gets no layout: its two labels are placed by setGeometry, and a layout would move
    // them. The minimum width of 560 is where the text label ends, 69 + 491.
    F_CONVERT_DIP->setMinimumSize(560, 42);
    // The design's (166, -28), 141 x 71, margin -2, hides the brace's tip
    // above the frame: the picture's drawn rows fill the 43 rows the design
    // leaves seen instead, the brace's ends where they were.
    label_brace = picture(F_CONVERT_DIP, "label_brace", QString(), 0);
    // Trimming first matters because the label scales its picture to its own size: clear rows left
    // at the top and bottom would be scaled too and make the visible brace smaller.
    label_brace->setPixmap(drawnRows(QPixmap(QStringLiteral(":/icons/Convert.png"))));
    label_brace->setGeometry(QRect(164, 0, 145, 43));
    // Made after the brace, so it is stacked above it where the two rectangles overlap.
    label_ConvertDIP = makeLabel(F_CONVERT_DIP, "label_ConvertDIP", Qt::AlignCenter);
    label_ConvertDIP->setGeometry(QRect(69, 20, 491, 20));
    label_ConvertDIP->setWordWrap(true);
    // Five columns: the title spans them all, the switches and names share column 2, and the
    // notice and the update button share column 3. The brace frame spans columns 1 to 3 between
    // two fillers, which keep it centred.
    gridLayout_22->addWidget(title_DIP, 0, 0, 1, 5);
    gridLayout_22->addItem(vSpacer(), 1, 1);
    gridLayout_22->addWidget(F_VisualDIP, 2, 2);
    gridLayout_22->addWidget(label_Dip_change, 2, 3);
    gridLayout_22->addWidget(frame_4, 3, 2);
    gridLayout_22->addWidget(pushButtonUpdateDIP, 3, 3);
    gridLayout_22->addItem(hSpacer(), 4, 0);
    gridLayout_22->addWidget(F_CONVERT_DIP, 4, 1, 1, 3);
    gridLayout_22->addItem(hSpacer(), 4, 4);
}

void Ui_MainWindow::buildDeviceConfigurationPanel()
{
    frame_11 = makeFrame(scrollArea_ConfigurationContents, "frame_11");
    // Equal minimum and maximum fix the height at 250 and leave the width to the outer grid.
    frame_11->setMinimumHeight(250);
    frame_11->setMaximumHeight(250);
    gridLayout_21 = grid(frame_11, "gridLayout_21");
    title_ConfigDevice = sectionTitle(frame_11, "title_ConfigDevice");
    F_ConfigDevice = makeFrame(frame_11, "F_ConfigDevice");
    gridLayout_5 = grid(F_ConfigDevice, "gridLayout_5");
    gridLayout_5->setContentsMargins(4, 2, 4, 2);
    gridLayout_5->setVerticalSpacing(2);
    // Each of the three makes one frame as a child of F_ConfigDevice, which therefore has to exist
    // first; the frames are placed right after, with the reset button across both columns.
    buildConfigurationOptions();
    buildManualSwitches();
    buildResetButton();
    gridLayout_5->addWidget(frame_3, 0, 0);
    gridLayout_5->addWidget(frameManualDIP, 0, 1);
    gridLayout_5->addWidget(frame_button, 1, 0, 1, 2);
    gridLayout_21->addWidget(title_ConfigDevice, 0, 0, 1, 2);
    gridLayout_21->addWidget(F_ConfigDevice, 1, 0, 1, 2);
}

void Ui_MainWindow::buildConfigurationOptions()
{
    frame_3 = makeFrame(F_ConfigDevice, "frame_3", false);
    // With the switch frame's limit of 220 this makes 940, which stays within the 968 of the two
    // panels at the top of the page.
    frame_3->setMinimumWidth(720);
    gridLayout_4 = grid(frame_3, "gridLayout_4");
    gridLayout_4->setContentsMargins(2, 2, 2, 2);
    gridLayout_4->setVerticalSpacing(2);
    // Column 0 alone takes spare width. As its captions are right-aligned, they stay next to their
    // controls when the window grows.
    gridLayout_4->setColumnStretch(0, 1);
    label_16 = caption(frame_3, "label_16");
    label_16->setMinimumWidth(295);
    labelTimeChangedConfig = makeLabel(frame_3, "labelTimeChangedConfig");
    labelTimeChangedConfig->setMinimumHeight(27);
    labelTimeChangedConfig->setWordWrap(true);
    // Makes frameDuration inside frame_3; it must come before the addWidget call that places it.
    buildDurationChoice();
    // Given no text by retranslateUi, so it stays blank until other code fills it. The fixed width
    // keeps its column from moving when the text changes.
    labelSecConvert = makeLabel(frame_3, "labelSecConvert", Qt::AlignCenter);
    labelSecConvert->setFixedWidth(124);
    label_18 = caption(frame_3, "label_18");
    label_18->setMinimumWidth(295);
    comboBoxOutput = optionBox(frame_3, "comboBoxOutput");
    label_U4 = caption(frame_3, "label_U4");
    spinMinTimeAlarm = new QSpinBox(frame_3);
    spinMinTimeAlarm->setObjectName(QStringLiteral("spinMinTimeAlarm"));
    spinMinTimeAlarm->setFixedWidth(80);
    spinMinTimeAlarm->setAlignment(Qt::AlignCenter);
    // The range goes first because setValue clamps to the current one: 20 would become 15 and 0
    // would become 1. The start value is the longest time allowed.
    spinMinTimeAlarm->setRange(1, 15);
    spinMinTimeAlarm->setValue(15);
    label_U7 = makeLabel(frame_3, "label_U7");
    label_U5 = caption(frame_3, "label_U5");
    comboBoxRelay1 = optionBox(frame_3, "comboBoxRelay1");
    label_U6 = caption(frame_3, "label_U6");
    comboBoxRelay2 = optionBox(frame_3, "comboBoxRelay2");
    gridLayout_4->addWidget(label_16, 1, 0);
    gridLayout_4->addWidget(labelTimeChangedConfig, 1, 1, 1, 2);
    // The duration frame spans the caption and control columns, as it has a caption of its own
    // inside, and leaves column 3 to labelSecConvert.
    gridLayout_4->addWidget(frameDuration, 2, 0, 1, 3);
    gridLayout_4->addWidget(labelSecConvert, 2, 3);
    gridLayout_4->addWidget(label_18, 3, 0);
    gridLayout_4->addWidget(comboBoxOutput, 3, 1, 1, 2);
    gridLayout_4->addWidget(label_U4, 4, 0);
    // The spin box takes only column 1, so that label_U7 can stand to its right, where the combo
    // boxes span both columns.
    gridLayout_4->addWidget(spinMinTimeAlarm, 4, 1);
    gridLayout_4->addWidget(label_U7, 4, 2);
    gridLayout_4->addWidget(label_U5, 5, 0);
    gridLayout_4->addWidget(comboBoxRelay1, 5, 1, 1, 2);
    gridLayout_4->addWidget(label_U6, 6, 0);
    gridLayout_4->addWidget(comboBoxRelay2, 6, 1, 1, 2);
}

void Ui_MainWindow::buildDurationChoice()
{
    frameDuration = makeFrame(frame_3, "frameDuration", false);
    frameDuration->setFixedHeight(38);
    gridLayout_30 = grid(frameDuration, "gridLayout_30");
    gridLayout_30->setContentsMargins(0, 0, 0, 0);
    label_17 = caption(frameDuration, "label_17");
    // The same minimum as label_16 and label_18. This caption sits in a separate grid, so only the
    // equal width brings it in line with those outside the frame.
    label_17->setMinimumWidth(295);
    label_17->setWordWrap(false);
    comboBoxDuration = optionBox(frameDuration, "comboBoxDuration");
    comboBoxDuration->setFixedSize(201, 25);
    // Only listed entries can be chosen, unlike the port list, which accepts typing.
    comboBoxDuration->setEditable(false);
    spinBoxDuration = new QSpinBox(frameDuration);
    spinBoxDuration->setObjectName(QStringLiteral("spinBoxDuration"));
    spinBoxDuration->setFixedWidth(80);
    spinBoxDuration->setAlignment(Qt::AlignCenter);
    // Keeps the box from taking keyboard focus by Tab or click.
    spinBoxDuration->setFocusPolicy(Qt::NoFocus);
    // Replaces QSpinBox's default upper limit of 99, to which larger values would otherwise be
    // clamped.
    spinBoxDuration->setRange(0, 999999999);
    spinBoxDuration->setValue(10);
    // These four settings are QSpinBox's own defaults, written out. With wrapping off, a step down
    // from 0 stays at 0 instead of jumping to 999999999.
    spinBoxDuration->setWrapping(false);
    spinBoxDuration->setAccelerated(false);
    spinBoxDuration->setKeyboardTracking(true);
    spinBoxDuration->setGroupSeparatorShown(false);
    // Row 0 holds only these zero-height items, which set column widths without adding height: at
    // least 20 for the spin box's column 5 and nothing for column 3.
    gridLayout_30->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), 0, 5);
    gridLayout_30->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), 0, 3);
    gridLayout_30->addWidget(label_17, 1, 0);
    // A fixed gap of 10 between the caption and the list.
    gridLayout_30->addItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), 1, 1);
    gridLayout_30->addWidget(comboBoxDuration, 1, 2);
    gridLayout_30->addWidget(spinBoxDuration, 1, 5);
}

void Ui_MainWindow::buildManualSwitches()
{
    frameManualDIP = makeFrame(F_ConfigDevice, "frameManualDIP", false);
    frameManualDIP->setMaximumWidth(220);
    gridLayout_19 = grid(frameManualDIP, "gridLayout_19");
    gridLayout_19->setContentsMargins(2, 2, 2, 2);
    gridLayout_19->setVerticalSpacing(3);
    label_U8 = caption(frameManualDIP, "label_U8");
    // A grid column is as wide as its widest cell, so this 90 sets the width for all four
    // captions, although the others ask for only 80.
    label_U8->setMinimumWidth(90);
    pushButtonEnableTT = switchButton(frameManualDIP, "pushButtonEnableTT");
    label_Turbo = caption(frameManualDIP, "label_Turbo");
    label_Turbo->setMinimumWidth(80);
    pushButtonTurbo = switchButton(frameManualDIP, "pushButtonTurbo");
    label_ECO = caption(frameManualDIP, "label_ECO");
    label_ECO->setMinimumWidth(80);
    pushButtonECO = switchButton(frameManualDIP, "pushButtonECO");
    label_Mute = caption(frameManualDIP, "label_Mute");
    label_Mute->setMinimumWidth(80);
    pushButtonMute = switchButton(frameManualDIP, "pushButtonMute");
    // One switch to a row, caption left and button right, all in the same two columns, so the
    // buttons line up.
    gridLayout_19->addWidget(label_U8, 0, 0);
    gridLayout_19->addWidget(pushButtonEnableTT, 0, 1);
    gridLayout_19->addWidget(label_Turbo, 1, 0);
    gridLayout_19->addWidget(pushButtonTurbo, 1, 1);
    gridLayout_19->addWidget(label_ECO, 2, 0);
    gridLayout_19->addWidget(pushButtonECO, 2, 1);
    gridLayout_19->addWidget(label_Mute, 3, 0);
    gridLayout_19->addWidget(pushButtonMute, 3, 1);
}

void Ui_MainWindow::buildResetButton()
{
    frame_button = makeFrame(F_ConfigDevice, "frame_button", false);
    // Leaves room for the button, which may be 42 to 46 high so that its two-line text fits.
    frame_button->setFixedHeight(48);
    gridLayout_31 = grid(frame_button, "gridLayout_31");
    gridLayout_31->setContentsMargins(0, 0, 0, 0);
    pushButtonDefault = makeButton(frame_button, "pushButtonDefault");
    pushButtonDefault->setMinimumSize(200, 42);
    pushButtonDefault->setMaximumHeight(46);
    gridLayout_31->addWidget(pushButtonDefault, 0, 0);
}

void Ui_MainWindow::buildFirmwarePanel()
{
    frame_8 = makeFrame(scrollArea_ConfigurationContents, "frame_8");
    frame_8->setFixedHeight(131);
    verticalLayout_20 = new QVBoxLayout(frame_8);
    verticalLayout_20->setObjectName(QStringLiteral("verticalLayout_20"));
    label_30 = sectionTitle(frame_8, "label_30");
    Frame_Firmware = makeFrame(frame_8, "Frame_Firmware");
    horizontalLayout_5 = new QHBoxLayout(Frame_Firmware);
    horizontalLayout_5->setObjectName(QStringLiteral("horizontalLayout_5"));
    lineEditFirmwareName = new QLineEdit(Frame_Firmware);
    lineEditFirmwareName->setObjectName(QStringLiteral("lineEditFirmwareName"));
    // Disabled, so a file name cannot be typed; code can still set it with setText. While
    // disabled, it is passed over by Tab even though it is in the focus chain.
    lineEditFirmwareName->setEnabled(false);
    ButtonLoadFirmware = makeButton(Frame_Firmware, "ButtonLoadFirmware");
    // Starts disabled, so at first only the select button can be used; other code has to enable it
    // once there is something to load.
    ButtonLoadFirmware->setEnabled(false);
    ButtonSelectFirmware = makeButton(Frame_Firmware, "ButtonSelectFirmware");
    ButtonSelectFirmware->setAutoDefault(false);
    ButtonSelectFirmware->setFlat(false);
    horizontalLayout_5->addWidget(lineEditFirmwareName);
    horizontalLayout_5->addWidget(ButtonLoadFirmware);
    horizontalLayout_5->addWidget(ButtonSelectFirmware);
    verticalLayout_20->addWidget(label_30);
    verticalLayout_20->addWidget(Frame_Firmware);
}

void Ui_MainWindow::buildConfigurationButtons()
{
    // A child of tab, not of the scrolled contents, and placed by buildConfigurationPage in the
    // row under the scroll area.
    F_READ_BUTTON_1 = makeFrame(tab, "F_READ_BUTTON_1", false);
    F_READ_BUTTON_1->setFixedHeight(55);
    gridLayout_9 = grid(F_READ_BUTTON_1, "gridLayout_9");
    gridLayout_9->setHorizontalSpacing(5);
    gridLayout_9->setVerticalSpacing(0);
    gridLayout_9->setContentsMargins(0, 0, 0, 0);
    pushButtonReadConfig = pageButton(F_READ_BUTTON_1, "pushButtonReadConfig", 45);
    // Lets the button take focus by Tab as well as by click, which its place in setTabChain
    // depends on; the write button gets the same policy.
    pushButtonReadConfig->setFocusPolicy(Qt::StrongFocus);
    pushButtonReadConfig->setAutoDefault(false);
    pushButtonReadConfig->setDefault(false);
    pushButtonWriteConfig = pageButton(F_READ_BUTTON_1, "pushButtonWriteConfig", 45);
    pushButtonWriteConfig->setFocusPolicy(Qt::StrongFocus);
    // The fillers in columns 0 and 3 keep the pair of buttons in the middle of the page.
    gridLayout_9->addItem(hSpacer(), 0, 0);
    gridLayout_9->addWidget(pushButtonReadConfig, 0, 1);
    gridLayout_9->addWidget(pushButtonWriteConfig, 0, 2);
    gridLayout_9->addItem(hSpacer(), 0, 3);
    // Takes up the height left below the buttons, about 55 - 45 = 10 pixels, so they stay at the
    // top of the frame.
    gridLayout_9->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 1);
}
