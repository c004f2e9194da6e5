#!/usr/bin/env bash
# Builds the optimised game and runs it; arguments go to cowbell.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
exec build/release/bin/cowbell "$@"
