#!/usr/bin/env bash
# Installs what is missing, builds the game and opens the simulator window.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh"
bash "$root/tools/build.sh" "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DPELLOMAR_TESTS=OFF -DPELLOMAR_BENCH=OFF
exec "$root/build/release/pellomar" "$@"
