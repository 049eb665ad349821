/*
 * Builds a progress dialog's widgets at fixed pixel positions and fills in their texts. setupUi
 * creates each of them as a descendant of the given dialog, so Qt deletes them with it and the
 * member pointers only give access. The main texts, the bar and the abort button have set
 * geometries, while a grid inside frameStatus places the status rows and the close button. Texts
 * come from retranslateUi, which setupUi calls once the widgets exist.
 */
#include "nebrix/ui/waiting_form.h"

#include <QCoreApplication>
#include <QDialog>
#include <QGraphicsDropShadowEffect>

namespace {

// The font is part of the style sheet, and a style sheet's font wins over one given with setFont,
// so labels with this style ignore the dialog's font.
const char kStyleA[] = "color: rgb(255, 255, 255);\nbackground-color: transparent;\nfont: bold 18px \"Calibri\";";
const char kStyleB[] = "color: rgb(255, 255, 255);\nbackground-color: transparent;";

QLabel *textLabel(QWidget *parent, const char *name, const char *style, Qt::Alignment alignment)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setStyleSheet(QLatin1String(style));
    l->setAlignment(alignment);
    return l;
}

// Uses kStyleB because it names no font: the bold italic font set here would lose against a font
// in the style sheet.
QLabel *statusTitle(QWidget *parent, const char *name)
{
    QLabel *l = textLabel(parent, name, kStyleB, Qt::AlignLeft | Qt::AlignVCenter);
    QFont font(QStringLiteral("Calibri"), 12);
    font.setBold(true);
    font.setItalic(true);
    l->setFont(font);
    return l;
}

void dropShadow(QWidget *w)
{
    // A widget owns its graphics effect and holds one at a time, so each button needs its own; a
    // second call on the same widget replaces the first effect.
    auto *shadow = new QGraphicsDropShadowEffect(w);
    shadow->setOffset(3, 3);
    shadow->setBlurRadius(5);
    w->setGraphicsEffect(shadow);
}

} // namespace

void Ui_Waiting::setupUi(QDialog *Waiting)
{
    if (Waiting->objectName().isEmpty())
        Waiting->setObjectName(QStringLiteral("Waiting"));
    Waiting->resize(kWidth, kHeight);
    Waiting->setFont(QFont(QStringLiteral("Calibri"), 12));

    label = new QLabel(Waiting);
    label->setObjectName(QStringLiteral("label"));
    // The animation fills the dialog, as high as it is.
    label->setGeometry(QRect(0, 0, kWidth, kHeight));
    label->setFixedSize(kWidth, kHeight);
    label->setStyleSheet(QStringLiteral("background-color: rgb(165, 165, 165);"));

    labelMainText = textLabel(Waiting, "labelMainText", kStyleA, Qt::AlignCenter);
    // The text is centred in a box that starts at y -10 and is 41 high, so its middle lies near y
    // 10, above the bar at y 20. Where the box and the bar overlap, the bar is on top because it
    // is created later.
    labelMainText->setGeometry(QRect(0, -10, 501, 41));
    labelMainText->setWordWrap(true);

    labelTime = textLabel(Waiting, "labelTime", kStyleA, Qt::AlignCenter);
    labelTime->setGeometry(QRect(0, 40, 501, 31));
    labelTime->setWordWrap(true);

    frameStatus = new QFrame(Waiting);
    frameStatus->setObjectName(QStringLiteral("frameStatus"));
    frameStatus->setGeometry(QRect(0, 90, 501, 171));
    frameStatus->setFrameShape(QFrame::StyledPanel);
    frameStatus->setFrameShadow(QFrame::Raised);
    gridLayout = new QGridLayout(frameStatus);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    // The longest step and the longest outcome side by side within the frame.
    gridLayout->setContentsMargins(4, 4, 4, 4);
    gridLayout->setHorizontalSpacing(4);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    labelStatus = statusTitle(frameStatus, "labelStatus");
    labelStatusRead1 = textLabel(frameStatus, "labelStatusRead1", kStyleA, right);
    labelStatus_2 = statusTitle(frameStatus, "labelStatus_2");
    labelStatusRead2 = textLabel(frameStatus, "labelStatusRead2", kStyleA, right);
    labelStatus_3 = statusTitle(frameStatus, "labelStatus_3");
    labelStatusRead3 = textLabel(frameStatus, "labelStatusRead3", kStyleA, right);
    labelStatus_4 = statusTitle(frameStatus, "labelStatus_4");
    labelStatusRead4 = textLabel(frameStatus, "labelStatusRead4", kStyleA, right);
    // Four grid columns: a title spans columns 0 and 1, its outcome columns 2 and 3. The last
    // outcome takes column 3 alone.
    gridLayout->addWidget(labelStatus, 0, 0, 1, 2);
    gridLayout->addWidget(labelStatusRead1, 0, 2, 1, 2);
    gridLayout->addWidget(labelStatus_2, 1, 0, 1, 2);
    gridLayout->addWidget(labelStatusRead2, 1, 2, 1, 2);
    gridLayout->addWidget(labelStatus_3, 2, 0, 1, 2);
    gridLayout->addWidget(labelStatusRead3, 2, 2, 1, 2);
    gridLayout->addWidget(labelStatus_4, 3, 0, 1, 2);
    gridLayout->addWidget(labelStatusRead4, 3, 3, 1, 1);
    pushButtonClose = new QPushButton(frameStatus);
    pushButtonClose->setObjectName(QStringLiteral("pushButtonClose"));
    pushButtonClose->setMinimumHeight(25);
    dropShadow(pushButtonClose);
    gridLayout->addWidget(pushButtonClose, 10, 1, 1, 2);

    QFont bigger(QStringLiteral("Calibri"), 14);
    progressBar = new QProgressBar(Waiting);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setGeometry(QRect(17, 20, 471, 21));
    progressBar->setFont(bigger);
    // With the format %p% the bar shows the share of this range: a value of 865 out of 1729 reads
    // as 50%.
    progressBar->setRange(0, kProgressMaximum);
    progressBar->setValue(0);
    progressBar->setAlignment(Qt::AlignCenter);
    progressBar->setFormat(QStringLiteral("%p%"));

    pushButtonAbort = new QPushButton(Waiting);
    pushButtonAbort->setObjectName(QStringLiteral("pushButtonAbort"));
    pushButtonAbort->setGeometry(QRect(190, 70, 121, 21));
    pushButtonAbort->setFont(bigger);
    // Keeps Enter pressed elsewhere in the dialog from triggering the abort.
    pushButtonAbort->setAutoDefault(false);
    dropShadow(pushButtonAbort);

    label->lower();

    retranslateUi(Waiting);
    // Finds the children by object name, so it has to run after they are named; a child added
    // later is not connected by this call.
    QMetaObject::connectSlotsByName(Waiting);
}

// Needs the pointers that setupUi sets. A further call puts the starting texts back over whatever
// the labels have shown since, the four outcomes included.
void Ui_Waiting::retranslateUi(QDialog *Waiting)
{
    Waiting->setWindowTitle(QCoreApplication::translate("Waiting", "Dialog"));
    label->setText(QString());
    labelMainText->setText(QCoreApplication::translate("Waiting", "Подождите...  "));
    labelTime->setText(QCoreApplication::translate("Waiting", "Время"));
    labelStatus->setText(QCoreApplication::translate("Waiting", "Чтение информации о плате питания:"));
    labelStatusRead1->setText(QCoreApplication::translate("Waiting", "Завершено"));
    labelStatus_2->setText(QCoreApplication::translate("Waiting", "Чтение информации о расходных материалах:"));
    labelStatusRead2->setText(QCoreApplication::translate("Waiting", "Ошибка (нет данных)"));
    labelStatus_3->setText(QCoreApplication::translate("Waiting", "Чтение конфигурации:"));
    labelStatusRead3->setText(QCoreApplication::translate("Waiting", "В процессе..."));
    labelStatus_4->setText(QCoreApplication::translate("Waiting", "Чтение журнала событий:"));
    labelStatusRead4->setText(QCoreApplication::translate("Waiting", "---"));
    pushButtonClose->setText(QCoreApplication::translate("Waiting", "Готово"));
    pushButtonAbort->setText(QCoreApplication::translate("Waiting", "Прервать"));
}
