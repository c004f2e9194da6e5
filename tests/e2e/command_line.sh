#!/usr/bin/env bash
# The game's command line: bad input is refused before anything is written,
# a timed headless run ends cleanly, a plain one opens no desktop library,
# and SIGTERM is a clean quit.
set -u
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

expect_refused() {
  local what=$1; shift
  "$bin/cowbell" "$@" >"$tmp/out" 2>"$tmp/err"
  local rc=$?
  [ $rc -eq 2 ] || fail "$what: exit $rc, want 2"
  [ "$(wc -l <"$tmp/err")" -eq 1 ] || fail "$what: want one line on stderr, got: $(cat "$tmp/err")"
  [ ! -s "$tmp/out" ] || fail "$what: wrote to stdout"
}
expect_refused "unknown flag" --headless --data-dir "$tmp/never" --frobnicate
[ ! -e "$tmp/never" ] || fail "unknown flag: the data folder was created"
expect_refused "missing value" --headless --seconds
expect_refused "bad number" --headless --seconds soon
expect_refused "not a number" --headless --seconds nan
expect_refused "endless run" --headless --seconds inf
expect_refused "newline in a value" --headless --seconds "1
2"
expect_refused "bad ad mode" --headless --seconds 1 --ads sometimes
expect_refused "missing ad mode" --headless --ads
touch "$tmp/file"
expect_refused "data folder is a file" --headless --seconds 1 --data-dir "$tmp/file/sub"
expect_refused "newline in the data folder" --headless --seconds 1 --data-dir "$tmp/file/a
b"

"$bin/cowbell" --headless --seconds 2 --data-dir "$tmp/run" 2>"$tmp/err" || fail "timed run failed: $(cat "$tmp/err")"
grep -q "Launch Awake Begin" "$tmp/err" || fail "no start-up line on stderr"
grep -q "KestovFrameWork Version:0.3.1" "$tmp/run/cowbell.log" || fail "no start-up line in cowbell.log"
[ -s "$tmp/run/prefs.sqlite3" ] || fail "no store file"

# Without --data-dir: $COWBELL_DATA_DIR, else $XDG_DATA_HOME/cowbell.
COWBELL_DATA_DIR="$tmp/env" "$bin/cowbell" --headless --seconds 0.5 --ads never 2>/dev/null \
  || fail "run in \$COWBELL_DATA_DIR failed"
[ -s "$tmp/env/cowbell.log" ] || fail "no cowbell.log in \$COWBELL_DATA_DIR"
env -u COWBELL_DATA_DIR XDG_DATA_HOME="$tmp/xdg" "$bin/cowbell" --headless --seconds 0.5 2>/dev/null \
  || fail "run in \$XDG_DATA_HOME failed"
[ -s "$tmp/xdg/cowbell/prefs.sqlite3" ] || fail "no store in \$XDG_DATA_HOME/cowbell"

"$bin/cowbell" --headless --data-dir "$tmp/sig" 2>/dev/null &
pid=$!
for _ in $(seq 50); do grep -qs "main state" "$tmp/sig/cowbell.log" && break; sleep 0.1; done
grep -qs "main state" "$tmp/sig/cowbell.log" || fail "the headless run did not reach the main state"
# Nobody sees this run: neither SDL, the fonts under it nor GL are opened.
mapped=$(grep -oE "lib(SDL2|freetype|harfbuzz|epoxy)[^ ]*" "/proc/$pid/maps" | sort -u | tr '\n' ' ')
[ -z "$mapped" ] || fail "the headless run mapped $mapped"
kill -TERM $pid
wait $pid
rc=$?
[ $rc -eq 0 ] || fail "SIGTERM: exit $rc, want 0"
echo "command line: ok"
