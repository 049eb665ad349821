// The configuration page's controls, the loading of a read configuration
// block, and the read, write and factory reset of that block.

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "common/ui/dialogs.h"
#include "nebrix/data/datainformation.h"
#include "nebrix/ui/mainwindow.h"
#include "nebrix/ui/mainwindow_form.h"
#include "nebrix/ui/timetablerow.h"
#include "nebrix/ui/waiting.h"
#include "nebrix/ui/widgets/circlespinbox.h"

using corvalde::Dialogs;

namespace {

// Marks a custom duration of 0, which checkConfigurationToWrite refuses.
const QString kSpinInvalid = QStringLiteral(
    "QSpinBox{background-color: red; color: yellow;} QSpinBox::!enabled{ background-color: rgb(204, 204, 204); "
    "color: rgb(120,120,120);}");
const QString kSpinNormal = QStringLiteral(
    "QSpinBox{background-color: white; color: black;} QSpinBox::!enabled{ background-color: rgb(204, 204, 204); "
    "color: rgb(120,120,120);}");

// Selects the item of exactly this text; an unknown text keeps the selection.
void selectText(QComboBox *box, const QString &text)
{
    const int index = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        box->setCurrentIndex(index);
}

} // namespace

// Decided by the translated text, not by an index: the item in the form must stay equal to this
// string, as must the one compared in on_comboBoxDuration_currentIndexChanged.
bool MainWindow::isCustomDuration() const
{
    return ui->comboBoxDuration->currentText() == tr("Пользовательский");
}

// The two figures are two and four times the seconds: 10 seconds give 20 and 40 cubic metres.
QString MainWindow::durationHint(int seconds) const
{
    return QStringLiteral("%1\n(%3%2 / %4%2)")
        .arg(tr("Ориентировочно!"), tr("м³"), QString::number(2 * seconds), QString::number(4 * seconds));
}

// The result 1 stands for the first answer in the list; whatever else comes back counts as a no.
bool MainWindow::askYesNo(const QString &title, const QString &text)
{
    return Dialogs::instance().choice(this, title, text, {tr("Да"), tr("Нет")}, 2) == 1;
}

// ---- Loading a read block ----

void MainWindow::sl_setConfiguration(QByteArray block)
{
    // Parsing comes first, because the getters below read what it stored in dataInformation.
    dataInformation->parseConfiguration(block);
    ui->labelTimeChangedConfig->setText(dataInformation->getWriteTimeText());
    // Choosing the custom item puts 1 into the spin box through the combo box's handler, so the
    // block's own value has to be set after this line.
    selectText(ui->comboBoxDuration, dataInformation->getDurationText());
    if (isCustomDuration()) {
        const int v = dataInformation->getDurationValue();
        if (v == 0) {
            // Below the circle the 0 would be the wrap sentinel and turn into 160.
            spinBoxDurationCircle->setCircleMinimum(0);
            spinBoxDurationCircle->setValue(0);
            // Called directly because setValue(0) emits no change when the box already holds 0,
            // and the invalid marking would then be missing.
            sl_spinBoxDuration_valueChanged(0);
        } else if (v <= kMaxCustomDuration) {
            spinBoxDurationCircle->setValue(v);
        } else {
            // Runs from the event loop after this method has returned, so the message box does not
            // hold up the loading of the remaining fields.
            QTimer::singleShot(kOutOfRangeNoticeDelay, this, [this] {
                spinBoxDurationCircle->setCircleMinimum(0);
                spinBoxDurationCircle->setValue(0);
                Dialogs::instance().message(
                    this, Dialogs::Icon::Critical, tr("Ошибка пользовательского режима"),
                    tr("В приборе содержится некорректное значение пользовательского режима (=%1 сек.)\n"
                       "Установите корректное значение (от %2 до %3 сек.)")
                        .arg(dataInformation->getDurationValue())
                        .arg(1)
                        .arg(kMaxCustomDuration));
            });
        }
    }
    selectText(ui->comboBoxOutput, dataInformation->getOutputModeText());
    // The first flag is the configuration's, the second the timetable's. In the child mode they
    // feed showDeviceWarnings and keep the read buttons disabled in setDeviceControlsEnabled.
    const QPair<bool, bool> notWritten = dataInformation->getNotWrittenFlags();
    configNotWritten = notWritten.first;
    timetableNotWritten = notWritten.second;
    ui->spinMinTimeAlarm->setValue(dataInformation->getMinAlarmTime());
    selectText(ui->comboBoxRelay1, dataInformation->getRelay1ModeText());
    selectText(ui->comboBoxRelay2, dataInformation->getRelay2ModeText());
    ui->pushButtonEnableTT->setChecked(dataInformation->isTimeTableEnabled());
    ui->pushButtonTurbo->setChecked(dataInformation->isTurbo());
    ui->pushButtonECO->setChecked(dataInformation->isEco());
    ui->pushButtonMute->setChecked(dataInformation->isMute());
    // setChecked emits no clicked signal, so the captions and the duration frame are brought in
    // line here. The write takes the switch states from those captions.
    sl_pushButtonDIP_clicked(false);
    loadTimeTableRows();
    // Comes last, when the controls and the timetable rows already hold the block's values.
    takeSnapshot();
}

// ---- The controls ----

void MainWindow::on_comboBoxDuration_currentIndexChanged(const QString &text)
{
    // The form's own notices come before the spin box exists.
    if (text.isEmpty() || !spinBoxDurationCircle)
        return;
    if (text == tr("Пользовательский")) {
        spinBoxDurationCircle->show();
        spinBoxDurationCircle->setValue(1);
        // A box that already holds 1 emits no change on setValue(1); the direct call still fills
        // in the hint and the normal style.
        sl_spinBoxDuration_valueChanged(1);
        return;
    }
    // A 0 left by a rejected value must not stay in the hidden box: the write passes the box's
    // value along for fixed durations too.
    if (spinBoxDurationCircle->value() == 0)
        spinBoxDurationCircle->setValue(1);
    spinBoxDurationCircle->hide();
    ui->labelSecConvert->clear();
}

// Here 0 stands for an invalid value and is marked as such; another value restores the hint and
// the normal look.
void MainWindow::sl_spinBoxDuration_valueChanged(int value)
{
    if (value == 0) {
        ui->labelSecConvert->setText(tr("Некорректное\nзначение!!!"));
        spinBoxDurationCircle->setStyleSheet(kSpinInvalid);
        return;
    }
    // With a real value in place the circle starts at 1 again, so stepping no longer stops at 0.
    spinBoxDurationCircle->setCircleMinimum(1);
    ui->labelSecConvert->setText(durationHint(value));
    // Compared first, so that the style sheet is not set anew at each step of the value.
    if (spinBoxDurationCircle->styleSheet() != kSpinNormal)
        spinBoxDurationCircle->setStyleSheet(kSpinNormal);
}

void MainWindow::sl_pushButtonDIP_clicked(bool)
{
    // These captions are more than display: sl_pushButtonWriteConfig_clicked compares them with
    // the same "on" text to get the states.
    for (QPushButton *b : {ui->pushButtonTurbo, ui->pushButtonECO, ui->pushButtonMute, ui->pushButtonEnableTT})
        b->setText(b->isChecked() ? tr("Включено") : tr("Выключено"));
    // Turbo overrides the duration: its frame is locked and the hint replaced. Switching Turbo off
    // unlocks the frame and, for a custom duration, works the hint out again.
    if (ui->pushButtonTurbo->isChecked()) {
        ui->frameDuration->setEnabled(false);
        ui->labelSecConvert->setText(tr("Включен режим\n\"Turbo\"!"));
        return;
    }
    ui->frameDuration->setEnabled(true);
    ui->labelSecConvert->clear();
    if (isCustomDuration())
        sl_spinBoxDuration_valueChanged(spinBoxDurationCircle->value());
}

// A change takes effect only when the configuration is written.
void MainWindow::on_comboBoxOutput_currentIndexChanged(const QString &) {}
void MainWindow::on_comboBoxRelay1_currentIndexChanged(const QString &) {}
void MainWindow::on_comboBoxRelay2_currentIndexChanged(const QString &) {}

void MainWindow::sl_pushButtonReadAll_clicked()
{
    waiting->startReadAll();
}

// ---- Read, write, factory reset ----

void MainWindow::sl_pushButtonReadConfig_clicked(bool autoRead)
{
    if (!autoRead) {
        // Both read buttons fetch the same block, and loading it replaces the settings and the
        // timetable alike; only the question differs. Without a sender the configuration text is
        // used.
        const QString text = sender() == ui->pushButtonReadTimeTable
            ? tr("Выставленное расписание будет заменено на считанное из прибора.\nПродолжить?")
            : tr("Выставленные параметры конфигурации будут заменены на считанные из прибора.\nПродолжить?");
        if (!askYesNo(tr("Предупреждение"), text))
            return;
    }
    // While this is set, sl_1SecTimeOut sends nothing, so the poll does not mix its requests into
    // the exchange.
    isBusy = true;
    waiting->startReadConfiguration();
    isBusy = false;
}

// Returns 0 when the page may be written, 1 for a wrong timetable row, 2 for a wrong setting, 3
// for too many rows. The first failure found in that order decides which message the caller shows.
int MainWindow::checkConfigurationToWrite()
{
    // Every row is checked again: a loaded row shown red blocks as it looks.
    bool rowsWrong = false;
    for (TimeTableRow *row : timeTableRows) {
        checkTimeTableRow(row, -1);
        rowsWrong = rowsWrong || row->dateError || row->timeError;
    }
    if (rowsWrong)
        return 1;
    // An empty text means that nothing is selected, so there is no mode to pack.
    for (QComboBox *box : {ui->comboBoxDuration, ui->comboBoxOutput, ui->comboBoxRelay1, ui->comboBoxRelay2}) {
        if (box->currentText().isEmpty())
            return 2;
    }
    // The page marks a custom duration outside its circle invalid: it is not written as it stands.
    const int seconds = spinBoxDurationCircle->value();
    // The 0 left after an out-of-range block ends here with 2. For a fixed duration the spin box
    // is not judged.
    if (isCustomDuration() && (seconds < 1 || seconds > kMaxCustomDuration))
        return 2;
    if (timeTableRows.size() > kMaxTimeTableRows)
        return 3;
    return 0;
}

// Checks the page, passes the DIP gate, then hands the settings over and starts the write. False
// means that no write was started; true does not tell whether the device accepted it.
bool MainWindow::sl_pushButtonWriteConfig_clicked()
{
    const int check = checkConfigurationToWrite();
    if (check != 0) {
        // Cleared on each refusal, so the flag does not stay set for a later write.
        waiting->closeAfterWrite = false;
        if (check == 1)
            Dialogs::instance().message(
                this, Dialogs::Icon::Critical, tr("Запись расписания"),
                tr("В выставленном расписании присуствуют ошибки\nРекомендация: попробуйте исправить ошибки в "
                   "расписании (выделены красным цветом) и повторите операцию"));
        else if (check == 2)
            Dialogs::instance().message(
                this, Dialogs::Icon::Critical, tr("Запись конфигурации"),
                tr("В выставленной конфигурации присуствуют ошибки\nРекомендация: попробуйте исправить ошибки в "
                   "конфигурации (выделены красным цветом) и повторите операцию"));
        else
            Dialogs::instance().message(
                this, Dialogs::Icon::Critical, tr("Запись расписания"),
                tr("Недопустимое количество записей в расписании\nРекомендация: попробуйте уменьшить количество "
                   "записей в расписании до %1 и повторите операцию")
                    .arg(kMaxTimeTableRows));
        return false;
    }
    if (!dipGate(false)) {
        waiting->closeAfterWrite = false;
        return false;
    }
    // sl_pushButtonDefault_clicked sets this flag before its gate, so it can still be true from a
    // reset that was cancelled there.
    waiting->setFactoryReset(false);
    isBusy = true;
    const QString on = tr("Включено");
    dataInformation->setConfigurationToWrite(
        ui->comboBoxDuration->currentText(), quint8(spinBoxDurationCircle->value()), ui->comboBoxOutput->currentText(),
        ui->comboBoxRelay1->currentText(), ui->comboBoxRelay2->currentText(), quint8(ui->spinMinTimeAlarm->value()),
        ui->pushButtonEnableTT->text() == on, ui->pushButtonTurbo->text() == on, ui->pushButtonECO->text() == on,
        ui->pushButtonMute->text() == on);
    // Settings and rows are gathered before packConfiguration builds the block to send.
    collectTimeTableRows();
    waiting->startWriteConfiguration(dataInformation->packConfiguration());
    isBusy = false;
    return true;
}

// Unlike the normal write, this neither checks nor collects the page: the block comes from
// packDefaultConfiguration, so errors on the page do not prevent a reset.
void MainWindow::sl_pushButtonDefault_clicked()
{
    if (!askYesNo(tr("Заводские настройки"),
                  tr("Вы действительно хотите сбросить прибор до заводских настроек? (Измененные параметры "
                     "конфигурации и расписание могут быть потеряны)")))
        return;
    waiting->setFactoryReset(true);
    if (!dipGate(true))
        return;
    isBusy = true;
    waiting->startWriteConfiguration(dataInformation->packDefaultConfiguration());
    isBusy = false;
}
