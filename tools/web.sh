#!/usr/bin/env bash
# The phone-browser build: WebAssembly + WebGL2, from Debian packages only.
#
#   bash tools/web.sh            install what is missing, build build/web
#   bash tools/web.sh --test     ... then run the browser test in headless Chromium
#   bash tools/web.sh --serve    ... then serve the game to phones on this network
#                                (port 8080, or VORN_WEB_PORT)
#
# Bullet and SQLite are compiled from their Debian source packages once, into
# build/web-deps (kept between runs; delete it to rebuild them). The
# toolchain's own library cache is read-only, so nothing comes from its ports.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

mode=build
case "${1:-}" in
  "") ;;
  --test) mode=test ;;
  --serve) mode=serve ;;
  *) echo "usage: bash tools/web.sh [--test|--serve]" >&2; exit 2 ;;
esac

deps="$root/build/web-deps"
prefix="$deps/prefix"
out="$root/build/web/app"
jobs=$(nproc)
[ "$jobs" -gt 4 ] && jobs=4
# Debian's emcc runs its optimiser under the machine's node, which may not be
# Debian's own and then does not see the node modules Debian installed.
export NODE_PATH=/usr/share/nodejs

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"

# Third-party builds talk a lot; their output goes to a log, shown on failure.
log="$deps/build.log"
quiet() {
  if ! "$@" >>"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "web: failed: $*" >&2
    exit 1
  fi
}

step_start=$SECONDS
step() {
  echo "web: $1 ($((SECONDS - step_start)) s)"
  step_start=$SECONDS
}

# apt-get source needs a source entry; it goes on the machine's own mirror.
ensure_source_entry() {
  if grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    return
  fi
  local uris
  uris=$(sed -n 's/^URIs: //p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n 1)
  uris=${uris:-http://deb.debian.org/debian}
  echo "web: adding a deb-src entry for $uris"
  printf 'Types: deb-src\nURIs: %s\nSuites: bookworm\nComponents: main\nSigned-By: %s\n' \
    "$uris" /usr/share/keyrings/debian-archive-keyring.gpg |
    $SUDO tee /etc/apt/sources.list.d/vorn-src.sources >/dev/null
  $SUDO apt-get update -qq
}

ensure_packages() {
  local packages=(emscripten chromium dpkg-dev tcl python3 cmake ninja-build
    libglm-dev nlohmann-json3-dev libstb-dev fonts-dejavu-core llvm python3-fonttools)
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "web: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -qq
    $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
  step "packages"
}

fetch_sources() {
  if ls -d "$deps"/src/bullet-*/ "$deps"/src/sqlite3-*/ >/dev/null 2>&1; then return; fi
  ensure_source_entry
  (cd "$deps/src" && quiet apt-get source -q bullet sqlite3)
  step "sources"
}

build_bullet() {
  [ -f "$prefix/lib/libBulletDynamics.a" ] && return
  local src
  src=$(ls -d "$deps"/src/bullet-*/ | head -n 1)
  quiet emcmake cmake -S "$src" -B "$deps/bullet" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_BULLET3=OFF -DBUILD_PYBULLET=OFF -DINSTALL_LIBS=OFF \
    -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
    -DUSE_DOUBLE_PRECISION=OFF
  quiet cmake --build "$deps/bullet" -j"$jobs" \
    --target BulletDynamics BulletCollision LinearMath BulletSoftBody
  mkdir -p "$prefix/lib" "$prefix/include/bullet"
  (cd "$src/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
  find "$deps/bullet/src" -name 'lib*.a' -exec cp {} "$prefix/lib/" \;
  step "Bullet"
}

# The store needs little of SQLite: it is built small, without the parts
# that can go without regenerating its parser. A change of these flags
# rebuilds it.
sqlite_flags="-Oz -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0
  -DSQLITE_DQS=0 -DSQLITE_OMIT_JSON -DSQLITE_OMIT_DEPRECATED -DSQLITE_OMIT_PROGRESS_CALLBACK
  -DSQLITE_OMIT_SHARED_CACHE -DSQLITE_OMIT_UTF16 -DSQLITE_OMIT_COMPLETE -DSQLITE_OMIT_DECLTYPE
  -DSQLITE_OMIT_GET_TABLE -DSQLITE_OMIT_TCL_VARIABLE -DSQLITE_OMIT_TRACE -DSQLITE_OMIT_AUTHORIZATION
  -DSQLITE_OMIT_DATETIME_FUNCS -DSQLITE_OMIT_COMPILEOPTION_DIAGS -DSQLITE_OMIT_INCRBLOB
  -DSQLITE_OMIT_AUTOMATIC_INDEX -DSQLITE_OMIT_INTROSPECTION_PRAGMAS -DSQLITE_MAX_EXPR_DEPTH=0"

build_sqlite() {
  local stamp="$prefix/lib/sqlite3.flags"
  [ -f "$prefix/lib/libsqlite3.a" ] && [ "$(cat "$stamp" 2>/dev/null)" = "$sqlite_flags" ] && return
  local src
  src=$(ls -d "$deps"/src/sqlite3-*/ | head -n 1)
  mkdir -p "$deps/sqlite" "$prefix/lib" "$prefix/include"
  # The amalgamation is generated from the source tree (needs tclsh).
  [ -f "$deps/sqlite/sqlite3.c" ] || (cd "$deps/sqlite" && quiet "$src/configure" && quiet make sqlite3.c)
  # shellcheck disable=SC2086  # the flags are words
  quiet emcc $sqlite_flags -c "$deps/sqlite/sqlite3.c" -o "$deps/sqlite/sqlite3.o"
  rm -f "$prefix/lib/libsqlite3.a"
  quiet emar rcs "$prefix/lib/libsqlite3.a" "$deps/sqlite/sqlite3.o"
  cp "$deps/sqlite/sqlite3.h" "$prefix/include/"
  echo "$sqlite_flags" >"$stamp"
  step "SQLite"
}

# Header-only libraries are used in place: only their own folders go on the
# include path, never the host's /usr/include.
link_headers() {
  mkdir -p "$prefix/include"
  for h in glm nlohmann stb; do ln -sfn "/usr/include/$h" "$prefix/include/$h"; done
}

build_game() {
  quiet cmake --preset web
  cmake --build --preset web -j"$jobs"
  step "game"
  # The machine code, not the flags, decides: no tail call may reach into a
  # stack frame its caller has already released.
  python3 tools/check_tail_calls.py "$root/build/web"
  report_sizes
}

kb() { echo $((($1 + 512) / 1024)); }

# What a phone downloads on its first visit, as served (gzip where the build
# wrote a gzip copy): the wasm within 1.0 MB, everything within 1.5 MB.
report_sizes() {
  local wasm_budget=$((1024 * 1024)) first_budget=$((3 * 512 * 1024)) first=0 f size
  for f in "$out"/index.{html,js,wasm,data} "$out"/sw.js "$out"/manifest.webmanifest "$out"/icons/*.png; do
    size=$(stat -c %s "$f")
    [ -f "$f.gz" ] && size=$(stat -c %s "$f.gz")
    first=$((first + size))
  done
  printf 'web: index.wasm %d KB (%d KB gzip), index.data %d KB (%d KB gzip), index.js %d KB (%d KB gzip)\n' \
    "$(kb "$(stat -c %s "$out/index.wasm")")" "$(kb "$(stat -c %s "$out/index.wasm.gz")")" \
    "$(kb "$(stat -c %s "$out/index.data")")" "$(kb "$(stat -c %s "$out/index.data.gz")")" \
    "$(kb "$(stat -c %s "$out/index.js")")" "$(kb "$(stat -c %s "$out/index.js.gz")")"
  printf 'web: first visit downloads %d KB (budget %d KB); the wasm %d KB gzip (budget %d KB)\n' \
    "$(kb $first)" "$(kb $first_budget)" "$(kb "$(stat -c %s "$out/index.wasm.gz")")" "$(kb $wasm_budget)"
  if [ "$(stat -c %s "$out/index.wasm.gz")" -gt "$wasm_budget" ]; then
    echo "web: index.wasm is over its budget of 1.0 MB gzip" >&2
    exit 1
  fi
  if [ "$first" -gt "$first_budget" ]; then
    echo "web: the first visit is over its budget of 1.5 MB" >&2
    exit 1
  fi
}

mkdir -p "$deps/src"
ensure_packages
fetch_sources
build_bullet
build_sqlite
link_headers
build_game

case "$mode" in
  test) bash web/test/run.sh "$out" ;;
  serve) exec python3 web/serve.py "$out" "${VORN_WEB_PORT:-8080}" ;;
esac
