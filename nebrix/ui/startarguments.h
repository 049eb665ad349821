#pragma once

#include <QString>

#include <optional>

// What Nebrix is started with. "ASH KEY [ADDRESS]" asks for the child window
// on Varnock's packet mailbox KEY, for the loop device at ADDRESS; any other
// command line starts the stand-alone window, as does a KEY no mailbox has.
struct StartArguments
{
    bool child = false;
    QString mailboxKey;
    // Given after the key, even as an empty argument: shown in the window's title.
    std::optional<QString> address;

    static StartArguments fromCommandLine(int argc, char **argv);
};
