/*
 * Builds a reusable message dialog whose label starts empty, so the caller sets the text before
 * exec().
 */
#include "sentrel/forms/tfrmwarning.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/ui/screenfit.h"

TfrmWarning::TfrmWarning(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmWarning"));
    setWindowTitle(QStringLiteral("ВНИМАНИЕ!"));
    // These flags replace the earlier ones, so Qt::Dialog is repeated; CustomizeWindowHint drops
    // the default title bar buttons, leaving the close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    lblMessages = new QLabel(this);
    lblMessages->setObjectName(QStringLiteral("lblMessages"));
    lblMessages->setWordWrap(true);
    lblMessages->setMinimumWidth(300);
    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblMessages);
    layout->addWidget(ButtonOK, 0, Qt::AlignHCenter);
    // Raises the dialog's minimum size with its content, so a longer message is not squeezed.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    corvalde::centreOver(this, parent);
}
