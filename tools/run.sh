#!/usr/bin/env bash
# Installs what is missing, builds one program and starts it:
#   tools/run.sh <Program>               against its simulated device (table below)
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
# has changed. The configure step lists the build's programs in programs.txt; a
# name not listed there first lets the build tool bring the list up to date.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
. "$root/tools/utf8locale.sh"

# What a program runs against when started with no arguments:
#   program | simulator device and its options | what the simulator is | example arguments | ini port key
#   | port file | run ini | run setting | sub-folder | arguments on the simulator
# A program with an ini port key ("Section/Key" in <Program>.ini beside the
# built program) takes no arguments: the simulator's port is stored there, and
# an argument is a port to offer in its port list. A program started against
# its simulator runs in its run folder of the build (run/<Program>), so that
# what it keeps in its current folder stays out of the source tree; a port
# file is a file there that holds the port name alone, and gets the
# simulator's port for that run. A run ini ("File:Section/Key") is an ini file
# the program reads from its current folder: against its simulator it is set
# in the run folder to the simulator's port, the rest of the file kept, and
# like a program with an ini port key the program takes ports as arguments.
# A run setting is the "Setting.cfg" a program keeps in its current folder
# (Key="value" lines): in the run folder it names the simulator's port, or the
# port given, with the USB filter off, the program's other settings kept. What
# such a program saves in its current folder (where its dialogs suggest) stays
# in the run folder. A sub-folder is the folder below bin/ the program is built in.
# Arguments on the simulator are arguments that start the program against its
# simulator all the same, passed to it as they are (any others, or
# --hardware first, start it alone).
defaults='
Relvane   | radio    | simulated radio coordinator with relay block |  |  |  |  |  |  | ENG
Tollend   | extender | simulated radio extender                 |          |  | configurator.ini
Drevick   |          |                                          | ASH 17 5 |  |
Sentrel   | adapter  | simulated panel behind its programming adapter |    | ComPort/Port |
Celvaro   | adapter --memory communicator | simulated communicator behind its programming adapter | | ComPort/Port |
Schemix   |          |                                          |          |  |
Varnock   | loop     | simulated loop coordinator 1 with its loop devices |  |  |  | MonitorSettings.ini:Config/Port
Nebrix    | fog      | simulated fog generator                  |          |  |  |  | Setting.cfg | Vuvudizuvava Grelt-T2
'

if [ $# -lt 1 ]; then
    echo "usage: tools/run.sh <Program|sim> [--hardware | arguments...]" >&2
    exit 2
fi
program="$1"
shift
[ "$program" = "sim" ] && program="corvalde-sim"

trim() {
    local text
    read -r text <<<"$1" || true
    printf '%s' "$text"
}

device=""
device_text=""
example=()
ini_key=""
port_file=""
run_ini=""
run_setting=""
sub_folder=""
named_ports=()
if [ "$program" != "corvalde-sim" ]; then
    while IFS='|' read -r name sim text args key file ini setting folder on_sim; do
        [ "$(trim "$name")" = "$program" ] || continue
        ini_key="$(trim "$key")"
        port_file="$(trim "$file")"
        run_ini="$(trim "$ini")"
        run_setting="$(trim "$setting")"
        sub_folder="$(trim "$folder")"
        on_sim="$(trim "$on_sim")"
        if [ $# -eq 0 ] || { [ -n "$on_sim" ] && [ "$*" = "$on_sim" ]; }; then
            device="$(trim "$sim")"
            device_text="$(trim "$text")"
            if [ $# -eq 0 ]; then
                read -r -a example <<<"$args" || true
            else
                example=("$@")
            fi
        fi
    done <<<"$defaults"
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

# Sets Section/Key=value in an ini file, keeping every other line as it is.
# Fails, leaving the file as it was, when the file cannot be written.
store_ini_value() {
    local file="$1" section="${2%%/*}" key="${2#*/}" value="$3" tmp="$work/ini"
    if [ -e "$file" ]; then
        [ -f "$file" ] && [ -w "$file" ] || return 1
    else
        { : >"$file"; } 2>/dev/null || return 1
    fi
    awk -v section="$section" -v key="$key" -v value="$value" '
        function flush() { if (inside && !done) { print key "=" value "\r"; done = 1 } }
        {
            line = $0; sub(/\r$/, "", line)
            if (line ~ /^[ \t]*\[.*\][ \t]*$/) {
                flush()
                name = line; gsub(/^[ \t]*\[[ \t]*|[ \t]*\][ \t]*$/, "", name)
                inside = (tolower(name) == tolower(section))
            } else if (inside && !done && index(line, "=") > 0) {
                k = substr(line, 1, index(line, "=") - 1); gsub(/^[ \t]+|[ \t]+$/, "", k)
                if (tolower(k) == tolower(key)) { print key "=" value "\r"; done = 1; next }
            }
            print
        }
        END {
            flush()
            if (!done) print "[" section "]\r\n" key "=" value "\r"
        }' "$file" >"$tmp" || return 1
    { cat "$tmp" >"$file"; } 2>/dev/null
}

# Makes a program's Setting.cfg name port, with the USB filter off; the
# program's other settings in an existing file are kept. Fails, leaving the
# file as it was, when the file cannot be written.
write_run_setting() {
    local file="$1" port="$2" tmp="$1.new"
    if [ ! -e "$file" ]; then
        { printf '%s\n' 'Current_Language="ru_RU"' 'All_Language="ru_RU"(Русский);"en_EN"(English);' \
            "Last_Name_Port=\"$port\"" 'Filter_Port_PID=0' 'Filter_Port_VID=0' 'Firmware=""' \
            'Format_Date_Log="dd.MM.yyyy"' >"$tmp"; } 2>/dev/null || { rm -f "$tmp"; return 1; }
    else
        [ -f "$file" ] || return 1
        { awk -v port="$port" '
            BEGIN { value["Last_Name_Port"] = "\"" port "\""; value["Filter_Port_PID"] = 0; value["Filter_Port_VID"] = 0 }
            {
                key = substr($0, 1, index($0, "=") - 1)
                if (index($0, "=") > 0 && (key in value)) {
                    if (!(key in done)) print key "=" value[key]
                    done[key] = 1
                    next
                }
                print
            }
            END { for (key in value) if (!(key in done)) print key "=" value[key] }' "$file" >"$tmp"; } 2>/dev/null \
            || { rm -f "$tmp"; return 1; }
    fi
    mv -fT "$tmp" "$file" 2>/dev/null || { rm -f "$tmp"; return 1; }
}

# The run folder of the program in the build, made when missing; its path.
make_run_dir() {
    mkdir -p "$built/run/$program" 2>/dev/null && cd "$built/run/$program" && pwd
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
# Sends a child of the script the signal and waits for its end; one that is
# still there after 3 s is killed. (The shell reaps an ended child at once;
# the system hands its number out again only after all the others.)
end_child() {
    local pid="$1" signal="$2"
    kill -s "$signal" "$pid" 2>/dev/null || return 0
    for _ in $(seq 30); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -s KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}
# Runs a configure or build step to its end. It runs in a session of its own
# (its process group the session's first process's number), under a leader
# that ends the whole group on SIGTERM, SIGINT or SIGHUP: cmake and the build
# tool, which passes the signal on to the compilers it started and waits for
# them. The leader gets SIGTERM from the system when the script is gone.
run_build() {
    if ! command -v setsid >/dev/null; then
        "$@"
        return
    fi
    setsid ${follow[@]+"${follow[@]}"} bash -c '
        trap "trap \"\" INT TERM HUP; kill -s TERM 0; wait; exit 143" INT TERM HUP
        "$@" &
        wait $!' build "$@" &
    build_pid=$!
    local status=0
    wait "$build_pid" || status=$?
    build_pid=""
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
stop_simulator() {
    # Whatever the script says is said by now: bash's job lines for children
    # that a signal ended while it ends (its own wait for one that has gone
    # already could hang inside a trap) are not.
    exec 2>/dev/null
    if [ -n "$build_pid" ]; then
        end_build
    fi
    if [ -n "$program_pid" ]; then
        end_child "$program_pid" TERM
    fi
    if [ -n "$sim_pid" ]; then
        end_child "$sim_pid" TERM
    fi
    if [ -n "$work" ]; then
        rm -rf "$work"
    fi
}
# The program gets the signal the script got (Ctrl+C reaches it from the
# terminal as well); further signals are not waited for.
end_on_signal() {
    trap '' INT TERM HUP
    if [ -n "$build_pid" ]; then
        end_build
    fi
    if [ -n "$program_pid" ]; then
        end_child "$program_pid" "$1"
        program_pid=""
    fi
    exit $((128 + $(kill -l "$1")))
}
trap stop_simulator EXIT
trap 'end_on_signal INT' INT
trap 'end_on_signal TERM' TERM
trap 'end_on_signal HUP' HUP

program_file="${sub_folder:+$sub_folder/}$program"
if [ -n "${CORVALDE_BUILT:-}" ]; then
    built="$CORVALDE_BUILT"
    bin="$built/bin"
    if [ ! -x "$bin/$program_file" ]; then
        echo "No program named $program in $bin." >&2
        exit 2
    fi
else
    build="${CORVALDE_BUILD_DIR:-$root/build}"
    built="$build"
    bin="$build/bin"
    "$root/tools/install-deps.sh"
    # A folder set up before keeps its generator; it says in one line when it is no build of this tree.
    generator="$("$root/tools/builddir.sh" --generator "$build")" || exit 2
    if [ ! -f "$build/CMakeFiles/cmake.check_cache" ] || [ ! -f "$build/programs.txt" ]; then
        units=(-DCORVALDE_PCH=ON -DCORVALDE_UNITY=ON)
        [ "${CORVALDE_PCH:-1}" = 0 ] && units=(-DCORVALDE_PCH=OFF -DCORVALDE_UNITY=OFF)
        run_build cmake -S "$root" -B "$build" -G "$generator" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${units[@]}" >/dev/null
    fi
    listed() {
        grep -qxF -- "$program" "$build/programs.txt"
    }
    if ! listed; then
        # Configured again first when a CMakeLists.txt has changed since (a program added).
        if [ "$generator" = Ninja ]; then
            run_build cmake --build "$build" --target build.ninja >/dev/null
        else
            run_build cmake -S "$root" -B "$build" >/dev/null
        fi
        if ! listed; then
            echo "No program named $program in this build." >&2
            exit 2
        fi
    fi
    targets=("$program")
    [ -n "$device" ] && targets+=(corvalde-sim)
    run_build cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]}"
fi
# The program may run in another folder than this one.
bin="$(cd "$bin" && pwd)"

if [ -z "$device" ]; then
    if [ ${#example[@]} -gt 0 ]; then
        echo "example command line: $program ${example[*]}"
    fi
    if [ -n "$run_setting" ] && [ ${#named_ports[@]} -gt 0 ]; then
        # In the run folder, whose setting names the first port given.
        if ! run_dir="$(make_run_dir)"; then
            echo "Cannot make the run folder $built/run/$program; $program not started." >&2
            exit 1
        fi
        if write_run_setting "$run_dir/$run_setting" "${named_ports[0]}"; then
            echo "${named_ports[0]} stored in $run_dir/$run_setting"
        else
            echo "cannot write $run_dir/$run_setting: ${named_ports[0]} is offered in the port list"
        fi
        cd "$run_dir"
        exec "$bin/$program_file"
    fi
    exec "$bin/$program_file" ${example[@]+"${example[@]}"} "$@"
fi

work="$(mktemp -d)"

runner="$bin/corvalde-sim"
if [ ! -x "$runner" ]; then
    echo "Cannot start the $device_text: no simulator runner $runner; $program not started." >&2
    exit 1
fi
if ! run_dir="$(make_run_dir)"; then
    echo "Cannot make the run folder $built/run/$program; $program not started." >&2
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
    echo "Cannot start the $device_text: the simulator runner printed no port; $program not started." >&2
    cat "$work/errors" >&2
    exit 1
fi

export CORVALDE_EXTRA_PORTS="$port${CORVALDE_EXTRA_PORTS:+:$CORVALDE_EXTRA_PORTS}"
echo "$device_text on $port"
if [ -n "$ini_key" ]; then
    if store_ini_value "$bin/$program.ini" "$ini_key" "$port"; then
        echo "stored as $ini_key in $bin/$program.ini"
    else
        echo "cannot write $bin/$program.ini: the stored port was left as it is, $port is offered in the port list"
    fi
fi
if [ -n "$run_setting" ]; then
    if write_run_setting "$run_dir/$run_setting" "$port"; then
        echo "stored in $run_dir/$run_setting"
    else
        echo "cannot write $run_dir/$run_setting: $port is offered in the port list"
    fi
elif [ -n "$run_ini" ]; then
    if store_ini_value "$run_dir/${run_ini%%:*}" "${run_ini#*:}" "$port"; then
        echo "stored as ${run_ini#*:} in $run_dir/${run_ini%%:*}"
    else
        echo "cannot write $run_dir/${run_ini%%:*}: $port is offered in the port list"
    fi
fi
if [ -n "$port_file" ]; then
    # Written whole: the program reads the port name from its first line.
    if { printf '%s' "$port" >"$run_dir/$port_file.new"; } 2>/dev/null \
        && mv -fT "$run_dir/$port_file.new" "$run_dir/$port_file" 2>/dev/null; then
        echo "stored in $run_dir/$port_file"
    else
        rm -f "$run_dir/$port_file.new"
        echo "cannot write $run_dir/$port_file: the stored port was left as it is, $port is offered in the port list"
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
    echo "$program ended by signal $signal." >&2
fi
exit "$status"
