#!/usr/bin/env bash
# Converts every real demo with two builds of Pivora and says, demo by demo,
# whether their outputs and console lines are the same: once with a created
# script, once with a fixed script of several keys. For checking that a
# change leaves what users get as it was.
#   bash scripts/compare-outputs.sh OLD_PIVORA NEW_PIVORA [DEMO_FOLDER ...]
set -euo pipefail
old=$(realpath "$1")
new=$(realpath "$2")
shift 2
here=$(cd "$(dirname "$0")/.." && pwd)
folders=("$@")
[ ${#folders[@]} -gt 0 ] || folders=("$here/../shared/demos" "$here/../shared/demos-fitz")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Keys spread over the first minutes, in poses of their own.
keys=""
previous=""
for i in 0 1 2 3 4 5 6 7; do
  t=$((1 + i * i * 5))
  key=$(printf '%d.000000:(%d.000000,%d.500000,%d.000000)->(%d.000000,%d.000000,0.000000)   ' \
    "$t" $((100 * i)) $((-50 * i)) $((24 + i)) $((10 * i)) $((350 - 40 * i)))
  [ -n "$previous" ] && keys+="$previous$key"$'\n'
  previous=$key
done
printf '%s' "$keys" > "$work/keys.pvk"

convert() {  # binary demo script output log
  (cd "$work" && "$1" "$2" "$3" "$4" noedit | sed "s|$3|SCRIPT|") > "$5" 2>&1 || true
}

differing=0
for folder in "${folders[@]}"; do
  for demo in "$folder"/*.dem; do
    name=$(basename "$demo" .dem)
    for script in created keys; do
      for side in old new; do
        binary=$old; [ $side = new ] && binary=$new
        scriptPath="$work/$side-$name.pvk"
        rm -f "$scriptPath"
        [ $script = keys ] && cp "$work/keys.pvk" "$scriptPath"
        convert "$binary" "$demo" "$scriptPath" "$work/$side.dem" "$work/$side.log"
      done
      if cmp -s "$work/old.dem" "$work/new.dem" && cmp -s "$work/old.log" "$work/new.log"; then
        echo "same     $name ($script script)"
      else
        echo "DIFFERS  $name ($script script)"
        differing=$((differing + 1))
      fi
    done
  done
done
echo "$differing differing"
