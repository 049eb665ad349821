#!/usr/bin/env bash
# Configures and builds the suite in build/ (targets as arguments, all by default).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${CORVALDE_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if [ $# -gt 0 ]; then
    cmake --build "$build" --parallel "$(nproc)" --target "$@"
else
    cmake --build "$build" --parallel "$(nproc)"
fi
