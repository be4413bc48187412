#!/usr/bin/env bash
# Puts the game's fonts into resources/tamsel/fonts/ from pinned npm font packages, and the
# platform's system font into resources/platform/fonts/ from Debian's fonts-dejavu-core.
# Does nothing when the fonts are already there; fails with a clear message when they are
# missing and npm cannot fetch them (no network).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
dest="$root/resources/tamsel/fonts"
cache="$root/build/fonts"

is_truetype() {
  [ -s "$1" ] && [ "$(head -c 4 "$1" | od -An -tx1 | tr -d ' \n')" = "00010000" ]
}

# The system font: the texts that name no font of their own (ad screens, hints) are set in it.
system_font="$root/resources/platform/fonts/DejaVuSans.ttf"
if ! is_truetype "$system_font"; then
  from=$(dpkg-query -L fonts-dejavu-core 2>/dev/null | grep '/DejaVuSans\.ttf$' | head -n 1 || true)
  if [ -z "$from" ] || ! is_truetype "$from"; then
    echo "install-fonts: the Debian package fonts-dejavu-core is missing; run tools/setup.sh" >&2
    exit 1
  fi
  mkdir -p "$(dirname "$system_font")"
  cp "$from" "$system_font.tmp"
  mv "$system_font.tmp" "$system_font"
  echo "install-fonts: wrote resources/platform/fonts/DejaVuSans.ttf"
fi

# package@version | file inside the package | name in resources/tamsel/fonts | family name
fonts=(
  "@expo-google-fonts/lilita-one@0.4.1|400Regular/LilitaOne_400Regular.ttf|LilitaOne-Regular.ttf|Lilita One"
  "@expo-google-fonts/kreon@0.4.2|400Regular/Kreon_400Regular.ttf|Kreon-Regular.ttf|Kreon"
)

missing=()
for entry in "${fonts[@]}"; do
  IFS='|' read -r pkg _ out _ <<<"$entry"
  is_truetype "$dest/$out" || missing+=("$entry")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-fonts: fonts present in resources/tamsel/fonts and resources/platform/fonts"
  exit 0
fi

if ! command -v npm >/dev/null; then
  echo "install-fonts: npm is missing; run tools/setup.sh" >&2
  exit 1
fi

# Packages already unpacked at the pinned versions in the cache need no fetch. npm prunes what
# it was not asked for, so a fetch always asks for every font package.
cached_version() {
  local json="$cache/node_modules/$1/package.json"
  [ -f "$json" ] && sed -n 's/^ *"version": *"\([^"]*\)".*/\1/p' "$json" | head -n 1
}
fetch=no
all=()
for entry in "${fonts[@]}"; do
  IFS='|' read -r pkg _ _ _ <<<"$entry"
  all+=("$pkg")
done
for entry in "${missing[@]}"; do
  IFS='|' read -r pkg _ _ _ <<<"$entry"
  [ "$(cached_version "${pkg%@*}")" = "${pkg##*@}" ] || fetch=yes
done

if [ $fetch = yes ]; then
  mkdir -p "$cache"
  echo "install-fonts: fetching ${all[*]}"
  # Short retries so that an offline machine fails in seconds instead of minutes.
  if ! npm install --prefix "$cache" --cache "$cache/npm-cache" --no-save --no-package-lock \
      --ignore-scripts --no-audit --no-fund --loglevel=error \
      --fetch-retries=1 --fetch-retry-mintimeout=2000 --fetch-retry-maxtimeout=5000 \
      --fetch-timeout=30000 "${all[@]}" >"$cache/npm.log" 2>&1; then
    echo "install-fonts: could not fetch the font packages from the npm registry (is the network down?)." >&2
    printf 'install-fonts: still missing in resources/tamsel/fonts:' >&2
    for entry in "${missing[@]}"; do IFS='|' read -r _ _ out _ <<<"$entry"; printf ' %s' "$out" >&2; done
    printf '\ninstall-fonts: npm said:\n' >&2
    tail -n 5 "$cache/npm.log" >&2
    exit 1
  fi
fi

mkdir -p "$dest"
for entry in "${missing[@]}"; do
  IFS='|' read -r pkg file out family <<<"$entry"
  name=${pkg%@*}
  src="$cache/node_modules/$name/$file"
  if ! is_truetype "$src"; then
    echo "install-fonts: $name does not hold a TrueType font at $file" >&2
    exit 1
  fi
  if /usr/bin/python3 -c 'import fontTools' 2>/dev/null; then
    got=$(/usr/bin/python3 -c 'import sys; from fontTools.ttLib import TTFont; print(TTFont(sys.argv[1])["name"].getDebugName(1))' "$src")
    if [ "$got" != "$family" ]; then
      echo "install-fonts: $src is the family '$got', expected '$family'" >&2
      exit 1
    fi
  fi
  cp "$src" "$dest/$out.tmp"
  mv "$dest/$out.tmp" "$dest/$out"
  echo "install-fonts: wrote resources/tamsel/fonts/$out"
done
