// Parses 1729 full parts of the event log with LogListData and stores the rows
// through DataBase in its thread, batch after batch as Waiting does, beside a
// bare prepared insert of the same rows in one transaction.
//   bench_nebrix_eventlog [parts]
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include "nebrix/data/database.h"
#include "nebrix/data/loglistdata.h"
#include "testing/sim/fog/foggeneratorsim.h"

using corvalde::sim::FogGeneratorLogic;

namespace {

QTextStream out(stdout);
constexpr int kPartSize = 1024;

// Kilobytes of resident memory ("VmRSS"); -1 where /proc is missing.
long residentKb()
{
    // Files in /proc report a size of 0, so the text is read in one go instead of by size. From
    // "VmRSS:   12345 kB" the code drops the six characters of the key, trims, and takes 12345.
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// One full part of the device's log: 64 records at their offsets.
QByteArray makePart(int part)
{
    static const quint16 codes[] = {1, 2, 5, 17, 33, 101, 104, 200};
    QByteArray bytes;
    bytes.reserve(kPartSize);
    for (int i = 0; i < kPartSize / LogListData::kRecordSize; ++i) {
        // Numbers the records across parts: with 64 to a part, record 3 of part 2 has n = 131,
        // counter 132 and time 1700000000 + 131 * 37 = 1700004847. Its offset is 2 * 1024 + 3 * 16
        // = 2096.
        const quint32 n = quint32(part * (kPartSize / LogListData::kRecordSize) + i);
        FogGeneratorLogic::Event e{n + 1, 1700000000u + n * 37, n % 9, codes[n % 8]};
        bytes.append(FogGeneratorLogic::encodeRecord(e, quint32(part * kPartSize + bytes.size())));
    }
    return bytes;
}

// Returns false if the file cannot be opened or a statement fails; ns is set only when the file
// was opened.
bool bareInsert(const QString &file, const QList<EventOfTable> &rows, qint64 *ns)
{
    bool ok = false;
    {
        // The inner block ends the life of db and q before removeDatabase, which needs the
        // connection to be out of use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bare"));
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery q(db);
            q.exec(DataBase::kCreateTable);
            // The clock starts after the table exists, so the time covers preparing, inserting and
            // committing.
            QElapsedTimer t;
            t.start();
            // Without one transaction SQLite would commit each row separately, and the commits
            // would dominate the time.
            db.transaction();
            ok = q.prepare(QStringLiteral("INSERT INTO EventLog ( Counter, UnixDateTime, UnixDate, UnixTime, "
                                          "DateFormat1, DateFormat2, Time, Event, Code_Event ) VALUES (?, ?, ?, ?, "
                                          "?, ?, ?, ?, ?)"));
            for (const EventOfTable &row : rows) {
                if (!ok)
                    break;
                q.bindValue(0, row.Counter);
                q.bindValue(1, row.UnixDateTime);
                q.bindValue(2, row.UnixDate);
                q.bindValue(3, row.UnixTime);
                q.bindValue(4, row.DateFormat1);
                q.bindValue(5, row.DateFormat2);
                q.bindValue(6, row.Time);
                q.bindValue(7, row.Event);
                q.bindValue(8, uint(row.Code_Event));
                ok = q.exec();
            }
            // commit comes first in the expression so that it runs even after a failed row and
            // ends the transaction.
            ok = db.commit() && ok;
            *ns = t.nsecsElapsed();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bare"));
    return ok;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Keeps debug output out of the measured time.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    registerDataTypes();
    // Text that is no number parses as 0 and is raised to 1 part.
    const int parts = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : 1729;

    QTemporaryDir dir;
    if (!dir.isValid() || !QDir::setCurrent(dir.path())) {
        out << "no temporary folder\n";
        return 1;
    }

    // Generated up front, so making the records is not part of the times measured.
    QList<QByteArray> log;
    for (int p = 0; p < parts; ++p)
        log << makePart(p);

    // Waiting's loop: a part is parsed as it comes; rows go out while no batch
    // is being stored, and together once its result is back.
    DataBase *base = new DataBase(1);
    QThread thread;
    base->moveToThread(&thread);
    LogListData data;
    // Counts batches sent whose result is not back. The counter stored grows when rows are sent,
    // not when they are confirmed, so parsed - stored is the number of rows still held in data.
    int pending = 0;
    int next = 0;
    int stored = 0;
    int parsed = 0; // every record of the generated parts is valid
    bool failed = false;
    bool waitingForResult = false;
    long firstKb = -1;
    long peakKb = 0;
    QEventLoop loop;
    QObject driver;
    // Empties data completely, one queued call for each batch. The call holds its own copy of the
    // rows, which therefore outlives this loop.
    const auto sendRows = [&] {
        while (!data.isEmpty()) {
            QList<EventOfTable> rows = data.takeRows();
            stored += rows.size();
            ++pending;
            QMetaObject::invokeMethod(base, [base, rows] { base->sl_insertIntoTable(rows); }, Qt::QueuedConnection);
        }
    };
    // A std::function, because the body has to name itself to queue the next step. It captures the
    // locals by reference, so they must outlive the event loop.
    std::function<void()> parseNext = [&] {
        if (failed)
            return loop.quit();
        if (next < parts) {
            // The device is slower than this loop: never hold more than one
            // batch beyond the one being stored, so memory stays flat.
            if (pending > 0 && parsed - stored >= LogListData::kBatchRows) {
                // Returns without queuing another step; the result handler below resumes the
                // parsing.
                waitingForResult = true;
                return;
            }
            QByteArray part = log.at(next++);
            parsed += part.size() / LogListData::kRecordSize;
            data.parseEvents(part);
            if (pending == 0)
                sendRows();
            // With fewer than 100 parts memory is never sampled, and the report shows -1 and 0.
            if (next % 100 == 0) {
                const long kb = residentKb();
                if (firstKb < 0)
                    firstKb = kb;
                peakKb = qMax(peakKb, kb);
            }
            // Queued instead of called directly, so results from the database thread are handled
            // between parts and the stack does not grow.
            QMetaObject::invokeMethod(&driver, parseNext, Qt::QueuedConnection);
            return;
        }
        // Sends what is left after the last part. If a batch is still out, the result handler ends
        // the loop instead.
        sendRows();
        if (pending == 0)
            loop.quit();
    };
    // driver lives in the main thread, so this handler runs there, and the counters are touched by
    // one thread only and need no lock.
    QObject::connect(base, &DataBase::sig_ResultInsertIntoTable, &driver, [&](ErrorDataBase e) {
        --pending;
        failed = failed || e != DB_OK;
        if (failed)
            return loop.quit();
        // Rows go out before parsing resumes, which brings parsed - stored back to 0; otherwise
        // parseNext could stop again at once.
        if (pending == 0)
            sendRows();
        if (waitingForResult) {
            waitingForResult = false;
            parseNext();
            return;
        }
        if (next >= parts && pending == 0 && data.isEmpty())
            loop.quit();
    });
    bool connected = false;
    QObject::connect(base, &DataBase::sig_ResultConnectDB, &driver, [&](ErrorDataBase e) {
        connected = e == DB_OK;
        loop.quit();
    });
    // The slot runs in the database thread, since base was moved there; its result ends the first
    // loop.exec().
    QObject::connect(&thread, &QThread::started, base, &DataBase::sl_connectToDataBase);
    thread.start();
    loop.exec();
    if (!connected) {
        out << "database not connected\n";
        return 1;
    }

    QElapsedTimer clock;
    clock.start();
    // Queued so that it runs inside the loop: a quit() before exec() would have no effect.
    QMetaObject::invokeMethod(&driver, parseNext, Qt::QueuedConnection);
    loop.exec();
    const qint64 pipelineNs = clock.nsecsElapsed();
    // Closes the database in its own thread and waits for it. This must come before thread.quit(),
    // or no event loop would be left to run the call.
    QMetaObject::invokeMethod(base, [base] { base->sl_closeDataBase(); }, Qt::BlockingQueuedConnection);
    thread.quit();
    thread.wait();
    delete base;
    if (failed) {
        out << "a batch failed\n";
        return 1;
    }

    // Parses the same log again without the database, which gives the time of parsing alone and
    // collects the rows for the bare insert.
    QList<EventOfTable> all;
    data.clear();
    QElapsedTimer parseClock;
    parseClock.start();
    for (int p = 0; p < parts; ++p) {
        QByteArray part = log.at(p);
        data.parseEvents(part);
        while (!data.isEmpty())
            all += data.takeRows();
    }
    const qint64 parseNs = parseClock.nsecsElapsed();
    qint64 bareNs = 0;
    if (!bareInsert(dir.filePath(QStringLiteral("bare.db")), all, &bareNs)) {
        out << "bare insert failed\n";
        return 1;
    }

    // The pipeline's time includes parsing while the bare insert's does not. For example, 300000
    // bare rows/s against 240000 gives a ratio of 1.25.
    const double pipelineRate = stored / (pipelineNs / 1e9);
    const double bareRate = all.size() / (bareNs / 1e9);
    out << "parts: " << parts << ", records: " << stored << "\n";
    out << "LogListData + DataBase: " << qRound(pipelineRate) << " rows/s (" << pipelineNs / 1000000 << " ms)\n";
    out << "bare prepared insert:   " << qRound(bareRate) << " rows/s (" << bareNs / 1000000 << " ms)\n";
    out << "parsing alone:          " << qRound(all.size() / (parseNs / 1e9)) << " rows/s (" << parseNs / 1000000
        << " ms)\n";
    out << "ratio: " << QString::number(bareRate / pipelineRate, 'f', 2) << "x (goal within 1.5x)\n";
    out << "resident memory: " << firstKb << " kB after 100 parts, peak " << peakKb << " kB while storing\n";
    return 0;
}
