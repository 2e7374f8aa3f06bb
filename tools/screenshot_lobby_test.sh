#!/usr/bin/env bash
# Renders the lobby in a virtual X display and checks what a person would see: the three map cards
# where the layout puts them (each card's picture by its colours, the playable cards' PLAY
# plates), the cards' names and the panel's white Back label as text.
# Usage: screenshot_lobby_test.sh VELKOR CHECK_SCREENSHOT ASSETS OUT_DIR   (exit 77 = skipped)
set -euo pipefail
source "$(dirname "$0")/screenshot_common.sh"
screenshot_begin "$@"
lobby="$out/lobby.png"
welcome="$out/welcome.png"
script="$out/screenshot_lobby.vks"
sed -e "s|LOBBY_SCREENSHOT_FILE|$lobby|" -e "s|WELCOME_SCREENSHOT_FILE|$welcome|" \
  "$(dirname "$0")/screenshot_lobby.vks" > "$script"
rm -f "$lobby" "$welcome"
screenshot_play "$script"
status=0
# Boxes are fractions of the picture from its top-left corner (1920 x 1080 units at 100 %: cards
# 390 x 550 centred at x = 550, 960, 1370 and 65 units below the middle, their pictures 480 x 270
# drawn at three quarters below a 24-unit margin). The skies of the
# three pictures: the night of IntoTheDark and the dusk of MayaMahal at full strength, the coming
# IndraTower's dimmed (its picture at 45 % over the darkened card), so a coming card drawn as
# playable fails; then the two PLAY plates (saffron, violet), the card names and the Back label.
"$check" "$lobby" --tolerance 16 \
  --colour-in 0.25,0.335,0.295,0.36,10,15,38 \
  --colour-in 0.41,0.335,0.43,0.39,76,41,102 \
  --colour-in 0.7,0.335,0.79,0.385,49,78,115 \
  --colour-in 0.215,0.73,0.245,0.785,217,115,26 \
  --colour-in 0.43,0.73,0.46,0.785,158,82,209 \
  --text-in 0.2,0.52,0.38,0.585 --text-in 0.41,0.52,0.59,0.585 --text-in 0.03,0.05,0.13,0.11 || status=1
# The welcome: the saffron Continue button with its label at the bottom, and the controls' text in
# the first and last panels (300 units wide, in one row).
"$check" "$welcome" --colour-in 0.38,0.9,0.41,0.98,217,115,26 \
  --text-in 0.4,0.9,0.6,0.98 --text-in 0.18,0.45,0.33,0.6 --text-in 0.68,0.45,0.82,0.6 || status=1
exit "$status"
