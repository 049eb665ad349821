#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test (offscreen).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${CORVALDE_BUILD_DIR:-$root/build}"
"$root/tools/install-deps.sh"
"$root/tools/build.sh"
export QT_QPA_PLATFORM=offscreen
cd "$build"
# A timing test that loses a race on a loaded machine gets one more run.
ctest --output-on-failure --parallel "$(nproc)" --repeat until-pass:2 "$@"
