#!/usr/bin/env bash
# Installs what is missing, builds with the sanitizers and runs every test; then builds the
# release configuration with the benchmarks and runs them briefly.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1
bash "$root/tools/build.sh" "$root/build/sanitize" -DCMAKE_BUILD_TYPE=Debug -DPELLOMAR_SANITIZE=ON -DPELLOMAR_BENCH=OFF
(cd "$root/build/sanitize" && ctest --output-on-failure -j"$(nproc)")
bash "$root/tools/build.sh" "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DPELLOMAR_TESTS=OFF
bash "$root/tools/bench.sh" "$root/build/release"
