// Starts one simulated device on a pseudo-terminal and prints its port path:
//   corvalde-sim radio|boot|adapter|extender|loop|bvi|fog [--memory panel|communicator] [--fault NAME]
//                [--speed BAUD] [--record FILE] [--image FILE] [--drop LL-CC:N ...] [--port-name NAME]
// It prints "PORT <path>": the port's own name, a link to the pseudo-terminal
// that is removed when the runner ends (also on SIGTERM, SIGINT or SIGHUP),
// so that no program left polling it reaches a later simulator. With
// --port-name the link is named NAME (the run script gives each run folder
// its own) while no other living runner holds that name, else a fresh name,
// so that a program that names files after its port keeps their names from
// run to run. The device
// runs until the process is ended, and ends with the process that started it.
// With --record, every request it takes ("> " and the bytes in hex) and every
// answer it sends ("< ...") goes to FILE as one line, written at once, so
// another process can follow the exchange.
// With --image, the fog generator's boot loader saves every complete firmware
// image it took to FILE. With --drop (radio), the Nth request of level LL and
// command CC (hex) is left unanswered, as a lost radio answer; "86-61:2" loses
// the relay block's second search request. The option may be given more than once.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <memory>

#include "common/core/hextext.h"
#include "common/core/localecodec.h"
#include "common/core/logpattern.h"
#include "common/core/savefile.h"
#include "testing/sim/adapter/adaptersim.h"
#include "testing/sim/boot/bootloadersim.h"
#include "testing/sim/bvi/indicationunitsim.h"
#include "testing/sim/extender/extendersim.h"
#include "testing/sim/fog/foggeneratorsim.h"
#include "testing/sim/loop/loopcoordinatorsim.h"
#include "testing/sim/ptypair.h"
#include "testing/sim/radio/radiosystemsim.h"
#include "testing/sim/runnerend.h"

using namespace corvalde::sim;

int main(int argc, char *argv[])
{
    corvalde::useUtf8WhereLocaleIsAscii(); // --record and --image name files
    corvalde::installLogPattern();
    if (!endWithParent())
        return 1;
    QCoreApplication app(argc, argv);
    quitOnSignals(&app);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Simulated device on a pseudo-terminal"));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("device"), QStringLiteral("radio (coordinator with relay block), boot (boot loader), adapter (panel programming adapter), extender (panel in pass-through with a radio extender), loop (loop coordinator), bvi (eight RS485 indication units) or fog (fog generator and its boot loader)"));
    parser.addOption({QStringLiteral("fault"), QStringLiteral("none, silence, split, garbage, badcrc, disconnect or noise; bvi also otheraddress or badcrc8"), QStringLiteral("name")});
    parser.addOption({QStringLiteral("speed"), QStringLiteral("answer only at this baud rate"), QStringLiteral("baud")});
    parser.addOption({QStringLiteral("memory"), QStringLiteral("adapter: the memory behind it, panel (default) or communicator"), QStringLiteral("kind")});
    parser.addOption({QStringLiteral("record"), QStringLiteral("write every request and answer to this file"), QStringLiteral("file")});
    parser.addOption({QStringLiteral("image"), QStringLiteral("fog: save each firmware image the boot loader completes to this file"), QStringLiteral("file")});
    parser.addOption({QStringLiteral("drop"), QStringLiteral("radio: leave the Nth request of level LL and command CC (hex) unanswered, e.g. 86-61:2; repeatable"), QStringLiteral("LL-CC:N")});
    parser.addOption({QStringLiteral("port-name"), QStringLiteral("name the port's link NAME while no other living simulator holds it, else a fresh name"), QStringLiteral("name")});
    parser.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = parser.positionalArguments();
    const QString kind = args.value(0, QStringLiteral("radio"));
    std::unique_ptr<SimDevice> device;
    bool unitsOwnFault = false;
    if (kind == QLatin1String("radio")) {
        auto radio = std::make_unique<RadioSystemSim>();
        radio->presentRelayBlock();
        radio->clockRuns = true;
        for (const QString &drop : parser.values(QStringLiteral("drop"))) {
            quint8 level = 0;
            quint8 command = 0;
            int nth = 0;
            if (!RadioSystemSim::dropFromText(drop, &level, &command, &nth)) {
                err << "Bad --drop " << drop << ": expected LL-CC:N, such as 86-61:2" << Qt::endl;
                return 2;
            }
            radio->dropAnswer(level, command, nth);
        }
        device = std::move(radio);
    } else if (kind == QLatin1String("boot"))
        device = std::make_unique<BootLoaderSim>();
    else if (kind == QLatin1String("extender")) {
        // Two registered radio devices, number 1 of type 16 with its tamper
        // open and number 2 of type 32 at rest: the first poll reports them.
        auto extender = std::make_unique<ExtenderSim>();
        extender->devices.insert(1, ExtenderSim::Device{16, 0x30, 0x00});
        extender->devices.insert(2, ExtenderSim::Device{32, 0x00, 0x00});
        extender->listDevices();
        device = std::move(extender);
    }
    else if (kind == QLatin1String("adapter")) {
        auto adapter = std::make_unique<AdapterSim>();
        const QString memory = parser.value(QStringLiteral("memory"));
        if (memory == QLatin1String("communicator")) {
            adapter->loadSampleCommunicator();
            // A first look shows every time in its list: relay 1 of loop 1
            // (byte 2736) runs 30 s here, not the sample's 255 that its list
            // cannot show.
            QByteArray image = adapter->image();
            image[2736] = char(30);
            adapter->setImage(image);
        } else if (memory.isEmpty() || memory == QLatin1String("panel")) {
            adapter->loadSamplePanel();
        } else {
            err << "Unknown memory: " << memory << Qt::endl;
            return 2;
        }
        device = std::move(adapter);
    } else if (kind == QLatin1String("loop")) {
        // Every kind of device Varnock serves: beside the simulator's shock
        // detector at 5 and sounder at 17, a fire detector at 3, an output
        // block at 9 and a fog generator at 12.
        auto loop = std::make_unique<LoopCoordinatorSim>();
        loop->devices.insert(3, QByteArray::fromHex("0301b80b00000301 0218 40 01"));
        loop->devices.insert(9, QByteArray::fromHex("0913d3040000 0101 0116 00 0f"));
        loop->devices.insert(12, QByteArray::fromHex("0c064c040000 0102 0517 00 00"));
        loop->fogGenerators.insert(12, corvalde::sim::LoopFogGenerator());
        device = std::move(loop);
    } else if (kind == QLatin1String("bvi")) {
        // Every address fitted; a DS1990A key lies on the reader of unit 1.
        auto units = std::make_unique<IndicationUnitSim>();
        IndicationUnitSim::UnitFault unitFault = IndicationUnitSim::UnitFault::None;
        unitsOwnFault = IndicationUnitSim::unitFaultFromName(parser.value(QStringLiteral("fault")), &unitFault)
                        && unitFault != IndicationUnitSim::UnitFault::None;
        for (int a = 1; a <= IndicationUnitSim::kUnits; ++a) {
            units->fit(a);
            units->unit(a).fault = unitFault;
        }
        units->unit(1).dataLength = 9;
        device = std::move(units);
    } else if (kind == QLatin1String("fog")) {
        auto fog = std::make_unique<FogGeneratorSim>();
        if (parser.isSet(QStringLiteral("image"))) {
            const QString path = parser.value(QStringLiteral("image"));
            QObject::connect(fog.get(), &FogGeneratorSim::imageComplete, [path, &err](const QByteArray &image) {
                QString error;
                if (!corvalde::SaveFile::save(path, image, &error))
                    err << "Cannot save the image to " << path << ": " << error << Qt::endl;
            });
        }
        device = std::move(fog);
    }
    if (!device) {
        err << "Unknown device: " << kind << Qt::endl;
        return 2;
    }
    if (parser.isSet(QStringLiteral("drop")) && kind != QLatin1String("radio")) {
        err << "--drop is an option of the radio simulator only" << Qt::endl;
        return 2;
    }
    device->setPortStem(kind);
    if (parser.isSet(QStringLiteral("port-name"))) {
        const QString name = parser.value(QStringLiteral("port-name"));
        if (!PtyPair::isKeptName(name)) {
            err << "Bad --port-name " << name << ": one part of a path, not beginning with \".\"" << Qt::endl;
            return 2;
        }
        device->setKeptPortName(name);
    }
    if (parser.isSet(QStringLiteral("fault")) && !unitsOwnFault) {
        SimDevice::Fault fault;
        if (!SimDevice::faultFromName(parser.value(QStringLiteral("fault")), &fault)) {
            err << "Unknown fault: " << parser.value(QStringLiteral("fault")) << Qt::endl;
            return 2;
        }
        device->setFault(fault);
    }
    device->setRequiredSpeed(parser.value(QStringLiteral("speed")).toInt());
    QFile record;
    if (parser.isSet(QStringLiteral("record"))) {
        record.setFileName(parser.value(QStringLiteral("record")));
        if (!record.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
            err << "Cannot open " << record.fileName() << ": " << record.errorString() << Qt::endl;
            return 1;
        }
        const auto note = [&record](const char *direction, const QByteArray &bytes) {
            record.write(direction + corvalde::toHexText(bytes).toLatin1() + '\n');
        };
        QObject::connect(device.get(), &SimDevice::requestReceived, [note](const QByteArray &b) { note("> ", b); });
        QObject::connect(device.get(), &SimDevice::answerSent, [note](const QByteArray &b) { note("< ", b); });
    }
    QString error;
    if (!device->start(&error)) {
        err << "Cannot open a pseudo-terminal: " << error << Qt::endl;
        return 1;
    }
    out << "PORT " << device->portPath() << Qt::endl;
    return app.exec();
}
