#!/usr/bin/env bash
# Installs what is missing, builds one program and starts it:
#   tools/run.sh <Program>               against its simulated device
#   tools/run.sh Relvane ENG             the same, in English
#   tools/run.sh <Program> --hardware    alone, on the machine's real ports
#   tools/run.sh <Program> arguments...  alone, with these arguments
#   tools/run.sh Sentrel|Celvaro|Varnock PORT
#                                        alone, with PORT offered in its port list
#   tools/run.sh Nebrix PORT             alone on PORT, in its run folder, whose
#                                        Setting.cfg names it
#   tools/run.sh sim radio|boot|adapter|extender|loop|fog|bvi [--memory panel|communicator] [--fault NAME]
#                [--speed BAUD] [--record FILE] [--image FILE] [--drop LL-CC:N]
#                                        the device simulator runner, which prints its port
# CORVALDE_BUILD_DIR names the build folder (default build/). CORVALDE_BUILT names
# an already built folder: its programs run as they are, nothing is installed or
# built. CORVALDE_SIM_RECORD names a file the started simulator writes its
# requests and answers to. The build folder is configured when it has not been
# yet; after that the build tool configures it again only when a CMakeLists.txt
# has changed. The configure step lists the build's programs in programs.txt
# and what each is started with in run-facts.txt (each program's CMakeLists.txt
# states it, see cmake/CorvaldeProgram.cmake); the build tool brings both up to
# date before they are read.
#
# What the script says (what it started, where it stored a port, why it did
# not start), each line beginning with "run.sh: ", and what the install and
# the build print go to standard error; the program's own output goes to
# standard output.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
. "$root/tools/utf8locale.sh"

# The script's own lines are diagnostics. Each is written by a child bounded
# in time, so that a reader that has gone (a closed pipe) cannot end the
# script and one that reads no more (a full pipe) cannot hold it: the line is
# lost instead.
say_within=2 # seconds a line may wait for its reader
say() {
    if command -v timeout >/dev/null; then
        timeout --foreground -s KILL "$say_within" printf 'run.sh: %s\n' "$*" >&2 2>/dev/null || true
    else
        (printf 'run.sh: %s\n' "$*" >&2 2>/dev/null) || true
    fi
}

if [ $# -lt 1 ]; then
    say "usage: tools/run.sh <Program|sim> [--hardware | arguments...]"
    exit 2
fi
program="$1"
shift
[ "$program" = "sim" ] && program="corvalde-sim"

# The build runs in the background, so that a signal the script gets
# (SIGTERM, SIGINT, SIGHUP) is handled at once, not only once a foreground
# child has ended: the build ends, then the script, whose exit status names
# the signal (128 + its number). Killed itself (SIGKILL, a test's time-out),
# the script cannot stop it: the build gets SIGTERM from the system when the
# script is gone. Once the program is built, the script hands over to the
# launcher (tools/launcher), which runs it.
follow=()
if setpriv --pdeathsig TERM true 2>/dev/null; then
    follow=(setpriv --pdeathsig TERM --)
fi
build_pid=""
relay_pid=""
output_fd=""
# The file a step's output goes through, on output_fd: it has no name once
# it is open (it is read and written through descriptors only), so that
# nothing of it is left behind however the script ends, also killed. It is
# made in the build folder, as .run-output.<the script's number>; one a call
# killed in the moment before its removal is removed by the next call.
open_output() {
    local file
    mkdir -p -- "$build" || return 1
    for file in "$build"/.run-output.*; do
        [ -f "$file" ] || continue
        kill -0 "${file##*.}" 2>/dev/null || rm -f -- "$file"
    done
    file="$build/.run-output.$$"
    exec {output_fd}>"$file" || return 1
    rm -f -- "$file"
}
close_output() {
    [ -z "$output_fd" ] || exec {output_fd}>&-
    output_fd=""
}
# What a step prints, in that file, goes on to standard error through a
# reader of its own (tail), so that a reader of the script's output that has
# gone (a closed pipe) or reads no more (a full one) neither ends nor holds
# the step: the relay is what fails or waits. Once the step has ended, the
# relay has what is left written within 2 s, or it is ended.
start_relay() {
    tail -n +1 -s 0.2 -f --pid="$1" <"/dev/fd/$output_fd" >&2 2>/dev/null &
    relay_pid=$!
}
end_relay() {
    local pid="$relay_pid"
    relay_pid=""
    [ -n "$pid" ] || return 0
    for _ in $(seq $((say_within * 10))); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -s KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}
# Runs an install, configure or build step to its end: run_build quiet|shown
# COMMAND..., its standard output dropped (quiet) or on standard error
# (shown), its error output on standard error. It runs in a session of its
# own (its process group the session's first process's number), under a
# leader that ends the whole group on SIGTERM, SIGINT or SIGHUP: cmake and the
# build tool, which passes the signal on to the compilers it started and
# waits for them. The leader gets SIGTERM from the system when the script is
# gone. On a terminal the step writes to it as it is (its progress line, its
# colours); elsewhere through the relay above.
run_build() {
    local shown="$1"
    shift
    local relayed=0 status=0
    if [ ! -t 2 ]; then
        relayed=1
        open_output
    fi
    if ! command -v setsid >/dev/null; then
        if [ "$relayed" = 1 ]; then
            if [ "$shown" = shown ]; then
                "$@" >&"$output_fd" 2>&1 </dev/null &
            else
                "$@" 2>&"$output_fd" >/dev/null </dev/null &
            fi
            build_pid=$!
            start_relay "$build_pid"
            wait "$build_pid" || status=$?
            build_pid=""
            end_relay
            close_output
            return "$status"
        fi
        if [ "$shown" = shown ]; then "$@" >&2; else "$@" >/dev/null; fi
        return
    fi
    # A reader of what it prints on a terminal that has gone makes its writes
    # fail (SIGPIPE ignored) instead of ending the build.
    local out=/dev/stderr err=/dev/stderr
    if [ "$relayed" = 1 ]; then
        out="/dev/fd/$output_fd"
        err="/dev/fd/$output_fd"
    fi
    [ "$shown" = shown ] || out=/dev/null
    setsid ${follow[@]+"${follow[@]}"} bash -c '
        trap "trap \"\" INT TERM HUP; kill -s TERM 0; wait; exit 143" INT TERM HUP
        trap "" PIPE
        out="$1" err="$2"
        shift 2
        if [ "$out" = /dev/stderr ]; then exec 1>&2; else exec 1>>"$out"; fi
        if [ "$err" != /dev/stderr ]; then exec 2>>"$err"; fi
        "$@" </dev/null &
        wait $!' build "$out" "$err" "$@" &
    build_pid=$!
    [ "$relayed" = 1 ] && start_relay "$build_pid"
    wait "$build_pid" || status=$?
    build_pid=""
    end_relay
    close_output
    return "$status"
}
# Ends the build step that runs: what of its group is still there after 3 s is killed.
end_build() {
    local pid="$build_pid"
    build_pid=""
    kill -s TERM "$pid" 2>/dev/null || return 0
    for _ in $(seq 30); do
        kill -0 -- "-$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -s KILL -- "-$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}
end_steps() {
    # Whatever the script says is said by now: bash's job lines for children
    # that a signal ended while it ends (its own wait for one that has gone
    # already could hang inside a trap) are not.
    exec 2>/dev/null
    if [ -n "$build_pid" ]; then
        end_build
    fi
    if [ -n "$relay_pid" ]; then
        kill -s KILL "$relay_pid" 2>/dev/null || true
    fi
}
end_on_signal() {
    trap '' INT TERM HUP
    if [ -n "$build_pid" ]; then
        end_build
    fi
    exit $((128 + $(kill -l "$1")))
}
trap end_steps EXIT
trap 'end_on_signal INT' INT
trap 'end_on_signal TERM' TERM
trap 'end_on_signal HUP' HUP

# What the program is started with, from the build's run-facts.txt (a line:
# program, fact and value between tabs); see cmake/CorvaldeProgram.cmake.
device=""
device_text=""
example=()
ini_key=""
port_file=""
run_ini=""
run_ini_key=""
run_setting=""
sub_folder=""
named_ports=()
read_facts() {
    local name fact value simulator="" simulator_text="" example_args="" on_sim=""
    while IFS=$'\t' read -r name fact value; do
        [ "$name" = "$program" ] || continue
        case "$fact" in
            simulator) simulator="$value" ;;
            simulator-text) simulator_text="$value" ;;
            example-arguments) example_args="$value" ;;
            ini-port-key) ini_key="$value" ;;
            port-file) port_file="$value" ;;
            run-ini) run_ini="$value" ;;
            run-ini-key) run_ini_key="$value" ;;
            run-setting) run_setting="$value" ;;
            sub-folder) sub_folder="$value" ;;
            arguments-on-simulator) on_sim="$value" ;;
        esac
    done <"$1"
    if [ ${#arguments[@]} -eq 0 ] || { [ -n "$on_sim" ] && [ "${arguments[*]}" = "$on_sim" ]; }; then
        device="$simulator"
        device_text="$simulator_text"
        if [ ${#arguments[@]} -eq 0 ]; then
            read -r -a example <<<"$example_args" || true
        else
            example=("${arguments[@]}")
        fi
    fi
}
arguments=("$@")
facts_file=""

if [ -n "${CORVALDE_BUILT:-}" ]; then
    built="$CORVALDE_BUILT"
    bin="$built/bin"
    facts_file="$built/run-facts.txt"
else
    build="${CORVALDE_BUILD_DIR:-$root/build}"
    built="$build"
    bin="$build/bin"
    facts_file="$build/run-facts.txt"
    # What it prints is the script's to say, on standard error; a reader gone does not stop it.
    run_build shown "$root/tools/install-deps.sh"
    # A folder set up before keeps its generator; it says in one line when it is no build of this tree.
    if ! generator="$("$root/tools/builddir.sh" --generator "$build" 2>&1)"; then
        say "$generator"
        exit 2
    fi
    if [ ! -f "$build/CMakeFiles/cmake.check_cache" ] || [ ! -f "$build/programs.txt" ] || [ ! -f "$facts_file" ]; then
        units=(-DCORVALDE_PCH=ON -DCORVALDE_UNITY=ON)
        [ "${CORVALDE_PCH:-1}" = 0 ] && units=(-DCORVALDE_PCH=OFF -DCORVALDE_UNITY=OFF)
        run_build quiet cmake -S "$root" -B "$build" -G "$generator" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${units[@]}"
    else
        # Configured again first when a CMakeLists.txt has changed since (a
        # program added, or what one is started with).
        case "$generator" in
            Ninja) run_build quiet cmake --build "$build" --target build.ninja ;;
            "Unix Makefiles") run_build quiet cmake --build "$build" --target cmake_check_build_system ;;
            *) run_build quiet cmake -S "$root" -B "$build" ;;
        esac
    fi
    if ! grep -qxF -- "$program" "$build/programs.txt"; then
        say "No program named $program in this build."
        exit 2
    fi
fi
if [ "$program" != "corvalde-sim" ]; then
    if [ ! -f "$facts_file" ]; then
        say "No $facts_file: $built is no configured build of this tree."
        exit 2
    fi
    read_facts "$facts_file"
    if [ -n "$device" ]; then
        set -- # the arguments, if any, are the program's own on its simulator
    elif [ $# -ge 1 ] && [ "$1" = "--hardware" ]; then
        shift
    elif [ $# -ge 1 ] && { [ -n "$ini_key" ] || [ -n "$run_ini" ] || [ -n "$run_setting" ]; }; then
        # The program takes no arguments: the ports named are offered in its list.
        named_ports=("$@")
        for named_port in "$@"; do
            CORVALDE_EXTRA_PORTS="$named_port${CORVALDE_EXTRA_PORTS:+:$CORVALDE_EXTRA_PORTS}"
        done
        export CORVALDE_EXTRA_PORTS
        set --
    fi
fi
program_file="${sub_folder:+$sub_folder/}$program"
if [ -n "${CORVALDE_BUILT:-}" ]; then
    if [ ! -x "$bin/$program_file" ]; then
        say "No program named $program in $bin."
        exit 2
    fi
else
    # The launcher the run is handed over to, which stores a port as well.
    targets=("$program" corvalde-launch)
    [ -n "$device" ] && targets+=(corvalde-sim)
    # What the build prints is the script's to say, on standard error.
    run_build shown cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]}"
fi
# The program may run in another folder than this one.
bin="$(cd "$bin" && pwd)"

# The run itself is the launcher's, in the script's place (its process and
# number, and its name, as ps and kill find it): what run-facts.txt says of
# the program and its arguments, as an argument list. It takes the run
# folder, starts the simulator, stores its port, starts the program and ends
# the run (its lines, signals and exit status: tools/launcher/launcher.h).
launcher="$bin/corvalde-launch"
if [ ! -x "$launcher" ]; then
    say "No launcher $launcher; $program not started."
    exit 2
fi
launch=(--name "$program" --bin "$bin")
if [ -n "$device" ]; then
    # On its simulator, in its run folder.
    launch+=(--run-folder "$built/run/$program" --simulator "$device" --simulator-text "$device_text")
    [ -z "$ini_key" ] || launch+=(--ini-port-key "$ini_key")
    [ -z "$run_ini" ] || launch+=(--run-ini "$run_ini" --run-ini-key "$run_ini_key")
    [ -z "$run_setting" ] || launch+=(--run-setting "$run_setting")
    [ -z "$port_file" ] || launch+=(--port-file "$port_file")
else
    [ ${#example[@]} -eq 0 ] || launch+=(--example)
    if [ -n "$run_setting" ] && [ ${#named_ports[@]} -gt 0 ]; then
        # In the run folder, whose setting names the first port given.
        launch+=(--run-folder "$built/run/$program" --run-setting "$run_setting" --port "${named_ports[0]}")
    fi
fi
exec -a "$0" "$launcher" "${launch[@]}" -- "$bin/$program_file" ${example[@]+"${example[@]}"} "$@"
