#!/usr/bin/env bash
# Renders the new-enemy popup and a walker's ragdoll after a kill in a virtual X display and checks
# what a person would see: the popup's gold frame and orange close button over the dimmed level; the
# fallen raider's red-brown tunic filling part of the kill camera's view.
# Usage: screenshot_tower_enemies_test.sh VELKOR CHECK_SCREENSHOT ASSETS OUT_DIR   (exit 77 = skipped)
set -euo pipefail
source "$(dirname "$0")/screenshot_common.sh"
screenshot_begin "$@"
popup="$out/tower_new_enemy.png"
ragdoll="$out/tower_ragdoll.png"
script="$out/screenshot_tower_enemies.vks"
sed -e "s|NEW_ENEMY_FILE|$popup|" -e "s|RAGDOLL_FILE|$ragdoll|" "$(dirname "$0")/screenshot_tower_enemies.vks" > "$script"
rm -f "$popup" "$ragdoll"
screenshot_play "$script"
status=0
"$check" "$popup" --colour-present 255,204,89 --tolerance 30 --text-in 0.45,0.29,0.78,0.43 || status=1
"$check" "$ragdoll" --colour-present 222,41,34 --tolerance 30 --present-share 0.0005 || status=1
exit "$status"
