#!/usr/bin/env bash
# Regenerates every sound of the game into resources/ (same files on every run).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
for tool in sox text2wave lame; do
  command -v "$tool" >/dev/null || { echo "make_sounds: '$tool' is missing; run tools/setup.sh" >&2; exit 1; }
done
/usr/bin/python3 -c 'import numpy' 2>/dev/null \
  || { echo "make_sounds: python3-numpy is missing; run tools/setup.sh" >&2; exit 1; }
exec /usr/bin/python3 "$here/make_sounds.py" "$@"
