#!/usr/bin/env bash
# Writes the game's fonts, cut down to the characters the game can show, into
# the folder given as argument (the browser build packs it as <content>/fonts/).
# The file names are the ones the text renderer looks for; the CJK one keeps
# its .ttc name though it becomes a single TrueType face.
#
#   scripts/web-fonts.sh OUT_DIR
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -ne 1 ]; then
  echo "usage: $0 OUT_DIR" >&2
  exit 2
fi
out=$1

need=()
command -v pyftsubset >/dev/null || need+=(fonttools)
for p in fonts-dejavu-core fonts-wqy-microhei fonts-tlwg-loma-ttf; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  echo "web-fonts: installing ${need[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq >/dev/null
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi

mkdir -p "$out"
chars=$(mktemp)
trap 'rm -f "$chars"' EXIT

# Every text the game shows comes from the tables and the windows; the
# sources add the few symbols that code writes (signs, separators).
python3 - "$chars" <<'EOF'
import glob, sys
seen = set(chr(c) for c in range(0x20, 0x7F))
files = glob.glob('content/refdata/*.txt') + glob.glob('content/**/*.json', recursive=True)
files += [f for ext in ('cpp', 'h') for d in ('src', 'engine')
          for f in glob.glob(f'{d}/**/*.{ext}', recursive=True)]
for f in files:
    with open(f, encoding='utf-8', errors='ignore') as fh:
        seen.update(fh.read())
seen = sorted(c for c in seen if c.isprintable() and ord(c) >= 0x20)
with open(sys.argv[1], 'w', encoding='utf-8') as fh:
    fh.write(''.join(seen))
print(f'web-fonts: {len(seen)} characters', file=sys.stderr)
EOF

subset() { # source output [extra pyftsubset options]
  local src=$1 dst=$2
  shift 2
  pyftsubset "$src" --text-file="$chars" --output-file="$out/$dst" \
    --layout-features='*' --no-hinting --notdef-outline --name-IDs='*' --drop-tables+=FFTM "$@"
}
dejavu=/usr/share/fonts/truetype/dejavu
tlwg=/usr/share/fonts/truetype/tlwg
subset "$dejavu/DejaVuSans.ttf" DejaVuSans.ttf
subset "$dejavu/DejaVuSans-Bold.ttf" DejaVuSans-Bold.ttf
subset /usr/share/fonts/truetype/wqy/wqy-microhei.ttc wqy-microhei.ttc --font-number=0
subset "$tlwg/Loma.ttf" Loma.ttf
subset "$tlwg/Loma-Bold.ttf" Loma-Bold.ttf

du -b "$out"/DejaVuSans.ttf "$out"/DejaVuSans-Bold.ttf "$out"/wqy-microhei.ttc \
  "$out"/Loma.ttf "$out"/Loma-Bold.ttf | sed 's/^/web-fonts: /' >&2
