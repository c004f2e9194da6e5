#!/usr/bin/env bash
# Builds the browser build's third-party libraries (SDL2 family, freetype, sqlite3) with emcc,
# once, into a prefix outside the clone that later builds and CI runs reuse:
#   P=$(scripts/web-deps.sh)      # prints the prefix; include "$P/cowbell-web.cmake"
# The prefix is keyed by the emscripten version and the Debian source versions it was built
# from, so a new upload of any of them lands in a fresh prefix. Quiet on success.
set -euo pipefail

# Bump when the recipe below changes in a way that needs a rebuild.
recipe=1

sources=(libsdl2 freetype libsdl2-ttf libsdl2-image libsdl2-mixer sqlite3)
tools=(emscripten binaryen dpkg-dev cmake ninja-build make python3 libglm-dev nlohmann-json3-dev)

jobs=${WEB_DEPS_JOBS:-$(nproc)}
cache=${XDG_CACHE_HOME:-$HOME/.cache}/cowbell-web
log=$cache/web-deps.log

if [ "$(id -u)" -eq 0 ]; then
  sudo=()
else
  sudo=(sudo)
fi

die() {
  echo "web-deps: $*" >&2
  [ -f "$log" ] && tail -n 40 "$log" >&2
  exit 1
}

# Runs a step with its noise in the log; the log's tail is shown when it fails.
quiet() {
  echo "+ $*" >>"$log"
  "$@" >>"$log" 2>&1 || die "failed: $*"
}

mkdir -p "$cache"
# One build at a time per cache; a second caller waits and then finds the prefix.
exec 9>"$cache/.lock"
flock 9
: >"$log"

missing=()
for p in "${tools[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "web-deps: installing ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq >/dev/null
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Debian's emcc needs Debian's acorn for its optimiser.
export NODE_PATH=/usr/share/nodejs

# --- Source packages through a private apt setup: the system's apt settings stay as they are.
aptdir=$cache/apt
mkdir -p "$aptdir/lists/partial"
# shellcheck disable=SC1091
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")

# deb-src twins of the system's own Debian entries for this release (same mirror, same keys).
write_source_list() {
  local f out=$aptdir/sources.list
  : >"$out.new"
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    awk -v c="$codename" '$1 == "deb" {
        i = 2; opts = ""
        if ($2 ~ /^\[/) { while ($i !~ /\]$/) { opts = opts $i " "; i++ } opts = opts $i " "; i++ }
        if ($(i + 1) ~ "^" c "($|-)") { $1 = "deb-src"; print }
      }' "$f" >>"$out.new"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk -v c="$codename" '
      function flush(  n, s, i) {
        if (types ~ /(^| )deb( |$)/ && uris != "") {
          n = split(suites, s, " ")
          for (i = 1; i <= n; i++)
            if (s[i] ~ "^" c "($|-)")
              printf "deb-src %s%s %s %s\n", (key != "" ? "[signed-by=" key "] " : ""), uris, s[i], comps
        }
        types = uris = suites = comps = key = ""
      }
      /^[ \t]*$/ { flush(); next }
      /^#/ { next }
      { v = $0; sub(/^[^:]*:[ \t]*/, "", v) }
      /^Types:/ { types = v } /^URIs:/ { uris = v } /^Suites:/ { suites = v }
      /^Components:/ { comps = v } /^Signed-By:/ { key = v }
      END { flush() }' "$f" >>"$out.new"
  done
  [ -s "$out.new" ] || die "no Debian $codename entry in /etc/apt/sources.list*"
  mv "$out.new" "$out"
}

apt_opts=(
  -o "Dir::Etc::SourceList=$aptdir/sources.list"
  -o Dir::Etc::SourceParts=/dev/null
  -o "Dir::State::Lists=$aptdir/lists"
  -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache=
  -o APT::Sandbox::User=root
)

apt_update() {
  write_source_list
  quiet apt-get "${apt_opts[@]}" update
}

# Newest version of a source package in the private lists.
src_version() {
  local best="" v
  for v in $(apt-cache "${apt_opts[@]}" showsrc --only-source "$1" 2>/dev/null | awk '/^Version:/ {print $2}'); do
    if [ -z "$best" ] || dpkg --compare-versions "$v" gt "$best"; then best=$v; fi
  done
  echo "$best"
}

versions=""
compute_key() {
  local p v
  versions="emcc=$(emcc -dumpversion) recipe=$recipe"
  for p in "${sources[@]}"; do
    v=$(src_version "$p")
    [ -n "$v" ] || return 1
    versions="$versions $p=$v"
  done
  key=$(echo "$versions" | sha256sum | cut -c1-12)
  prefix=$cache/$key
}

# Rewritten on every run, so it always matches this script.
write_cmake() {
  cat >"$prefix/cowbell-web.cmake" <<CMAKE
# Written by scripts/web-deps.sh: $versions
# Link these by full path; -lSDL2 would pull emscripten's download-only port.
set(COWBELL_WEB_PREFIX "$prefix")
set(COWBELL_WEB_INCLUDE_DIRS "$prefix/include" "$prefix/include/SDL2" "$prefix/include/freetype2")
set(COWBELL_WEB_SDL2 "$prefix/lib/libSDL2.a")
set(COWBELL_WEB_SDL2MAIN "$prefix/lib/libSDL2main.a")
set(COWBELL_WEB_FREETYPE "$prefix/lib/libfreetype.a")
set(COWBELL_WEB_SDL2_TTF "$prefix/lib/libSDL2_ttf.a")
set(COWBELL_WEB_SDL2_IMAGE "$prefix/lib/libSDL2_image.a")
set(COWBELL_WEB_SDL2_MIXER "$prefix/lib/libSDL2_mixer.a")
set(COWBELL_WEB_SQLITE3 "$prefix/lib/libsqlite3.a")
# In link order: each library before the ones it needs.
set(COWBELL_WEB_LIBRARIES
  "\${COWBELL_WEB_SDL2_TTF}" "\${COWBELL_WEB_FREETYPE}" "\${COWBELL_WEB_SDL2_IMAGE}"
  "\${COWBELL_WEB_SDL2_MIXER}" "\${COWBELL_WEB_SDL2}" "\${COWBELL_WEB_SQLITE3}")
# SDL audio calls these JS helpers; emcc drops them unless asked. Their names start with a
# '\$' that CMake's Ninja escaping mangles, so emcc reads them from a file.
set(COWBELL_WEB_LINK_OPTIONS "-sUSE_SDL=0"
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@$prefix/library-funcs.json")
CMAKE
  # shellcheck disable=SC2016
  echo '["$autoResumeAudioContext", "$dynCall"]' >"$prefix/library-funcs.json"
}

# The lists from an earlier run are enough to find an existing prefix without the network.
if ! compute_key || [ ! -f "$prefix/.done" ]; then
  apt_update
  compute_key || die "a source package is missing from the Debian lists: $versions"
fi
if [ -f "$prefix/.done" ]; then
  write_cmake
  echo "$prefix"
  exit 0
fi

echo "web-deps: building $versions into $prefix (several minutes)" >&2
work=$cache/build-$key
rm -rf "$work" "$prefix"
mkdir -p "$work/src" "$prefix"

cd "$work/src"
for p in "${sources[@]}"; do
  v=${versions##* "$p"=}
  v=${v%% *}
  quiet apt-get "${apt_opts[@]}" source -qq "$p=$v"
done

src_dir() {
  local d
  d=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name "$1-[0-9]*" | head -n 1)
  [ -n "$d" ] || die "no unpacked source for $1"
  echo "$d"
}

# -O2 everywhere, no pthreads; find_package looks in the prefix only, never in /usr.
cmake_lib() {
  local name=$1 dir
  dir=$(src_dir "$name")
  shift
  quiet emcmake cmake -G Ninja -S "$dir" -B "$work/build-$name" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_POSITION_INDEPENDENT_CODE=OFF "$@"
  quiet cmake --build "$work/build-$name" -j "$jobs"
  quiet cmake --install "$work/build-$name"
}

build_sdl2() {
  cmake_lib libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF \
    -DSDL_THREADS=OFF
}

build_freetype() {
  cmake_lib freetype -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_ZLIB=ON \
    -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON
}

build_ttf() {
  cmake_lib libsdl2-ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" \
    -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2"
}

build_image() {
  local image_off=() f
  for f in AVIF BMP GIF JPG JXL LBM PCX PNM QOI SVG TGA TIF WEBP XCF XPM XV; do
    image_off+=("-DSDL2IMAGE_$f=OFF")
  done
  cmake_lib libsdl2-image -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON \
    -DSDL2IMAGE_PNG_SAVE=OFF "${image_off[@]}"
}

build_mixer() {
  cmake_lib libsdl2-mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB \
    -DSDL2MIXER_WAVE=ON
}

# SQLite: Debian's source gives the amalgamation; one translation unit, no threads, no dlopen.
build_sqlite() {
  local sqlite
  sqlite=$(src_dir sqlite3)
  mkdir -p "$work/build-sqlite3"
  (
    cd "$work/build-sqlite3"
    quiet "$sqlite/configure" --disable-tcl
    quiet make -j "$jobs" sqlite3.c
    quiet emcc -O2 -DNDEBUG -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c sqlite3.c -o sqlite3.o
    quiet emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o
    cp sqlite3.h sqlite3ext.h "$prefix/include/"
  )
}

# Side by side: SDL2's configure alone runs for minutes on one core, and the
# libraries on top of SDL2 need only it (and freetype) installed.
side_by_side() {
  local pids=() f failed=0
  for f in "$@"; do
    "$f" &
    pids+=($!)
  done
  for f in "${pids[@]}"; do
    wait "$f" || failed=1
  done
  [ "$failed" -eq 0 ] || die "a library did not build (its log is above)"
}
side_by_side build_sdl2 build_freetype build_sqlite
side_by_side build_ttf build_image build_mixer

# Header-only libraries the game uses, so emcc never sees /usr/include.
cp -r /usr/include/nlohmann /usr/include/glm "$prefix/include/"

for lib in SDL2 SDL2main freetype SDL2_ttf SDL2_image SDL2_mixer sqlite3; do
  [ -f "$prefix/lib/lib$lib.a" ] || die "missing $prefix/lib/lib$lib.a"
done


write_cmake
echo "$versions" >"$prefix/.done"
rm -rf "$work"
echo "$prefix"
