// Loads and saves a generated profile and sets the times beside a bare
// QJsonDocument parse and write of the same files.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "schemix/scheme/deviceschemefile.h"
#include "schemix/scheme/jsonserializer.h"

namespace {
constexpr int kProperties = 5000;
constexpr int kChannels = 2000;
// Terminal i takes channels 2 * i and 2 * i + 1, so kChannels must be at least twice this number.
constexpr int kTerminals = 1000;
constexpr int kPropertiesPerChannel = 6;
constexpr int kGetters = 300;
constexpr int kRuns = 15;

// The files that are counted in the size, rewritten by the bare run and compared at the end.
// default_channels.json is not among them: the bare run only reads it.
const QStringList kFiles = {"properties.json", "channels.json", "terminals.json", "commands.json"};

QString propertyId(int i) { return QStringLiteral("Property_%1").arg(i); }
QString channelId(int i) { return QStringLiteral("Channel_%1").arg(i); }

void save(const QString &path, const QJsonDocument &doc)
{
    QFile f(path);
    // A failure is reported on stderr and the benchmark goes on.
    if (!f.open(QIODevice::WriteOnly) || f.write(doc.toJson()) < 0)
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// Every value is derived from the loop index, with nothing random, so each start of the benchmark
// measures the same data.
void generate(const QString &folder)
{
    QJsonArray properties;
    for (int i = 0; i < kProperties; ++i) {
        // The remainders mix the kinds of property: number 5 is a bcd of 6 bits, not controllable,
        // used in the survey and not a coordinator property.
        properties.append(QJsonObject{{"id", propertyId(i)}, {"comment", QStringLiteral("Generated property %1").arg(i)},
                                      {"type", i % 4 == 1 ? "bcd" : "integer"}, {"bit_length", 1 + i % 16},
                                      {"is_controllable", i % 3 == 0}, {"is_joint", false},
                                      {"use_in_survey", i % 5 == 0}, {"is_coordinator_property", i % 97 == 0},
                                      {"log_changes", true}});
    }
    QJsonArray channels;
    for (int i = 0; i < kChannels; ++i) {
        QJsonArray ids;
        // The steps spread the references over the whole list and wrap at its end: channel 1 gets
        // properties 7, 138, 269, 400, 531 and 662.
        for (int k = 0; k < kPropertiesPerChannel; ++k)
            ids.append(propertyId((i * 7 + k * 131) % kProperties));
        const int cls = 1 + i % 4;
        // Three hexadecimal numbers: the class with i / 256 in its low digit, the low byte of i,
        // and 0. Channel 300 has class 1 and becomes "11 2c 0". With 2000 channels i / 256 stays
        // below 8, so no two channels share an id.
        const QString deviceId = QStringLiteral("%1 %2 %3").arg(cls * 16 + (i / 256) % 16, 0, 16).arg(i % 256, 0, 16).arg(0);
        channels.append(QJsonObject{{"id", channelId(i)}, {"device_id", deviceId}, {"comment", ""}, {"properties", ids}});
    }
    QJsonArray terminals;
    for (int i = 0; i < kTerminals; ++i) {
        // A terminal carries the device id of the first of its two channels.
        const QJsonObject first = channels.at(2 * i).toObject();
        terminals.append(QJsonObject{{"id", QStringLiteral("Terminal_%1").arg(i)}, {"device_id", first["device_id"]},
                                     {"channels", QJsonArray{channelId(2 * i), channelId(2 * i + 1)}}});
    }
    QJsonArray getters;
    QJsonArray setters;
    for (int i = 0; i < kGetters; ++i) {
        QJsonArray locations;
        // Five neighbouring properties, one whole byte each: getter 2 places properties 10 to 14
        // in bytes 0 to 4.
        for (int k = 0; k < 5; ++k)
            locations.append(QJsonObject{{"property", propertyId((i * 5 + k) % kProperties)}, {"byte", QString::number(k, 16)},
                                         {"first_bit", "0"}, {"last_bit", "7"}});
        // Getter codes run from 40 to 7f in hexadecimal and start again at getter 64, so getters
        // with the same code differ only in their properties.
        getters.append(QJsonObject{{"code", QString::number(0x40 + i % 64, 16)}, {"channel_class", "Security"},
                                   {"input", QJsonArray()}, {"output", locations}});
        // The setter reuses the same locations as its input, with codes from 80 to bf.
        setters.append(QJsonObject{{"code", QString::number(0x80 + i % 64, 16)}, {"channel_class", "Executive"},
                                   {"input", locations}, {"output", QJsonArray()}});
    }
    save(folder + "/properties.json", QJsonDocument(properties));
    save(folder + "/channels.json", QJsonDocument(channels));
    save(folder + "/terminals.json", QJsonDocument(terminals));
    save(folder + "/commands.json", QJsonDocument(QJsonObject{{"getters", getters}, {"setters", setters}}));
    save(folder + "/default_channels.json", QJsonDocument(QJsonObject{{"Security", QJsonArray{propertyId(1)}}}));
}

QJsonDocument parse(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened gives a null document, not an error.
    if (!f.open(QIODevice::ReadOnly))
        return QJsonDocument();
    return QJsonDocument::fromJson(f.readAll());
}

// Takes a copy, so that sorting leaves the caller's times in the order of the runs. The vector
// must not be empty; of 15 values the eighth smallest is returned.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Debug messages would otherwise add their own cost to the measured times.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    QTemporaryDir dir;
    const QString source = dir.filePath("source");
    // QFile does not create missing folders, so they must exist before the first save. All of them
    // go with the QTemporaryDir at the end of main.
    QDir().mkpath(source);
    QDir().mkpath(dir.filePath("bare"));
    QDir().mkpath(dir.filePath("scheme"));
    generate(source);
    qint64 bytes = 0;
    for (const QString &name : kFiles)
        bytes += QFileInfo(source + "/" + name).size();

    const QStringList all = kFiles + QStringList{QStringLiteral("default_channels.json")};
    std::vector<double> bareRead, bareWrite, schemeRead, schemeWrite;
    for (int run = 0; run < kRuns; ++run) {
        // bare load: read and parse every file, then drop the documents as a
        // reader would once it has taken what it needs
        QElapsedTimer t;
        t.start();
        {
            std::vector<QJsonDocument> docs;
            for (const QString &name : all)
                docs.push_back(parse(source + "/" + name));
        }
        bareRead.push_back(t.nsecsElapsed() / 1e6);
        // The timed read has dropped its documents, so the write needs them parsed again; the
        // restart below keeps this out of its time.
        std::vector<QJsonDocument> docs;
        for (const QString &name : kFiles)
            docs.push_back(parse(source + "/" + name));
        t.restart();
        for (int i = 0; i < kFiles.size(); ++i)
            save(dir.filePath("bare/" + kFiles[i]), docs[std::size_t(i)]);
        bareWrite.push_back(t.nsecsElapsed() / 1e6);

        // Built anew for each run, so that a load does not start from a scheme the previous run
        // has filled.
        cc::SchemeProfile profile(source);
        cc::DeviceSchemeFile file;
        t.restart();
        file.read(profile);
        schemeRead.push_back(t.nsecsElapsed() / 1e6);
        cc::SchemeProfile target(dir.filePath("scheme"));
        t.restart();
        if (!cc::DeviceSchemeFile().write(target, file.scheme()))
            std::fprintf(stderr, "scheme write failed\n");
        schemeWrite.push_back(t.nsecsElapsed() / 1e6);
        if (run == 0) {
            const auto scheme = file.scheme();
            std::printf("profile: %zu properties (2 built in), %zu channels, %zu terminals, %zu getters, %lld bytes\n",
                        scheme->properties().size(), scheme->channels().size(), scheme->terminals().size(),
                        scheme->commandSet().gettersRef().size(), bytes);
        }
    }
    // the fastest run is the least disturbed by other work on the machine
    auto report = [](const char *what, double bare, double scheme) {
        std::printf("%-28s %10.2f         %10.2f       %5.2f\n", what, bare, scheme, scheme / bare);
    };
    // Load and save are picked separately, so the combined line adds two figures that may come
    // from different runs; it is not the fastest or median of the sums.
    for (const bool fastest : {true, false}) {
        auto pick = [fastest](const std::vector<double> &v) {
            return fastest ? *std::min_element(v.begin(), v.end()) : median(v);
        };
        const double br = pick(bareRead), bw = pick(bareWrite), sr = pick(schemeRead), sw = pick(schemeWrite);
        std::printf("%s of %d runs, ms          bare QJsonDocument   DeviceSchemeFile   ratio\n",
                    fastest ? "fastest" : "median ", kRuns);
        report("  load", br, sr);
        report("  save", bw, sw);
        report("  load + save", br + bw, sr + sw);
    }
    bool same = true;
    // Compares what the last run left in the two folders, byte by byte, so a difference in key
    // order or indentation counts as well as one in the values.
    for (const QString &name : kFiles) {
        QFile a(dir.filePath("bare/" + name)), b(dir.filePath("scheme/" + name));
        a.open(QIODevice::ReadOnly);
        b.open(QIODevice::ReadOnly);
        same = same && a.readAll() == b.readAll();
    }
    std::printf("saved files equal to the bare rewrite: %s\n", same ? "yes" : "no");
    return 0;
}
