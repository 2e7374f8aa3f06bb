#!/usr/bin/env bash
# Renders the first IndraTower level in a virtual X display mid-aim and checks what a person would
# see: not blank and the gold aim curve down the valley (the script checks the walkers are out on the
# lanes; at this distance they are too small a share of the picture for a colour count).
# Usage: screenshot_tower_test.sh VELKOR CHECK_SCREENSHOT ASSETS OUT_DIR   (exit 77 = skipped)
set -euo pipefail
source "$(dirname "$0")/screenshot_common.sh"
screenshot_begin "$@"
shot="$out/tower_aim.png"
script="$out/screenshot_tower.vks"
sed -e "s|TOWER_FILE|$shot|" "$(dirname "$0")/screenshot_tower.vks" > "$script"
rm -f "$shot"
screenshot_play "$script"
status=0
"$check" "$shot" --colour-present 255,217,51 --tolerance 40 || status=1
exit "$status"
