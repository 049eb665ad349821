#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test (offscreen).
# CORVALDE_SANITIZE=1: the sanitizer build (build-asan/); any sanitizer report fails its test.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
. "$root/tools/utf8locale.sh"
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
# A test that fails its first run gets one more, as insurance; every test that
# needed it is named after ctest's summary, so none goes unseen.
log="$build/Testing/Temporary/ctest-run.log"
mkdir -p "$(dirname "$log")"
rc=0
ctest --output-on-failure --parallel "$(nproc)" --repeat until-pass:2 "$@" | tee "$log" || rc=$?
# Each run of a test ends in a line "[k/n] Test #N: NAME ....  Passed|***Failed|...".
retried="$(awk 'match($0, /Test +#[0-9]+: [^ ]+ /) {
        split(substr($0, RSTART, RLENGTH), field, " ")
        name = field[3]
        if ($0 ~ / Passed +[0-9.]+ sec$/) { if (name in failed) print name }
        else failed[name] = 1
    }' "$log" | sort -u)"
if [ -z "$retried" ]; then
    echo "Retry report: no test needed its second run."
else
    echo "Retry report: $(printf '%s\n' "$retried" | wc -l) test(s) needed their second run:"
    printf '    %s\n' $retried
fi
exit "$rc"
