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
echo "No display found: running level 1 headless instead (vorn --headless --autoplay)."
exec ./build/release/app/vorn --headless --autoplay "$@"
