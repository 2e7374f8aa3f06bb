#!/usr/bin/env bash
# Renders the play screen's controls and feedback in a virtual X display and checks what a person
# would see:
#   the play view: the hero's green health bar over his head, the movement stick's knob at rest in
#     the bottom-left corner, the health item's count on its badge;
#   a hit: the red edge flash along the sides of the picture;
#   the revive screen: the countdown's orange ring, its seconds in the middle.
# Usage: screenshot_hud_test.sh VELKOR CHECK_SCREENSHOT ASSETS OUT_DIR   (exit 77 = skipped)
set -euo pipefail
source "$(dirname "$0")/screenshot_common.sh"
screenshot_begin "$@"
play="$out/hud_play.png"
hurt="$out/hud_hurt.png"
revive="$out/hud_revive.png"
script="$out/screenshot_hud.vks"
sed -e "s|\"PLAY_FILE\"|\"$play\"|" -e "s|\"HURT_FILE\"|\"$hurt\"|" -e "s|\"REVIVE_FILE\"|\"$revive\"|" \
  "$(dirname "$0")/screenshot_hud.vks" > "$script"
rm -f "$play" "$hurt" "$revive"
screenshot_play "$script"
status=0
# Boxes are fractions of the picture from its top-left corner (1920 x 1080 layout).
"$check" "$play" --colour-present 56,217,77 --tolerance 30 --present-share 0.0003 \
  --colour-in 0.112,0.785,0.128,0.81,140,142,156 \
  --text-in 0.965,0.425,1.0,0.49 || status=1
"$check" "$hurt" --colour-in 0.0,0.35,0.02,0.65,190,20,15 --tolerance 70 || status=1
"$check" "$revive" --colour-present 255,179,51 --tolerance 30 \
  --text-in 0.46,0.3,0.54,0.48 || status=1
exit "$status"
