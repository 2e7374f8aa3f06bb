#!/usr/bin/env bash
# Renders the first IndraTower level in a virtual X display mid-aim and checks what a person would
# see: not blank, a sky above the valley, the gold aim curve and the raiders' red cloth in the view.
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
"$check" "$shot" --colour-present 150,30,25 --tolerance 40 || status=1
exit "$status"
