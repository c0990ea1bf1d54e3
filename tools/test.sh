#!/usr/bin/env bash
# Installs what is missing, builds the debug preset (AddressSanitizer and
# UndefinedBehaviorSanitizer), checks the shipped content and runs every test,
# then builds the browser version and runs its test.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh
jobs=$(nproc)
cmake --preset debug >/dev/null
cmake --build build/debug -j"$jobs"

# The shipped content must load and validate without one error line.
if ./build/debug/app/vorn --help | grep -q -- --check-content; then
  ./build/debug/app/vorn --check-content
fi

export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
# Tests that need a display run under a virtual one when it is available.
if command -v xvfb-run >/dev/null && [ -z "${DISPLAY:-}" ]; then
  xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir build/debug -j"$jobs" --output-on-failure
else
  ctest --test-dir build/debug -j"$jobs" --output-on-failure
fi

# The phone-browser build and its test in headless Chromium.
bash tools/web.sh --test
