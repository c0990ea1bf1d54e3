#!/usr/bin/env bash
# Screenshots of the first levels under Xvfb, for looking at the game:
#
#   bash tools/screenshots.sh OUTDIR [LEVELS]
#
# writes, for each level K of 1..LEVELS (default 5):
#   level_K_menu.png     the main menu of level K, the island behind it
#   level_K_play_P.png   the bot playing level K, P percent of the way in, for
#                        each P of SHARES (default "25 50 75")
#
# How it gets there reliably: the bot plays headless from an empty data
# folder, one level per run (--autoplay --levels 1 --seed 1), and the folder
# is copied before each run, so the copy taken before level K's run holds
# saved progress at level K. Each run also prints how many frames its level
# took. A window then opens on a fresh copy of that folder: with no other
# option it stops on the main menu (--frames), with --autoplay the same seed
# plays the same frames as the headless run did (fixed 1/60 s frames), so
# --frames at a share of the measured count lands mid-play whatever the level
# length. Nothing here touches the player's own data folder.
#
# VORN names the binary (default build/debug/app/vorn, built when missing).
# Time: Xvfb draws in software, about 30 ms a frame, so each picture costs
# its frame count times that (a minute-long level, about a minute a picture);
# the headless runs cost little.
set -euo pipefail
cd "$(dirname "$0")/.."

out=${1:?usage: tools/screenshots.sh OUTDIR [LEVELS]}
levels=${2:-5}
vorn=${VORN:-build/debug/app/vorn}
menu_frames=${MENU_FRAMES:-90}
shares=${SHARES:-25 50 75}

if [ ! -x "$vorn" ]; then
  cmake --preset debug >/dev/null
  cmake --build build/debug -j8 --target vorn >/dev/null
fi
command -v xvfb-run >/dev/null || { echo "screenshots: xvfb-run is missing (package xvfb)" >&2; exit 1; }

# The sanitizer build reports the GL driver's allocations at exit; the same
# suppressions as the tests keep that quiet.
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"

mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/progress"

# One window run on a copy of a progress folder; the PNG is the last frame.
shoot() {  # progress-dir png frames [options...]
  local from=$1 png=$2 frames=$3
  shift 3
  local data="$work/run"
  rm -rf "$data"
  cp -r "$from" "$data"
  if ! xvfb-run -a -s "-screen 0 1280x1024x24" "$vorn" --data-dir "$data" --seed 1 \
    --frames "$frames" --screenshot "$png" "$@" >"$work/log" 2>&1; then
    # The bot's run ends non-zero when --frames cuts it short; only a missing
    # picture is a failure.
    :
  fi
  [ -s "$png" ] || { echo "screenshots: no picture for $png" >&2; tail -5 "$work/log" >&2; exit 1; }
  echo "screenshots: $png"
}

for k in $(seq 1 "$levels"); do
  before="$work/level_$k"
  cp -r "$work/progress" "$before"
  line=$("$vorn" --headless --autoplay --levels 1 --seed 1 --data-dir "$work/progress" 2>/dev/null |
    grep -E "^autoplay: level [0-9]+ won" || true)
  frames=$(sed -nE 's/.*\(([0-9]+) frames\).*/\1/p' <<<"$line")
  if [ -z "$frames" ]; then
    echo "screenshots: the bot did not win level $k headless; no mid-play pictures" >&2
    shoot "$before" "$out/level_${k}_menu.png" "$menu_frames"
    exit 1
  fi
  echo "screenshots: ${line#autoplay: }"
  shoot "$before" "$out/level_${k}_menu.png" "$menu_frames"
  # The level's clock starts once its menu is up; the menu frames come first.
  for share in $shares; do
    shoot "$before" "$out/level_${k}_play_${share}.png" $((menu_frames + frames * share / 100)) \
      --autoplay --levels 1
  done
done
