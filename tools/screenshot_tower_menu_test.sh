#!/usr/bin/env bash
# Renders the tower menu's archer and level screen and the tower tutorial in a virtual X display and
# checks what a person would see: the archer's robe on the stage, the open level button in the side
# panel, the buy button, and in the tutorial the archer on the tower and the pale hint hand; then the
# archer and level screen again at the 150 % interface scale, its side panel and buy button grown
# where the 1280x720-unit layout puts them.
# Usage: screenshot_tower_menu_test.sh VELKOR CHECK_SCREENSHOT ASSETS OUT_DIR   (exit 77 = skipped)
set -euo pipefail
source "$(dirname "$0")/screenshot_common.sh"
screenshot_begin "$@"
menu="$out/tower_menu.png"
tutorial="$out/tower_tutorial.png"
large="$out/tower_menu_150.png"
script="$out/screenshot_tower_menu.vks"
sed -e "s|LARGE_MENU_FILE|$large|" -e "s|MENU_FILE|$menu|" -e "s|TUTORIAL_FILE|$tutorial|" \
  "$(dirname "$0")/screenshot_tower_menu.vks" > "$script"
rm -f "$menu" "$tutorial" "$large"
screenshot_play "$script"
status=0
# Karna's red robe; level button 1 (open, orange); the green buy button between its price and label.
"$check" "$menu" --colour-present 191,38,38 --present-share 0.001 \
  --colour-in 0.695,0.45,0.705,0.51,217,115,25 --colour-in 0.26,0.82,0.28,0.88,41,115,51 || status=1
# Arjun's orange robe on the tower; the hand's fist right of the target, at the bottom of the drag.
"$check" "$tutorial" --colour-present 242,153,38 --present-share 0.0005 \
  --colour-in 0.64,0.68,0.665,0.73,250,225,200 || status=1
# At 150 %: level button 1 and the buy button right of its label, each where the larger layout has
# it (neither box holds its colour at 100 %; the buy button's green checked closely, as the field
# behind it is a green too).
"$check" "$large" --colour-in 0.53,0.42,0.55,0.5,217,115,25 || status=1
"$check" "$large" --tolerance 20 --colour-in 0.395,0.72,0.42,0.8,41,115,51 || status=1
exit "$status"
