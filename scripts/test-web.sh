#!/usr/bin/env bash
# Tests the browser build: the save hooks under node, then the game played in
# headless chromium (tests/web/run.mjs) from build/web served on a free
# loopback port.
#
#   scripts/test-web.sh            WEB_DIR=other/build  WEB_SHOTS=dir  WEB_BENCH=1
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
# The save hooks on a fake file system need node only.
if out=$(node --test tests/web/pre_test.mjs 2>&1); then
  echo "web: save hooks: $(grep -o '^# pass [0-9]*' <<<"$out" | cut -d' ' -f3) tests passed"
else
  echo "$out"
  echo "web: save hooks: failed"
  status=1
fi

chromium=${CHROMIUM:-/usr/bin/chromium}
if [ ! -x "$chromium" ]; then
  echo "web: skipped: chromium is missing"
  exit "$status"
fi
web_dir=$(realpath -m "${WEB_DIR:-build/web}")
if [ ! -f "$web_dir/index.html" ]; then
  echo "web: no browser build in $web_dir (build it with scripts/build-web.sh)" >&2
  exit 1
fi
if ! command -v npm >/dev/null; then
  echo "web: installing npm" >&2
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq >/dev/null
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends npm >/dev/null
fi

# The lock pins playwright-core; the browser is the system's, never downloaded.
export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1
(cd tests/web && npm ci --prefer-offline --no-audit --no-fund --loglevel=error >/dev/null)

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
log=$(mktemp)
python3 -m http.server --bind 127.0.0.1 --directory "$web_dir" "$port" >"$log" 2>&1 &
server=$!
stop() {
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  rm -f "$log"
}
trap stop EXIT

for _ in $(seq 100); do
  if python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/', timeout=1)" 2>/dev/null; then
    break
  fi
  if ! kill -0 "$server" 2>/dev/null; then
    echo "web: the server did not start:" >&2
    cat "$log" >&2
    exit 1
  fi
  sleep 0.1
done

WEB_URL="http://127.0.0.1:$port/" WEB_DIR="$web_dir" CHROMIUM="$chromium" \
  node tests/web/run.mjs || status=$?
exit "$status"
