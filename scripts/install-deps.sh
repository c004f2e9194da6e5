#!/usr/bin/env bash
# Installs the Debian packages the game, its tests and its tools need.
# Idempotent and quiet when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang clang-format lld
  libsdl2-dev libsdl2-mixer-dev libsdl2-image-dev libsdl2-ttf-dev
  libepoxy-dev libglm-dev nlohmann-json3-dev libsqlite3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  librsvg2-bin fonts-dejavu-core fonts-wqy-microhei fonts-tlwg-loma-ttf
  xvfb xauth python3
)

# --web: also what the browser build and its test need (the compiler, the
# font subsetter, the browser; npm for its driver where no npm is on the PATH,
# since a Node.js from elsewhere conflicts with Debian's package).
if [ "${1:-}" = --web ]; then
  packages+=(emscripten binaryen dpkg-dev fonttools chromium)
  command -v npm >/dev/null || packages+=(npm)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  sudo=()
else
  sudo=(sudo)
fi
echo "install-deps: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq >/dev/null
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
