#!/usr/bin/env bash
# Renders the characters in the arena in a virtual X display and checks what a person would see:
#   the cast: not blank, the hero's saffron tunic, the sword fighter's red-brown, the archer's green
#   and the mage's violet robe, each where the body stands;
#   the hit: the sword fighter's chest lit pale by the flash;
#   the death: the archer gone and his puff where he stood.
# Usage: screenshot_characters_test.sh VELKOR CHECK_SCREENSHOT ASSETS OUT_DIR   (exit 77 = skipped)
set -euo pipefail
source "$(dirname "$0")/screenshot_common.sh"
screenshot_begin "$@"
cast="$out/characters.png"
flash="$out/characters_hit.png"
death="$out/characters_death.png"
script="$out/screenshot_characters.vks"
sed -e "s|\"CAST_FILE\"|\"$cast\"|" -e "s|\"FLASH_FILE\"|\"$flash\"|" -e "s|\"DEATH_FILE\"|\"$death\"|" \
  "$(dirname "$0")/screenshot_characters.vks" > "$script"
rm -f "$cast" "$flash" "$death"
screenshot_play "$script"
status=0
# Everyone stands where the script put them: a small box on each body (fractions of the picture)
# must show its colour. The flash box is the sword fighter's chest: red-brown, then lit pale pink.
"$check" "$cast" --tolerance 20 \
  --colour-in 0.4891,0.4833,0.4953,0.4944,135,68,12 \
  --colour-in 0.3984,0.2972,0.4047,0.3083,111,29,17 \
  --colour-in 0.5844,0.1583,0.5906,0.1694,28,79,38 \
  --colour-in 0.4688,0.1250,0.4750,0.1361,65,35,156 || status=1
"$check" "$flash" --tolerance 20 --colour-in 0.3984,0.2972,0.4047,0.3083,250,200,202 || status=1
# Where the archer stood (green before): the pale grey of the puff, fading, hence the loose match.
"$check" "$death" --tolerance 40 --colour-in 0.5781,0.1736,0.5859,0.1875,175,170,165 || status=1
exit "$status"
