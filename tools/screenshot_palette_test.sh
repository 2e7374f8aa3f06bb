#!/usr/bin/env bash
# Renders the colour-blind palette in a virtual X display and checks what a person would see:
#   the Display page: the sample row in the palette's bluish green, blue, vermilion and yellow;
#   the play view: the hero's health bar in the bluish green instead of the game's green, and no
#     red of the game's own enemy bars anywhere.
# Usage: screenshot_palette_test.sh VELKOR CHECK_SCREENSHOT ASSETS OUT_DIR   (exit 77 = skipped)
set -euo pipefail
source "$(dirname "$0")/screenshot_common.sh"
screenshot_begin "$@"
display="$out/palette_display.png"
play="$out/palette_play.png"
script="$out/screenshot_palette.vks"
sed -e "s|\"DISPLAY_FILE\"|\"$display\"|" -e "s|\"PLAY_FILE\"|\"$play\"|" \
  "$(dirname "$0")/screenshot_palette.vks" > "$script"
rm -f "$display" "$play"
screenshot_play "$script"
status=0
# The palette's colours (Palette::ColourSafe) in 8-bit sRGB.
green=0,158,115; blue=51,89,230; vermilion=214,94,0; yellow=240,227,66
for c in "$green" "$blue" "$vermilion" "$yellow"; do
  "$check" "$display" --colour-present "$c" --tolerance 20 --present-share 0.002 || status=1
done
"$check" "$play" --colour-present "$green" --tolerance 20 --present-share 0.0003 || status=1
"$check" "$play" --colour-absent 56,217,77 --tolerance 20 || status=1
"$check" "$play" --colour-absent 217,38,31 --tolerance 20 || status=1
exit "$status"
