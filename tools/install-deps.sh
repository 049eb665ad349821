#!/usr/bin/env bash
# Installs the Debian packages the suite builds and tests with, when missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config lld
    qtbase5-dev libqt5serialport5-dev libqt5sql5-sqlite
    qttools5-dev qttools5-dev-tools qtbase5-private-dev
    libboost-dev libssl-dev zlib1g-dev
    qttranslations5-l10n
    fonts-crosextra-carlito fonts-liberation2 fonts-wine
    xvfb openbox icewm x11-utils wmctrl
)
[ "${CORVALDE_SANITIZE:-0}" = 1 ] && packages+=(clang)

# One query for all of them; a package dpkg does not know gives no line.
installed="$(dpkg-query -W -f='${Status} ${Package}\n' "${packages[@]}" 2>/dev/null || true)"
missing=()
for p in "${packages[@]}"; do
    case $'\n'"$installed"$'\n' in
        *$'\n'"install ok installed $p"$'\n'*) ;;
        *) missing+=("$p") ;;
    esac
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
