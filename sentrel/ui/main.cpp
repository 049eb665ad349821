/*
 * Prepares locale, log pattern, signal handling and the Russian program language around one
 * QApplication, then returns the result of RunSentrel as exit code.
 */
#include <QApplication>

#include "common/localecodec.h"
#include "common/logpattern.h"
#include "common/qttranslation.h"
#include "common/signalquit.h"
#include "sentrel/ui/sentrelforms.h"

int main(int argc, char *argv[])
{
    corvalde::useUtf8WhereLocaleIsAscii();
    corvalde::installLogPattern();
    QApplication app(argc, argv);
    corvalde::SignalQuit::install();
    corvalde::setProgramLanguage(QStringLiteral("ru"));
    return RunSentrel();
}
