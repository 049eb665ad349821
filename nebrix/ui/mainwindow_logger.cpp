// The packet logger: every request the transmitter sends and the answer that
// ends it, newest on top, moved from a buffer into the table once a second.

#include <QHeaderView>
#include <QTableWidgetItem>

#include "nebrix/link/transmitter.h"
#include "nebrix/ui/mainwindow.h"
#include "nebrix/ui/mainwindow_form.h"

namespace {

// Records packets in two stages: the transmitter's signals append text rows to loggerBuffer, and a
// timer slot moves them into the table. A row holds request time, request, answer time and answer,
// with kNone for a part that is not there. A row with kNone in both request cells carries only an
// answer, meant for the newest table row. The stop button blocks new entries but not the timer, so
// rows already buffered still reach the table.
const QString kNone = QStringLiteral("-");

QString timeText(const QDateTime &time)
{
    return time.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss:zzz"));
}

QTableWidgetItem *loggerItem(const QString &text, Qt::Alignment alignment)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(int(alignment));
    return item;
}

} // namespace

// Writes two lower-case hex digits and a space per byte, so 0x01 0xAF becomes "01 af " with the
// trailing space kept. The quint8 cast makes 0xAF count as 175 where char is signed, not as a
// negative number.
QString MainWindow::packetText(const QByteArray &bytes)
{
    QString text;
    for (const char byte : bytes)
        text += QStringLiteral("%1 ").arg(quint8(byte), 2, 16, QLatin1Char('0'));
    return text;
}

// Needs the form built and transmitter created, as it uses both at once.
void MainWindow::initPacketLogger()
{
    QTableWidget *table = ui->tableLogger;
    table->setColumnCount(4);
    table->setShowGrid(true);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    const QStringList titles = {tr("Время запроса"), tr("Запрос"), tr("Время ответа"), tr("Ответ")};
    for (int column = 0; column < titles.size(); ++column) {
        auto *item = new QTableWidgetItem(titles.at(column));
        item->setTextAlignment(Qt::AlignCenter);
        table->setHorizontalHeaderItem(column, item);
    }
    table->horizontalHeader()->setStretchLastSection(true);
    table->setColumnWidth(0, 140);
    table->setColumnWidth(1, 200);
    table->setColumnWidth(2, 140);
    table->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);

    connect(transmitter, &Transmitter::sig_SendRequestOnLogger, this, &MainWindow::sl_RequestInLog);
    connect(transmitter, &Transmitter::sig_SendAnswerOnLogger, this, &MainWindow::sl_AnswerInLog);

    loggerTimer = new QTimer();
    loggerTimer->setObjectName(QStringLiteral("loggerTimer"));
    loggerTimer->setInterval(kLoggerInterval);
    connect(loggerTimer, &QTimer::timeout, this, &MainWindow::sl_AddReadyPackageToTable);
    loggerTimer->start();

    // The hidden key sequence that brings the page back comes with the key handling.
    installEventFilter(this);
    // removeTab does not delete the page, so tableLogger stays valid and goes on filling out of
    // sight.
    ui->tabWidget->removeTab(ui->tabWidget->indexOf(ui->tab_4));
    ui->labelWarningAllEvents->hide();
}

void MainWindow::sl_RequestInLog(QDateTime date_time, QByteArray request)
{
    if (ui->pushButtonStopLogger->isChecked())
        return;
    loggerBuffer.append({timeText(date_time), packetText(request), kNone, kNone});
}

void MainWindow::sl_AnswerInLog(QDateTime date_time, QByteArray answer)
{
    if (ui->pushButtonStopLogger->isChecked())
        return;
    const QString time = timeText(date_time);
    const QString text = answer.isEmpty() ? tr("-----<Нет ответа>-----") : packetText(answer);
    // An empty buffer means the timer has already moved the request on, or it was never recorded,
    // so the answer travels in a row of its own. Otherwise it completes the last buffered row.
    if (loggerBuffer.isEmpty()) {
        loggerBuffer.append({kNone, kNone, time, text});
        return;
    }
    QStringList &last = loggerBuffer.last();
    last[2] = time;
    last[3] = text;
}

void MainWindow::sl_AddReadyPackageToTable()
{
    if (loggerBuffer.isEmpty())
        return;
    QTableWidget *table = ui->tableLogger;
    const Qt::Alignment timeAlign = Qt::AlignCenter;
    const Qt::Alignment packetAlign = Qt::AlignLeft | Qt::AlignVCenter;
    for (const QStringList &row : qAsConst(loggerBuffer)) {
        // For example, a request is moved at one tick with "-" as its answer; the answer comes
        // later, and the next tick writes it into row 0. With no rows in the table it is dropped.
        if (row.at(0) == kNone && row.at(1) == kNone) {
            // The answer of a request already in the table.
            if (table->rowCount() > 0) {
                table->setItem(0, 2, loggerItem(row.at(2), timeAlign));
                table->setItem(0, 3, loggerItem(row.at(3), packetAlign));
            }
            continue;
        }
        // Dropping the oldest row before inserting keeps the table within kLoggerRows.
        if (table->rowCount() > kLoggerRows - 1)
            table->removeRow(table->rowCount() - 1);
        table->insertRow(0);
        table->setRowHeight(0, 40);
        table->setItem(0, 0, loggerItem(row.at(0), timeAlign));
        table->setItem(0, 1, loggerItem(row.at(1), packetAlign));
        table->setItem(0, 2, loggerItem(row.at(2), timeAlign));
        table->setItem(0, 3, loggerItem(row.at(3), packetAlign));
    }
    loggerBuffer.clear();
}

// The caption names what the next click will do.
void MainWindow::on_pushButtonStopLogger_clicked(bool checked)
{
    ui->pushButtonStopLogger->setText(checked ? tr("Запустить") : tr("Остановить"));
}

void MainWindow::on_pushButtonClearLogger_clicked()
{
    // Removes the items but keeps the rows and headers. loggerBuffer is untouched, so waiting rows
    // still appear at the next tick.
    ui->tableLogger->clearContents();
}
