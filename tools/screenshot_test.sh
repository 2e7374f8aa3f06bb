#!/usr/bin/env bash
# Renders IntoTheDark in a virtual X display, saves two screenshots and checks what a person would see:
#   home view: not blank, sky above and floor below told apart, the hero's blue in the picture;
#   play view: not blank, the hero's blue near the centre, the kill counter's text in the top-left corner.
# Usage: screenshot_test.sh VELKOR CHECK_SCREENSHOT ASSETS OUT_DIR   (exit 77 = skipped)
set -euo pipefail
velkor="$1"; check="$2"; assets="$3"; out="$4"
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run is not installed: skipping the screenshot test"
  exit 77
fi
mkdir -p "$out"
home="$out/into_the_dark_home.png"
play="$out/into_the_dark.png"
script="$out/screenshot.vks"
sed -e "s|HOME_SCREENSHOT_FILE|$home|" -e "s|\"SCREENSHOT_FILE\"|\"$play\"|" \
  "$(dirname "$0")/screenshot_into_the_dark.vks" > "$script"
rm -f "$home" "$play"
xvfb-run -a -s "-screen 0 1280x720x24" "$velkor" --script "$script" --seed 1 --assets "$assets" \
  --data-dir "$out/data" --fresh-data
status=0
# At home the hero faces the camera with the moon behind him: a dark blue, hence the tight match.
"$check" "$home" --sky-above 0.5 --colour-present 12,30,47 --tolerance 12 || status=1
"$check" "$play" --colour-near-centre 30,100,210 --min-share 0.08 --text-in 0,0,0.15,0.15 || status=1
exit "$status"
