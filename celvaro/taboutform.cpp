/*
 * Builds the whole about window in its constructor: first the labels and pictures, then a
 * two-column grid that places them, then the position over the parent.
 */
#include "celvaro/taboutform.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include "celvaro/celvaropictures.h"
#include "common/ui/screenfit.h"
#include "common/vcl/vcl.h"

using corvalde::vcl::named;

TAboutForm::TAboutForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("О программе Celvaro"));
    Label3 = named(new QLabel(QStringLiteral("Программное обеспечение"), this), QStringLiteral("Label3"));
    // Changing a copy of the label's own font keeps its family and size and adds only the two
    // styles.
    QFont f = Label3->font();
    f.setBold(true);
    f.setItalic(true);
    Label3->setFont(f);
    // The run of blanks pushes the device onto a line of its own.
    Label4 = named(new QLabel(QStringLiteral("для программирования:") + QString(32, QLatin1Char(' '))
                                  + QStringLiteral("УОО \"Brivon-VOD4\" всех исп. V2 (до 256 ШС)"),
                              this),
                   QStringLiteral("Label4"));
    Label4->setWordWrap(true);
    // The same 289 as the width of the picture below, so the wrapped text does not get narrower
    // than it.
    Label4->setMinimumWidth(289);
    imgVod4Dnlz = named(new QLabel(this), QStringLiteral("imgVod4Dnlz"));
    imgVod4Dnlz->setPixmap(CelvaroPictures::communicatorWithBlocks(QSize(289, 86)));
    Image1 = named(new QLabel(this), QStringLiteral("Image1"));
    Image1->setPixmap(CelvaroPictures::emblem(QSize(135, 150)));
    Panel1 = named(new QWidget(this), QStringLiteral("Panel1"));
    Label1 = named(new QLabel(QStringLiteral("Версия программы:"), Panel1), QStringLiteral("Label1"));
    lblVerPO = named(new QLabel(QStringLiteral("2.1.1"), Panel1), QStringLiteral("lblVerPO"));
    // The stretch at the end takes the spare width and keeps caption and version together on the
    // left.
    auto *panel = new QHBoxLayout(Panel1);
    panel->addWidget(Label1);
    panel->addWidget(lblVerPO);
    panel->addStretch(1);
    lblDatePO = named(new QLabel(QStringLiteral("от 06.2026 г."), this), QStringLiteral("lblDatePO"));
    Label5 = named(new QLabel(QStringLiteral("Разработчик: Corvalde"), this), QStringLiteral("Label5"));

    auto *grid = new QGridLayout(this);
    // The emblem spans rows 0 to 4 beside the texts; Label5 then takes row 5 across both columns.
    grid->addWidget(Image1, 0, 0, 5, 1, Qt::AlignTop);
    grid->addWidget(Label3, 0, 1);
    grid->addWidget(Label4, 1, 1);
    grid->addWidget(imgVod4Dnlz, 2, 1);
    grid->addWidget(Panel1, 3, 1);
    grid->addWidget(lblDatePO, 4, 1);
    grid->addWidget(Label5, 5, 0, 1, 2);
    // The layout holds the window at its size hint, so the user cannot resize it.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    corvalde::centreOver(this, parent);
}
