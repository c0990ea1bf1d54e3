#!/usr/bin/env bash
# Fails when a C++ source of the project drifts from .clang-format. Only the
# files git tracks (so never a build folder), checked in parallel.
#
#   tools/format-check.sh          report the files that drifted
#   tools/format-check.sh --fix    reformat them in place
set -euo pipefail
cd "$(dirname "$0")/.."

files() { git ls-files -z -- '*.h' '*.cpp'; }
if [ "${1:-}" = "--fix" ]; then
  files | xargs -0 -P4 -n50 clang-format -i
  exit 0
fi
drifted=$(files | xargs -0 -P4 -n50 clang-format --dry-run 2>&1 | grep -oE '^[^:]+\.(h|cpp):' | sort -u | tr -d ':' || true)
if [ -n "$drifted" ]; then
  echo "Not formatted with .clang-format (tools/format-check.sh --fix):" >&2
  echo "$drifted" >&2
  exit 1
fi
