#!/usr/bin/env bash
# Replays from the outside: a scripted run with input of every kind recorded and replayed headless
# to the same summary (its saved values included); an autoplay session alike; a replay whose input
# was edited ends otherwise and says so; a file from another version, a truncated one and a killed
# recording.
# Usage: replay_test.sh VELKOR SOURCE_DIR WORK_DIR
set -uo pipefail
velkor="$1"
src="$2"
work="$3"
rm -rf "$work"
mkdir -p "$work"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
summary_of() { grep '^{"run_summary"' "$1"; }

# 1. A scripted run with every kind of input, then its replay.
"$velkor" --headless --seed 7 --assets "$src/assets" --data-dir "$work/data" --fresh-data \
  --script "$src/tests/replays/every_input.vks" --record "$work/run.replay" >"$work/record.out" 2>"$work/record.err"
rc=$?
[ "$rc" = 0 ] || { fail "the recorded script failed ($rc)"; cat "$work/record.out" "$work/record.err"; }
for kind in pointer_down pointer_move pointer_up key_down key_up mouse_down mouse_up mouse_move pad_connected \
  pad_button pad_axis focus command dt end; do
  grep -q "\"e\":\"$kind\"" "$work/run.replay" || fail "the replay has no $kind line"
done
recorded=$(summary_of "$work/record.out")
[ -n "$recorded" ] || fail "the recorded run printed no summary"
echo "$recorded" | grep -q '"HealthItem"' || fail "the summary holds no saved values: $recorded"

"$velkor" --headless --replay "$work/run.replay" --assets "$src/assets" >"$work/replay.out" 2>"$work/replay.err"
rc=$?
[ "$rc" = 0 ] || { fail "the replay failed ($rc)"; cat "$work/replay.err"; }
replayed=$(summary_of "$work/replay.out")
[ "$recorded" = "$replayed" ] || fail "the replay ended otherwise:
  recorded $recorded
  replayed $replayed"
# The replay played on a store of its own: the recorded run's data is untouched by it.
[ -f "$work/data/save.db" ] || fail "the recorded run left no save"

# Scenarios that end in a death with its revive offer and in the tower's other mode replay alike.
for scenario in idle_hero_dies tower_level_won; do
  "$velkor" --headless --seed 1 --assets "$src/assets" --data-dir "$work/data-$scenario" --fresh-data \
    --script "$src/tests/scenarios/$scenario.vks" --record "$work/$scenario.replay" >"$work/$scenario.out" 2>&1 ||
    fail "the scenario $scenario failed"
  "$velkor" --headless --replay "$work/$scenario.replay" --assets "$src/assets" >"$work/$scenario-replay.out" 2>&1 ||
    fail "the replay of $scenario exited $?: $(grep -A2 'otherwise' "$work/$scenario-replay.out" | cut -c1-400)"
  [ "$(summary_of "$work/$scenario.out")" = "$(summary_of "$work/$scenario-replay.out")" ] ||
    fail "the replay of $scenario printed another summary"
done

# 2. Without its key presses the same file is another run, and the replay says so.
grep -v '"e":"key_' "$work/run.replay" >"$work/edited.replay"
"$velkor" --headless --replay "$work/edited.replay" --assets "$src/assets" >"$work/edited.out" 2>"$work/edited.err"
rc=$?
[ "$rc" = 1 ] || fail "an edited replay exited $rc, not 1"
grep -q "otherwise than its recording\|no longer follows the recording" "$work/edited.err" ||
  fail "an edited replay did not say it left its recording: $(cat "$work/edited.err")"

# 3. Refused files: another version, a line cut off, an unknown kind in the middle.
sed '1s/"version":"[^"]*"/"version":"0.0.0-other"/' "$work/run.replay" >"$work/version.replay"
head -c -9 "$work/run.replay" >"$work/truncated.replay"
lines=$(wc -l <"$work/run.replay")
sed '3s/"e":"[a-z_]*"/"e":"wiggle"/' "$work/run.replay" >"$work/kind.replay"
check_refused() {  # FILE MESSAGE
  "$velkor" --headless --replay "$1" --assets "$src/assets" >"$work/refused.out" 2>&1
  local rc=$?
  [ "$rc" = 2 ] || fail "$1 exited $rc, not 2"
  grep -q -- "$2" "$work/refused.out" || fail "$1: no \"$2\" in: $(cat "$work/refused.out")"
}
check_refused "$work/version.replay" "recorded by velkor 0.0.0-other and this is velkor"
check_refused "$work/truncated.replay" "truncated.replay:$lines:.*cut short"
check_refused "$work/kind.replay" "kind.replay:3:.*unknown event \"wiggle\""
check_refused "$work/missing.replay" "cannot read the replay"

# 4. The autoplay bot records too; its session replays to the same summary.
"$velkor" --headless --seed 3 --assets "$src/assets" --autoplay 20 --record "$work/bot.replay" >"$work/bot.out" 2>&1 ||
  fail "the recorded autoplay failed"
grep -q '"e":"pointer_down"' "$work/bot.replay" || fail "the bot's fingers are not in its replay"
"$velkor" --headless --replay "$work/bot.replay" --assets "$src/assets" >"$work/bot-replay.out" 2>&1 ||
  fail "the autoplay replay failed: $(tail -3 "$work/bot-replay.out")"
[ "$(summary_of "$work/bot.out")" = "$(summary_of "$work/bot-replay.out")" ] ||
  fail "the autoplay replay ended otherwise: $(summary_of "$work/bot.out") / $(summary_of "$work/bot-replay.out")"

# 5. A recording killed on the way leaves whole lines that play up to where it stopped.
"$velkor" --headless --seed 4 --assets "$src/assets" --autoplay 100000 --record "$work/killed.replay" \
  >/dev/null 2>&1 &
pid=$!
for _ in $(seq 1 100); do
  n=$(grep -c '"e":"pointer' "$work/killed.replay" 2>/dev/null)
  [ "${n:-0}" -gt 20 ] && break
  sleep 0.2
done
kill -9 "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
grep -q '"e":"end"' "$work/killed.replay" && fail "the killed recording has an end line"
[ "$(tail -c 1 "$work/killed.replay" | od -An -c | tr -d ' ')" = '\n' ] || fail "the killed recording ends inside a line"
"$velkor" --headless --replay "$work/killed.replay" --assets "$src/assets" >"$work/killed.out" 2>&1 ||
  fail "the killed recording does not play: $(tail -3 "$work/killed.out")"
summary_of "$work/killed.out" >/dev/null || fail "the killed recording's replay printed no summary"

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed; the files are in $work"
  exit 1
fi
echo "replays: all checks held"
