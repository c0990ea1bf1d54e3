#!/usr/bin/env bash
# The browser test: serves the build in $1 on localhost and runs the node tests
# in this folder against it in headless Chromium. The two npm packages they
# need are installed once into build/web-test.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
site=$1
work="$root/build/web-test"

mkdir -p "$work"
if ! cmp -s "$here/package.json" "$work/package.json" || [ ! -d "$work/node_modules" ]; then
  cp "$here/package.json" "$work/package.json"
  (cd "$work" && npm install --no-audit --no-fund --silent)
fi
# Beside their node_modules, where node's imports look.
cp "$here"/*.mjs "$work/"

port_file=$(mktemp)
python3 "$root/web/serve.py" "$site" 0 --local >"$port_file" &
server=$!
trap 'kill $server 2>/dev/null; rm -f "$port_file"' EXIT
for _ in $(seq 50); do
  grep -q '^port ' "$port_file" && break
  sleep 0.1
done
port=$(sed -n 's/^port //p' "$port_file")
[ -n "$port" ] || { echo "web: the test server did not start" >&2; exit 1; }

timing="$work/timing.txt"
rm -f "$timing"
(cd "$work" && VORN_WEB_URL="http://127.0.0.1:$port/index.html" VORN_WEB_TIMING="$timing" \
  node --test ./*.test.mjs)
[ -f "$timing" ] && echo "web: page load to main menu in headless Chromium: $(head -n 1 "$timing") s"
