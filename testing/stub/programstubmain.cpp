// Stands for a program under the run launcher: notes how it was started and
// every quit signal it gets, with its sender, and ends as it is steered
// through the environment, which a started program inherits:
//   CORVALDE_STUB_RECORD    record file (none: nothing is recorded)
//   CORVALDE_STUB_SIGNALS   quit (default): ends by the first of SIGTERM, SIGINT
//                           and SIGHUP, CORVALDE_STUB_QUIT_MS after it (default
//                           300), as a program's quit does; ignore: notes each
//                           and runs on, as a program whose quit hangs
//   CORVALDE_STUB_EXIT_MS   exits by itself this long after its start...
//   CORVALDE_STUB_EXIT      ...with this code (default 0)
// The record gets one line each, in this order:
//   start <pid> <parent> <process group>
//   cwd <current folder>
//   ports <CORVALDE_EXTRA_PORTS>
//   arg <argument>                 for each
//   ready
//   signal <number> <sender>       for each as it comes
//   end signal <number> | end exit <code>
// No Qt: what its handler writes is written at once, with write() alone.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

int g_record = -1;
volatile sig_atomic_t g_first = 0;
volatile sig_atomic_t g_firstAtMs = 0;

long nowMs()
{
    timespec now = {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return long(now.tv_sec % 1000000) * 1000 + now.tv_nsec / 1000000;
}

void note(const std::string &line)
{
    if (g_record >= 0)
        (void)!::write(g_record, (line + '\n').data(), line.size() + 1);
}

// Async-signal-safe: digits by hand, one write.
char *digits(char *at, long value)
{
    char reversed[24];
    int n = 0;
    do {
        reversed[n++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (n > 0)
        *at++ = reversed[--n];
    return at;
}

void onSignal(int number, siginfo_t *info, void *)
{
    const int saved = errno;
    char line[64] = "signal ";
    char *at = digits(line + 7, number);
    *at++ = ' ';
    at = digits(at, info ? long(info->si_pid) : 0);
    *at++ = '\n';
    if (g_record >= 0)
        (void)!::write(g_record, line, size_t(at - line));
    if (g_first == 0) {
        g_firstAtMs = sig_atomic_t(nowMs());
        g_first = number;
    }
    errno = saved;
}

long envNumber(const char *name, long fallback)
{
    const char *value = std::getenv(name);
    return value && *value ? std::strtol(value, nullptr, 10) : fallback;
}

} // namespace

int main(int argc, char *argv[])
{
    if (const char *record = std::getenv("CORVALDE_STUB_RECORD"))
        g_record = ::open(record, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    note("start " + std::to_string(::getpid()) + ' ' + std::to_string(::getppid()) + ' ' + std::to_string(::getpgrp()));
    char folder[4096] = {};
    note(std::string("cwd ") + (::getcwd(folder, sizeof folder) ? folder : ""));
    const char *ports = std::getenv("CORVALDE_EXTRA_PORTS");
    note(std::string("ports ") + (ports ? ports : ""));
    for (int i = 1; i < argc; ++i)
        note(std::string("arg ") + argv[i]);

    const char *mode = std::getenv("CORVALDE_STUB_SIGNALS");
    const bool ignore = mode && std::strcmp(mode, "ignore") == 0;
    const long quitMs = envNumber("CORVALDE_STUB_QUIT_MS", 300);
    const long exitMs = envNumber("CORVALDE_STUB_EXIT_MS", -1);
    const int exitCode = int(envNumber("CORVALDE_STUB_EXIT", 0));
    struct sigaction action = {};
    action.sa_sigaction = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(s, &action, nullptr);
    note("ready");

    const long started = nowMs();
    for (;;) {
        const int first = g_first;
        if (first != 0 && !ignore && nowMs() - long(g_firstAtMs) >= quitMs) {
            note("end signal " + std::to_string(first));
            ::signal(first, SIG_DFL);
            ::raise(first);
        }
        if (exitMs >= 0 && nowMs() - started >= exitMs) {
            note("end exit " + std::to_string(exitCode));
            return exitCode;
        }
        const timespec slice = {0, 20 * 1000 * 1000};
        ::nanosleep(&slice, nullptr);
    }
}
