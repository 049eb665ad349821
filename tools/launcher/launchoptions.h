#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace corvalde {

// What tools/run.sh hands the launcher once the program is built: the
// program's facts from run-facts.txt, as options, and the program's file and
// arguments after "--", byte for byte.
//   corvalde-launch --name NAME --bin DIR [--run-folder BASE]
//       [--simulator "DEVICE [OPTION...]" --simulator-text TEXT]
//       [--ini-port-key SECTION/KEY] [--run-ini FILE --run-ini-key SECTION/KEY]
//       [--run-setting FILE] [--port-file FILE] [--port PORT] [--example]
//       -- PROGRAM [ARGUMENT...]
// With --simulator the program runs on that simulator in the run folder;
// without, it takes the launcher's place (in the run folder, whose setting
// names --port, when one is given), the example command line said first
// with --example. CORVALDE_SIM_RECORD, as for the script, names the file
// the simulator writes its requests and answers to.
struct LaunchOptions
{
    QString name;          // the program's name in what the launcher says
    QString bin;           // the built programs' folder: the simulator runner, the ini beside the program
    QString runFolder;     // the run folder to take: BASE, else BASE-2, ...
    QString simulator;     // the simulator runner's device and options, split at blanks
    QString simulatorText; // its name in what the launcher says
    QString iniPortKey;    // SECTION/KEY of <name>.ini in bin that gets the port
    QString runIni;        // an ini file of the run folder...
    QString runIniKey;     // ...and its SECTION/KEY that gets the port
    QString runSetting;    // the run folder's "Setting.cfg" naming the port
    QString portFile;      // a file of the run folder holding the port alone
    QString port;          // a port named on the command line, stored in the run setting
    bool sayExample = false;
    QByteArray program;
    QList<QByteArray> arguments;

    // Reads argv; false with the reason in *error for a wrong call.
    static bool parse(int argc, char **argv, LaunchOptions *options, QString *error);
};

} // namespace corvalde
