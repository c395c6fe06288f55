#!/usr/bin/env bash
# Cross-builds Pivora for Windows x86-64 on Debian 12 (as root):
# build-windows/pivora.exe, one static program that imports only Windows'
# own DLLs, and build-windows/pivora-windows.zip with it and its README.
#   bash scripts/build-windows.sh [--with-tests]
# ACE and GoogleTest are built for MinGW from Debian's sources the first time,
# under PIVORA_MINGW_PREFIX (default /opt/pivora-mingw), where later runs find them.
set -euo pipefail
cd "$(dirname "$0")/.."
tests=OFF
[ "${1:-}" = --with-tests ] && tests=ON
export PIVORA_MINGW_PREFIX=${PIVORA_MINGW_PREFIX:-/opt/pivora-mingw}
prefix=$PIVORA_MINGW_PREFIX
toolchain=$PWD/cmake/mingw-w64-x86_64.cmake
bash scripts/install-deps.sh windows

# apt-get source needs deb-src entries; they name the same mirrors and
# suites as the binary entries apt already uses.
add_source_entries() {
  apt-cache showsrc ace 2>/dev/null | grep -q '^Package: ace$' && return
  local file
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -e "$file" ] || continue
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /(^|\n)Types:[^\n]*deb( |\n|$)/ && !/deb-src/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$file"
  done >/etc/apt/sources.list.d/pivora-deb-src.sources
  { grep -hs '^deb ' /etc/apt/sources.list || true; } | sed 's/^deb /deb-src /' >/etc/apt/sources.list.d/pivora-deb-src.list
  apt-get update
}

# ACE's tarball has no makefiles: ACE's own MPC makes them for GNU make.
# IPv6 is on, as in Debian's own ACE, so interface lists hold the same kinds
# of addresses on both systems.
build_ace() {
  [ -f "$prefix/lib/pkgconfig/ACE.pc" ] && return
  local started=$SECONDS work root
  add_source_entries
  work=$(mktemp -d)
  (cd "$work" && apt-get source --only-source ace)
  root=$prefix/ace
  rm -rf "$root" && mkdir -p "$prefix" && mv "$work"/ace-*/ "$root" && rm -rf "$work"
  printf '#define ACE_HAS_IPV6\n#include "ace/config-win32.h"\n' >"$root/ace/config.h"
  cat >"$root/include/makeinclude/platform_macros.GNU" <<'MACROS'
CROSS_COMPILE = x86_64-w64-mingw32-
static_libs_only = 1
c++17 = 1
debug = 0
include $(ACE_ROOT)/include/makeinclude/platform_mingw32.GNU
CC = x86_64-w64-mingw32-gcc-posix
CXX = x86_64-w64-mingw32-g++-posix
MACROS
  printf 'workspace {\n  ace/ace.mpc\n}\n' >"$root/pivora.mwc"
  (cd "$root" && ACE_ROOT=$root MPC_ROOT=$root/MPC perl bin/mwc.pl -type gnuace pivora.mwc)
  ACE_ROOT=$root MPC_ROOT=$root/MPC make -C "$root/ace" -j"$(nproc)"
  mkdir -p "$prefix/lib/pkgconfig"
  cat >"$prefix/lib/pkgconfig/ACE.pc" <<PC
Name: ACE
Description: ACE for MinGW-w64, static
Version: $(cat "$root/VERSION.txt" | head -1 | grep -o '[0-9][0-9.]*' | head -1)
Cflags: -I$root -DACE_AS_STATIC_LIBS -D__ACE_INLINE__ -mthreads
Libs: -L$root/lib -lACE -lws2_32 -lmswsock -liphlpapi -lwsock32 -lnetapi32 -mthreads
PC
  echo "ACE for MinGW built in $((SECONDS - started)) s"
}

build_googletest() {
  [ -f "$prefix/lib/cmake/GTest/GTestConfig.cmake" ] && return
  local work
  work=$(mktemp -d)
  cmake -S /usr/src/googletest -B "$work" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix"
  ninja -C "$work" install
  rm -rf "$work"
}

build_ace
[ $tests = ON ] && build_googletest
cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
  -DPIVORA_BENCH=OFF -DPIVORA_TESTS=$tests -DCMAKE_CROSSCOMPILING_EMULATOR="$PWD/scripts/wine-run.sh"
ninja -C build-windows
rm -f build-windows/pivora-windows.zip
zip -j -q build-windows/pivora-windows.zip build-windows/pivora.exe
zip -j -q -l build-windows/pivora-windows.zip packaging/README-windows.txt  # -l: Windows line ends
echo "built build-windows/pivora.exe ($(stat -c %s build-windows/pivora.exe) bytes)" \
  "and build-windows/pivora-windows.zip ($(stat -c %s build-windows/pivora-windows.zip) bytes)"
