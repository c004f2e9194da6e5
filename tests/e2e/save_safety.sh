#!/usr/bin/env bash
# The game and its save folder: a second instance on the same folder says so
# in one line and exits 2 without writing; a save it may not read is refused
# with exit 2 and nothing moved; a disk that refuses writes is logged once
# and the game plays on.
set -u
bin=$1
tmp=$(mktemp -d)
trap 'kill $first 2>/dev/null; rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
first=
listing() { (cd "$1" && find . -type f | sort | xargs -r md5sum); }

d=$tmp/data
# A little progress, so that gold and so the save change every second.
"$bin/cowbell-sim" --hours 0.01 --data-dir "$d" --out "$tmp/sim" >/dev/null 2>&1 \
  || fail "the simulator could not make a save"
"$bin/cowbell" --headless --seconds 1 --data-dir "$d" 2>/dev/null || fail "a clean start failed"
: >"$d/cowbell.log"
"$bin/cowbell" --headless --data-dir "$d" 2>/dev/null &
first=$!
for _ in $(seq 100); do grep -q "Launch Awake Begin" "$d/cowbell.log" 2>/dev/null && break; sleep 0.1; done
lines=$(grep -c . "$d/cowbell.log")
"$bin/cowbell" --headless --seconds 1 --data-dir "$d" >"$tmp/out" 2>"$tmp/err"
rc=$?
[ $rc -eq 2 ] || fail "second instance: exit $rc, want 2"
[ "$(cat "$tmp/err")" = "cowbell: another instance is already running with the data folder $d" ] \
  || fail "second instance: stderr $(cat "$tmp/err")"
[ ! -s "$tmp/out" ] || fail "second instance: wrote to stdout"
grep -q "already running" "$d/cowbell.log" && fail "second instance: wrote to the first one's log"
kill -TERM $first
wait $first
rc=$?
first=
[ $rc -eq 0 ] || fail "the first instance did not quit cleanly: $rc"
[ "$lines" -gt 0 ] || fail "no log from the first instance"

# A save that cannot be read: root reads through permissions, so it meets a
# folder where the file should be instead.
if [ "$(id -u)" -eq 0 ]; then
  mv "$d/prefs.sqlite3" "$tmp/saved" && mkdir "$d/prefs.sqlite3"
  want="not a regular file"
else
  chmod 000 "$d/prefs.sqlite3"
  want="Permission denied"
fi
before=$(listing "$d" | grep -v cowbell.log)
"$bin/cowbell" --headless --seconds 1 --data-dir "$d" >"$tmp/out" 2>"$tmp/err"
rc=$?
[ $rc -eq 2 ] || fail "unreadable save: exit $rc, want 2"
[ "$(wc -l <"$tmp/err" | tr -d ' ')" = 1 ] || fail "unreadable save: not one line: $(cat "$tmp/err")"
grep -q "cannot be opened ($want); nothing was changed" "$tmp/err" \
  || fail "unreadable save: stderr $(cat "$tmp/err")"
[ "$before" = "$(listing "$d" | grep -v cowbell.log)" ] || fail "unreadable save: files changed"
ls "$d" | grep -q corrupt && fail "unreadable save: moved aside"
if [ "$(id -u)" -eq 0 ]; then rmdir "$d/prefs.sqlite3" && mv "$tmp/saved" "$d/prefs.sqlite3"; else chmod 644 "$d/prefs.sqlite3"; fi

# A disk that fills up (a file size limit, which binds root too; 33 KiB
# leave room for SQLite's 32 KiB index of the log and a few commits): one
# line with the reason, and the run goes on to its end.
( trap '' XFSZ; ulimit -f 33; exec "$bin/cowbell" --headless --seconds 15 --data-dir "$d" 2>&1 ) \
  | cat >"$tmp/err"
rc=${PIPESTATUS[0]}
[ $rc -eq 0 ] || fail "full disk: exit $rc, want 0 (play goes on)"
[ "$(grep -c "Store commit failed: " "$tmp/err")" = 1 ] \
  || fail "full disk: want one commit failure line, got: $(grep "Store" "$tmp/err")"
# A disk that refuses every write from the start: refused with the reason,
# and the save is not mistaken for a damaged one.
# (stderr through a pipe: the limit binds a file there too)
( trap '' XFSZ; ulimit -f 0; exec "$bin/cowbell" --headless --seconds 1 --data-dir "$d" 2>&1 ) \
  | cat >"$tmp/err"
rc=${PIPESTATUS[0]}
[ $rc -eq 2 ] || fail "refused disk: exit $rc, want 2"
grep -q "nothing was changed" "$tmp/err" || fail "refused disk: stderr $(cat "$tmp/err")"
ls "$d" | grep -q corrupt && fail "refused disk: the save was moved aside"
echo "save safety: ok"
