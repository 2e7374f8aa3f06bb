#!/usr/bin/env bash
# Renders the shop and the achievement screen in a virtual X display and checks what a person would
# see:
#   shop: not blank, the bow row's cards along the bottom, the shown bow's red picture in its panel,
#     its name and the Home button's text;
#   shop, a Relic bow not owned: the buy panel's text and the bow's gold picture;
#   achievements: the Home button, the rows' text, the collected row's bronze medal;
#   shop at 150 %: the first ability's caption, the shown bow's name and the abilities' card at
#     the right-hand end, where they are at one canvas unit per pixel: the screen took the whole scale.
# Usage: screenshot_shop_test.sh VELKOR CHECK_SCREENSHOT ASSETS OUT_DIR   (exit 77 = skipped)
set -euo pipefail
source "$(dirname "$0")/screenshot_common.sh"
screenshot_begin "$@"
shop="$out/shop.png"
buy="$out/shop_buy.png"
achievements="$out/achievements.png"
large="$out/shop_150.png"
script="$out/screenshot_shop.vks"
sed -e "s|SHOP_BUY_FILE|$buy|" -e "s|SHOP_FILE|$shop|" -e "s|ACHIEVEMENTS_FILE|$achievements|" \
  -e "s|SHOP_LARGE_FILE|$large|" \
  "$(dirname "$0")/screenshot_shop.vks" > "$script"
rm -f "$shop" "$buy" "$achievements" "$large"
screenshot_play "$script"
status=0
"$check" "$shop" --text-in 0.03,0.05,0.14,0.12 --text-in 0.19,0.59,0.34,0.63 --colour-present 175,25,20 \
  --colour-in 0.19,0.926,0.245,0.935,26,31,46 || status=1
"$check" "$buy" --text-in 0.34,0.37,0.56,0.5 --colour-present 255,190,40 || status=1
"$check" "$achievements" --text-in 0.03,0.05,0.14,0.12 --text-in 0.34,0.29,0.6,0.335 \
  --colour-present 196,120,64 || status=1
"$check" "$large" --text-in 0.63,0.26,0.78,0.3 --text-in 0.08,0.64,0.21,0.69 \
  --colour-in 0.9,0.19,0.975,0.23,26,31,46 || status=1
exit "$status"
