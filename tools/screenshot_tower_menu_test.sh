#!/usr/bin/env bash
# Renders the tower menu's archer and level screen and the tower tutorial in a virtual X display and
# checks what a person would see: the archer's robe on the stage, the open level button in the side
# panel, the buy button, and in the tutorial the archer on the tower and the pale hint hand.
# Usage: screenshot_tower_menu_test.sh VELKOR CHECK_SCREENSHOT ASSETS OUT_DIR   (exit 77 = skipped)
set -euo pipefail
source "$(dirname "$0")/screenshot_common.sh"
screenshot_begin "$@"
menu="$out/tower_menu.png"
tutorial="$out/tower_tutorial.png"
script="$out/screenshot_tower_menu.vks"
sed -e "s|MENU_FILE|$menu|" -e "s|TUTORIAL_FILE|$tutorial|" "$(dirname "$0")/screenshot_tower_menu.vks" > "$script"
rm -f "$menu" "$tutorial"
screenshot_play "$script"
status=0
# Karna's red robe; level button 1 (open, orange); the green buy button left of its label.
"$check" "$menu" --colour-present 191,38,38 --present-share 0.001 \
  --colour-in 0.58,0.37,0.63,0.45,217,115,25 --colour-in 0.30,0.81,0.32,0.87,41,115,51 || status=1
# Arjun's orange robe on the tower; the hand's fist right of the target, at the bottom of the drag.
"$check" "$tutorial" --colour-present 242,153,38 --present-share 0.0005 \
  --colour-in 0.64,0.68,0.665,0.73,250,225,200 || status=1
exit "$status"
