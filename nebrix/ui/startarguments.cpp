/*
 * Turns the command line into a StartArguments record, or leaves its defaults.
 */
#include "nebrix/ui/startarguments.h"

#include <QLatin1String>

StartArguments StartArguments::fromCommandLine(int argc, char **argv)
{
    StartArguments arguments;
    // The count is tested first, so argv[1] and argv[2] exist when read.
    if (argc <= 2 || QString::fromLatin1(argv[1]) != QLatin1String("ASH"))
        return arguments;
    arguments.child = true;
    arguments.mailboxKey = QString::fromLatin1(argv[2]);
    if (argc != 3)
        arguments.address = QString::fromLatin1(argv[3]);
    return arguments;
}
