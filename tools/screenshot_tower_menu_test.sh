#!/usr/bin/env bash
# Renders the tower menu's archer and level screen and the tower tutorial in a virtual X display and
# checks what a person would see: the archer's robe on the stage, the orange level buttons in the side
# panel, and in the tutorial the pale hint hand over the valley.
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
"$check" "$menu" --colour-present ROBE --colour-in BUTTONS || status=1
"$check" "$tutorial" --colour-present HAND || status=1
exit "$status"
