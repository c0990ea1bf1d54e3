#!/bin/sh
# Runs the rendering tests that need a display under a virtual X server
# (Xvfb, software GL from Mesa).
#
#   tools/xvfb-test.sh [BUILD_DIR] [gtest options...]
#
# BUILD_DIR defaults to build/debug. Needs xvfb-run (package xvfb) and Mesa.
set -eu
build="${1:-build/debug}"
[ $# -gt 0 ] && shift
bin="$build/engine/engine_render_tests"
if [ ! -x "$bin" ]; then
  echo "xvfb-test: $bin not found; build the engine_render_tests target first" >&2
  exit 2
fi
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-test: xvfb-run not found (install xvfb)" >&2
  exit 2
fi
# Software rendering, the same everywhere; the GL driver's own allocations
# are not ours to report.
export LIBGL_ALWAYS_SOFTWARE=1
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
xvfb-run -a -s "-screen 0 1024x768x24" "$bin" --gtest_filter='RendererScreenshot.*' "$@"
# The game's own screenshots load the shipped content.
VORN_SOURCE_DIR="${VORN_SOURCE_DIR:-$(pwd)}" exec xvfb-run -a -s "-screen 0 1024x768x24" \
  "$build/vorn_game_tests" --gtest_filter='*Screenshot.*' "$@"
