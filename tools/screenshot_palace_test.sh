#!/usr/bin/env bash
# Renders MayaMahal in a virtual X display and checks what a person would see:
#   the courtyard with the portal open: not blank, the warm sandstone of the paving and walls, the
#   violet of the open portal and the amber round counter;
#   the arena: not blank, its sandstone ring wall in the dusk and the violet band of its floor.
# Usage: screenshot_palace_test.sh VELKOR CHECK_SCREENSHOT ASSETS OUT_DIR   (exit 77 = skipped)
set -euo pipefail
source "$(dirname "$0")/screenshot_common.sh"
screenshot_begin "$@"
courtyard="$out/palace_courtyard.png"
arena="$out/palace_arena.png"
script="$out/screenshot_palace.vks"
sed -e "s|\"COURTYARD_FILE\"|\"$courtyard\"|" -e "s|\"ARENA_FILE\"|\"$arena\"|" \
  "$(dirname "$0")/screenshot_palace.vks" > "$script"
rm -f "$courtyard" "$arena"
screenshot_play "$script"
status=0
"$check" "$courtyard" --colour-present 250,150,100 --tolerance 25 || status=1
"$check" "$courtyard" --colour-present 240,125,255 --tolerance 25 || status=1
"$check" "$courtyard" --colour-present 255,198,94 --tolerance 20 || status=1
"$check" "$arena" --colour-present 145,76,62 --tolerance 20 || status=1
"$check" "$arena" --colour-present 144,42,209 --tolerance 20 || status=1
exit "$status"
