#!/usr/bin/env bash
# Renders IntoTheDark in a virtual X display, saves two screenshots and checks what a person would see:
#   home view: not blank, sky above and floor below told apart, the night's dark blue in the picture;
#   play view: not blank, the hero's saffron near the centre, the kill counter's text in the top-left corner.
# Usage: screenshot_test.sh VELKOR CHECK_SCREENSHOT ASSETS OUT_DIR   (exit 77 = skipped)
set -euo pipefail
source "$(dirname "$0")/screenshot_common.sh"
screenshot_begin "$@"
home="$out/into_the_dark_home.png"
play="$out/into_the_dark.png"
script="$out/screenshot.vks"
sed -e "s|HOME_SCREENSHOT_FILE|$home|" -e "s|\"SCREENSHOT_FILE\"|\"$play\"|" \
  "$(dirname "$0")/screenshot_into_the_dark.vks" > "$script"
rm -f "$home" "$play"
screenshot_play "$script"
status=0
# At home the hero faces the camera with the moon behind him, against the night's dark blue (hence
# the tight match).
"$check" "$home" --sky-above 0.5 --colour-present 12,30,47 --tolerance 12 || status=1
"$check" "$play" --colour-near-centre 150,80,16 --min-share 0.05 --text-in 0,0,0.15,0.15 || status=1
exit "$status"
