#!/usr/bin/env bash
# Renders the chest reveal in a virtual X display and checks what a person would see:
#   closed chest: not blank, the chest's wood filling the centre of the view, the hint's text below;
#   first reward: not blank, the gold Rudra coin near the centre;
#   summary: not blank, the coin's gold somewhere in the picture and the "Your rewards" heading.
# Usage: screenshot_chest_test.sh VELKOR CHECK_SCREENSHOT ASSETS OUT_DIR   (exit 77 = skipped)
set -euo pipefail
source "$(dirname "$0")/screenshot_common.sh"
screenshot_begin "$@"
closed="$out/chest_closed.png"
reward="$out/chest_reward.png"
summary="$out/chest_summary.png"
script="$out/screenshot_chest.vks"
sed -e "s|CHEST_CLOSED_FILE|$closed|" -e "s|CHEST_REWARD_FILE|$reward|" -e "s|CHEST_SUMMARY_FILE|$summary|" \
  "$(dirname "$0")/screenshot_chest.vks" > "$script"
rm -f "$closed" "$reward" "$summary"
screenshot_play "$script"
status=0
"$check" "$closed" --colour-near-centre 170,85,35 --min-share 0.5 --text-in 0.3,0.88,0.7,1 || status=1
"$check" "$reward" --colour-near-centre 255,196,54 --min-share 0.2 || status=1
"$check" "$summary" --colour-present 255,196,54 --text-in 0.35,0.17,0.65,0.3 || status=1
exit "$status"
