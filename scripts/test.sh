#!/usr/bin/env bash
# Builds both presets and runs every test: unit tests under the sanitizers
# (dev: clang, ASan, UBSan) and the same tests optimised (release: g++), the
# content check, end-to-end runs and benchmark smoke runs registered with
# CTest; then each fuzz target for FUZZ_SECONDS (default 60 under CI, 10 otherwise);
# then the browser build, played in headless chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --web

jobs=$(nproc 2>/dev/null || echo 2)
status=0
echo "== format" >&2
scripts/check-format.sh || status=1
for preset in dev release; do
  echo "== $preset: configure and build" >&2
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done
# The browser build goes on beside the tests: the serial tail of each test
# run (the windowed tests share one display) and the fuzzers' fixed time
# leave cores idle. The browser test itself waits for it at the end.
echo "== web: build (alongside the tests)" >&2
mkdir -p build
scripts/build-web.sh >build/web-build.log 2>&1 &
web_build=$!
for preset in dev release; do
  echo "== $preset: tests" >&2
  ctest --preset "$preset" -j "$jobs" --timeout 600 || status=1
done

# The fuzz targets are built in the dev tree (clang, sanitizers). Each fuzzer
# is one process on one core: they run side by side, as many as there are cores.
fuzz_seconds=${FUZZ_SECONDS:-$([ "${CI:-}" = true ] && echo 60 || echo 10)}
fuzz_one() {
  local name=$1 corpus=build/dev/fuzz-corpus/$1 seeds=()
  mkdir -p "$corpus"
  [ -d "fuzz/seeds/$name" ] && seeds=("fuzz/seeds/$name")
  build/dev/bin/"$name" -max_total_time="$fuzz_seconds" -max_len=4096 -print_final_stats=0 \
    "$corpus" "${seeds[@]}" >"build/dev/fuzz-$name.log" 2>&1
}
fuzz_names=()
for src in fuzz/*.cpp; do
  [ -e "$src" ] && fuzz_names+=("$(basename "$src" .cpp)")
done
for ((i = 0; i < ${#fuzz_names[@]}; i += jobs)); do
  batch=("${fuzz_names[@]:i:jobs}")
  pids=()
  for name in "${batch[@]}"; do
    echo "== fuzz $name for ${fuzz_seconds}s" >&2
    fuzz_one "$name" &
    pids+=($!)
  done
  for k in "${!batch[@]}"; do
    name=${batch[k]}
    if wait "${pids[k]}"; then
      echo "fuzz $name: no crash in ${fuzz_seconds}s"
    else
      echo "fuzz $name: FAILED (see build/dev/fuzz-$name.log)"; tail -40 "build/dev/fuzz-$name.log"
      status=1
    fi
  done
done
# The game played in headless chromium. The build's third-party libraries
# are cached outside the tree (scripts/web-deps.sh).
echo "== web: browser test" >&2
if wait "$web_build"; then
  scripts/test-web.sh || status=1
else
  echo "web: the browser build FAILED (build/web-build.log):"; tail -40 build/web-build.log
  status=1
fi
exit $status
