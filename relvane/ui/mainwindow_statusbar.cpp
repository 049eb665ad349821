// The status bar: the port, block and clock frames, and the list of status
// messages, which grows with the longest of them.

#include <QColor>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QStatusBar>

#include "relvane/ui/mainwindow.h"
#include "relvane/ui/mainwindow_form.h"
#include "relvane/ui/relvane_services.h"
#include "relvane/ui/status_item_delegate.h"

namespace {

constexpr int kStatusBarHeight = 45;
// A status bar keeps 3 pixels above its widgets and 2 below.
constexpr int kStatusBarSpacing = 5;
constexpr int kStatusFirstHeight = 45;
constexpr int kStatusNextHeight = 19;

QFrame *Status_Frame(int width)
{
    auto *frame = new QFrame;
    // At least the design's width, wider where its texts need it.
    frame->setMinimumWidth(width);
    frame->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    frame->setStyleSheet(QStringLiteral("background-color: white;"));
    auto *grid = new QGridLayout(frame);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    return frame;
}

QLabel *Status_Label(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(Get_Font(false));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

QString MainWindow::Bold(const QString &text)
{
    return QStringLiteral("<b>%1</b>").arg(text);
}

void MainWindow::Build_Status_Bar()
{
    ui->statusBar->setStyleSheet(QStringLiteral("QFrame{border: 1px solid black;} QLabel{border: 0px;}"));
    ui->statusBar->setMaximumHeight(kStatusBarHeight);

    QFrame *port = Status_Frame(110);
    port->setObjectName(QStringLiteral("Frame_Port"));
    auto *portGrid = static_cast<QGridLayout *>(port->layout());
    Label_Led = Status_Label(QString(), port);
    Label_Led->setObjectName(QStringLiteral("Label_Led"));
    Label_Led->setFixedSize(35, 35);
    Label_Led->setScaledContents(true);
    Set_Led(QStringLiteral(":/icons/red.png"));
    Label_Port = Status_Label(Bold(QStringLiteral("-")), port);
    Label_Port->setObjectName(QStringLiteral("Label_Port"));
    Label_Baudrate = Status_Label(Bold(QStringLiteral("-")), port);
    Label_Baudrate->setObjectName(QStringLiteral("Label_Baudrate"));
    // A long port name keeps clear of the light and of the frame's edge.
    for (QLabel *label : {Label_Port, Label_Baudrate})
        label->setContentsMargins(Caption_Gap, 0, Caption_Gap, 0);
    portGrid->addWidget(Label_Led, 0, 0, 2, 1);
    portGrid->addWidget(Label_Port, 0, 1);
    portGrid->addWidget(Label_Baudrate, 1, 1);

    QFrame *device = Status_Frame(308);
    device->setObjectName(QStringLiteral("Frame_Device"));
    auto *deviceGrid = static_cast<QGridLayout *>(device->layout());
    Label_Device = Status_Label(QStringLiteral("<b>") + tr("Not<br>connected") + QStringLiteral("</b>"), device);
    Label_Device->setObjectName(QStringLiteral("Label_Device"));
    Label_Device->setWordWrap(true);
    Label_Device->setMinimumWidth(108);
    Label_Device->setStyleSheet(QStringLiteral("QLabel { border-right: 1px solid black; }"));
    Label_Version = Status_Label(Bold(QStringLiteral("---")), device);
    Label_Version->setObjectName(QStringLiteral("Label_Version"));
    Label_Version->setMinimumWidth(60);
    Label_Serial = Status_Label(Bold(QStringLiteral("---")), device);
    Label_Serial->setObjectName(QStringLiteral("Label_Serial"));
    Label_Serial->setMinimumWidth(60);
    QLabel *captionVersion = Status_Label(tr("Version:"), device);
    QLabel *captionSerial = Status_Label(tr("Serial number: "), device);
    // The texts keep clear of the frame's edges and of the block's dividing line.
    for (QLabel *label : {Label_Device, captionVersion, captionSerial, Label_Version, Label_Serial})
        label->setContentsMargins(Caption_Gap, 0, Caption_Gap, 0);
    deviceGrid->addWidget(Label_Device, 0, 0, 2, 1);
    deviceGrid->addWidget(captionVersion, 0, 1);
    deviceGrid->addWidget(Label_Version, 0, 2);
    deviceGrid->addWidget(captionSerial, 1, 1);
    deviceGrid->addWidget(Label_Serial, 1, 2);

    QFrame *time = Status_Frame(220);
    time->setObjectName(QStringLiteral("Frame_Time"));
    auto *timeGrid = static_cast<QGridLayout *>(time->layout());
    Label_Device_Time = Status_Label(Bold(QStringLiteral("-----")), time);
    Label_Device_Time->setObjectName(QStringLiteral("Label_Device_Time"));
    Label_Device_Time->setFont(Get_Font(true));
    Label_Device_Time->setWordWrap(true);
    timeGrid->addWidget(Status_Label(tr("Device time"), time), 0, 0);
    timeGrid->addWidget(Label_Device_Time, 1, 0);

    List_Status = new QListWidget;
    List_Status->setObjectName(QStringLiteral("List_Status"));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(17);
    font.setBold(true);
    List_Status->setFont(font);
    List_Status->setWordWrap(true);
    List_Status->setItemDelegate(new Status_Item_Delegate(List_Status));
    // Heights follow the list's width.
    List_Status->setResizeMode(QListView::Adjust);
    // A message wrapped to more lines than the bar is high scrolls line by
    // line instead of showing only its top.
    List_Status->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    List_Status->setStyleSheet(QStringLiteral("QFrame{border: 1px solid black; background-color: white;} "
                                              "QToolTip{font: 15px \"Arial\";} ")
                               + Style_Scroll_Bars);
    // The bar is as high as two lines of a message need, where a font is
    // taller than the one the bar was drawn with.
    List_Status->ensurePolished();
    const int twoLines = 2 * QFontMetrics(List_Status->font()).height() + 2 * List_Status->frameWidth()
                         + kStatusBarSpacing;
    Status_Bar_Least = qMax(kStatusBarHeight, twoLines);
    ui->statusBar->setMaximumHeight(Status_Bar_Least);
    // A message's lines follow the list's width.
    List_Status->viewport()->installEventFilter(this);

    ui->statusBar->addWidget(port);
    ui->statusBar->addWidget(device);
    ui->statusBar->addWidget(time);
    ui->statusBar->addWidget(List_Status, 1);
}

void MainWindow::Set_Led(const QString &picture)
{
    Label_Led->setPixmap(QPixmap(picture));
    Label_Led->setProperty("picture", picture);
}

void MainWindow::Fit_Status_Bar()
{
    // As high as the longest message needs to read whole, up to a quarter of
    // the window; never lower than two lines.
    int text = 0;
    for (int i = 0; i < List_Status->count(); ++i)
        text = qMax(text, Status_Item_Delegate::Text_Height(List_Status, List_Status->item(i)->text()));
    const int needs = text + 2 * List_Status->frameWidth() + kStatusBarSpacing;
    const int high = qMax(Status_Bar_Least, qMin(needs, height() / 4));
    if (ui->statusBar->maximumHeight() != high)
        ui->statusBar->setMaximumHeight(high);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (List_Status && watched == List_Status->viewport() && event->type() == QEvent::Resize)
        Fit_Status_Bar();
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::sl_Show_Info_In_StatusBar(QString text, uchar codeErr)
{
    if (text.isEmpty())
        return;
    if (text == QLatin1String("C_L_E_A_R")) {
        List_Status->clear();
        Fit_Status_Bar();
        return;
    }
    if (Flag_Factory_Write && codeErr != 0)
        text = tr("ERROR default settings");
    auto *item = new QListWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    item->setToolTip(text);
    if (List_Status->count() == 0) {
        item->setSizeHint(QSize(kStatusFirstHeight, kStatusFirstHeight));
    } else {
        if (List_Status->count() == 1)
            List_Status->item(0)->setSizeHint(QSize(kStatusNextHeight, kStatusNextHeight));
        item->setSizeHint(QSize(kStatusNextHeight, kStatusNextHeight));
    }
    switch (codeErr) {
    case 0:
        item->setBackground(QColor(200, 255, 200));
        item->setForeground(Qt::black);
        break;
    case 1:
        item->setBackground(QColor(255, 200, 200));
        item->setForeground(Qt::black);
        break;
    case 2:
        item->setBackground(QColor(255, 255, 200));
        item->setForeground(Qt::black);
        break;
    default:
        item->setBackground(QColor(Qt::darkMagenta));
        item->setForeground(Qt::white);
        break;
    }
    List_Status->addItem(item);
    Fit_Status_Bar();
}
