#!/usr/bin/env bash
# Plays the game's sounds in a window under a virtual X display with SDL's disk audio driver, which
# writes what the device would play to a file, and listens to the file:
#   at full volume: the four sounds the script plays, each on its own with silence around it, then
#   music that goes on (five bursts in all: the music's start is the fifth);
#   with the sound volume at 0: silence throughout.
# Usage: audio_disk_test.sh VELKOR CHECK_AUDIO ASSETS OUT_DIR   (exit 77 = skipped: no xvfb-run)
set -euo pipefail
velkor="$1"; check="$2"; assets="$3"; out="$4"
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run is not installed: skipping the audio test"
  exit 77
fi
mkdir -p "$out"

play() {  # play NAME PREFS_LINE: writes $out/NAME.raw
  local name="$1" prefs="$2"
  local script="$out/$name.vks" raw="$out/$name.raw"
  sed -e "s|PREFS_LINE|$prefs|" "$(dirname "$0")/audio_disk.vks" > "$script"
  rm -f "$raw"
  # No leak check in a windowed run: see windowed_asan_options in screenshot_common.sh.
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$raw" \
    xvfb-run -a -s "-screen 0 1280x720x24" "$velkor" --script "$script" --seed 1 --assets "$assets" \
    --data-dir "$out/data-$name" --fresh-data > "$out/$name.log"
  if [ ! -s "$raw" ]; then
    echo "no sound was written to $raw (see $out/$name.log)"
    return 1
  fi
}

status=0
play loud "# full volume" || status=1
play muted "prefs set SoundVolume float 0" || status=1
if [ "$status" = 0 ]; then
  "$check" "$out/loud.raw" --from 1 --bursts 5 --loud 0.02 --quiet 0.002 --tail 2 --tail-rms 0.01 || status=1
  "$check" "$out/muted.raw" --max-rms 0.0005 || status=1
fi
exit "$status"
