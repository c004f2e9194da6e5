#!/usr/bin/env bash
# Builds both presets and runs every test: unit tests under the sanitizers
# (dev) and the same tests optimised (release), plus the content check,
# fuzz smoke runs and benchmark smoke runs registered with CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

jobs=$(nproc 2>/dev/null || echo 2)
status=0
for preset in dev release; do
  echo "== $preset: configure and build" >&2
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done
for preset in dev release; do
  echo "== $preset: tests" >&2
  ctest --preset "$preset" -j "$jobs" --timeout 600 || status=1
done
exit $status
