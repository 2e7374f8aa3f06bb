#!/usr/bin/env bash
# A run recorded in a window (a virtual display, at the frame times the window measured) replays
# headless to the same summary.
# Usage: replay_windowed_test.sh VELKOR SOURCE_DIR WORK_DIR
set -uo pipefail
velkor="$1"
src="$2"
work="$3"
source "$src/tools/screenshot_common.sh"
screenshot_begin "$velkor" "" "$src/assets" "$work"
rm -rf "$work"/*
shot="$work/windowed_run.png"
script="$work/windowed_run.vks"
{ cat "$src/tests/replays/windowed_run.vks"; echo "screenshot $shot"; } >"$script"

ASAN_OPTIONS="$(windowed_asan_options)" xvfb-run -a -s "-screen 0 1280x720x24" "$velkor" --script "$script" --real-time \
  --seed 5 --assets "$src/assets" --data-dir "$work/data" --fresh-data --record "$work/windowed.replay" \
  >"$work/record.out" 2>"$work/record.err"
rc=$?
if [ "$rc" != 0 ]; then
  echo "FAIL: the windowed run exited $rc"
  cat "$work/record.out" "$work/record.err"
  exit 1
fi
grep -q '"windowed":true' "$work/windowed.replay" || { echo "FAIL: the header does not say windowed"; exit 1; }
# A window measures its frames: their lengths are in the file.
grep -q '"e":"dt"' "$work/windowed.replay" || { echo "FAIL: no frame time in a windowed replay"; exit 1; }
[ -s "$shot" ] || { echo "FAIL: no picture of the windowed run"; exit 1; }

"$velkor" --headless --replay "$work/windowed.replay" --assets "$src/assets" >"$work/replay.out" 2>"$work/replay.err"
rc=$?
recorded=$(grep '^{"run_summary"' "$work/record.out")
replayed=$(grep '^{"run_summary"' "$work/replay.out")
if [ "$rc" != 0 ] || [ -z "$recorded" ] || [ "$recorded" != "$replayed" ]; then
  echo "FAIL: the headless replay of the windowed run (exit $rc) ended otherwise:"
  echo "  recorded $recorded"
  echo "  replayed $replayed"
  cat "$work/replay.err"
  exit 1
fi
echo "windowed replay: the same summary headless"
