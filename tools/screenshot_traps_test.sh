#!/usr/bin/env bash
# Renders the traps in a virtual X display and checks what a person would see:
#   banner: not blank, the banner's orange-red edge across the middle, its text in the middle band;
#   tell: not blank, the stone shooter's orange-red warning beams in the view (a tight match: with
#         the beams out, the torches and the other traps stay far below the share).
# Usage: screenshot_traps_test.sh VELKOR CHECK_SCREENSHOT ASSETS OUT_DIR   (exit 77 = skipped)
set -euo pipefail
source "$(dirname "$0")/screenshot_common.sh"
screenshot_begin "$@"
banner="$out/trap_banner.png"
tell="$out/trap_tell.png"
script="$out/screenshot_traps.vks"
sed -e "s|TRAP_BANNER_FILE|$banner|" -e "s|TRAP_TELL_FILE|$tell|" "$(dirname "$0")/screenshot_traps.vks" > "$script"
rm -f "$banner" "$tell"
screenshot_play "$script"
status=0
"$check" "$banner" --colour-present 255,82,31 --text-in 0.2,0.42,0.8,0.58 || status=1
"$check" "$tell" --colour-present 255,82,31 --tolerance 30 || status=1
exit "$status"
