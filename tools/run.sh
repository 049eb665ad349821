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

# The run folder of the program in the build, made when missing, in run_dir.
# A call holds its folder (a lock on its .run.lock, which the program and
# the simulator inherit) for as long as anything of it runs; a call that
# finds it held by a running one takes run/<Program>-2 (or -3, ...), seeded
# with the first folder's settings files where it has none of its own yet,
# and says so; the first's files are left alone. Without flock every call
# shares the one folder.
run_dir=""
run_lock=""
take_run_dir() {
    local base="$built/run/$program" dir="" n=1 file
    while [ "$n" -le 100 ]; do
        dir="$base"
        [ "$n" -gt 1 ] && dir="$base-$n"
        mkdir -p "$dir" 2>/dev/null || return 1
        if ! command -v flock >/dev/null; then
            break
        fi
        exec {run_lock}>>"$dir/.run.lock" || return 1
        flock -n "$run_lock" && break
        exec {run_lock}>&-
        run_lock=""
        n=$((n + 1))
    done
    [ "$n" -le 100 ] || return 1
    run_dir="$(cd "$dir" && pwd)" || return 1
    if [ "$n" -gt 1 ]; then
        for file in "$run_ini" "$run_setting" "$port_file"; do
            if [ -n "$file" ] && [ -f "$base/$file" ] && [ ! -e "$run_dir/$file" ]; then
                cp -p "$base/$file" "$run_dir/$file" 2>/dev/null || true
            fi
        done
        say "$base is in use by another run; this one runs in $run_dir"
    fi
}

# The build, the simulator and the program run in the background, so that a
# signal the script gets (SIGTERM, SIGINT, SIGHUP) is handled at once, not
# only once a foreground child has ended. However the script ends (the
# program's exit, Ctrl+C, such a signal, a failure), the build ends first,
# or the program, then the simulator, then the script, whose exit status
# names the signal (128 + its number); a program a signal from outside ends
# is named with that signal in one line, and the script exits as the program
# did. Every temporary file of the script lives in $work, which goes with it.
# Killed itself (SIGKILL, a test's time-out), the script cannot stop them: the
# build, the simulator and the program get SIGTERM from the system when it is gone.
follow=()
if setpriv --pdeathsig TERM true 2>/dev/null; then
    follow=(setpriv --pdeathsig TERM --)
fi
build_pid=""
sim_pid=""
program_pid=""
work=""
relay_pid=""
# The tenths of a second a child sent a signal has before it is killed: the
# program gets the bound of its own quit (SignalQuit::kGraceSeconds, 10 s)
# and a second more, the simulator 3 s.
program_bound=110
simulator_bound=30
# Sends a child of the script the signal and waits for its end; one that is
# still there after its bound is killed. (The shell reaps an ended child at
# once; the system hands its number out again only after all the others.)
end_child() {
    local pid="$1" signal="$2" bound="$3"
    kill -s "$signal" "$pid" 2>/dev/null || return 0
    for _ in $(seq "$bound"); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -s KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}
# The script's temporary folder, made on first use.
work_dir() {
    [ -n "$work" ] || work="$(mktemp -d)"
}
# What a step prints, in $work/output, goes on to standard error through a
# reader of its own (tail), so that a reader of the script's output that has
# gone (a closed pipe) or reads no more (a full one) neither ends nor holds
# the step: the relay is what fails or waits. Once the step has ended, the
# relay has what is left written within 2 s, or it is ended.
start_relay() {
    tail -n +1 -s 0.2 -f --pid="$1" "$work/output" >&2 2>/dev/null </dev/null &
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
        work_dir
    fi
    if ! command -v setsid >/dev/null; then
        if [ "$relayed" = 1 ]; then
            : >"$work/output"
            if [ "$shown" = shown ]; then
                "$@" >>"$work/output" 2>&1 </dev/null &
            else
                "$@" 2>>"$work/output" >/dev/null </dev/null &
            fi
            build_pid=$!
            start_relay "$build_pid"
            wait "$build_pid" || status=$?
            build_pid=""
            end_relay
            return "$status"
        fi
        if [ "$shown" = shown ]; then "$@" >&2; else "$@" >/dev/null; fi
        return
    fi
    # A reader of what it prints on a terminal that has gone makes its writes
    # fail (SIGPIPE ignored) instead of ending the build.
    local out=/dev/stderr err=/dev/stderr
    if [ "$relayed" = 1 ]; then
        out="$work/output"
        err="$work/output"
        : >"$work/output"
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
end_simulator() {
    if [ -n "$sim_pid" ]; then
        end_child "$sim_pid" TERM "$simulator_bound"
        sim_pid=""
    fi
}
stop_simulator() {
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
    if [ -n "$program_pid" ]; then
        end_child "$program_pid" TERM "$program_bound"
    fi
    end_simulator
    if [ -n "$work" ]; then
        rm -rf "$work"
    fi
}
# The program gets the signal the script got (Ctrl+C reaches it from the
# terminal as well: one request to the program, which tells a copy from its
# parent); further signals are not waited for.
end_on_signal() {
    trap '' INT TERM HUP
    if [ -n "$build_pid" ]; then
        end_build
    fi
    if [ -n "$program_pid" ]; then
        end_child "$program_pid" "$1" "$program_bound"
        program_pid=""
    fi
    exit $((128 + $(kill -l "$1")))
}
trap stop_simulator EXIT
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
    targets=("$program")
    [ -n "$device" ] && targets+=(corvalde-sim)
    if [ -n "$ini_key$port_file$run_ini$run_setting" ]; then
        targets+=(corvalde-settings)
    fi
    # What the build prints is the script's to say, on standard error.
    run_build shown cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]}"
fi
# The program may run in another folder than this one.
bin="$(cd "$bin" && pwd)"

# Sets a value in a settings file through the settings tool of the build
# (corvalde-settings MODE FILE ...), every other line of the file kept; on
# failure, with the file left as it was, the one line that says why is in
# $stored_not.
stored_not=""
store() {
    local tool="$bin/corvalde-settings"
    stored_not=""
    if [ ! -x "$tool" ]; then
        stored_not="cannot write $2: no settings tool $tool"
        return 1
    fi
    stored_not="$("$tool" "$@" 2>&1 >/dev/null)" && return 0
    stored_not="${stored_not%%$'\n'*}"
    [ -n "$stored_not" ] || stored_not="cannot write $2"
    return 1
}

if [ -z "$device" ]; then
    if [ ${#example[@]} -gt 0 ]; then
        say "example command line: $program ${example[*]}"
    fi
    if [ -n "$run_setting" ] && [ ${#named_ports[@]} -gt 0 ]; then
        # In the run folder, whose setting names the first port given.
        if ! take_run_dir; then
            say "Cannot make the run folder $built/run/$program; $program not started."
            exit 1
        fi
        if store setting "$run_dir/$run_setting" Last_Name_Port "${named_ports[0]}" Filter_Port_PID 0 Filter_Port_VID 0; then
            say "${named_ports[0]} stored in $run_dir/$run_setting"
        else
            say "$stored_not; ${named_ports[0]} is offered in the port list"
        fi
        cd "$run_dir"
        [ -z "$work" ] || rm -rf "$work"
        exec "$bin/$program_file"
    fi
    [ -z "$work" ] || rm -rf "$work"
    exec "$bin/$program_file" ${example[@]+"${example[@]}"} "$@"
fi

work_dir

runner="$bin/corvalde-sim"
if [ ! -x "$runner" ]; then
    say "Cannot start the $device_text: no simulator runner $runner; $program not started."
    exit 1
fi
if ! take_run_dir; then
    say "Cannot make the run folder $built/run/$program; $program not started."
    exit 1
fi
record=()
[ -n "${CORVALDE_SIM_RECORD:-}" ] && record=(--record "$CORVALDE_SIM_RECORD")
read -r -a device_args <<<"$device"
# The port is named after the run folder, so that what the program names
# after its port (Varnock's event log) keeps its name from run to run; a
# second run of the folder at the same time gets a fresh name.
port_name="${device_args[0]}-$(printf '%s' "$run_dir" | sha1sum | cut -c1-6)"
: >"$work/port" # read below before the runner may have opened it
${follow[@]+"${follow[@]}"} "$runner" "${device_args[@]}" --port-name "$port_name" ${record[@]+"${record[@]}"} \
    >"$work/port" 2>"$work/errors" </dev/null &
sim_pid=$!

# The runner prints "PORT <path>" once its port is there: a name of its own,
# which goes when the simulator ends.
port=""
for _ in $(seq 100); do
    port="$(sed -n 's/^PORT //p' "$work/port")"
    [ -n "$port" ] && break
    kill -0 "$sim_pid" 2>/dev/null || break
    sleep 0.1
done
if [ -z "$port" ]; then
    end_simulator
    say "Cannot start the $device_text: the simulator runner printed no port; $program not started."
    while IFS= read -r line; do
        say "$line"
    done <"$work/errors"
    exit 1
fi

export CORVALDE_EXTRA_PORTS="$port${CORVALDE_EXTRA_PORTS:+:$CORVALDE_EXTRA_PORTS}"
say "$device_text on $port"
if [ -n "$ini_key" ]; then
    if store ini "$bin/$program.ini" "$ini_key" "$port"; then
        say "stored as $ini_key in $bin/$program.ini"
    else
        say "$stored_not; the stored port was left as it is, $port is offered in the port list"
    fi
fi
if [ -n "$run_setting" ]; then
    if store setting "$run_dir/$run_setting" Last_Name_Port "$port" Filter_Port_PID 0 Filter_Port_VID 0; then
        say "stored in $run_dir/$run_setting"
    else
        say "$stored_not; $port is offered in the port list"
    fi
elif [ -n "$run_ini" ]; then
    if store ini "$run_dir/$run_ini" "$run_ini_key" "$port"; then
        say "stored as $run_ini_key in $run_dir/$run_ini"
    else
        say "$stored_not; $port is offered in the port list"
    fi
fi
if [ -n "$port_file" ]; then
    # Written whole: the program reads the port name from its first line.
    if store text "$run_dir/$port_file" "$port"; then
        say "stored in $run_dir/$port_file"
    else
        say "$stored_not; the stored port was left as it is, $port is offered in the port list"
    fi
fi
# In the background, so that the script's traps run while it waits. It keeps
# the script's standard input (a background command's would be /dev/null) and
# gets Ctrl+C as before: the subshell starts with the default SIGINT and
# SIGQUIT that a background command would ignore.
{ exec 3<&0; } 2>/dev/null || exec 3</dev/null
(cd "$run_dir" && exec ${follow[@]+"${follow[@]}"} "$bin/$program_file" ${example[@]+"${example[@]}"} <&3 3<&-) &
program_pid=$!
exec 3<&-
status=0
# Bash's own line for a job a signal ended ("line 412: 2386 Killed ...", on
# the wait's error output) gives way to one plain line. The status is 128 +
# the signal's number, as the shell gives it (the programs exit with 0 or 1).
wait "$program_pid" 2>/dev/null || status=$?
program_pid=""
if [ "$status" -gt 128 ] && signal="$(kill -l "$((status - 128))" 2>/dev/null)"; then
    # The simulator first: a line that cannot be written keeps nothing running.
    end_simulator
    say "$program ended by signal $signal."
fi
exit "$status"
