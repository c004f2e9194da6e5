#!/usr/bin/env bash
# A save exported from one data folder and imported into another is the same
# save (the second folder exports the very same code); a broken code is
# refused in one line and changes nothing; a folder in use is not touched.
set -u
bin=$1
tmp=$(mktemp -d)
trap 'kill $pid 2>/dev/null; rm -rf "$tmp"' EXIT
pid=
fail() { echo "FAIL: $*"; exit 1; }

"$bin/cowbell" --headless --seconds 2 --data-dir "$tmp/a" 2>/dev/null || fail "run in a failed"
"$bin/cowbell" --headless --seconds 1 --data-dir "$tmp/b" 2>/dev/null || fail "run in b failed"
"$bin/cowbell" --data-dir "$tmp/a" --export-save "$tmp/a.txt" >"$tmp/out" 2>"$tmp/err" \
  || fail "export: $(cat "$tmp/err")"
grep -q '^CWB1-' "$tmp/a.txt" || fail "export wrote no code: $(head -c 80 "$tmp/a.txt")"

"$bin/cowbell" --data-dir "$tmp/b" --import-save "$tmp/a.txt" >"$tmp/out" 2>"$tmp/err" \
  || fail "import: $(cat "$tmp/err")"
grep -q 'holds: Gold [0-9]*, tasks owned [0-9]*, play time' "$tmp/out" \
  || fail "import did not tell what the save holds: $(cat "$tmp/out")"
"$bin/cowbell" --data-dir "$tmp/b" --export-save "$tmp/b.txt" >/dev/null 2>&1 || fail "export of b"
cmp -s "$tmp/a.txt" "$tmp/b.txt" || fail "b does not hold a's save after the import"

expect_refused() {
  local what=$1 code=$2; shift 2
  "$bin/cowbell" "$@" >"$tmp/out" 2>"$tmp/err"
  local rc=$?
  [ $rc -eq "$code" ] || fail "$what: exit $rc, want $code"
  [ "$(wc -l <"$tmp/err")" -eq 1 ] || fail "$what: want one line on stderr, got: $(cat "$tmp/err")"
}
"$bin/cowbell" --headless --seconds 1 --data-dir "$tmp/b" 2>/dev/null || fail "second run in b"
"$bin/cowbell" --data-dir "$tmp/b" --export-save "$tmp/before.txt" >/dev/null 2>&1 || fail "export"
head -c 60 "$tmp/a.txt" >"$tmp/cut.txt"
expect_refused "truncated" 1 --data-dir "$tmp/b" --import-save "$tmp/cut.txt"
grep -q "incomplete" "$tmp/err" || fail "truncated: $(cat "$tmp/err")"
: >"$tmp/empty.txt"
expect_refused "empty" 1 --data-dir "$tmp/b" --import-save "$tmp/empty.txt"
sed 's/^CWB1-/CWB9-/' "$tmp/a.txt" >"$tmp/future.txt"
expect_refused "future version" 1 --data-dir "$tmp/b" --import-save "$tmp/future.txt"
grep -q "newer version" "$tmp/err" || fail "future version: $(cat "$tmp/err")"
expect_refused "missing file" 1 --data-dir "$tmp/b" --import-save "$tmp/none.txt"
expect_refused "both at once" 2 --data-dir "$tmp/b" --import-save "$tmp/a.txt" --export-save "$tmp/x"
"$bin/cowbell" --data-dir "$tmp/b" --export-save "$tmp/after.txt" >/dev/null 2>&1 || fail "export"
cmp -s "$tmp/before.txt" "$tmp/after.txt" || fail "a refused import changed the save"

# A folder the game runs in stays as it is. Its log opens once the lock is held.
rm -f "$tmp/b/cowbell.log"
"$bin/cowbell" --headless --data-dir "$tmp/b" 2>/dev/null &
pid=$!
for _ in $(seq 50); do [ -s "$tmp/b/cowbell.log" ] && break; sleep 0.1; done
expect_refused "folder in use" 2 --data-dir "$tmp/b" --import-save "$tmp/a.txt"
kill -TERM $pid
wait $pid
pid=
echo "save transfer: ok"
