#!/usr/bin/env bash
# Kills the game at random moments of start-up, restore, play and the backup
# at quit, with a damaged save now and then, and checks after every kill:
# the game never starts fresh while a healthy backup exists, every backup is
# healthy, and the committed gold never drops, except to the newest backup's
# by the restore of a damaged save.
#   save_kills.sh BIN_DIR [ROUNDS]   (reliability.sh runs the long form)
set -u
bin=$1
rounds=${2:-20}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
d=$tmp/data
get() { "$bin/store-stress" "$@" --get Gold; }
newest_backup() { ls "$d"/backups/prefs-n*.sqlite3 2>/dev/null | sort | tail -1; }

# A save with progress and income, then a clean start that backs it up.
"$bin/cowbell-sim" --hours 0.05 --data-dir "$d" --out "$tmp/sim" >/dev/null 2>&1 \
  || fail "the simulator could not make a save"
"$bin/cowbell" --headless --seconds 1 --data-dir "$d" >/dev/null 2>&1 || fail "a clean start failed"
[ -n "$(newest_backup)" ] || fail "no backup after a clean start"
floor=$(get --data-dir "$d")
[[ $floor =~ ^[0-9]+$ ]] && [ "$floor" -gt 100 ] || fail "no progress in the seed save: $floor"

RANDOM=20261223
restoring=0
restores=0
for round in $(seq 1 "$rounds"); do
  if [ $restoring -eq 0 ] && [ $((round % 4)) -eq 0 ]; then
    # The documented restore: back to the newest backup's gold.
    floor=$(get --file "$(newest_backup)")
    case $((round / 4 % 2)) in
      0) : >"$d/prefs.sqlite3" ;;
      1) printf 'not a save' >"$d/prefs.sqlite3" ;;
    esac
    restoring=1
  fi
  "$bin/cowbell" --headless --data-dir "$d" >/dev/null 2>&1 &
  pid=$!
  ms=$((RANDOM % 1500))
  sleep "$((ms / 1000)).$(printf %03d $((ms % 1000)))"
  if [ $((round % 3)) -eq 2 ]; then
    # Quit, then die in the middle of the quit and its backup.
    kill -TERM $pid 2>/dev/null
    sleep "0.0$((RANDOM % 60 + 10))"
  fi
  kill -KILL $pid 2>/dev/null
  wait $pid 2>/dev/null

  grep -q "starting fresh" "$d/cowbell.log" && fail "round $round: started fresh with backups present"
  for b in "$d"/backups/prefs-n*.sqlite3; do
    [ -s "$b" ] || fail "round $round: empty backup $b"
    [[ $(get --file "$b") =~ ^[0-9]+$ ]] || fail "round $round: unhealthy backup $b: $(get --file "$b")"
  done
  gold=$(get --data-dir "$d")
  if [[ $gold =~ ^[0-9]+$ ]]; then
    [ "$gold" -ge "$floor" ] || fail "round $round: gold $gold below the committed $floor"
    if [ $restoring -eq 1 ] && grep -q "restored from backup" "$d/cowbell.log"; then
      restoring=0
      restores=$((restores + 1))
    fi
    floor=$gold
  elif [ $restoring -eq 0 ]; then
    fail "round $round: the save is not healthy after a kill: $gold"
  fi
  : >"$d/cowbell.log"
done
[ $restores -gt 0 ] || fail "no restore finished in $rounds rounds"
echo "save kills: ok ($rounds kills, $restores restores, gold $floor)"
