/*
 * Builds the upload dialog's widgets at fixed places in a window of fixed size, then sets their
 * texts and wires the slots by name. Loading calls setupUi from its constructor and later changes
 * texts, colours and button places as the upload runs.
 */
#include "nebrix/ui/loading_form.h"

#include <QCoreApplication>
#include <QDialog>

namespace {

QFont calibri(bool bold)
{
    QFont font(QStringLiteral("Calibri"), 12);
    font.setBold(bold);
    return font;
}

} // namespace

void Ui_Loading::setupUi(QDialog *Loading)
{
    if (Loading->objectName().isEmpty())
        Loading->setObjectName(QStringLiteral("Loading"));
    Loading->resize(kWidth, kHeight);
    // Equal minimum and maximum sizes stop the user from resizing the dialog; there is no layout
    // to move the widgets.
    Loading->setMinimumSize(QSize(kWidth, kHeight));
    Loading->setMaximumSize(QSize(kWidth, kHeight));
    Loading->setStyleSheet(QString());

    progressBar = new QProgressBar(Loading);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setGeometry(QRect(10, 96, 381, 71));
    progressBar->setFont(calibri(false));
    progressBar->setTextVisible(true);

    ButtonAbort = new QPushButton(Loading);
    ButtonAbort->setObjectName(QStringLiteral("ButtonAbort"));
    ButtonAbort->setGeometry(QRect(230, 200, 121, 51));
    ButtonAbort->setFont(calibri(false));
    // Without auto-default, Enter does not press this button.
    ButtonAbort->setAutoDefault(false);

    labelFileName = new QLabel(Loading);
    labelFileName->setObjectName(QStringLiteral("labelFileName"));
    labelFileName->setGeometry(QRect(10, 10, 381, 81));
    QFont nameFont(QStringLiteral("Calibri"));
    nameFont.setBold(true);
    labelFileName->setFont(nameFont);
    // The font given in the style sheet wins over the one from setFont.
    labelFileName->setStyleSheet(QStringLiteral(
        "color: rgb(255, 255, 255);\nbackground-color: transparent;\nfont: bold 16px \"Calibri\";"));
    labelFileName->setAlignment(Qt::AlignCenter);
    labelFileName->setWordWrap(true);

    ButtonRepeat = new QPushButton(Loading);
    ButtonRepeat->setObjectName(QStringLiteral("ButtonRepeat"));
    // Loading places the abort button from this rectangle: x 80 to 331 during a run, x 211 after
    // an error. A move here shifts both buttons.
    ButtonRepeat->setGeometry(QRect(80, 200, 121, 51));
    ButtonRepeat->setFont(calibri(false));
    ButtonRepeat->setAutoDefault(false);

    label = new QLabel(Loading);
    label->setObjectName(QStringLiteral("label"));
    // The animation fills the dialog: its middle shows, as the picture is wider.
    label->setGeometry(QRect(0, 0, kWidth, kHeight));
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("background-color: rgb(165, 166, 152)"));

    labelTamper = new QLabel(Loading);
    labelTamper->setObjectName(QStringLiteral("labelTamper"));
    // Fits between the bar, whose last row is y 166, and the buttons at y 200.
    labelTamper->setGeometry(QRect(10, 168, 381, 21));
    labelTamper->setFont(calibri(true));
    labelTamper->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 255);\ncolor: rgb(255, 0, 0);"));
    labelTamper->setAlignment(Qt::AlignCenter);

    // The animation lies under everything else.
    label->lower();

    retranslateUi(Loading);
    // Needs the children and their object names in place: on_ButtonAbort_clicked is found through
    // the name ButtonAbort. Renaming one without the other leaves the button unconnected.
    QMetaObject::connectSlotsByName(Loading);
}

void Ui_Loading::retranslateUi(QDialog *Loading)
{
    Loading->setWindowTitle(QCoreApplication::translate("Loading", "Dialog"));
    ButtonAbort->setText(QCoreApplication::translate("Loading", "Завершить/прервать"));
    labelFileName->setText(QCoreApplication::translate("Loading", "Имя файла"));
    ButtonRepeat->setText(QCoreApplication::translate("Loading", "Повторить"));
    // setText clears what a label shows, a movie included, so the movie has to be set after this.
    label->setText(QString());
    labelTamper->setText(QCoreApplication::translate("Loading", "Отпустите кнопку \"TAMPER\""));
}
