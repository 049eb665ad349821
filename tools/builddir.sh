#!/usr/bin/env bash
# Prints the build folder the environment asks for: CORVALDE_BUILD_DIR when set,
# else build/ (build-asan/ with CORVALDE_SANITIZE=1), the build type appended when
# CORVALDE_BUILD_TYPE is not the default RelWithDebInfo (Debug: build-debug/,
# build-asan-debug/), so trees of different types never share a folder.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
type="${CORVALDE_BUILD_TYPE:-RelWithDebInfo}"
case "$type" in
    RelWithDebInfo) suffix= ;;
    Debug|Release|MinSizeRel) suffix="-$(echo "$type" | tr '[:upper:]' '[:lower:]')" ;;
    *) echo "CORVALDE_BUILD_TYPE: unknown build type '$type'" >&2; exit 1 ;;
esac
if [ -n "${CORVALDE_BUILD_DIR:-}" ]; then
    echo "$CORVALDE_BUILD_DIR"
elif [ "${CORVALDE_SANITIZE:-0}" = 1 ]; then
    echo "$root/build-asan$suffix"
else
    echo "$root/build$suffix"
fi
