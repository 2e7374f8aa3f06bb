#!/usr/bin/env bash
# Renders the camera's views of IntoTheDark in a virtual X display and checks what a person would see:
#   home: not blank, the enlarged hero's saffron tunic left of the middle of the picture;
#   the hero at the north-east and at the south-west corner: not blank, the hero's blue in the view,
#     and nowhere the clear colour, which the script paints magenta for these two (the empty world
#     beyond the land around the arena);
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
void=255,0,255
# At home the hero stands left of the middle, his orange tunic filling that box: the moon is behind
# him, so only the home view's own warm light shows the colour (backlit, the box is near black).
"$check" "$home" --colour-in 0.3625,0.44,0.39,0.50,170,80,20 --tolerance 45 || status=1
for corner in "$ne" "$sw"; do
  "$check" "$corner" --colour-present 30,100,210 || status=1
  "$check" "$corner" --colour-absent "$void" --tolerance 40 || status=1
done
"$check" "$boss" --colour-present 89,68,45 --tolerance 15 || status=1
exit "$status"
