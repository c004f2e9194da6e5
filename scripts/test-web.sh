#!/usr/bin/env bash
# Plays the browser build in headless chromium (tests/web/run.mjs): serves
# build/web on a free loopback port, runs the test, stops the server.
#
#   scripts/test-web.sh            WEB_DIR=other/build  WEB_SHOTS=dir  WEB_BENCH=1
set -euo pipefail
cd "$(dirname "$0")/.."

chromium=${CHROMIUM:-/usr/bin/chromium}
if [ ! -x "$chromium" ]; then
  echo "web: skipped: chromium is missing"
  exit 0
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

status=0
WEB_URL="http://127.0.0.1:$port/" WEB_DIR="$web_dir" CHROMIUM="$chromium" \
  node tests/web/run.mjs || status=$?
exit "$status"
