#!/usr/bin/env bash
# Runs every benchmark of a build folder once, briefly: tools/bench.sh BUILD_DIR
set -euo pipefail
dir=$1
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
shopt -s nullglob
for b in "$dir"/bench_*; do
  echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.05
done
