#!/usr/bin/env bash
# Soak: the release build's bot plays a hundred levels in a row from an empty
# data folder, across many level cycles, and the level starts that share
# their level data and a wiped land (6, 11, 16, ... with a five-level cycle)
# must hold the same live objects and components and nearly the same memory.
# The bot pauses and resumes once in every level (--pause-once) and must still
# win each.
set -euo pipefail
cd "$(dirname "$0")/.."
levels=${SOAK_LEVELS:-100}
cmake --preset release >/dev/null
# Others may be building on the same machine: eight jobs at most.
jobs=$(nproc)
cmake --build build/release -j"$((jobs < 8 ? jobs : 8))" --target vorn >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

set +e
# The bot pauses and resumes once in every level, through the pause button.
./build/release/app/vorn --headless --autoplay --levels "$levels" --seed 1 --pause-once \
  --data-dir "$work/data" 2>"$work/err" | tee "$work/out"
code=${PIPESTATUS[0]}
set -e
if [ "$code" -ne 0 ]; then
  echo "soak: the bot did not win $levels levels in a row (exit $code)" >&2
  tail -5 "$work/err" >&2
  exit 1
fi

# "autoplay: level N paused and resumed S s into play (frame F)", once a level.
pauses=$(grep -cE "^autoplay: level [0-9]+ paused and resumed" "$work/out" || true)
[ "$pauses" -eq "$levels" ] ||
  { echo "soak: $pauses pauses in $levels levels; the bot pauses once in each" >&2; exit 1; }

# "autoplay: level N starts with O objects, C components, M MB resident"
start() { grep -E "^autoplay: level $1 starts" "$work/out" | head -1; }
field() { awk -v f="$2" '{for (i = 1; i <= NF; ++i) if ($(i + 1) ~ f) print $i}' <<<"$1"; }
first=$(start 6)
for ((level = 11; level <= levels; level += 5)); do
  other=$(start "$level")
  [ -n "$first" ] && [ -n "$other" ] || { echo "soak: no start line for level 6 or $level" >&2; exit 1; }
  for what in objects components; do
    a=$(field "$first" "$what"); b=$(field "$other" "$what")
    [ "$a" = "$b" ] || { echo "soak: $what at level 6: $a, at level $level: $b" >&2; exit 1; }
  done
  a=$(field "$first" MB); b=$(field "$other" MB)
  awk -v a="$a" -v b="$b" 'BEGIN { d = a - b; if (d < 0) d = -d; exit !(d < 2) }' ||
    { echo "soak: resident memory at level 6: $a MB, at level $level: $b MB" >&2; exit 1; }
done
# Each level's game time follows the curve of its place in the five-level
# cycle: a first win within a minute, the second within 100 s, then rising to
# three or four minutes (the random levels 4 and 5 spread around theirs).
# "autoplay: level N won in S s (F frames)"
windows=("10 60" "30 100" "90 180" "120 240" "140 300")
while read -r _ _ level _ _ seconds _; do
  read -r low high <<<"${windows[$(((level - 1) % 5))]}"
  awk -v s="$seconds" -v lo="$low" -v hi="$high" 'BEGIN { exit !(s >= lo && s <= hi) }' ||
    { echo "soak: level $level took $seconds s of game time, outside $low to $high s" >&2; exit 1; }
done < <(grep -E "^autoplay: level [0-9]+ won in" "$work/out")
echo "soak: $levels levels won with a pause in each, each within its window of game time; every fifth level from 6 starts alike"
