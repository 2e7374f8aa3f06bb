# Shared by the screenshot tests (sourced): the common arguments, the skip without a virtual display,
# and one run of the game in it.
#   screenshot_begin VELKOR CHECK_SCREENSHOT ASSETS OUT_DIR   sets velkor, check, assets, out
#   screenshot_play SCRIPT                                   plays SCRIPT in a 1280x720 virtual display
screenshot_begin() {
  velkor="$1"; check="$2"; assets="$3"; out="$4"
  if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "xvfb-run is not installed: skipping the screenshot test"
    exit 77
  fi
  mkdir -p "$out"
}

screenshot_play() {
  xvfb-run -a -s "-screen 0 1280x720x24" "$velkor" --script "$1" --seed 1 --assets "$assets" \
    --data-dir "$out/data" --fresh-data
}
