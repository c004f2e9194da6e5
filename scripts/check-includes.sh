#!/usr/bin/env bash
# The layer libraries (cmake/Layers.cmake) catch every include named from a
# folder root ("world/TaskInfo.h"). An include that climbs out of its own
# folder ("../game_windows/GuideWindow.h") would slip past them: refuse it.
set -u
root=${1:-$(dirname "$0")/..}
found=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*/)?\.\./' \
  "$root/engine" "$root/src" "$root/app")
if [ -n "$found" ]; then
  echo "includes that climb out of their folder (name the folder instead):"
  echo "$found"
  exit 1
fi
echo "includes: ok"
