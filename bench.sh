#!/usr/bin/env bash
# Builds Release and runs every benchmark program in bench/, then prints one JSON object per figure
# ({"name", "median", "unit", "runs"}) so figures can be compared from run to run.
set -euo pipefail
cd "$(dirname "$0")"
source tools/deps.sh
velkor_ensure_deps

BUILD_DIR="${VELKOR_BENCH_BUILD:-build/bench}"
REPS="${VELKOR_BENCH_REPETITIONS:-5}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELKOR_TESTS=OFF -DVELKOR_BENCH=ON >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc 2>/dev/null || echo 2)" >/dev/null

OUT_DIR="$BUILD_DIR/bench-results"
mkdir -p "$OUT_DIR"
reports=()
for src in bench/*.cpp; do
  name="$(basename "$src" .cpp)"
  run=("$BUILD_DIR/$name")
  # The windowed frame needs a display: a virtual one of the measured size.
  if [ "$name" = render_frame ]; then
    if command -v xvfb-run >/dev/null 2>&1; then
      run=(xvfb-run -a -s "-screen 0 1280x720x24" "$BUILD_DIR/$name")
    elif [ -z "${DISPLAY:-}" ]; then
      echo "skipping $name: no display and no xvfb-run" >&2
      continue
    fi
  fi
  echo "running $name ..." >&2
  "${run[@]}" --benchmark_repetitions="$REPS" --benchmark_report_aggregates_only=true \
    --benchmark_out="$OUT_DIR/$name.json" --benchmark_out_format=json >/dev/null
  reports+=("$OUT_DIR/$name.json")
done
echo "machine: $(nproc) cores" >&2
"$BUILD_DIR/bench_summary" "${reports[@]}"
