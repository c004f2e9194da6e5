#!/usr/bin/env bash
# The balance simulator: refuses bad options, writes its three outputs, is
# repeatable for a seed, and pays offline earnings when it goes away.
set -u
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
sim="$bin/cowbell-sim"

for bad in "--notation roman" "--policy clever" "--ads some" "--hours -1" "--hours" "--frobnicate 1"; do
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

# The exact mode runs every frame with animators and effects; the default
# leaves out what is only drawn and must report the same run (line 5 is the wall time).
# With ads, so that the flying reward's taps and boosts are in it too.
"$sim" --hours 1 --seed 3 --ads all --out "$tmp/f" >/dev/null 2>&1 || fail "ads run failed"
"$sim" --hours 1 --seed 3 --ads all --fps 60 --out "$tmp/x" >/dev/null 2>&1 || fail "exact run failed"
cmp -s "$tmp/f/timeline.csv" "$tmp/x/timeline.csv" || fail "the exact mode gave another timeline"
cmp -s <(sed 5d "$tmp/f/report.md") <(sed 5d "$tmp/x/report.md") ||
  fail "the exact mode gave another report: $(diff <(sed 5d "$tmp/f/report.md") <(sed 5d "$tmp/x/report.md") | head -5)"

# Frames between the moments anything falls due run as one by default;
# --step off runs each on its own and must report the same run, through the
# tutorial, the saving for scenes, absences and the offline window.
"$sim" --hours 1 --seed 3 --step off --out "$tmp/s" >/dev/null 2>&1 || fail "run without the step failed"
cmp -s "$tmp/a/timeline.csv" "$tmp/s/timeline.csv" || fail "the step gave another timeline"
cmp -s <(sed 5d "$tmp/a/report.md") <(sed 5d "$tmp/s/report.md") ||
  fail "the step gave another report: $(diff <(sed 5d "$tmp/a/report.md") <(sed 5d "$tmp/s/report.md") | head -5)"
# The report's amounts follow the notation: powers of a thousand, no suffixes.
"$sim" --hours 1 --seed 3 --notation engineering --out "$tmp/e" >/dev/null 2>&1 || fail "engineering run failed"
grep -Eq "[0-9]e(3|6|9|12)\b" "$tmp/e/report.md" || fail "no engineering amount in the report"
! grep -Eq "\| [0-9.]+[KMBT] \|" "$tmp/e/report.md" || fail "a suffixed amount in the engineering report"
cmp -s "$tmp/a/timeline.csv" "$tmp/e/timeline.csv" || fail "the notation changed the run"

"$sim" --hours 1 --away 20 --session 20 --out "$tmp/c" >/dev/null 2>&1 || fail "run with absences failed"
grep -q "## Offline earnings" "$tmp/c/report.md" || fail "no offline earnings after absences"
"$sim" --hours 1 --away 20 --session 20 --policy cheapest --out "$tmp/d" >/dev/null 2>&1 || fail "cheapest run failed"
"$sim" --hours 1 --away 20 --session 20 --policy cheapest --step off --out "$tmp/e" >/dev/null 2>&1 ||
  fail "cheapest run without the step failed"
cmp -s "$tmp/d/timeline.csv" "$tmp/e/timeline.csv" || fail "the step gave another timeline with absences"
cmp -s <(sed 5d "$tmp/d/report.md") <(sed 5d "$tmp/e/report.md") ||
  fail "the step gave another report with absences: $(diff <(sed 5d "$tmp/d/report.md") <(sed 5d "$tmp/e/report.md") | head -5)"
# The greedy bot passes over prices where it would still wait, and a return
# pays offline gold past several of them at once.
"$sim" --hours 1 --away 20 --session 20 --out "$tmp/g" >/dev/null 2>&1 || fail "greedy run with absences failed"
"$sim" --hours 1 --away 20 --session 20 --step off --out "$tmp/h" >/dev/null 2>&1 ||
  fail "greedy run with absences without the step failed"
cmp -s "$tmp/g/timeline.csv" "$tmp/h/timeline.csv" || fail "the step gave another greedy timeline with absences"
cmp -s <(sed 5d "$tmp/g/report.md") <(sed 5d "$tmp/h/report.md") ||
  fail "the step gave another greedy report with absences: $(diff <(sed 5d "$tmp/g/report.md") <(sed 5d "$tmp/h/report.md") | head -5)"
"$sim" --hours 1 --step sometimes --out "$tmp/never" >/dev/null 2>&1
[ $? -eq 2 ] || fail "--step sometimes: want exit 2"
echo ok
