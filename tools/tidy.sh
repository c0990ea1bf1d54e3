#!/usr/bin/env bash
# clang-tidy over every translation unit of a configured build (default
# build/debug), with the checks and warnings-as-errors of .clang-tidy. Exits
# non-zero on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/debug}
[ -f "$build/compile_commands.json" ] || { echo "tidy: no $build/compile_commands.json; configure first" >&2; exit 1; }
jobs=$(nproc)
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# Only our own folders: generated and third-party sources are not ours to fix.
folders='(engine|core|world|level|economy|character|ui|flow|testing|app)'
if ! run-clang-tidy -p "$build" -j "$jobs" -quiet "$PWD/$folders/" >"$log" 2>&1; then
  grep -E "(warning|error):" "$log" | sed 's/\x1b\[[0-9;]*m//g' | sort -u >&2 || true
  echo "tidy: clang-tidy found problems (above)" >&2
  exit 1
fi
echo "tidy: clean"
