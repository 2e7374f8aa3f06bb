#!/usr/bin/env bash
# Renders the interface scale in a virtual X display (1280x720) and checks what a person would see:
#   the settings' Controls panel at 150 % (it takes the whole scale): its rows of bindings and the
#   size and scale lines below them;
#   the play view at 75 %: the kill counter's text close in the top-left corner;
#   the play view at 150 %: the play screen takes the whole scale, the counter grown away from the
#   corner (one canvas unit per pixel).
# Usage: screenshot_uiscale_test.sh VELKOR CHECK_SCREENSHOT ASSETS OUT_DIR   (exit 77 = skipped)
set -euo pipefail
source "$(dirname "$0")/screenshot_common.sh"
screenshot_begin "$@"
controls="$out/uiscale_controls_150.png"
small="$out/uiscale_play_75.png"
large="$out/uiscale_play_150.png"
script="$out/screenshot_uiscale.vks"
sed -e "s|\"CONTROLS_FILE\"|\"$controls\"|" -e "s|\"SMALL_FILE\"|\"$small\"|" -e "s|\"LARGE_FILE\"|\"$large\"|" \
  "$(dirname "$0")/screenshot_uiscale.vks" > "$script"
rm -f "$controls" "$small" "$large"
screenshot_play "$script"
status=0
# Boxes are fractions of the picture from its top-left corner.
"$check" "$controls" --text-in 0.0,0.18,0.5,0.65 --text-in 0.0,0.74,0.4,0.9 || status=1
"$check" "$small" --text-in 0.0,0.0,0.14,0.08 || status=1
"$check" "$large" --text-in 0.02,0.05,0.17,0.14 || status=1
exit "$status"
