// The makers the main window's form builds its controls with.
#include "nebrix/ui/mainwindow_form.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSpacerItem>

// Makes single controls with shared settings, so that the page builders only have to place them.
// The more specific label and button makers start from makeLabel and makeButton and add sizes or
// behaviour. Widgets belong to the parent passed in, while spacers have no parent and belong to
// the layout they are added to.
QLabel *Ui_MainWindow::makeLabel(QWidget *parent, const char *name, Qt::Alignment alignment)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setAlignment(alignment);
    return l;
}

QLabel *Ui_MainWindow::caption(QWidget *parent, const char *name)
{
    return makeLabel(parent, name, Qt::AlignRight | Qt::AlignVCenter);
}

// Equal minimum and maximum fix the height at 28 and leave the width free.
QLabel *Ui_MainWindow::sectionTitle(QWidget *parent, const char *name)
{
    QLabel *l = makeLabel(parent, name, Qt::AlignCenter);
    l->setMinimumHeight(28);
    l->setMaximumHeight(28);
    return l;
}

// The image is stretched to fill the label inside the margin, without keeping its proportions. A
// path that cannot be loaded gives a null pixmap and so an empty label, not an error.
QLabel *Ui_MainWindow::picture(QWidget *parent, const char *name, const QString &path, int margin)
{
    QLabel *l = makeLabel(parent, name, Qt::AlignCenter);
    l->setPixmap(QPixmap(path));
    l->setScaledContents(true);
    l->setMargin(margin);
    return l;
}

// Without styled the frame keeps QFrame's default of no border and serves only to group controls.
QFrame *Ui_MainWindow::makeFrame(QWidget *parent, const char *name, bool styled)
{
    auto *f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    if (styled) {
        f->setFrameShape(QFrame::StyledPanel);
        f->setFrameShadow(QFrame::Raised);
    }
    return f;
}

QPushButton *Ui_MainWindow::makeButton(QWidget *parent, const char *name)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// The height is fixed, while the width starts at 200 and may grow.
QPushButton *Ui_MainWindow::pageButton(QWidget *parent, const char *name, int height)
{
    QPushButton *b = makeButton(parent, name);
    b->setMinimumSize(200, height);
    b->setMaximumHeight(height);
    return b;
}

QPushButton *Ui_MainWindow::switchButton(QWidget *parent, const char *name)
{
    QPushButton *b = makeButton(parent, name);
    b->setCheckable(true);
    b->setChecked(false);
    b->setMinimumSize(100, 27);
    b->setMaximumWidth(100);
    return b;
}

QComboBox *Ui_MainWindow::optionBox(QWidget *parent, const char *name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    // Neither Tab nor a click moves the keyboard focus to the box.
    c->setFocusPolicy(Qt::NoFocus);
    return c;
}

// Passing the parent installs the grid as that widget's layout. A widget holds only one, so call
// this once per widget.
QGridLayout *Ui_MainWindow::grid(QWidget *parent, const char *name)
{
    auto *g = new QGridLayout(parent);
    g->setObjectName(QLatin1String(name));
    return g;
}

// Returns a new item on each call, as a layout owns the spacers added to it.
QSpacerItem *Ui_MainWindow::hSpacer()
{
    return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

QSpacerItem *Ui_MainWindow::vSpacer()
{
    return new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
}
