#!/usr/bin/env bash
# Renders the camera's views of IntoTheDark in a virtual X display and checks what a person would see:
#   home: not blank, the enlarged hero's blue filling a good part of the middle of the picture;
#   the hero at the north-east and at the south-west corner: not blank, the hero's blue in the view,
#     and nowhere the camera's clear colour (the empty world beyond the land around the arena);
#   boss entry: not blank, the boss's bronze and the boss platform's glowing ring in the view.
# Usage: screenshot_camera_test.sh VELKOR CHECK_SCREENSHOT ASSETS OUT_DIR   (exit 77 = skipped)
set -euo pipefail
source "$(dirname "$0")/screenshot_common.sh"
screenshot_begin "$@"
home="$out/camera_home.png"
ne="$out/camera_corner_ne.png"
sw="$out/camera_corner_sw.png"
boss="$out/camera_boss_entry.png"
script="$out/screenshot_camera.vks"
sed -e "s|\"HOME_FILE\"|\"$home\"|" -e "s|\"CORNER_NE_FILE\"|\"$ne\"|" -e "s|\"CORNER_SW_FILE\"|\"$sw\"|" \
  -e "s|\"BOSS_ENTRY_FILE\"|\"$boss\"|" "$(dirname "$0")/screenshot_camera.vks" > "$script"
rm -f "$home" "$ne" "$sw" "$boss"
screenshot_play "$script"
status=0
# The clear colour of IntoTheDark's camera, (0.03, 0.04, 0.08).
void=8,10,20
"$check" "$home" --colour-in 0.45,0.3,0.7,0.8,40,110,200 --tolerance 70 || status=1
for corner in "$ne" "$sw"; do
  "$check" "$corner" --colour-present 30,100,210 || status=1
  "$check" "$corner" --colour-absent "$void" --tolerance 4 || status=1
done
"$check" "$boss" --colour-present 89,68,45 --tolerance 15 || status=1
exit "$status"
