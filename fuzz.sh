#!/usr/bin/env bash
# Builds the fuzz targets (tests/fuzz) with clang's libFuzzer, ASan and UBSan, and runs each one for
# SECONDS. Every crash, leak or hang is kept as a new file in the target's corpus folder, so the
# test suite replays it from then on. Exits 1 when a target crashed.
#
#   ./fuzz.sh SECONDS [TARGET...]        e.g. ./fuzz.sh 60, ./fuzz.sh 300 scene script
#
# VELKOR_FUZZ_BUILD   build directory (build/fuzz)
# VELKOR_FUZZ_JOBS    compile jobs (nproc)
# VELKOR_FUZZ_RUNS    targets fuzzed at once (nproc / 2)
# VELKOR_FUZZ_KEEP    where crashing inputs go, one folder per target (tests/fuzz/corpus)
# VELKOR_FUZZ_GO_ON   1: keep fuzzing past a crash for the whole time (libFuzzer's fork mode), to
#                     find more than the first crash of each target
set -euo pipefail
cd "$(dirname "$0")"
source tools/deps.sh
velkor_ensure_deps clang-16 libclang-rt-16-dev

if [ $# -lt 1 ] || ! [[ "$1" =~ ^[0-9]+$ ]]; then
  echo "usage: $0 SECONDS [TARGET...]" >&2
  exit 2
fi
duration="$1"
shift

BUILD_DIR="${VELKOR_FUZZ_BUILD:-build/fuzz}"
JOBS="${VELKOR_FUZZ_JOBS:-$(nproc 2>/dev/null || echo 2)}"
RUNS="${VELKOR_FUZZ_RUNS:-$(( $(nproc 2>/dev/null || echo 2) / 2 ))}"
[ "$RUNS" -ge 1 ] || RUNS=1
KEEP="${VELKOR_FUZZ_KEEP:-tests/fuzz/corpus}"

# clang warns about a few things gcc does not; the gcc build keeps -Werror for everyone.
CC=clang-16 CXX=clang++-16 cmake -S . -B "$BUILD_DIR" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELKOR_SANITIZE=ON -DVELKOR_TESTS=ON -DVELKOR_BENCH=OFF -DVELKOR_FUZZ=ON -DVELKOR_WERROR=OFF \
  -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS" --target fuzz_targets

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for d in tests/fuzz/corpus/*/; do targets+=("$(basename "$d")"); done
fi

# The targets keep a scratch copy of the content under TMPDIR; keep it inside the build directory.
export TMPDIR="$PWD/$BUILD_DIR/tmp"
export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Without a symbolizer the stacks are bare addresses.
for s in llvm-symbolizer-16 llvm-symbolizer; do
  if command -v "$s" >/dev/null; then export ASAN_SYMBOLIZER_PATH="$(command -v "$s")"; break; fi
done
go_on=()
[ "${VELKOR_FUZZ_GO_ON:-0}" = 1 ] && go_on=(-fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1)
mkdir -p "$TMPDIR" "$BUILD_DIR/logs"

run_target() {
  local t="$1"
  local exe="$BUILD_DIR/tests/fuzz/fuzz_$t"
  local work="$BUILD_DIR/work/$t"      # inputs libFuzzer finds interesting; not committed
  local found="$BUILD_DIR/found/$t/"   # crash-*, leak-*, timeout-*, oom-*
  local dict=tests/fuzz/dicts/json.dict
  [ "$t" = script ] && dict=tests/fuzz/dicts/script.dict
  rm -rf "$found"
  mkdir -p "$work" "$found"
  "$exe" "$work" "tests/fuzz/corpus/$t" -max_total_time="$duration" -timeout=10 -rss_limit_mb=2048 \
    -dict="$dict" -artifact_prefix="$found" -print_final_stats=1 "${go_on[@]}" >"$BUILD_DIR/logs/$t.log" 2>&1
}

echo "fuzzing ${targets[*]} for ${duration}s each, at most $RUNS at once (logs in $BUILD_DIR/logs)"
running=0
for t in "${targets[@]}"; do
  if [ ! -x "$BUILD_DIR/tests/fuzz/fuzz_$t" ]; then
    echo "no fuzz target \"$t\"" >&2
    exit 2
  fi
  run_target "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$RUNS" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait || true

crashed=0
for t in "${targets[@]}"; do
  shopt -s nullglob
  artifacts=("$BUILD_DIR/found/$t/"*)
  shopt -u nullglob
  if [ ${#artifacts[@]} -eq 0 ]; then
    echo "fuzz: $t: no crash ($(grep -o 'stat::number_of_executed_units: *[0-9]*' "$BUILD_DIR/logs/$t.log" | grep -o '[0-9]*$' || echo '?') runs)"
    continue
  fi
  crashed=1
  mkdir -p "$KEEP/$t"
  for a in "${artifacts[@]}"; do
    kept="$KEEP/$t/$(basename "$a")"
    cp "$a" "$kept"
    echo "fuzz: $t CRASHED: kept $kept"
  done
  # The first report of the log, and its first frames in our own code or the JSON library.
  grep -m1 -E 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error|terminate called' \
    "$BUILD_DIR/logs/$t.log" | sed 's/^/    /' || true
  grep -E '^ +#[0-9]+ ' "$BUILD_DIR/logs/$t.log" | grep -E '(platform|game|app|tests/fuzz)/[^ ]+\.(cpp|h):[0-9]+' |
    head -4 | sed -E 's/^ +(#[0-9]+) 0x[0-9a-f]+ in /    \1 /' | cut -c1-240 || true
done
exit "$crashed"
