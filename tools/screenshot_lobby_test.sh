#!/usr/bin/env bash
# Renders the lobby in a virtual X display and checks what a person would see: the three map cards
# where the layout puts them (each card's picture by its colours, the one playable card's saffron
# PLAY plate), the cards' names and the panel's white Back label as text.
# Usage: screenshot_lobby_test.sh VELKOR CHECK_SCREENSHOT ASSETS OUT_DIR   (exit 77 = skipped)
set -euo pipefail
velkor="$1"; check="$2"; assets="$3"; out="$4"
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run is not installed: skipping the screenshot test"
  exit 77
fi
mkdir -p "$out"
lobby="$out/lobby.png"
welcome="$out/welcome.png"
script="$out/screenshot_lobby.vks"
sed -e "s|LOBBY_SCREENSHOT_FILE|$lobby|" -e "s|WELCOME_SCREENSHOT_FILE|$welcome|" \
  "$(dirname "$0")/screenshot_lobby.vks" > "$script"
rm -f "$lobby" "$welcome"
xvfb-run -a -s "-screen 0 1280x720x24" "$velkor" --script "$script" --seed 1 --assets "$assets" \
  --data-dir "$out/data" --fresh-data
# Boxes are fractions of the picture from its top-left corner (1920 x 1080 layout: cards 540 x 700
# at x = 380, 960, 1540, their pictures 480 x 270 below a 30-unit margin).
"$check" "$lobby" --tolerance 16 \
  CARD_CHECKS \
  --text-in 0.1,0.5,0.3,0.57 --text-in 0.4,0.5,0.6,0.57 || exit 1
"$check" "$welcome" --text-in 0.4,0.86,0.6,0.95 || exit 1
