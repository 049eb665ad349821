/*
 * Turns the event-log model into a spreadsheet file: rows are read as plain strings, laid out
 * below the header texts in one string, converted to the code page and handed to SaveFile. save()
 * drives these steps and opens the file first, so a refused file costs no reading. The rows are
 * copied out of the model before encoding, so encode() needs neither the model nor its thread.
 */
#include "nebrix/data/logcsvexport.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QTextCodec>
#include <QThread>
#include <QTime>

#include "common/core/savefile.h"
#include "nebrix/data/modelfortableview.h"

Q_LOGGING_CATEGORY(lcNebrixLogCsv, "LogCsvExport")

const char LogCsvExport::kCodec[] = "Windows-1251";

namespace {

// Columns of EventLog.
constexpr int kCounter = 0;
// These follow the field order of EventOfTable: four numeric columns, 0 to 3, come before
// DateFormat1. Moving a column there moves these numbers too.
constexpr int kDateFormat1 = 4;
constexpr int kDateFormat2 = 5;
constexpr int kTime = 6;
constexpr int kEvent = 7;

QString quoted(const QString &value)
{
    return QLatin1Char('"') + value + QLatin1Char('"');
}

// Gives ="05.03.2024", which a spreadsheet evaluates to exactly that text instead of converting it
// to a date of its own.
QString formula(const QString &value)
{
    return QLatin1Char('=') + quoted(value);
}

// The double semicolon leaves the second column empty, so values stand in the third. The value
// must arrive already quoted or as a formula; callers add one more line end to close a section.
QString infoLine(const QString &label, const QString &value)
{
    return label + QStringLiteral(";;") + value + QLatin1Char('\n');
}

void debugLine(const char *text)
{
    qCDebug(lcNebrixLogCsv).noquote() << QTime::currentTime().toString(QStringLiteral("hh:mm:ss:zzz"))
                                             + QLatin1String(text);
}

// rowCount() covers only the rows fetched so far, so reading before this loop ends would cut the
// log short.
void fetchAll(ModelForTableView *model)
{
    while (model->canFetchMore())
        model->fetchMore();
}

// Must run in the model's thread, since it changes the filter and runs queries.
LogFileRows readHere(ModelForTableView *model, bool dayFirstShown)
{
    LogFileRows out;
    const auto title = [model](int column) {
        return model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    };
    out.titles = QStringList{title(kCounter), title(kDateFormat1), title(kTime), title(kEvent)};

    // Kept as a copy, because the next call overwrites the model's own filter.
    const QString kept = model->filter();
    model->setFilter(QString());
    fetchAll(model);
    const int dateColumn = dayFirstShown ? kDateFormat2 : kDateFormat1;
    const auto text = [model](int row, int column) {
        return model->displayData(model->index(row, column)).toString();
    };
    for (int row = 0; row < model->rowCount(); ++row)
        out.rows.append(QStringList{text(row, kCounter), text(row, dateColumn), text(row, kTime), text(row, kEvent)});
    model->setFilter(kept);
    fetchAll(model);
    return out;
}

} // namespace

QString LogCsvExport::withCsvExtension(const QString &name)
{
    // "log" becomes "log.csv" and "log.csv.txt" stays, but "log.CSV" becomes "log.CSV.csv".
    return name.contains(QLatin1String(".csv"), Qt::CaseSensitive) ? name : name + QStringLiteral(".csv");
}

LogFileRows LogCsvExport::readAll(ModelForTableView *model, bool dayFirstShown)
{
    if (!model)
        return {};
    // A blocking queued call into the caller's own thread would deadlock, so this case is read
    // directly.
    if (model->thread() == QThread::currentThread())
        return readHere(model, dayFirstShown);
    // The model's queries belong to the connection of its own thread.
    LogFileRows out;
    // The lambda may write to the local by reference because the call returns only after it has
    // run. The model's thread needs a running event loop, or this waits forever.
    QMetaObject::invokeMethod(
        model, [&out, model, dayFirstShown] { out = readHere(model, dayFirstShown); }, Qt::BlockingQueuedConnection);
    return out;
}

QByteArray LogCsvExport::encode(const LogFileHeader &h, const LogFileRows &log)
{
    QString text;
    text += tr("КОНФИГУРАТОР:\n");
    text += infoLine(tr("Название:"), formula(h.title)) + QLatin1Char('\n');
    text += tr("ВРЕМЯ:\n");
    text += infoLine(tr("Дата/время компьютера:"), formula(h.computerTime));
    text += infoLine(tr("Дата/время прибора:"), formula(h.deviceTime)) + QLatin1Char('\n');
    text += tr("ПЛАТА УПРАВЛЕНИЯ:\n");
    text += infoLine(tr("Устройство:"), quoted(h.deviceName));
    text += infoLine(tr("Аппаратная версия:"), quoted(h.hardwareVersion));
    text += infoLine(tr("Версия ПО:"), quoted(h.firmwareVersion));
    text += infoLine(tr("Серийный номер:"), h.controlSerialNumber);
    text += infoLine(tr("Дата производства:"), formula(h.controlProductDate)) + QLatin1Char('\n');
    text += tr("КОНТЕЙНЕР С ЖИДКОСТЬЮ:\n");
    text += infoLine(tr("Код жидкости:"), h.liquidCode);
    text += infoLine(tr("Полный объем:"), h.fullVolume);
    text += infoLine(tr("Расчетный остаток:"), h.remainder);
    text += infoLine(tr("Серийный номер:"), h.consumableSerialNumber);
    text += infoLine(tr("Дата производства:"), formula(h.consumableProductDate)) + QLatin1Char('\n');
    text += tr("ЖУРНАЛ СОБЫТИЙ:\n");
    text += infoLine(tr("Число записей в журнале:"), QString::number(log.rows.size()));
    text += QString(kRuleLength, QLatin1Char('=')) + QLatin1Char('\n');

    // Fills the first column of the title line and of each record, so the log itself starts in the
    // second.
    const QString blank = quoted(QStringLiteral(" "));
    // Any other number of titles, such as none from a null model, becomes four empty ones, which
    // keeps at(0) to at(3) in range.
    const QStringList titles = log.titles.size() == 4 ? log.titles : QStringList{QString(), QString(), QString(),
                                                                                  QString()};
    text += QStringList{blank, quoted(titles.at(0)), quoted(titles.at(1)), quoted(titles.at(2)), quoted(titles.at(3))}
                .join(QLatin1Char(';'))
            + QLatin1Char('\n');
    // value() yields an empty string for a missing cell, so a short row still gives a full line.
    for (const QStringList &row : log.rows)
        text += QStringList{blank, quoted(row.value(0)), formula(row.value(1)), quoted(row.value(2)),
                            quoted(row.value(3))}
                    .join(QLatin1Char(';'))
                + QLatin1Char('\n');
    // Characters the code page lacks come out as question marks.
    return QTextCodec::codecForName(kCodec)->fromUnicode(text);
}

bool LogCsvExport::save(const QString &fileName, const LogFileHeader &header, ModelForTableView *model,
                        bool dayFirstShown, QString *error, const std::function<void()> &beforeRead)
{
    debugLine(": START SAVE LOG TO FILE");
    corvalde::SaveFile file(fileName);
    if (!file.open()) {
        debugLine(": ERROR: FILE NOT OPEN!!");
        if (error)
            *error = file.errorString();
        return false;
    }
    if (beforeRead)
        beforeRead();
    // A null model gives no rows; the file is then still written, with its header and a record
    // count of 0.
    const LogFileRows log = readAll(model, dayFirstShown);
    // After a failed write commit() is not reached, so the new content does not replace an
    // existing file.
    if (!file.write(encode(header, log)) || !file.commit()) {
        debugLine(": ERROR: LOG FILE NOT SAVED!!");
        if (error)
            *error = file.errorString();
        return false;
    }
    debugLine(": LOG FILE SUCCESSFULL SAVE");
    return true;
}
