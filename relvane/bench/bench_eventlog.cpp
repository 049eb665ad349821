// Decodes generated log records with EventLogParser and stores them through
// DataBase in its thread, batch after batch as the main window does, beside a
// bare prepared-statement insert of the same rows in one transaction.
// First the memory of the largest log a device can hold (and of the given
// number of records), the program's own apart from the benchmark's input; then
// the timed rounds, with no counting.
//   bench_relvane_eventlog [records [rounds]]
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <functional>

#include "relvane/bench/heap_counter.h"
#include "relvane/data/database.h"
#include "relvane/data/device_outputs_model.h"
#include "relvane/data/eventlogparser.h"

namespace {

QTextStream out(stdout);

// Kilobytes from /proc/self/status ("VmRSS", "VmHWM"); -1 elsewhere.
long Status_Kb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key)) + 1).trimmed().split(' ').first().toLong();
    return -1;
}

// The peak resident size so far, before each reset: the process's own peak.
long Process_Peak_Kb = -1;

// Starts VmHWM again from the current resident size (Linux 4.0 and later).
bool Reset_Peak_Resident()
{
    Process_Peak_Kb = qMax(Process_Peak_Kb, Status_Kb("VmHWM:"));
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

long Peak_Resident_Kb()
{
    return qMax(Process_Peak_Kb, Status_Kb("VmHWM:"));
}

// The largest log a device can hold: its record count is 16 bits.
constexpr int Largest_Log = 65535;

QString Mb(qint64 bytes)
{
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" MB");
}

QString Kb_As_Mb(long kb)
{
    return kb < 0 ? QStringLiteral("n/a") : Mb(qint64(kb) * 1024);
}

// A mix of the families the block logs: its own power-on and inputs, terminal
// power-on, channel events of every class, faults, settings, unknown codes.
QList<QByteArray> Make_Records(int count)
{
    static const char *const kinds[] = {
        "07 1a 1f 00 00 00 86 00 00 00", // block on
        "07 1a 1f 02 00 02 44 00 00 00", // block inputs: 3 events
        "21 1a 10 00 07 20 09 03 00 00", // terminal on
        "21 21 40 01 05 22 00 00 00 00", // fire input
        "21 1a 10 01 07 12 00 00 00 00", // executive channel
        "15 21 10 01 03 21 00 00 00 00", // sensor alarm
        "31 30 10 01 0c 35 85 00 00 00", // key fob
        "31 10 10 01 04 03 21 43 65 87", // buttons
        "41 15 23 01 09 00 12 34 80 05", // temperatures
        "41 20 11 01 14 06 45 42 0f 00", // counter: 2 events
        "21 1a 10 02 07 00 0a 00 00 00", // faults: 2 events
        "21 1a 10 03 07 08 89 00 00 00", // settings: 2 events
        "21 22 40 05 2a 01 02 03 04 05", // unknown code, unknown terminal
    };
    const int kindCount = int(sizeof(kinds) / sizeof(kinds[0]));
    QList<QByteArray> records;
    records.reserve(count);
    quint32 seed = 12345;
    for (int i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        const QByteArray body = QByteArray::fromHex(QByteArray(kinds[i % kindCount]).replace(' ', ""));
        QByteArray r = QByteArray::fromHex("34521526");
        r[0] = char(0x00 | ((seed >> 8) % 6) << 4 | ((seed >> 12) % 10)); // minutes vary
        r.append(body.left(3));
        r.append(char(40 + (seed >> 16) % 40)); // signal
        r.append(char(5 + (seed >> 20) % 20));  // noise
        r.append(body.mid(3));
        records << r;
    }
    return records;
}

bool Bare_Insert(const QString &file, const QList<EventOfTable> &rows, qint64 *ns)
{
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bare"));
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery q(db);
            // As DataBase sets them.
            q.exec(QStringLiteral("PRAGMA synchronous = OFF"));
            q.exec(QStringLiteral("PRAGMA journal_mode = MEMORY"));
            q.exec(DataBase::Create_Table_Statement);
            QStringList marks;
            for (int i = 0; i < DataBase::Count_Columns; ++i)
                marks << QStringLiteral("?");
            QElapsedTimer t;
            t.start();
            db.transaction();
            ok = q.prepare(QStringLiteral("INSERT INTO EventLogTable (%1) VALUES (%2)")
                               .arg(DataBase::Column_Names().join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
            for (const EventOfTable &row : rows) {
                if (!ok)
                    break;
                q.bindValue(0, int(row.NumberEvent));
                q.bindValue(1, int(row.SortDateTime));
                q.bindValue(2, int(row.DateInDays));
                q.bindValue(3, int(row.TimeInMinute));
                q.bindValue(4, int(row.Class));
                q.bindValue(5, int(row.Version));
                q.bindValue(6, int(row.Type));
                q.bindValue(7, int(row.Characteristic));
                q.bindValue(8, int(row.AddressTerminal));
                q.bindValue(9, int(row.NumberChannel));
                q.bindValue(10, int(row.CodeEvent));
                q.bindValue(11, row.Date);
                q.bindValue(12, row.Time);
                q.bindValue(13, int(row.SignalLevel));
                q.bindValue(14, int(row.NoiseLevel));
                q.bindValue(15, row.Event);
                q.bindValue(16, row.Source);
                q.bindValue(17, row.Information);
                ok = q.exec();
            }
            ok = db.commit() && ok;
            *ns = t.nsecsElapsed();
            if (!ok)
                out << "bare insert failed: " << q.lastError().text() << "\n";
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bare"));
    return ok;
}

// Sends batches to the DataBase in its thread, the next one when the previous
// is stored, as the main window does; the next batch is taken off the decoder
// while the database stores the current one. Samples the resident memory every
// 10 batches.
class Batch_Driver
{
public:
    Batch_Driver(DataBase *base, std::function<QList<EventOfTable>()> source)
        : base(base), source(std::move(source))
    {
    }

    // False when a batch failed.
    bool Run()
    {
        QObject receiver;
        QObject::connect(base, &DataBase::sig_ResultInsertIntoTable, &receiver, [this](ErrorDataBase e) {
            if (e != ErrorDataBase::No_Error) {
                failed = true;
                loop.quit();
                return;
            }
            if (++batches % 10 == 0)
                rss << Status_Kb("VmRSS:");
            Next();
        });
        QTimer::singleShot(0, &receiver, [this] {
            ready = source();
            Next();
        });
        loop.exec();
        return !failed;
    }

    int batches = 0;
    qint64 rows = 0;
    QList<long> rss;

private:
    void Next()
    {
        const QList<EventOfTable> batch = ready;
        if (batch.isEmpty()) {
            loop.quit();
            return;
        }
        rows += batch.size();
        DataBase *target = base;
        QMetaObject::invokeMethod(base, [target, batch] { target->sl_insertIntoTable(batch); }, Qt::QueuedConnection);
        // Held until the result comes back, so that the rows are freed in this
        // thread, where they were allocated.
        sent = batch;
        ready = source();
    }

    QList<EventOfTable> ready;
    QList<EventOfTable> sent;

    DataBase *base;
    std::function<QList<EventOfTable>()> source;
    QEventLoop loop;
    bool failed = false;
};

QString Kb_List(const QList<long> &values)
{
    QStringList texts;
    for (long kb : values)
        texts << QString::number(kb);
    return texts.join(QLatin1Char(' '));
}

struct Pipeline_Figures
{
    // Heap figures, meaningful while Heap_Counter counts.
    Heap_Counter::Figures decoded; // after the last part: the decoded list
    Heap_Counter::Figures stored;  // after the last batch
    qint64 storePeak = 0;          // the most in use from the first batch to the last
    Heap_Counter::Figures refreshed;
    int events = 0;
    int refreshedRows = -1;

    qint64 ns = 0;
    qint64 decodeNs = 0;
    qint64 rows = 0;
    int batches = 0;
    QList<long> rss;
    qint64 steadyNs = 0;
    qint64 steadyRows = 0;
    QList<long> steadyRss;
};

// What a run does beside decoding and storing the log.
enum class After_Store { Nothing, Steady_Batches, Refresh };

// Asks the DataBase to refresh the view's model (every row fetched) and waits.
int Refresh(DataBase *base)
{
    int rows = -1;
    QEventLoop loop;
    QObject::connect(base, &DataBase::sig_RefreshComplete, &loop, [&](int count, bool) {
        rows = count;
        loop.quit();
    });
    QMetaObject::invokeMethod(base, [base] { base->sl_refreshModel(); }, Qt::QueuedConnection);
    loop.exec();
    return rows;
}

// One DataBase in its thread: the decoded log, then one fixed batch 100 times
// more or the refresh, when asked.
bool Run_Pipeline(const QList<QByteArray> &records, const QSharedPointer<Device_Outputs_Model> &catalogue,
                  const QString &folder, const QString &name, After_Store after, Pipeline_Figures *f)
{
    constexpr int Batch = 2000;
    constexpr int Records_Per_Answer = 64;
    QThread thread;
    auto *base = new DataBase(name, folder);
    base->moveToThread(&thread);
    QObject::connect(&thread, &QThread::started, base, &DataBase::sl_connectToDataBase);
    QObject::connect(&thread, &QThread::finished, base, &DataBase::sl_closeDataBase);
    bool connected = false;
    {
        QEventLoop loop;
        QObject::connect(base, &DataBase::sig_ResultConnectDB, &loop, [&](ErrorDataBase e, SqlModel *) {
            connected = e == ErrorDataBase::No_Error;
            loop.quit();
        });
        thread.start();
        loop.exec();
    }
    bool ok = connected;
    if (ok) {
        EventLogParser parser(catalogue);
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < records.size(); i += Records_Per_Answer)
            parser.Parse_Record(records.mid(i, Records_Per_Answer));
        parser.Renumber_Events();
        f->decodeNs = t.nsecsElapsed();
        f->decoded = Heap_Counter::Read();
        f->events = parser.Count_Events();
        Heap_Counter::Reset_Peak();
        Batch_Driver driver(base, [&parser] { return parser.Get_Part_Events(Batch); });
        ok = driver.Run();
        f->ns = t.nsecsElapsed();
        f->stored = Heap_Counter::Read();
        f->storePeak = f->stored.peak;
        f->batches = driver.batches;
        f->rows = driver.rows;
        f->rss = driver.rss;
    }
    if (ok && after == After_Store::Refresh) {
        Heap_Counter::Reset_Peak();
        f->refreshedRows = Refresh(base);
        f->refreshed = Heap_Counter::Read();
    }
    if (ok && after == After_Store::Steady_Batches) {
        QList<EventOfTable> fixed;
        {
            EventLogParser parser(catalogue);
            parser.Parse_Record(records.mid(0, Batch));
            parser.Renumber_Events();
            fixed = parser.Get_Part_Events(Batch);
        }
        int left = 100;
        Batch_Driver steady(base, [&] { return left-- > 0 ? fixed : QList<EventOfTable>(); });
        QElapsedTimer t;
        t.start();
        ok = steady.Run();
        f->steadyNs = t.nsecsElapsed();
        f->steadyRows = steady.rows;
        f->steadyRss = steady.rss;
    }
    thread.quit();
    thread.wait(10000);
    delete base;
    return ok;
}

// The memory of one log of count records: the benchmark's input (the records,
// and every row at once for the bare insert) apart from the program's own
// (decoder, decoded list, batches in flight, SQLite, the view's model), counted
// at every allocation. Returns the program's own peak: decoding, storing and the
// refresh that fills the view's model.
qint64 Memory_Run(int count, const QSharedPointer<Device_Outputs_Model> &catalogue, const QString &folder)
{
    const long rssStart = Status_Kb("VmRSS:");
    Heap_Counter::Start();
    const QList<QByteArray> records = Make_Records(count);
    const qint64 input = Heap_Counter::Read().now;
    const bool resetResident = Reset_Peak_Resident();
    const long rssInput = Status_Kb("VmRSS:");

    Heap_Counter::Start();
    Pipeline_Figures f;
    const bool ok = Run_Pipeline(records, catalogue, folder, QStringLiteral("Memory_%1").arg(count),
                                 After_Store::Refresh, &f);
    const Heap_Counter::Figures whole = Heap_Counter::Read();
    const long rssPeak = resetResident ? Status_Kb("VmHWM:") : -1;

    Heap_Counter::Start();
    qint64 bareInput = 0;
    {
        EventLogParser parser(catalogue);
        parser.Parse_Record(records);
        parser.Renumber_Events();
        const QList<EventOfTable> rows = parser.Get_Part_Events(parser.Count_Events());
        bareInput = Heap_Counter::Read().now;
    }
    const qint64 bareInputPeak = Heap_Counter::Read().peak;
    Heap_Counter::Stop();

    out << "memory of " << count << " records" << (count == Largest_Log ? " (the largest log a device can hold)" : "")
        << ", heap in use counted at every allocation of every thread:\n";
    if (!Heap_Counter::Available()) {
        out << "  not counted: malloc cannot be replaced in this build\n";
        return -1;
    }
    if (!ok) {
        out << "  decoder + DataBase failed\n";
        return -1;
    }
    const qint64 own = qMax(qMax(f.decoded.peak, f.storePeak), whole.peak);
    out << "  benchmark's input, " << count << " records of 16 bytes: " << Mb(input) << "\n";
    out << "  program's own peak, decoding, storing and refreshing: " << Mb(own) << " (goal below 64 MB"
        << (count == Largest_Log ? (own < 64 * 1024 * 1024 ? ": met" : ": MISSED") : "") << ")\n";
    out << "    decoded list after the last part: " << Mb(f.decoded.now) << ", " << f.events << " events, "
        << (f.events > 0 ? f.decoded.now / f.events : 0) << " bytes each; peak while decoding "
        << Mb(f.decoded.peak) << "\n";
    out << "    storing, " << f.batches << " batches of 2000: peak " << Mb(f.storePeak) << ", batches and SQLite "
        << Mb(f.storePeak - f.decoded.now) << " beyond the list at most; left after the last batch "
        << Mb(f.stored.now) << "\n";
    out << "    the refresh that follows, every row fetched into the view's model (" << f.refreshedRows
        << " rows): the model holds " << Mb(f.refreshed.now - f.stored.now) << "; peak " << Mb(whole.peak) << "\n";
    out << "  benchmark's input for the bare insert, every row at once: " << Mb(bareInput) << " (peak while made "
        << Mb(bareInputPeak) << ")\n";
    out << "  resident: " << Kb_As_Mb(rssStart) << " at start, " << Kb_As_Mb(rssInput) << " with the input, "
        << Kb_As_Mb(rssPeak) << " at most while the program ran\n";
    return own;
}

qint64 Median(QList<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("DataBase.debug=false"));
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 200000;
    const int rounds = argc > 2 ? qMax(1, QByteArray(argv[2]).toInt()) : 5;

    QTemporaryDir tmp;
    const QString folder = QDir(tmp.path()).filePath(QStringLiteral("Setting_ZOD"));
    auto catalogue = QSharedPointer<Device_Outputs_Model>::create(false, folder);
    out << "records: " << count << ", rounds: " << rounds << ", folder " << tmp.path() << "\n";
    const qint64 ownLargest = Memory_Run(Largest_Log, catalogue, folder);
    if (count != Largest_Log)
        Memory_Run(count, catalogue, folder);

    const QList<QByteArray> records = Make_Records(count);
    const long rssStart = Status_Kb("VmRSS:");

    // The same rows for the bare insert, decoded anew in every round (not timed)
    // and freed after it, so that both runs start from the same heap.
    const auto decodeAll = [&] {
        EventLogParser parser(catalogue);
        parser.Parse_Record(records);
        parser.Renumber_Events();
        return parser.Get_Part_Events(parser.Count_Events());
    };
    int bareRows = 0;

    // Rounds alternate, so that both see the same state of the machine.
    QList<qint64> pipelineNs, decodeNs, bareNs, ratios;
    Pipeline_Figures last;
    for (int r = 0; r < rounds; ++r) {
        Pipeline_Figures f;
        if (!Run_Pipeline(records, catalogue, folder, QStringLiteral("Log_%1").arg(r),
                          r == rounds - 1 ? After_Store::Steady_Batches : After_Store::Nothing, &f)) {
            out << "decoder + DataBase failed\n";
            return 1;
        }
        qint64 bare = 0;
        {
            const QList<EventOfTable> allRows = decodeAll();
            bareRows = allRows.size();
            if (!Bare_Insert(QDir(folder).filePath(QStringLiteral("bare_%1.db").arg(r)), allRows, &bare))
                return 1;
        }
        QFile::remove(QDir(folder).filePath(QStringLiteral("bare_%1.db").arg(r)));
        pipelineNs << f.ns;
        decodeNs << f.decodeNs;
        bareNs << bare;
        ratios << f.ns * 1000 / bare;
        out << QStringLiteral("round %1: decoder + DataBase %2 ms, bare %3 ms, ratio %4\n")
                   .arg(r + 1)
                   .arg(f.ns / 1000000)
                   .arg(bare / 1000000)
                   .arg(double(f.ns) / double(bare), 0, 'f', 2);
        last = f;
    }

    const qint64 pipe = Median(pipelineNs);
    const qint64 bare = Median(bareNs);
    out << "decoder + DataBase: " << last.rows << " rows in " << last.batches << " batches of 2000, median "
        << pipe / 1000000 << " ms (decoding " << Median(decodeNs) / 1000000 << " ms), "
        << qRound64(last.rows * 1e9 / double(pipe)) << " rows/s\n";
    out << "bare insert:        " << bareRows << " rows, one transaction, median " << bare / 1000000 << " ms, "
        << qRound64(bareRows * 1e9 / double(bare)) << " rows/s\n";
    out << "ratio (time, decoder + DataBase / bare), median of rounds: "
        << QString::number(Median(ratios) / 1000.0, 'f', 2) << " (goal <= 1.10)\n";
    out << "DataBase alone, one fixed batch 100 times: " << last.steadyRows << " rows, " << last.steadyNs / 1000000
        << " ms, " << qRound64(last.steadyRows * 1e9 / double(last.steadyNs)) << " rows/s\n";
    out << "RSS before the rounds: " << rssStart << " kB\n";
    out << "RSS every 10 batches of the log, last round (kB): " << Kb_List(last.rss) << "\n";
    out << "RSS every 10 batches of one fixed batch, 100 batches (kB): " << Kb_List(last.steadyRss) << "\n";
    out << "peak RSS (VmHWM): " << Peak_Resident_Kb() << " kB\n";
    out << "program's own peak for " << Largest_Log << " records: "
        << (ownLargest < 0 ? QStringLiteral("not counted") : Mb(ownLargest)) << " (goal below 64 MB)\n";
    return 0;
}
