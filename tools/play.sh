#!/usr/bin/env bash
# Installs what is missing, builds the release preset and plays: in a window
# where a display exists, otherwise the headless autoplay of level 1.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh
cmake --preset release >/dev/null
cmake --build build/release -j"$(nproc)" --target vorn

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/release/app/vorn "$@"
fi
# The bot plays in a folder of its own, so it always plays level 1 and never
# touches the player's saved progress.
echo "No display found: the bot plays level 1 headless instead (vorn --headless --autoplay)."
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
./build/release/app/vorn --headless --autoplay --data-dir "$data" "$@" 2> >(grep -E "^(error|warning)" >&2)
