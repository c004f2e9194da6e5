#!/usr/bin/env bash
# Builds both presets and runs every test: unit tests under the sanitizers
# (dev: clang, ASan, UBSan) and the same tests optimised (release: g++), the
# content check, end-to-end runs and benchmark smoke runs registered with
# CTest; then each fuzz target for FUZZ_SECONDS (default 60 under CI, 10 otherwise).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

jobs=$(nproc 2>/dev/null || echo 2)
status=0
echo "== format" >&2
scripts/check-format.sh || status=1
for preset in dev release; do
  echo "== $preset: configure and build" >&2
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done
for preset in dev release; do
  echo "== $preset: tests" >&2
  ctest --preset "$preset" -j "$jobs" --timeout 600 || status=1
done

# The fuzz targets are built in the dev tree (clang, sanitizers).
fuzz_seconds=${FUZZ_SECONDS:-$([ "${CI:-}" = true ] && echo 60 || echo 10)}
for src in fuzz/*.cpp; do
  [ -e "$src" ] || continue
  name=$(basename "$src" .cpp)
  corpus=build/dev/fuzz-corpus/$name
  mkdir -p "$corpus"
  seeds=()
  [ -d "fuzz/seeds/$name" ] && seeds=("fuzz/seeds/$name")
  echo "== fuzz $name for ${fuzz_seconds}s" >&2
  if build/dev/bin/"$name" -max_total_time="$fuzz_seconds" -max_len=4096 -print_final_stats=0 \
      "$corpus" "${seeds[@]}" >"build/dev/fuzz-$name.log" 2>&1; then
    echo "fuzz $name: no crash in ${fuzz_seconds}s"
  else
    echo "fuzz $name: FAILED (see build/dev/fuzz-$name.log)"; tail -40 "build/dev/fuzz-$name.log"
    status=1
  fi
done
exit $status
