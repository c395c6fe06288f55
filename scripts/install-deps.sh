#!/usr/bin/env bash
# Installs what Pivora's build, tests and real-client checks use (Debian 12, as root).
#   bash scripts/install-deps.sh            the Linux build and every check
#   bash scripts/install-deps.sh windows    the Windows cross-build and Wine
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
if [ "${1:-}" = windows ]; then
  packages=(
    cmake ninja-build pkg-config make perl dpkg-dev zip googletest
    # the -posix compilers: the default ones have no std::mutex
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    wine64
  )
else
  packages=(
    cmake ninja-build g++ pkg-config libace-dev googletest libgtest-dev libbenchmark-dev
    clang libclang-rt-14-dev locales
    # the picture tests read the SVG back with it
    libxml2-dev
    # the real Quake clients (quakespasm, DarkPlaces), run headless, and the server-query tool
    quakespasm darkplaces xvfb xauth libgl1-mesa-dri xdotool x11-apps imagemagick iproute2 tcpdump qstat
  )
fi
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
fi
[ "${1:-}" = windows ] && exit 0
# A locale with a decimal comma, for the script-file tests.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf8$'; then
  sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
  grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' >> /etc/locale.gen
  locale-gen
fi
