#!/usr/bin/env bash
# Renders the flying machine over IntoTheDark in a virtual X display and checks what a person would
# see: not blank, and the hazard orange of the machine and of its bomb's landing mark in the picture,
# where the same view just before the visit has none (so the orange is theirs, not the torches').
# Usage: screenshot_flying_test.sh VELKOR CHECK_SCREENSHOT ASSETS OUT_DIR   (exit 77 = skipped)
set -euo pipefail
source "$(dirname "$0")/screenshot_common.sh"
screenshot_begin "$@"
shot="$out/flying_machine.png"
before="$out/flying_before.png"
script="$out/screenshot_flying.vks"
sed -e "s|FLYING_FILE|$shot|" -e "s|FLYING_BEFORE_FILE|$before|" "$(dirname "$0")/screenshot_flying.vks" > "$script"
rm -f "$shot" "$before"
screenshot_play "$script"
status=0
"$check" "$shot" --colour-present 255,77,20 --tolerance 40 || status=1
if "$check" "$before" --colour-present 255,77,20 --tolerance 40; then
  echo "hazard orange in the view before the machine came"
  status=1
fi
exit "$status"
