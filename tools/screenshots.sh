#!/usr/bin/env bash
# Screenshots of the first levels under Xvfb, for looking at the game:
#
#   bash tools/screenshots.sh OUTDIR [LEVELS]
#
# writes, for each level K of 1..LEVELS (default 5):
#   level_K_menu.png     the main menu of level K, the island behind it
#   level_K_play_P.png   the bot playing level K, P percent of the way in, for
#                        each P of SHARES (default "25 50 75")
#   level_K_guide.png    the bot playing level K, GUIDE_FRAMES (default 150)
#                        frames in, where the guide arrow on the ground points
#                        to the next thing to do (in level 3, to a source off
#                        the screen's left edge)
#   level_K_won.png      the won screen of level K, confetti and all (the
#                        bot's run ends on the frame the screen is in place;
#                        pictures every few frames around where that can be
#                        give the last one before it)
#   level_1_hint.png     level 1 as play begins, the move hint up (HINT_FRAME,
#                        default 150: the bot's first touch is in by then and
#                        it has not walked the 2 m that put the hint away)
#   pause_button.png     level 1 in play just before the bot taps the HUD's
#                        pause button (top right, under the counters)
#   pause_screen.png     the pause screen the tap opened
#
# ONLY="3 5" takes the pictures of those levels alone (the headless runs
# still play every level before them). The levels' window runs go side by
# side, JOBS at a time (default 4).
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
# VORN names the binary (default build/release/app/vorn when built, else
# build/debug/app/vorn, built when missing).
# Time: Xvfb draws in software, about 30 ms a frame. One window run per level
# takes all its mid-play pictures (--screenshot-at), so a level costs its
# frame count times that once (a two-minute level, about four minutes); the
# headless runs cost little.
set -euo pipefail
cd "$(dirname "$0")/.."

out=${1:?usage: tools/screenshots.sh OUTDIR [LEVELS]}
levels=${2:-5}
default_vorn=build/debug/app/vorn
[ -x build/release/app/vorn ] && default_vorn=build/release/app/vorn
vorn=${VORN:-$default_vorn}
menu_frames=${MENU_FRAMES:-150}
shares=${SHARES:-25 50 75}
hint_frame=${HINT_FRAME:-150}
guide_frames=${GUIDE_FRAMES:-150}
only=${ONLY:-$(seq -s " " 1 "$levels")}
max_jobs=${JOBS:-4}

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

# One window run on a copy of a progress folder; PNG names the picture (with
# --screenshot-at, the stem of the numbered ones).
shoot() {  # progress-dir png frames [options...]
  local from=$1 png=$2 frames=$3
  shift 3
  local data log
  data=$(mktemp -d "$work/run.XXXX")
  log="$data.log"
  # The bot's run ends non-zero when --frames cuts it short; only a missing
  # picture is a failure, checked by the caller.
  # Side-by-side xvfb-run -a calls can race for one display number; a run
  # that never started is tried again.
  local try
  for try in 1 2 3; do
    rm -rf "$data"
    cp -r "$from" "$data"
    xvfb-run -a -s "-screen 0 1280x1024x24" "$vorn" --data-dir "$data" --seed 1 \
      --frames "$frames" --screenshot "$png" "$@" >"$log" 2>&1 || true
    grep -q "Xvfb failed to start" "$log" || break
    sleep "$try"
  done
  rm -rf "$data"
}

# The menu and the mid-play pictures of level K, from the progress saved
# before its headless run.
shoot_level() {  # k progress-dir frames
  local k=$1 before=$2 frames=$3 share at=() list
  shoot "$before" "$out/level_${k}_menu.png" "$menu_frames"
  [ -s "$out/level_${k}_menu.png" ] || { echo "screenshots: no menu picture for level $k" >&2; return 1; }
  echo "screenshots: $out/level_${k}_menu.png"
  [ -n "$frames" ] && [ -n "$shares" ] || return 0
  # The level's clock starts once its menu is up; the menu frames come first.
  for share in $shares; do at+=($((menu_frames + frames * share / 100))); done
  local guide_at=$((menu_frames + guide_frames))
  at+=("$guide_at")
  # The level starts within the menu frames, so the run ends somewhere in
  # [frames, frames + menu_frames].
  local won_from=$((frames - 10)) won_step=5 won_at=()
  for ((f = won_from; f <= frames + menu_frames; f += won_step)); do won_at+=("$f"); done
  at+=("${won_at[@]}")
  if ((k == 1)); then at+=("$hint_frame"); fi
  list=$(IFS=,; echo "${at[*]}")
  local last=${at[0]}
  for f in "${at[@]}"; do
    if ((f > last)); then last=$f; fi
  done
  shoot "$before" "$work/shot_$k.png" "$last" --screenshot-at "$list" --autoplay --levels 1
  local i=0
  for share in $shares; do
    local png="$work/shot_${k}_${at[$i]}.png" dest="$out/level_${k}_play_${share}.png"
    i=$((i + 1))
    [ -s "$png" ] || { echo "screenshots: no picture for $dest" >&2; return 1; }
    cp "$png" "$dest"
    echo "screenshots: $dest"
  done
  [ -s "$work/shot_${k}_${guide_at}.png" ] || { echo "screenshots: no guide picture for level $k" >&2; return 1; }
  cp "$work/shot_${k}_${guide_at}.png" "$out/level_${k}_guide.png"
  echo "screenshots: $out/level_${k}_guide.png"
  local won="" f
  for f in "${won_at[@]}"; do
    if [ -s "$work/shot_${k}_${f}.png" ]; then won="$work/shot_${k}_${f}.png"; fi
  done
  [ -n "$won" ] || { echo "screenshots: no won picture for level $k" >&2; return 1; }
  cp "$won" "$out/level_${k}_won.png"
  echo "screenshots: $out/level_${k}_won.png"
  if ((k == 1)); then
    [ -s "$work/shot_1_$hint_frame.png" ] || { echo "screenshots: no hint picture" >&2; return 1; }
    cp "$work/shot_1_$hint_frame.png" "$out/level_1_hint.png"
    echo "screenshots: $out/level_1_hint.png"
  fi
}

# The pause button and the pause screen: the bot's pause in level 1
# (--pause-once) is found headless, then the window run plays the same frames.
shoot_pause() {  # progress-dir
  local before=$1 line frame
  cp -r "$before" "$work/pause_headless"
  line=$("$vorn" --headless --autoplay --levels 1 --seed 1 --pause-once \
    --data-dir "$work/pause_headless" \
    2>/dev/null | grep -E "^autoplay: level 1 paused" || true)
  frame=$(sed -nE 's/.*\(frame ([0-9]+)\).*/\1/p' <<<"$line")
  [ -n "$frame" ] || { echo "screenshots: the bot did not pause level 1" >&2; return 1; }
  local button=$((frame - 20)) screen=$((frame + 20))
  shoot "$before" "$work/pause.png" "$screen" --screenshot-at "$button,$screen" --autoplay \
    --levels 1 --pause-once
  [ -s "$work/pause_${button}.png" ] && [ -s "$work/pause_${screen}.png" ] ||
    { echo "screenshots: no pause pictures" >&2; return 1; }
  cp "$work/pause_${button}.png" "$out/pause_button.png"
  cp "$work/pause_${screen}.png" "$out/pause_screen.png"
  echo "screenshots: $out/pause_button.png $out/pause_screen.png"
}

running=0
status=0
cp -r "$work/progress" "$work/pause"
if [[ " $only " == *" 1 "* ]]; then
  shoot_pause "$work/pause" &
  running=$((running + 1))
fi
for k in $(seq 1 "$levels"); do
  before="$work/level_$k"
  cp -r "$work/progress" "$before"
  line=$("$vorn" --headless --autoplay --levels 1 --seed 1 --data-dir "$work/progress" 2>/dev/null |
    grep -E "^autoplay: level [0-9]+ won" || true)
  frames=$(sed -nE 's/.*\(([0-9]+) frames\).*/\1/p' <<<"$line")
  if [ -z "$frames" ]; then
    echo "screenshots: the bot did not win level $k headless; no mid-play pictures" >&2
    status=1
  else
    echo "screenshots: ${line#autoplay: }"
  fi
  if [[ " $only " == *" $k "* ]]; then
    if ((running >= max_jobs)); then
      wait -n || status=1
      running=$((running - 1))
    fi
    shoot_level "$k" "$before" "$frames" &
    running=$((running + 1))
  fi
  [ -n "$frames" ] || break
done
while ((running > 0)); do
  wait -n || status=1
  running=$((running - 1))
done
exit "$status"
