#!/usr/bin/env bash
# The balance report: the autoplay bot plays SEEDS sessions of MINUTES minutes of game time each,
# one process per seed in parallel, once with the upgrades a new player has and once with every
# upgrade at level 6 (--upgrades 6); the tower bot too when this build has one. The summaries go
# into CSV files and gnuplot draws them, all under build/balance/ (docs/balance.md reads them).
#
# Usage: tools/balance.sh SEEDS MINUTES
#   VELKOR_PLAY_BUILD   the Release build to use (./play.sh's, build/release unless set); built if missing
#   BALANCE_JOBS        processes at once (the machine's cores unless set)
#   BALANCE_OUT         where the report goes (build/balance unless set)
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh

usage() {
  echo "usage: tools/balance.sh SEEDS MINUTES   (SEEDS 1..1000, MINUTES above 0 and at most 1000)" >&2
  exit 2
}
[ $# -eq 2 ] || usage
seeds="$1"
minutes="$2"
[[ "$seeds" =~ ^[0-9]+$ ]] && [ "$seeds" -ge 1 ] && [ "$seeds" -le 1000 ] || usage
[[ "$minutes" =~ ^[0-9]+([.][0-9]+)?$ ]] && awk -v m="$minutes" 'BEGIN { exit !(m > 0 && m <= 1000) }' || usage

velkor_ensure_deps "${VELKOR_BALANCE_PACKAGES[@]}"

build="${VELKOR_PLAY_BUILD:-build/release}"
velkor="$build/velkor"
if [ ! -x "$velkor" ]; then
  echo "No Release build at $build: building it (as ./play.sh does)."
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELKOR_TESTS=OFF -DVELKOR_BENCH=OFF >/dev/null
  cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)"
fi

out="${BALANCE_OUT:-build/balance}"
jobs="${BALANCE_JOBS:-$(nproc 2>/dev/null || echo 2)}"
seconds=$(awk -v m="$minutes" 'BEGIN { printf "%.6g", m * 60 }')
rm -rf "$out"
mkdir -p "$out/raw"

# One session: PROFILE SEED [velkor flags...] -> raw/PROFILE-SEED.json (the summary line).
export velkor seconds out
play_one() {
  local profile="$1" seed="$2"
  shift 2
  if ! "$velkor" --headless --seed "$seed" --autoplay "$seconds" "$@" >"$out/raw/$profile-$seed.out" \
    2>"$out/raw/$profile-$seed.err"; then
    echo "seed $seed ($profile) failed: $(tail -1 "$out/raw/$profile-$seed.err")" >&2
    return 1
  fi
  grep '^{.*"\(runList\|highestLevel\)"' "$out/raw/$profile-$seed.out" >"$out/raw/$profile-$seed.json"
}
export -f play_one

run_profile() {  # PROFILE [velkor flags...]
  local profile="$1"
  shift
  echo "$profile: $seeds seeds x $minutes min, $jobs at once"
  seq 1 "$seeds" | xargs -P "$jobs" -I{} bash -c 'play_one "$@"' _ "$profile" {} "$@"
}

start=$(date +%s)
run_profile base
run_profile up6 --upgrades 6

# The tower bot, when this build has one: a session on the tower reports the levels it reached.
tower=no
if "$velkor" --headless --seed 1 --autoplay 1 --scene IndraTower >"$out/raw/tower-probe.out" 2>&1 &&
  grep -q '"highestLevel"' "$out/raw/tower-probe.out"; then
  tower=yes
  run_profile tower --scene IndraTower
else
  echo "No tower autoplay in this build (--autoplay --scene IndraTower reports no levels): tower figures skipped."
fi
wall=$(($(date +%s) - start))

# sessions.csv: one row per session; runs.csv: one row per run of a session.
{
  echo "profile,seed,kills,boss_kills,runes,relics,deaths,runs,revives,rudra_earned,play_seconds,game_seconds,wall_seconds,kills_per_min,boss_kills_per_min,first_death_seconds"
  for f in "$out"/raw/base-*.json "$out"/raw/up6-*.json; do
    [ -e "$f" ] || continue
    name=$(basename "$f" .json)
    jq -r --arg p "${name%-*}" --arg s "${name##*-}" '
      [$p, ($s | tonumber), .kills, .bossKills, .runes, .relics, .deaths, .runs, .revives, .rudraEarned,
       .playTime, .gameTime, .wallSeconds,
       (if .playTime > 0 then .kills * 60 / .playTime else 0 end),
       (if .playTime > 0 then .bossKills * 60 / .playTime else 0 end),
       ([.runList[] | select(.cut | not) | .seconds] | first // "")] | @csv' "$f"
  done
} >"$out/sessions.csv"
{
  echo "profile,seed,run,seconds,kills,boss_kills,ended,rudra"
  for f in "$out"/raw/base-*.json "$out"/raw/up6-*.json; do
    [ -e "$f" ] || continue
    name=$(basename "$f" .json)
    jq -r --arg p "${name%-*}" --arg s "${name##*-}" '
      .runList | to_entries[] | [$p, ($s | tonumber), .key + 1, .value.seconds, .value.kills, .value.bossKills,
       (if .value.cut then "session end" else "game over" end), .value.rudra] | @csv' "$f"
  done
} >"$out/runs.csv"
if [ "$tower" = yes ]; then
  {
    echo "seed,levels_won,levels_lost,highest_level,kills,head_kills,chest_kills,leg_kills,coins_earned,characters_bought,game_seconds"
    for f in "$out"/raw/tower-*.json; do
      [ -e "$f" ] || continue
      n=$(basename "$f" .json)
      [ "${n##*-}" = probe ] && continue
      jq -r --arg s "${n##*-}" '[($s | tonumber), .levelsWon, .levelsLost, .highestLevel, .kills, .headKills,
        .chestKills, .legKills, .coinsEarned, .charactersBought, .gameTime] | @csv' "$f"
    done
  } | sort -t, -k1,1n >"$out/tower.csv"
fi

# The plots: gnuplot reads the CSV files (the profile column as a string, rows split by profile).
plot() {  # FILE TITLE YLABEL USING(gnuplot "using" for one profile) [WHAT]
  local file="$1" title="$2" ylabel="$3" using="$4" data="${5:-sessions}"
  local xlabel="seed"
  [ "$data" = runs ] && xlabel="run (all seeds, in the order of runs.csv)"
  gnuplot <<GNUPLOT
set terminal pngcairo size 1000,560 noenhanced font "DejaVu Sans,11"
set output "$out/$file"
set datafile separator ","
set title "$title"
set ylabel "$ylabel"
set xlabel "$xlabel"
set offsets graph 0.02, graph 0.02, graph 0.05, graph 0.05
set yrange [0:*]
set grid ytics
set key outside right top
set style fill solid 0.6 border -1
plot "$out/$data.csv" every ::1 using $(printf "$using" base) with points pt 7 ps 1.2 title "default upgrades", \
     "$out/$data.csv" every ::1 using $(printf "$using" up6) with points pt 5 ps 1.2 title "upgrades at 6"
GNUPLOT
}
# Rows of one profile: the others are left out (NaN) by the ternary.
plot survival.png "Survival time per run, in the order played (game seconds)" "seconds" \
  '(strcol(1) eq "%s" ? ($0 + 1) : NaN):4' runs
plot kills_per_minute.png "Kills per minute of play, per session" "kills / min" \
  '(strcol(1) eq "%s" ? $2 : NaN):14'
plot boss_kills_per_minute.png "Boss kills per minute of play, per session" "boss kills / min" \
  '(strcol(1) eq "%s" ? $2 : NaN):15'
plot rudra_per_run.png "Rudra earned per run, in the order played (runs cut by the session's end earn none)" "Rudra" \
  '(strcol(1) eq "%s" ? ($0 + 1) : NaN):8' runs
if [ "$tower" = yes ]; then
  gnuplot <<GNUPLOT
set terminal pngcairo size 1000,560 noenhanced font "DejaVu Sans,11"
set output "$out/tower_levels.png"
set datafile separator ","
set title "Tower mode: the highest level reached and the levels won and lost, per seed"
set xlabel "seed"
set ylabel "levels"
set yrange [0:*]
set grid ytics
set key outside right top
plot "$out/tower.csv" every ::1 using 1:4 with points pt 7 ps 1.4 title "highest level", \
     "$out/tower.csv" every ::1 using 1:2 with points pt 5 ps 1.2 title "levels won", \
     "$out/tower.csv" every ::1 using 1:3 with points pt 9 ps 1.2 title "levels lost"
GNUPLOT
  echo "Tower summaries: $out/tower.csv, plot: $out/tower_levels.png"
fi

# The figures docs/balance.md quotes.
awk -F, -v wall="$wall" -v seeds="$seeds" -v minutes="$minutes" '
  NR == 1 { next }
  { gsub(/"/, "") }
  FILENAME ~ /sessions/ {
    p = $1; n[p]++; kills[p] += $3; boss[p] += $4; deaths[p] += $7; runs[p] += $8; rudra[p] += $10
    play[p] += $11; kpm[p] += $14; bpm[p] += $15
    if ($4 == 0) noboss[p]++
  }
  FILENAME ~ /runs/ {
    p = $1; r[p]++
    if ($7 == "game over") { over[p]++; secs[p] += $4; if ($4 < 60) early[p]++ }
    if ($6 == 0) runNoBoss[p]++
  }
  END {
    printf "%d seeds x %s min of game time per profile, %d s of wall time in all\n", seeds, minutes, wall
    for (p in n) {
      printf "%s: sessions %d, runs %d (%d ended in a game over, mean %.1f s; %d of them inside the first minute), ",
        p, n[p], r[p], over[p], over[p] ? secs[p] / over[p] : 0, early[p]
      printf "runs without a boss kill %d, sessions without a boss kill %d, ", runNoBoss[p], noboss[p]
      printf "kills/min %.2f, boss kills/min %.3f, Rudra per run %.1f\n", kpm[p] / n[p], bpm[p] / n[p],
        runs[p] ? rudra[p] / runs[p] : 0
    }
  }' "$out/sessions.csv" "$out/runs.csv" | tee "$out/report.txt"
if [ "$tower" = yes ]; then
  awk -F, 'NR == 1 { next }
    { n++; won += $2; lost += $3; kills += $5; head += $6; bought += $10
      if (n == 1 || $4 < low) low = $4
      if ($4 > high) high = $4
      if ($3 > 0) losing++ }
    END {
      printf "tower: sessions %d, highest level reached %d to %d, levels won %d and lost %d (%d sessions with a loss), ",
        n, low, high, won, lost, losing
      printf "kills per session %.1f (%.0f %% head shots), archers bought per session %.1f\n",
        n ? kills / n : 0, kills ? 100 * head / kills : 0, n ? bought / n : 0
    }' "$out/tower.csv" | tee -a "$out/report.txt"
fi
echo "CSV and plots: $out/"
