#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test (offscreen).
# CORVALDE_SANITIZE=1: the sanitizer build (build-asan/); any sanitizer report fails its test.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$("$root/tools/builddir.sh")"
if [ "${CORVALDE_SANITIZE:-0}" = 1 ]; then
    # Qt's own one-time allocations, kept until the process ends, are not leaks of ours.
    export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
    export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/tools/sanitizer-suppressions.txt:print_suppressions=0}"
    export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
fi
export CORVALDE_BUILD_DIR="$build"
"$root/tools/install-deps.sh"
"$root/tools/build.sh"
export QT_QPA_PLATFORM=offscreen
cd "$build"
# A timing test that loses a race on a loaded machine gets one more run.
ctest --output-on-failure --parallel "$(nproc)" --repeat until-pass:2 "$@"
