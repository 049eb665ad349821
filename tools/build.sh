#!/usr/bin/env bash
# Configures and builds the suite in build/ (targets as arguments, all by default).
# CORVALDE_SANITIZE=1: with clang's AddressSanitizer and UndefinedBehaviorSanitizer, in build-asan/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${CORVALDE_SANITIZE:-0}" = 1 ]; then
    build="${CORVALDE_BUILD_DIR:-$root/build-asan}"
    options+=(-DCORVALDE_SANITIZE=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
else
    build="${CORVALDE_BUILD_DIR:-$root/build}"
fi
cmake -S "$root" -B "$build" -G Ninja "${options[@]}" >/dev/null
if [ $# -gt 0 ]; then
    cmake --build "$build" --parallel "$(nproc)" --target "$@"
else
    cmake --build "$build" --parallel "$(nproc)"
fi
