/*
 * Shows a fixed set of status lines, each with its own text and background colour. The constructor
 * collects the labels by name into statusLabels, which the setters then index from zero; the
 * window follows the size its labels need.
 */
#include "varnock/ui/additionalstatusdialog.h"

#include <QLayout>

#include "common/ui/screenfit.h"
#include "ui_additionalstatusdialog.h"

AdditionalStatusDialog::AdditionalStatusDialog(QWidget *parent) : QDialog(parent), ui(new Ui::AdditionalStatusDialog)
{
    ui->setupUi(this);
    // Not resizable by the user; grows only so far as its texts need.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    for (int i = 0; i < kLines; ++i) {
        statusLabels[size_t(i)] = findChild<QLabel *>(QStringLiteral("StatusLabel_%1").arg(i + 1));
        Q_ASSERT(statusLabels[size_t(i)]);
    }
    clearAdditionalStatus();
    corvalde::centreOver(this, parent);
}

AdditionalStatusDialog::~AdditionalStatusDialog()
{
    // Frees only the form object; the widgets are children of the dialog.
    delete ui;
}

// Makes at most one break, at the last space that keeps the first line within kLineLength. A text
// without such a space gets a line break inserted, so no character is lost.
QString AdditionalStatusDialog::brokenText(QString text)
{
    if (text.size() <= kLineLength)
        return text;
    for (int i = kLineLength; i >= 1; --i) {
        if (text.at(i).isSpace()) {
            text[i] = QLatin1Char('\n');
            return text;
        }
    }
    text.insert(kLineLength + 1, QLatin1Char('\n'));
    return text;
}

void AdditionalStatusDialog::setCountAdditionalStatus(uchar countStatus)
{
    // A count of 0 shows all lines; 2 shows the first two.
    for (int i = 0; i < kLines; ++i)
        statusLabels[size_t(i)]->setVisible(countStatus == 0 || i < countStatus);
}

void AdditionalStatusDialog::setAdditionalStatus(uchar index, QString text, QColor color)
{
    if (index >= kLines)
        return;
    QLabel *label = statusLabels[index];
    label->setText(brokenText(text));
    // Measured after setText(), so that a long text widens the label.
    label->setMinimumWidth(qMax(kLineWidth, label->sizeHint().width()));
    label->setStyleSheet(QStringLiteral("background-color: rgba(%1,%2,%3,%4)")
                             .arg(color.red())
                             .arg(color.green())
                             .arg(color.blue())
                             .arg(color.alpha()));
}

void AdditionalStatusDialog::clearAdditionalStatus()
{
    for (QLabel *label : statusLabels) {
        label->clear();
        label->setMinimumWidth(kLineWidth);
        label->setStyleSheet(QString());
    }
}
