#!/usr/bin/env bash
# Fuzzes the object-graph reader for a bounded time (FUZZ_SECONDS, default 30)
# in a clang build under build/fuzz, starting from a valid save. Exits non-zero
# when the fuzzer finds a crash, a leak, undefined behaviour or a timeout; the
# input that triggered it is left in build/fuzz/persist_artifacts/.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/fuzz"
seconds="${FUZZ_SECONDS:-30}"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORN_SANITIZE=ON -DVORN_FUZZ=ON \
  -DVORN_BUILD_TESTS=OFF -DVORN_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j8 --target persist_fuzz

corpus="$build/persist_corpus"
artifacts="$build/persist_artifacts"
mkdir -p "$corpus" "$artifacts"
# Seed: the land record (Level 3, lands 1 and 2) as the game writes it.
{
  printf '\x00\x01\x00\x00\x00\xff\xff\xff\xff\x01\x00\x00\x00\x00\x00\x00\x00'
  printf '\x0c\x02\x00\x00\x00\x3bVorn, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null'
  printf '\x05\x01\x00\x00\x00\x1dvorn.SaveDataManager+LandData\x02\x00\x00\x00'
  printf '\x05Level\x0cUnlockedLand\x00\x07\x08\x08\x02\x00\x00\x00'
  printf '\x03\x00\x00\x00\x09\x03\x00\x00\x00'
  printf '\x0f\x03\x00\x00\x00\x02\x00\x00\x00\x08\x01\x00\x00\x00\x02\x00\x00\x00'
  printf '\x0b'
} >"$corpus/land_data.seed"

"$build/persist_fuzz" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
  -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus"
