/*
 * Builds the "about" dialog once in its constructor: fixed texts and an icon in a grid, with no
 * state and no slots of its own. The object names let style sheets and findChild reach single
 * labels.
 */
#include "sentrel/ui/taboutform.h"

#include <QGridLayout>
#include <QLabel>
#include <QStyle>

#include "common/ui/screenfit.h"

TAboutForm::TAboutForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("О программе Sentrel"));
    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("ProgramIcon"));
    // Drawn from the current style, so no picture file is needed.
    icon->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(48, 48));
    auto *title = new QLabel(QStringLiteral("Программное обеспечение"), this);
    auto *devices = new QLabel(
        QStringLiteral("для настройки приборов: Brivon 11 исполнений А и Б с версии ПО 3.0 и исполнений GSM "
                       "и NB-IoT; Brivon 14 с версии ПО 3.0 и исполнений GSM, NB-IoT и без модема; Brivon 15; "
                       "коммуникаторов Brivon-VOD4 всех модификаций"),
        this);
    devices->setObjectName(QStringLiteral("LabelDevices"));
    devices->setWordWrap(true);
    // A wrapping label can shrink to a narrow, tall column; the minimum width keeps the long
    // device list readable.
    devices->setMinimumWidth(360);
    auto *maker = new QLabel(QStringLiteral("Разработчик: Corvalde"), this);
    auto *version = new QLabel(QStringLiteral("Версия программы:"), this);
    auto *versionValue = new QLabel(QStringLiteral("2.0.1"), this);
    versionValue->setObjectName(QStringLiteral("LabelVersion"));
    auto *date = new QLabel(QStringLiteral("от 01.2026 г."), this);
    auto *layout = new QGridLayout(this);
    // Spans the three text rows beside it, aligned to the top.
    layout->addWidget(icon, 0, 0, 3, 1, Qt::AlignTop);
    layout->addWidget(title, 0, 1, 1, 2);
    layout->addWidget(devices, 1, 1, 1, 2);
    layout->addWidget(maker, 2, 1, 1, 2);
    layout->addWidget(version, 3, 1);
    layout->addWidget(versionValue, 3, 2);
    layout->addWidget(date, 4, 2);
    // Ties the dialog to its size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Comes last, when the content that decides the dialog's size is in place.
    corvalde::centreOver(this, parent);
}
