#!/usr/bin/env bash
# The executable as users meet it: its help, a bad option, a content check of
# another folder with a broken file, and an installed game that runs.
# Usage: tools/app_checks.sh [build dir] (default build/debug, built).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/debug}
vorn="$build/app/vorn"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "app checks: $*" >&2; exit 1; }

help=$("$vorn" --help) || fail "--help did not exit 0"
for option in --headless --frames --autoplay --levels --data-dir --content --screenshot --seed --mute \
              --check-content --help; do
  grep -q -- "^  $option" <<<"$help" || fail "--help does not list $option"
done

for bad in "--no-such-option" "--frames -1" "--frames x" "--seed" "--levels 0"; do
  code=0
  # shellcheck disable=SC2086
  "$vorn" $bad >/dev/null 2>"$work/err" || code=$?
  [ "$code" -eq 2 ] || fail "'$bad' exited $code, not 2"
  grep -q "usage:" "$work/err" || fail "'$bad' printed no usage"
done
code=0
"$vorn" --data-dir "" >/dev/null 2>&1 || code=$?
[ "$code" -eq 2 ] || fail "--data-dir \"\" exited $code, not 2"

cp -r content "$work/content"
echo '{ "broken": ' >"$work/content/scenes/game.json"
code=0
"$vorn" --content "$work/content" --check-content >/dev/null 2>"$work/check" || code=$?
[ "$code" -ne 0 ] || fail "the check of a broken content folder passed"
grep -q "scenes/game.json" "$work/check" || fail "the check did not name the broken file"

cmake --install "$build" --prefix "$work/prefix" >/dev/null
[ -x "$work/prefix/bin/vorn" ] || fail "install put no bin/vorn"
(cd "$work" && "$work/prefix/bin/vorn" --headless --frames 300 --data-dir "$work/data" >"$work/run") ||
  fail "the installed game did not run"
grep -q "ran 300 frames" "$work/run" || fail "the installed game did not run 300 frames"
echo "app checks passed"
