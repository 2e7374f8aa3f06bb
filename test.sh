#!/usr/bin/env bash
# Builds the test configuration (ASan + UBSan) out of tree and runs every test through ctest, then
# checks that the release game ./play.sh runs still builds.
set -euo pipefail
cd "$(dirname "$0")"
source tools/deps.sh
velkor_ensure_deps "${VELKOR_TEST_PACKAGES[@]}"

BUILD_DIR="${VELKOR_TEST_BUILD:-build/test}"
JOBS="$(nproc 2>/dev/null || echo 2)"

cmake -S . -B "$BUILD_DIR" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELKOR_SANITIZE=ON -DVELKOR_TESTS=ON -DVELKOR_BENCH=ON
cmake --build "$BUILD_DIR" -j "$JOBS"

# clang-format and clang-tidy over the C++ files changed on this branch (see the script for which).
VELKOR_STYLE_JOBS="$JOBS" tools/check_style.sh "$BUILD_DIR"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS" "$@"

# What ./play.sh builds: the game in Release. -O3 brings warnings the sanitised build above never
# sees, and -Werror makes each one a game that does not build for players.
RELEASE_DIR="${VELKOR_PLAY_BUILD:-build/release}"
cmake -S . -B "$RELEASE_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELKOR_TESTS=OFF -DVELKOR_BENCH=OFF >/dev/null
cmake --build "$RELEASE_DIR" -j "$JOBS" --target velkor

# The browser build in headless Chromium (./web.sh test), when a web build is there: CI does not
# build the web version, so without one the test is skipped.
if [ -f "${VELKOR_WEB_BUILD:-build/web}/index.html" ]; then
  ./web.sh test
else
  echo "web: no web build in ${VELKOR_WEB_BUILD:-build/web} (./web.sh makes one): the browser test is skipped"
fi
