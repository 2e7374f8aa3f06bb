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
# Boxes are fractions of the picture from its top-left corner (1920 x 1080 layout: cards 540 x 700
# centred at x = 380, 960, 1540, their pictures 480 x 270 below a 30-unit margin). The skies of the
# three pictures: the night of IntoTheDark and the dusk of MayaMahal at full strength, the coming
# IndraTower's dimmed (its picture at 45 % over the darkened card), so a coming card drawn as
# playable fails; then the two PLAY plates (saffron, violet), the card names and the Back label.
"$check" "$lobby" --tolerance 16 \
  --colour-in 0.15,0.25,0.2,0.285,10,15,38 \
  --colour-in 0.4375,0.245,0.469,0.29,76,41,102 \
  --colour-in 0.781,0.25,0.885,0.285,49,78,115 \
  --colour-in 0.125,0.77,0.156,0.82,217,115,26 \
  --colour-in 0.4375,0.77,0.469,0.82,158,82,209 \
  --text-in 0.1,0.5,0.3,0.57 --text-in 0.4,0.5,0.6,0.57 --text-in 0.03,0.05,0.13,0.11 || status=1
# The welcome: the saffron Continue button with its label, and the controls' text in the first and
# last panels.
"$check" "$welcome" --colour-in 0.38,0.85,0.41,0.93,217,115,26 \
  --text-in 0.4,0.84,0.6,0.94 --text-in 0.15,0.45,0.33,0.6 --text-in 0.75,0.45,0.95,0.6 || status=1
exit "$status"
