#!/usr/bin/env bash
# Runs a Windows program under Wine, headless: no window, no dialog, no
# debug chatter, in Pivora's own Wine prefix (made on first use).
#   bash scripts/wine-run.sh PROGRAM.exe [ARGUMENTS...]
# PIVORA_WINEPREFIX names another prefix (default build-windows/wine-prefix).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${PIVORA_WINEPREFIX:-$here/build-windows/wine-prefix}
export WINEDEBUG=-all
# No Mono or Gecko installer prompts, no desktop window.
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d"
unset DISPLAY
wine=/usr/lib/wine/wine64
server=/usr/lib/wine/wineserver
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  "$wine" wineboot --init >/dev/null 2>&1
  "$server" -w
fi
# The prefix's wineserver stays up for a while after its last program: one
# that ends just as the next program starts refuses that program. Where one
# runs already this only says so.
"$server" -p10 2>/dev/null || true
exec "$wine" "$@"
