#!/usr/bin/env bash
# Configures and builds the suite in build/ (targets as arguments, all by default),
# with Ninja, or with the generator the folder was set up with before.
# CORVALDE_SANITIZE=1: with clang's AddressSanitizer and UndefinedBehaviorSanitizer, in build-asan/.
# CORVALDE_BUILD_TYPE=Debug: a Debug build (Qt's asserts on), in build-debug/ or build-asan-debug/.
# CORVALDE_PCH=0: each source compiled on its own (no precompiled headers, no combined units),
# in build-nopch/, as a check that every source includes what it uses.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
. "$root/tools/utf8locale.sh"
build="$("$root/tools/builddir.sh")"
options=(-DCMAKE_BUILD_TYPE="${CORVALDE_BUILD_TYPE:-RelWithDebInfo}")
if [ "${CORVALDE_SANITIZE:-0}" = 1 ]; then
    options+=(-DCORVALDE_SANITIZE=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
fi
if [ "${CORVALDE_PCH:-1}" = 0 ]; then
    options+=(-DCORVALDE_PCH=OFF -DCORVALDE_UNITY=OFF)
else
    options+=(-DCORVALDE_PCH=ON -DCORVALDE_UNITY=ON)
fi
# A folder set up before keeps its generator; it says in one line when it is no build of this tree.
generator="$("$root/tools/builddir.sh" --generator "$build")" || exit 2
cmake -S "$root" -B "$build" -G "$generator" "${options[@]}" >/dev/null
if [ $# -gt 0 ]; then
    cmake --build "$build" --parallel "$(nproc)" --target "$@"
else
    cmake --build "$build" --parallel "$(nproc)"
fi
