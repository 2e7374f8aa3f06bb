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
  --colour-in 0.4922,0.5444,0.4984,0.5528,135,72,16 \
  --colour-in 0.3883,0.3375,0.3930,0.3458,108,34,24 \
  --colour-in 0.6000,0.2681,0.6063,0.2764,29,70,30 \
  --colour-in 0.4969,0.2958,0.5031,0.3042,63,34,151 || status=1
"$check" "$flash" --tolerance 20 --colour-in 0.3828,0.3417,0.3875,0.3500,245,200,205 || status=1
# Where the archer stood (green before): the pale grey of the puff, fading, hence the loose match.
"$check" "$death" --tolerance 40 --colour-in 0.6000,0.2681,0.6063,0.2764,175,170,165 || status=1
exit "$status"
