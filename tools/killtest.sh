#!/usr/bin/env bash
# Kill test: the release build's bot plays from one data folder and is killed
# again and again, at random moments and at the n-th fsync, fdatasync, rename
# and write of a level's end (strace's fault injection). After each kill:
#   - the store opens (an independent reader: Python's sqlite3 on a copy of
#     the store and its journal, with the integrity check and the store's
#     application id),
#   - the game starts on the folder without an error line (the land file
#     reads, nothing is set aside or restored),
#   - the stored level never goes back and no amount is below 0,
#   - money, wood and rock are those of one moment the game saved (every
#     moment the runs hand to the disk writer is logged to a side file first,
#     see KeyValueStore::kMomentLogVariable), never a mix of two,
#   - the land file reads with a reader of its own, written here from the
#     format (not the game's), and is of the stored level or, when the kill
#     fell between a win's store and land writes, of the level before it.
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
export VORN_MOMENT_LOG="$work/moments"
kills=0
last=1

fail() {
  echo "killtest: after kill $kills ($1): $2" >&2
  echo "killtest: the killed run's last lines:" >&2
  grep -v "^info" "$work/played" | tail -5 >&2 || true
  exit 1
}

# The stored level, or 1 when none; fails on an unreadable store, on an
# amount below 0, on money, wood and rock of no one saved moment, and on a
# land file that does not read or is of another level.
stored_level() {
  python3 - "$data" "$VORN_MOMENT_LOG" <<'PY'
import os, shutil, sqlite3, struct, sys, tempfile
folder, moments = sys.argv[1], sys.argv[2]
path = os.path.join(folder, "progress.sqlite")
values = {}
if os.path.exists(path):
    # A copy, journal included, so that the recovery any opening after a
    # crash makes (a read-only connection cannot) leaves the folder as the
    # game will find it.
    copy = os.path.join(tempfile.mkdtemp(), "progress.sqlite")
    for suffix in ("", "-wal", "-shm"):
        if os.path.exists(path + suffix):
            shutil.copyfile(path + suffix, copy + suffix)
    db = sqlite3.connect(copy)
    if db.execute("PRAGMA integrity_check").fetchone()[0] != "ok":
        sys.exit("integrity check failed")
    tables = db.execute("SELECT count(*) FROM sqlite_master").fetchone()[0]
    app = db.execute("PRAGMA application_id").fetchone()[0]
    if tables and app != 0x566f526e:
        sys.exit("not a progress store (application id %d)" % app)
    values = dict(db.execute("SELECT key, value FROM kv")) if tables else {}
    db.close()
    shutil.rmtree(os.path.dirname(copy))
keys = ("CurrentMoney", "CurrentWood", "CurrentRock")
for key in keys:
    if values.get(key, 0) < 0:
        sys.exit("%s is %d" % (key, values[key]))
level = values.get("CurrentLevel", 1)

def triple(kv):
    return tuple(kv.get(k, 0) for k in keys)

saved = {(0, 0, 0)}  # before any moment: nothing stored
if os.path.exists(moments):
    for line in open(moments):
        kv = dict(p.split("=", 1) for p in line.split() if "=" in p)
        saved.add(triple({k: int(v) for k, v in kv.items()}))
if triple(values) not in saved:
    sys.exit("money, wood and rock %s are of no saved moment" % (triple(values),))

class Bad(Exception):
    pass

def read_land(data):
    at = [0]
    def take(n):
        if at[0] + n > len(data):
            raise Bad("cut short at byte %d" % at[0])
        chunk = data[at[0]:at[0] + n]
        at[0] += n
        return chunk
    def u8():
        return take(1)[0]
    def i32():
        return struct.unpack("<i", take(4))[0]
    def string():
        length, shift = 0, 0
        for _ in range(5):
            b = u8()
            length |= (b & 0x7F) << shift
            shift += 7
            if not b & 0x80:
                return take(length).decode("utf-8")
        raise Bad("string length of more than 5 bytes")
    def expect(what, got, want):
        if got != want:
            raise Bad("%s is %r, not %r" % (what, got, want))
    expect("header record", u8(), 0)
    expect("root id", i32(), 1)
    i32()
    expect("version", (i32(), i32()), (1, 0))
    expect("library record", u8(), 12)
    library = i32()
    string()
    expect("class record", u8(), 5)
    expect("object id", i32(), 1)
    expect("class", string(), "vorn.SaveDataManager+LandData")
    count = i32()
    names = [string() for _ in range(count)]
    expect("members", names, ["Level", "UnlockedLand"])
    expect("member kinds", [u8() for _ in names], [0, 7])
    expect("member types", [u8(), u8()], [8, 8])
    expect("library id", i32(), library)
    land_level = i32()
    expect("array reference record", u8(), 9)
    ref = i32()
    expect("array record", u8(), 15)
    expect("array id", i32(), ref)
    n = i32()
    if n < 0:
        raise Bad("array of %d ids" % n)
    expect("array element type", u8(), 8)
    take(4 * n)
    expect("end record", u8(), 11)
    if at[0] != len(data):
        raise Bad("%d bytes after the end" % (len(data) - at[0]))
    return land_level

land = os.path.join(folder, "CurrentLevel.dat")
if os.path.exists(land):
    try:
        land_level = read_land(open(land, "rb").read())
    except Bad as e:
        sys.exit("the land file does not read: %s" % e)
    if land_level not in (level, level - 1):
        sys.exit("the land file is of level %d and the store of level %d" % (land_level, level))
print(level)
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
    rm -rf "$data" "$VORN_MOMENT_LOG"
    last=1
    # In the background, so that the shell's "Killed" stays quiet.
    strace -f -qq -o /dev/null -e trace="$call" -e inject="$call":signal=KILL:when="$n" \
      "$vorn" --headless --autoplay --levels 1 --seed 1 --data-dir "$data" >"$work/played" 2>&1 &
    wait $! 2>/dev/null || true
    check "$call $n of $total"
  done
done
echo "killtest: $kills kills, each leaving a store that opens, money, wood and rock of one saved moment, a land file that reads and a level that never went back"
