#!/usr/bin/env bash
# The balance simulator: refuses bad options, writes its three outputs, is
# repeatable for a seed, and pays offline earnings when it goes away.
set -u
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
sim="$bin/cowbell-sim"

for bad in "--policy clever" "--ads some" "--hours -1" "--hours" "--frobnicate 1"; do
  # shellcheck disable=SC2086
  "$sim" $bad --out "$tmp/never" >/dev/null 2>&1
  [ $? -eq 2 ] || fail "$bad: want exit 2"
done
[ ! -e "$tmp/never" ] || fail "a refused run made its output folder"

"$sim" --hours 1 --seed 3 --out "$tmp/a" --data-dir "$tmp/data" >"$tmp/out" 2>"$tmp/err" || fail "run failed: $(cat "$tmp/err")"
grep -q "^Rank unlocked: " "$tmp/out" || fail "no Rank line: $(cat "$tmp/out")"
[ "$(wc -l <"$tmp/a/timeline.csv")" -eq 62 ] || fail "want a header and 61 minutes in timeline.csv"
head -1 "$tmp/a/timeline.csv" | grep -q "^minute,gold,income_per_second,tasks_unlocked,scenes_unlocked$" || fail "timeline header"
grep -q "| Rank unlocked |" "$tmp/a/report.md" || fail "report has no milestones"
grep -q "| 111 | Exercise |" "$tmp/a/report.md" || fail "report has no task rows"
head -1 "$tmp/a/progress.svg" | grep -q "^<svg " || fail "progress.svg is no SVG"
[ -s "$tmp/data/prefs.sqlite3" ] || fail "--data-dir holds no store"
[ ! -s "$tmp/err" ] || fail "progress bar written to a non-terminal: $(cat "$tmp/err")"

"$sim" --hours 1 --seed 3 --out "$tmp/b" >/dev/null 2>&1 || fail "second run failed"
cmp -s "$tmp/a/timeline.csv" "$tmp/b/timeline.csv" || fail "the same seed gave another timeline"

"$sim" --hours 1 --away 20 --session 20 --out "$tmp/c" >/dev/null 2>&1 || fail "run with absences failed"
grep -q "## Offline earnings" "$tmp/c/report.md" || fail "no offline earnings after absences"
echo ok
