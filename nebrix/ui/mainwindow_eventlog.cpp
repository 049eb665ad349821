// The event-log page: reading the log, the filter and its reset, the row
// count and filter state, the outcome messages of the log operations, and
// the saving of the log into a file.

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QHeaderView>
#include <QMenu>

#include "common/core/workerthread.h"
#include "common/ui/dialogs.h"
#include "nebrix/data/logcsvexport.h"
#include "nebrix/data/modelfortableview.h"
#include "nebrix/ui/filterbynameevent.h"
#include "nebrix/ui/mainwindow.h"
#include "nebrix/ui/mainwindow_form.h"
#include "nebrix/ui/waiting.h"
#include "nebrix/ui/whilewaiting.h"

namespace {

// Columns 0 to 8 have their width and hidden state carried over while the view has no model.
// kEventColumn must stay below this count, because detachLogModel writes to that index of the list
// it has just filled.
constexpr int kLogColumns = 9;
constexpr int kEventColumn = 7;
constexpr int kEventColumnWidth = 100; // the header stretches it again
constexpr int kLogTab = 2;

} // namespace

// Makes every connection before the thread starts, so no signal of the worker can go unheard.
void MainWindow::startLogSaving()
{
    auto *worker = new WhileWaiting();
    // The blocking connection below needs the worker to live in another thread than the window:
    // within one thread Qt would deadlock on it. It also keeps the emitter's bool alive until the
    // slot has written its result there.
    whileWaiting = worker;
    connect(waiting, &Waiting::sig_saveLogToFile, worker, &WhileWaiting::sl_SaveLog);
    // The writer reads the widgets and the view: it runs here while the worker waits.
    connect(worker, &WhileWaiting::sig_directSaveLog, this, &MainWindow::sl_saveAsCSV, Qt::BlockingQueuedConnection);
    connect(worker, &WhileWaiting::sig_SaveLogComplete, waiting, &Waiting::sl_SaveCompleted);
    threadWhileWaiting = startWhileWaitingThread(worker);
}

// ---- The view and the model ----

void MainWindow::detachLogModel()
{
    // Call it while the view still has its model: a header without sections reports width 0, and
    // that would be saved as the layout.
    QTableView *view = ui->tableViewLog;
    savedColumnWidths.clear();
    savedColumnHidden.clear();
    for (int column = 0; column < kLogColumns; ++column) {
        savedColumnWidths.append(view->columnWidth(column));
        savedColumnHidden.append(view->isColumnHidden(column));
    }
    // The live width of this column is the stretched one, so the fixed 100 is stored in its place.
    savedColumnWidths[kEventColumn] = kEventColumnWidth;
    // Must follow the loop, since the header loses its sections along with the model.
    view->setModel(nullptr);
    ui->labelRowCountTable->setText(QString());
    ui->labelFilterStatus->setText(QString());
    debugLine(QStringLiteral("Model is Reset"));
}

void MainWindow::attachLogModel()
{
    QTableView *view = ui->tableViewLog;
    view->setModel(logModel);
    // Before the first detachLogModel the saved lists are empty and the columns keep the widths
    // the view gives them. Both lists are filled in step, so one size check covers the two.
    for (int column = 0; column < kLogColumns && column < savedColumnWidths.size(); ++column) {
        view->setColumnWidth(column, savedColumnWidths.at(column));
        view->setColumnHidden(column, savedColumnHidden.at(column));
    }
    debugLine(QStringLiteral("Model is Set"));
}

// Ends a re-query: it fills the two labels that detachLogModel emptied and puts the model back. A
// count of 120 is shown as the caption followed by "- 120".
void MainWindow::sl_setStatusLog(int count, bool filter)
{
    ui->labelRowCountTable->setText(QStringLiteral("%1 - %2").arg(tr("Количество строк в журнале")).arg(count));
    if (filter) {
        ui->labelFilterStatus->setText(tr("Применяются фильтры данных"));
        ui->labelFilterStatus->setStyleSheet(QStringLiteral("color: red"));
    } else {
        ui->labelFilterStatus->setText(tr("Фильтры данных не установлены"));
        ui->labelFilterStatus->setStyleSheet(QStringLiteral("color: green"));
    }
    attachLogModel();
}

void MainWindow::sl_ShowMessageForLogEvents(QStringList mess)
{
    // Entry 0 selects the icon, entries 1 and 2 are passed on as the texts; a shorter list is
    // dropped, as at(2) would be out of range.
    if (mess.size() < 3)
        return;
    using Icon = corvalde::Dialogs::Icon;
    // Any word other than these two gives the information icon.
    const Icon icon = mess.at(0) == QLatin1String("Critical")  ? Icon::Critical
                      : mess.at(0) == QLatin1String("Warning") ? Icon::Warning
                                                               : Icon::Information;
    // The mere presence of a fourth entry selects the box that closes by itself; its content is
    // not read.
    if (mess.size() > 3)
        corvalde::Dialogs::instance().timedMessage(this, icon, mess.at(1), mess.at(2), kSelfClosingBox);
    else
        corvalde::Dialogs::instance().message(this, icon, mess.at(1), mess.at(2));
}

// ---- Reading, filter and reset ----
// Each re-query runs from detachLogModel to the sl_setStatusLog that ends it.
// Waiting refuses a start while another operation runs: the view then keeps
// its model, else it would stay empty with no end to come.

void MainWindow::on_pushButtonReadLog_clicked()
{
    if (waiting->isBusy())
        return;
    detachLogModel();
    waiting->startReadEventLog(false);
}

void MainWindow::on_tabWidget_currentChanged()
{
    // The form's set-up changes the tab before the window's objects exist.
    if (ashMode || !waiting)
        return;
    // The log is read without a click when tab 2 is current, the device time holds no "---"
    // placeholder and waiting still reports the log as never read. Later visits to the tab then
    // leave the view as it is.
    if (!ui->labelDeviceTime->text().contains(QLatin1String("---")) && ui->tabWidget->currentIndex() == kLogTab
        && waiting->isLogNeverRead())
        on_pushButtonReadLog_clicked();
}

void MainWindow::on_pushButtonSettingEventFilter_clicked()
{
    const int result = filterDialog->exec();
    // Read after exec returns, whatever the result, so the labels follow the dialog's present
    // state; the query itself is run for result 0 alone.
    const QStringList description = filterDialog->getFilterDescription();
    if (description.isEmpty()) {
        ui->label_NoSelection->show();
        ui->label_SelectionEvents->hide();
    } else {
        QString text;
        for (const QString &item : description)
            text += QStringLiteral("%1 ").arg(item);
        ui->label_SelectionEvents->setText(text);
        ui->label_NoSelection->hide();
        ui->label_SelectionEvents->show();
    }
    if (result == 0)
        sl_RunFilter();
}

// Joins one condition for each criterion in use. Codes 3 and 7, no date interval and a daily
// interval of 3600 to 7200 give "(Code_Event IN (3, 7)) AND (UnixTime BETWEEN 3600 AND 7200)".
void MainWindow::sl_RunFilter()
{
    // Numbers only: the codes and bounds are the dialog's own values.
    QStringList clauses;
    const QStringList codes = filterDialog->getSelectedEventCodes();
    if (!codes.isEmpty())
        clauses << QStringLiteral("(Code_Event IN (") + codes.join(QStringLiteral(", ")) + QStringLiteral("))");
    const QPair<int, int> dateTime = filterDialog->getDateTimeInterval();
    // A first bound of -1 marks the interval as unset, and the second is then ignored. BETWEEN
    // includes both bounds.
    if (dateTime.first != -1)
        clauses << QStringLiteral("(UnixDateTime BETWEEN %1 AND %2)").arg(dateTime.first).arg(dateTime.second);
    const QPair<int, int> daily = filterDialog->getDailyTimeInterval();
    if (daily.first != -1)
        clauses << QStringLiteral("(UnixTime BETWEEN %1 AND %2)").arg(daily.first).arg(daily.second);
    // With no criterion set this is an empty string, which is still passed to startApplyFilter.
    const QString filter = clauses.join(QStringLiteral(" AND "));
    debugLine(filter);
    if (waiting->isBusy())
        return;
    detachLogModel();
    waiting->startApplyFilter(filter);
}

void MainWindow::on_pushButtonResetFilter_clicked()
{
    filterDialog->resetFilter();
    ui->label_NoSelection->show();
    ui->label_SelectionEvents->hide();
    if (waiting->isBusy())
        return;
    detachLogModel();
    waiting->startResetFilter();
}

// ---- Saving into a file ----

void MainWindow::on_pushButtonSaveLog_clicked()
{
    const QString name = corvalde::Dialogs::instance().saveFileName(this, tr("Сохранение журнала событий"),
                                                                    QDir::currentPath(), QStringLiteral("*.csv"));
    // An empty name means that no file was chosen, and nothing is started.
    if (name.isEmpty())
        return;
    waiting->startSaveLog(LogCsvExport::withCsvExtension(name));
}

// Runs in the window's thread while the worker is blocked on its signal, so the worker goes on
// only after this returns, with the outcome in result.
void MainWindow::sl_saveAsCSV(QString filename, bool &result)
{
    // The header takes the texts as the labels show them at this moment.
    LogFileHeader header;
    header.title = windowTitle();
    header.computerTime = QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    header.deviceTime = ui->labelDeviceTime->text();
    header.deviceName = ui->labelNameDevice->text();
    header.hardwareVersion = ui->labelVersionHardware->text();
    header.firmwareVersion = ui->labelVersionFirmware->text();
    header.controlSerialNumber = ui->labelControlSerNumber->text();
    header.controlProductDate = ui->labelControlProductDate->text();
    header.liquidCode = ui->labelCodeLiquid->text();
    header.fullVolume = ui->labelSizeBottle->text();
    header.remainder = ui->labelUsedLiquid->text();
    header.consumableSerialNumber = ui->labelConsumSerNumber->text();
    header.consumableProductDate = ui->labelConsumProductDate->text();

    // Both texts are copied before the save, because detachLogModel clears these labels.
    const QString filterStatus = ui->labelFilterStatus->text();
    const QString rowCount = ui->labelRowCountTable->text();
    // Set by the callback, which holds it by reference and so must not outlive this call. If save
    // returns without calling back, the view still has its model and nothing needs restoring.
    bool detached = false;
    QString error;
    // The model queries the whole table while the view has let go of it.
    result = LogCsvExport::save(filename, header, logModel, dateFormatMenu->actions().at(0)->isChecked(), &error,
                                [this, &detached] {
                                    detachLogModel();
                                    detached = true;
                                });
    if (detached) {
        attachLogModel();
        // No sl_setStatusLog follows a save, so the labels are put back by hand. Their colour
        // needs no restoring, as detachLogModel changes the text alone.
        ui->labelFilterStatus->setText(filterStatus);
        ui->labelRowCountTable->setText(rowCount);
    }
    // The error text goes to the debug output only; the worker learns of the failure through
    // result.
    if (!result)
        debugLine(QStringLiteral("Log not saved: ") + error);
}
