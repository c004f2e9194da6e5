#!/usr/bin/env bash
# The long forms of the save and input tests, for a quiet machine before a
# release (not in CI; about an hour and a half): 10 000 kills of
# store-stress, 1 000 of the game, each fuzz target for FUZZ_SECONDS (600)
# and the memory soak. One summary line per test; the exit status is 1 when
# any failed. Logs go to build/reliability/.
#   scripts/reliability.sh            build the release and dev trees first
#   STORE_KILLS=100 GAME_KILLS=20 FUZZ_SECONDS=10 scripts/reliability.sh   (a quick look)
set -uo pipefail
cd "$(dirname "$0")/.."
store_kills=${STORE_KILLS:-10000}
game_kills=${GAME_KILLS:-1000}
fuzz_seconds=${FUZZ_SECONDS:-600}
logs=build/reliability
mkdir -p "$logs"
status=0

summary() {  # name, exit status, what passing means
  if [ "$2" -eq 0 ]; then echo "$1: ok ($3)"; else echo "$1: FAILED (see $logs/$1.log)"; status=1; fi
}

for tree in release dev; do
  if [ ! -x "build/$tree/bin/cowbell" ]; then
    echo "building the $tree tree" >&2
    { cmake --preset "$tree" && cmake --build --preset "$tree" -j3; } >"$logs/build-$tree.log" 2>&1 \
      || { echo "build $tree: FAILED (see $logs/build-$tree.log)"; exit 1; }
  fi
done
bin=build/release/bin

COWBELL_KILL_ROUNDS=$store_kills "$bin/engine_tests" \
  --gtest_filter=PrefStoreTest.AcknowledgedWritesSurviveSigkill >"$logs/store-kills.log" 2>&1
summary store-kills $? "$store_kills kills of store-stress, no acknowledged write lost, every backup whole"

bash tests/e2e/save_kills.sh "$bin" "$game_kills" >"$logs/game-kills.log" 2>&1
summary game-kills $? "$(tail -1 "$logs/game-kills.log")"

# The fuzz targets live in the dev tree (clang, sanitizers), as in scripts/test.sh.
for src in fuzz/*.cpp; do
  [ -e "$src" ] || continue
  name=$(basename "$src" .cpp)
  corpus=build/dev/fuzz-corpus/$name
  mkdir -p "$corpus"
  seeds=()
  [ -d "fuzz/seeds/$name" ] && seeds=("fuzz/seeds/$name")
  build/dev/bin/"$name" -max_total_time="$fuzz_seconds" -max_len=4096 -print_final_stats=1 \
    "$corpus" "${seeds[@]}" >"$logs/fuzz-$name.log" 2>&1
  summary "fuzz-$name" $? "no crash in ${fuzz_seconds}s"
done

if [ -x "$bin/bench_soak" ]; then
  "$bin/bench_soak" >"$logs/soak.log" 2>&1
  summary soak $? "$(grep -E 'RSS|rss' "$logs/soak.log" | tr -s ' ' | paste -sd ';' -)"
else
  echo "soak: skipped ($bin/bench_soak is not built)"
fi
exit $status
