#!/usr/bin/env bash
# Builds Release and starts the game. With no display it runs the headless autoplay bot instead.
set -euo pipefail
cd "$(dirname "$0")"
source tools/deps.sh
velkor_ensure_deps

BUILD_DIR="${VELKOR_PLAY_BUILD:-build/release}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELKOR_TESTS=OFF -DVELKOR_BENCH=OFF >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc 2>/dev/null || echo 2)"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: the autoplay bot plays a minute of the main map headless."
  exec "$BUILD_DIR/velkor" --headless --autoplay 60 --seed 1 "$@"
fi
exec "$BUILD_DIR/velkor" "$@"
