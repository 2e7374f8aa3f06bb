#!/usr/bin/env bash
# Renders the boss mid-attack in a virtual X display and checks what a person would see:
#   the hammer slam: not blank, the boss's bronze, the orange of the spreading shock wave and the red
#   upper bar of its health display (shown while it can be hurt);
#   the missile volley: not blank, the bronze, the red bar and the missiles' glowing orange in the air.
# Usage: screenshot_boss_test.sh VELKOR CHECK_SCREENSHOT ASSETS OUT_DIR   (exit 77 = skipped)
set -euo pipefail
source "$(dirname "$0")/screenshot_common.sh"
screenshot_begin "$@"
hammer="$out/boss_hammer.png"
missile="$out/boss_missile.png"
script="$out/screenshot_boss.vks"
sed -e "s|\"HAMMER_FILE\"|\"$hammer\"|" -e "s|\"MISSILE_FILE\"|\"$missile\"|" \
  "$(dirname "$0")/screenshot_boss.vks" > "$script"
rm -f "$hammer" "$missile"
screenshot_play "$script"
status=0
"$check" "$hammer" --colour-present 89,68,45 --tolerance 15 || status=1
"$check" "$hammer" --colour-present 228,108,33 --tolerance 25 || status=1
"$check" "$hammer" --colour-present 242,31,20 --tolerance 20 || status=1
"$check" "$missile" --colour-present 89,68,45 --tolerance 15 || status=1
"$check" "$missile" --colour-present 242,31,20 --tolerance 20 || status=1
"$check" "$missile" --colour-present 255,147,33 --tolerance 10 || status=1
exit "$status"
