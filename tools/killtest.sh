#!/usr/bin/env bash
# Kill test: the release build's bot plays from one data folder and is killed
# again and again, at random moments and at the n-th fsync, fdatasync, rename
# and write of a level's end (strace's fault injection). After each kill:
#   - the store opens (an independent reader: Python's sqlite3, with the
#     integrity check and the store's application id),
#   - the game starts on the folder without an error line (the land file
#     reads, nothing is set aside or restored),
#   - the stored level never goes back and no amount is below 0.
# KILL_RANDOM random kills (default 100), KILL_AIMED aimed kills per call
# kind counted back from a level's end (default 40), KILL_LEVELS levels per run.
set -euo pipefail
cd "$(dirname "$0")/.."
random=${KILL_RANDOM:-100}
aimed=${KILL_AIMED:-40}
levels=${KILL_LEVELS:-2}
cmake --preset release >/dev/null
jobs=$(nproc)
cmake --build build/release -j"$((jobs < 4 ? jobs : 4))" --target vorn >/dev/null
vorn=./build/release/app/vorn
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data="$work/data"
kills=0
last=1

fail() {
  echo "killtest: after kill $kills ($1): $2" >&2
  echo "killtest: the killed run's last lines:" >&2
  grep -v "^info" "$work/played" | tail -5 >&2 || true
  exit 1
}

# The stored level, or 1 when none; fails on an unreadable store.
stored_level() {
  python3 - "$data/progress.sqlite" <<'PY'
import os, sqlite3, sys
path = sys.argv[1]
if not os.path.exists(path):
    print(1); sys.exit(0)
db = sqlite3.connect("file:%s?mode=ro" % path, uri=True)
if db.execute("PRAGMA integrity_check").fetchone()[0] != "ok":
    sys.exit("integrity check failed")
tables = db.execute("SELECT count(*) FROM sqlite_master").fetchone()[0]
app = db.execute("PRAGMA application_id").fetchone()[0]
if tables and app != 0x566f526e:
    sys.exit("not a progress store (application id %d)" % app)
values = dict(db.execute("SELECT key, value FROM kv")) if tables else {}
for key in ("CurrentMoney", "CurrentWood", "CurrentRock"):
    if values.get(key, 0) < 0:
        sys.exit("%s is %d" % (key, values[key]))
print(values.get("CurrentLevel", 1))
PY
}

check() {
  kills=$((kills + 1))
  local level
  level=$(stored_level 2>"$work/why") || fail "$1" "the store does not open: $(cat "$work/why")"
  [ "$level" -ge "$last" ] || fail "$1" "the level went back from $last to $level"
  last=$level
  "$vorn" --headless --frames 3 --data-dir "$data" >/dev/null 2>"$work/err" || true
  if grep -E "^error: (progress store|Land data)" "$work/err" >"$work/lines"; then
    fail "$1" "the game started with: $(head -3 "$work/lines")"
  fi
}

for ((k = 0; k < random; ++k)); do
  # The game itself in the background (not a shell around it): the kill
  # must reach the process that writes.
  "$vorn" --headless --autoplay --levels "$levels" --seed "$kills" --data-dir "$data" \
    >"$work/played" 2>&1 &
  pid=$!
  sleep "0.$((RANDOM % 10))$((RANDOM % 10))"
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  check "random"
done

# The calls of one run, counted; the kills aim at the last ones: a level's end.
for call in fsync fdatasync rename write; do
  rm -rf "$data"
  last=1
  strace -f -qq -o "$work/count" -e trace="$call" -e signal=none \
    "$vorn" --headless --autoplay --levels 1 --seed 1 --data-dir "$data" >/dev/null 2>&1 || true
  total=$(grep -c "$call(" "$work/count" || true)
  [ "$total" -gt 0 ] || continue
  for ((n = total; n > total - aimed && n > 0; --n)); do
    rm -rf "$data"
    last=1
    # In the background, so that the shell's "Killed" stays quiet.
    strace -f -qq -o /dev/null -e trace="$call" -e inject="$call":signal=KILL:when="$n" \
      "$vorn" --headless --autoplay --levels 1 --seed 1 --data-dir "$data" >"$work/played" 2>&1 &
    wait $! 2>/dev/null || true
    check "$call $n of $total"
  done
done
echo "killtest: $kills kills, each leaving a store that opens, a land file that reads and a level that never went back"
