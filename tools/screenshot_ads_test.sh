#!/usr/bin/env bash
# Renders the adverts and their screens in a virtual X display and checks what a person would see:
# the rewarded video's house advert (the IndraTower picture, its close button once it may be
# closed), the settings panel (the preset toggles, the sliders' fill), the revive screen after the
# first death (its title, countdown and buttons) and the revive advert over it (the MayaMahal
# picture, no close button in its first seconds).
# Usage: screenshot_ads_test.sh VELKOR CHECK_SCREENSHOT ASSETS OUT_DIR   (exit 77 = skipped)
set -euo pipefail
source "$(dirname "$0")/screenshot_common.sh"
screenshot_begin "$@"
video="$out/video.png"
settings="$out/settings.png"
revive="$out/revive.png"
advert="$out/advert.png"
script="$out/screenshot_ads.vks"
sed -e "s|VIDEO_SCREENSHOT_FILE|$video|" -e "s|SETTINGS_SCREENSHOT_FILE|$settings|" \
  -e "s|REVIVE_SCREENSHOT_FILE|$revive|" -e "s|ADVERT_SCREENSHOT_FILE|$advert|" \
  "$(dirname "$0")/screenshot_ads.vks" > "$script"
rm -f "$video" "$settings" "$revive" "$advert"
screenshot_play "$script"
status=0
# Boxes are fractions of the picture from its top-left corner (1920 x 1080 layout: the advert's
# picture 1280 x 700 centred 30 units above the middle, the close button 240 x 90 in the top-right
# corner).
# The video: IndraTower's blue sky and green valley, the Close label, the countdown in gold.
"$check" "$video" --tolerance 20 \
  --colour-in 0.6,0.3,0.8,0.45,77,140,217 \
  --colour-in 0.2,0.68,0.3,0.78,77,140,64 \
  --text-in 0.86,0.04,0.96,0.1 || status=1
# The settings: the Ultra toggle on (gold), Low off (slate), both sliders full, the Back label.
"$check" "$settings" --tolerance 24 \
  --colour-in 0.61,0.2,0.74,0.26,222,168,52 \
  --colour-in 0.26,0.2,0.39,0.26,40,44,62 \
  --colour-in 0.4,0.482,0.7,0.5,240,180,58 \
  --colour-in 0.4,0.565,0.7,0.583,240,180,58 \
  --text-in 0.53,0.88,0.7,0.95 || status=1
# The revive screen: the message, the countdown's gold (the right side of its ring, full a second
# in), the two buttons' labels.
"$check" "$revive" --tolerance 24 \
  --colour-in 0.55,0.405,0.557,0.445,255,179,51 \
  --text-in 0.35,0.56,0.65,0.65 --text-in 0.3,0.82,0.48,0.9 --text-in 0.55,0.82,0.68,0.9 || status=1
# The revive advert: MayaMahal's purple sky and sandstone courtyard, and no close button yet (the
# corner stays the overlay's near-black).
"$check" "$advert" --tolerance 20 \
  --colour-in 0.18,0.17,0.28,0.27,71,36,97 \
  --colour-in 0.2,0.72,0.3,0.78,199,153,97 \
  --colour-in 0.86,0.04,0.96,0.1,5,8,15 || status=1
exit "$status"
