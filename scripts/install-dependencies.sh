#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build and test the plug-in. Safe to run again:
# apt-get is called only when a package is missing.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config ccache patch
    juce-modules-source
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth
    clang libclang-rt-14-dev
    locales
)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done

if [ ${#missing[@]} -gt 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The value-text tests switch to a locale with a decimal comma, as a host may run in. It is listed
# in /etc/locale.gen, so that an upgrade of the locales package (which regenerates every locale
# from that list) keeps it.
if ! grep -qx 'de_DE.UTF-8 UTF-8' /etc/locale.gen; then
    echo 'de_DE.UTF-8 UTF-8' >> /etc/locale.gen
fi
if ! locale -a 2>/dev/null | grep -qix 'de_DE.utf-\?8'; then
    locale-gen
fi
