#!/usr/bin/env bash
# Installs what is missing, builds one program and starts it:
#   tools/run.sh <Program> [arguments...]
# Program: one of the suite's programs, or "sim" for the device simulator
# runner (tools/run.sh sim radio|boot [--fault NAME]), which prints its port.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${CORVALDE_BUILD_DIR:-$root/build}"
if [ $# -lt 1 ]; then
    echo "usage: tools/run.sh <Program|sim> [arguments...]" >&2
    exit 2
fi
program="$1"
shift
[ "$program" = "sim" ] && program="corvalde-sim"
"$root/tools/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if ! cmake --build "$build" --target help | grep -q "^$program:"; then
    echo "No program named $program in this build." >&2
    exit 2
fi
cmake --build "$build" --parallel "$(nproc)" --target "$program"
exec "$build/bin/$program" "$@"
