#!/usr/bin/env bash
# Prints the build folder the environment asks for: CORVALDE_BUILD_DIR when set,
# else build/ (build-asan/ with CORVALDE_SANITIZE=1), the build type appended when
# CORVALDE_BUILD_TYPE is not the default RelWithDebInfo (Debug: build-debug/,
# build-asan-debug/), and -nopch with CORVALDE_PCH=0, so trees built
# differently never share a folder.
#   tools/builddir.sh --generator FOLDER
# prints the CMake generator to configure FOLDER with: the one it was set up
# with before (a folder another tool made with "Unix Makefiles" is built with
# that), Ninja for a new one; a folder set up for another source tree gets one
# line saying so and what to do, and the exit code 1.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ $# -ge 1 ] && [ "$1" = --generator ]; then
    folder="${2:?usage: tools/builddir.sh --generator FOLDER}"
    cache="$folder/CMakeCache.txt"
    if [ ! -f "$cache" ]; then
        echo Ninja
        exit 0
    fi
    value() {
        sed -n "s/^$1:[A-Z]*=//p" "$cache" | head -n 1
    }
    home="$(value CMAKE_HOME_DIRECTORY)"
    if [ -n "$home" ] && [ "$(cd "$home" 2>/dev/null && pwd -P)" != "$(cd "$root" && pwd -P)" ]; then
        echo "The build folder $folder was set up for the source tree $home; remove it or name another one with CORVALDE_BUILD_DIR." >&2
        exit 1
    fi
    generator="$(value CMAKE_GENERATOR)"
    echo "${generator:-Ninja}"
    exit 0
fi
type="${CORVALDE_BUILD_TYPE:-RelWithDebInfo}"
case "$type" in
    RelWithDebInfo) suffix= ;;
    Debug|Release|MinSizeRel) suffix="-$(echo "$type" | tr '[:upper:]' '[:lower:]')" ;;
    *) echo "CORVALDE_BUILD_TYPE: unknown build type '$type'" >&2; exit 1 ;;
esac
# CORVALDE_PCH=0: every source compiled on its own, no precompiled headers and
# no combined units (build-nopch/, build-asan-nopch/, ...).
[ "${CORVALDE_PCH:-1}" = 0 ] && suffix="$suffix-nopch"
if [ -n "${CORVALDE_BUILD_DIR:-}" ]; then
    echo "$CORVALDE_BUILD_DIR"
elif [ "${CORVALDE_SANITIZE:-0}" = 1 ]; then
    echo "$root/build-asan$suffix"
else
    echo "$root/build$suffix"
fi
