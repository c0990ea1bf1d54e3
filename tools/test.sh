#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds the debug preset
# (AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer, warnings as
# errors), runs clang-tidy (warnings as errors), checks the shipped content
# and runs every test, the include check among them, then builds the browser
# version and runs its test.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh
bash tools/format-check.sh
jobs=$(nproc)
cmake --preset debug >/dev/null
cmake --build build/debug -j"$jobs"

# Leaks fail the run; the only ones forgiven are the GL driver's own, listed
# in tools/lsan.supp.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"

# clang-tidy, with warnings as errors, over every translation unit built.
bash tools/tidy.sh build/debug

# The shipped content must load and validate without one error line.
if ./build/debug/app/vorn --help | grep -q -- --check-content; then
  ./build/debug/app/vorn --check-content
fi

# Tests that need a display run under a virtual one when it is available.
if command -v xvfb-run >/dev/null && [ -z "${DISPLAY:-}" ]; then
  xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir build/debug -j"$jobs" --output-on-failure
else
  ctest --test-dir build/debug -j"$jobs" --output-on-failure
fi

# The phone-browser build and its test in headless Chromium.
bash tools/web.sh --test
