#!/usr/bin/env bash
# Long headless autoplay under the sanitizers: plays SECONDS of game time for each seed in turn with the
# test build (ASan + UBSan), samples the process's resident and peak memory once a minute, and fails on
# any sanitizer report or non-zero exit.
#
#   tools/soak.sh [SECONDS_PER_SEED] [FIRST_SEED] [LAST_SEED]     (defaults 100000 1 8)
#
# Needs the test build (./test.sh builds it into build/test, or VELKOR_TEST_BUILD). Writes its log to
# build/soak/ and prints one line per sample: seed, wall minute, VmRSS and VmHWM in MiB.
set -euo pipefail
cd "$(dirname "$0")/.."

PER_SEED="${1:-100000}"
FIRST="${2:-1}"
LAST="${3:-8}"
BUILD_DIR="${VELKOR_TEST_BUILD:-build/test}"
VELKOR="$BUILD_DIR/velkor"
OUT="build/soak"
mkdir -p "$OUT"

if [[ ! -x "$VELKOR" ]]; then
    echo "soak: $VELKOR not found; run ./test.sh first" >&2
    exit 2
fi

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

status=0
start=$(date +%s)
for seed in $(seq "$FIRST" "$LAST"); do
    log="$OUT/seed$seed.log"
    "$VELKOR" --headless --fresh-data --autoplay "$PER_SEED" --seed "$seed" >"$log" 2>&1 &
    pid=$!
    while kill -0 "$pid" 2>/dev/null; do
        for _ in $(seq 60); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 1
        done
        if [[ -r /proc/$pid/status ]]; then
            rss=$(awk '/^VmRSS/ {print int($2/1024)}' "/proc/$pid/status" 2>/dev/null || true)
            hwm=$(awk '/^VmHWM/ {print int($2/1024)}' "/proc/$pid/status" 2>/dev/null || true)
            minute=$((($(date +%s) - start) / 60))
            [[ -n "$rss" ]] && echo "seed $seed minute $minute rss ${rss}MiB peak ${hwm}MiB" | tee -a "$OUT/memory.log"
        fi
    done
    if ! wait "$pid"; then
        echo "soak: seed $seed exited with failure, see $log" >&2
        status=1
    fi
    if grep -qE "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:" "$log"; then
        echo "soak: sanitizer report for seed $seed, see $log" >&2
        status=1
    fi
    tail -n 1 "$log"
done
echo "soak: $(($(date +%s) - start)) s wall, status $status"
exit "$status"
