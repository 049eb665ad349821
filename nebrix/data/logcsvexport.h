#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class ModelForTableView;

// What the event-log file records above the log: the window's title, the two
// clocks and the texts of the two information panels, as the window shows them.
struct LogFileHeader
{
    QString title;
    QString computerTime; // "dd.MM.yyyy hh:mm:ss"
    QString deviceTime;
    QString deviceName;
    QString hardwareVersion;
    QString firmwareVersion;
    QString controlSerialNumber;
    QString controlProductDate;
    QString liquidCode;
    QString fullVolume;
    QString remainder;
    QString consumableSerialNumber;
    QString consumableProductDate;
};

// The whole event log as the file holds it: four column titles and, per
// record, the counter, the date, the time and the event text.
struct LogFileRows
{
    QStringList titles;
    QList<QStringList> rows;
};

// Writes the event log into a semicolon-separated Windows-1251 file with LF
// line ends for spreadsheets. The file is written all-or-nothing: a failed
// write leaves an existing file as it was.
class LogCsvExport
{
    // The file's labels are the main window's texts: its translation replaces them.
    Q_DECLARE_TR_FUNCTIONS(MainWindow)

public:
    static constexpr int kRuleLength = 78;
    static const char kCodec[]; // "Windows-1251"

    // The name as the file dialog's answer is used: ".csv" appended unless
    // the name holds ".csv" anywhere (case-sensitive).
    static QString withCsvExtension(const QString &name);

    // Every record of the table, whatever filter the model has: the filter is
    // set empty, all rows are fetched and read, then the model gets its filter
    // back and fetches all its rows again. Runs in the model's thread (waiting
    // for it) when called from another. dayFirstShown: the view shows
    // "dd.MM.yyyy" dates; the file then carries "yyyy-MM-dd" ones, and the
    // other way round.
    static LogFileRows readAll(ModelForTableView *model, bool dayFirstShown);

    // The file's bytes, in the code page.
    static QByteArray encode(const LogFileHeader &header, const LogFileRows &log);

    // Reads the model and writes fileName; false, with the reason in error,
    // when the file cannot be opened, written or committed. The model is not
    // touched when the file cannot be opened; beforeRead runs once the file
    // is open, before the model is read.
    static bool save(const QString &fileName, const LogFileHeader &header, ModelForTableView *model,
                     bool dayFirstShown, QString *error = nullptr,
                     const std::function<void()> &beforeRead = {});
};
