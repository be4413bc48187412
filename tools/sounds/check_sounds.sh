#!/usr/bin/env bash
# Lists every generated sound with its length and peak; fails on a peak above -1 dBFS (clipping
# risk) or a background tune outside 15-30 s.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root/resources"
bad=0
while IFS= read -r f; do
  dur=$(soxi -D "$f")
  peak=$(sox "$f" -n stats 2>&1 | awk '/^Pk lev dB/ {print $4}')
  printf '%-55s %7.2f s  peak %6s dBFS\n' "$f" "$dur" "$peak"
  if awk -v p="$peak" 'BEGIN {exit !(p > -1)}'; then echo "  peak too high" >&2; bad=1; fi
  case "$f" in
    assets/music/*)
      if awk -v d="$dur" 'BEGIN {exit !(d < 15 || d > 30.1)}'; then echo "  loop length out of range" >&2; bad=1; fi ;;
  esac
done < <(find . \( -name '*.mp3' -o -name '*.wav' \) -printf '%P\n' | sort)
exit $bad
