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

# LeakSanitizer's scan at exit stops every thread and reads its thread-local storage. The GL
# driver's worker threads (Mesa's llvmpipe under Xvfb) now and then leave it a stale entry, and the
# scan itself crashes ("Tracer caught signal 11") after the run has passed. So windowed runs go
# without the leak check; the same game code is leak-checked by every headless test and scenario.
windowed_asan_options() {
  echo "${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
}

screenshot_play() {
  ASAN_OPTIONS="$(windowed_asan_options)" xvfb-run -a -s "-screen 0 1280x720x24" "$velkor" --script "$1" --seed 1 --assets "$assets" \
    --data-dir "$out/data" --fresh-data
}
