#!/usr/bin/env bash
# Renders the tutorial in a virtual X display and checks what a person would see:
#   step: not blank, the drill card's text across the top, the red rings of the training targets;
#   panel: not blank, the task panel's text at the top middle of the play screen.
# Usage: screenshot_tutorial_test.sh VELKOR CHECK_SCREENSHOT ASSETS OUT_DIR   (exit 77 = skipped)
set -euo pipefail
source "$(dirname "$0")/screenshot_common.sh"
screenshot_begin "$@"
step="$out/tutorial_step.png"
panel="$out/task_panel.png"
script="$out/screenshot_tutorial.vks"
sed -e "s|TUTORIAL_STEP_FILE|$step|" -e "s|TASK_PANEL_FILE|$panel|" "$(dirname "$0")/screenshot_tutorial.vks" > "$script"
rm -f "$step" "$panel"
screenshot_play "$script"
status=0
"$check" "$step" --text-in 0.25,0.04,0.75,0.16 --colour-present 200,45,35 --tolerance 50 || status=1
"$check" "$panel" --text-in 0.32,0.03,0.68,0.13 || status=1
exit "$status"
