#!/usr/bin/env bash
# Builds the game as a web page into build/web (index.html, .js, .wasm, .data).
# The third-party libraries are built once into a cache outside the tree
# (scripts/web-deps.sh); later builds reuse them.
#
#   scripts/build-web.sh            then: python3 -m http.server -d build/web
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --web
prefix=$(scripts/web-deps.sh)
export NODE_PATH=/usr/share/nodejs  # emcc's optimiser needs Debian's acorn
jobs=$(nproc 2>/dev/null || echo 2)
emcmake cmake -G Ninja -S . -B build/web-cmake -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCOWBELL_WEB_PREFIX="$prefix" \
  -DCOWBELL_WEB_OUT="$PWD/build/web" >/dev/null
cmake --build build/web-cmake -j "$jobs"
echo "build-web: the page is in build/web" >&2
