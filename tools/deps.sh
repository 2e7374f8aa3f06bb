#!/usr/bin/env bash
# Installs the Debian packages the build needs, or prints the line that would.
# Sourced by play.sh, test.sh and bench.sh: `velkor_ensure_deps [extra packages...]`.

VELKOR_PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libgl-dev libegl-dev
  libbullet-dev librecast-dev
  nlohmann-json3-dev libsqlite3-dev
  libstb-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
)
# What ./test.sh needs beyond the build: a virtual display for the windowed tests, and the style tools
# (tools/check_style.sh).
VELKOR_TEST_PACKAGES=(xvfb xauth clang-format clang-tidy)
# What tools/balance.sh needs beyond the build: the summaries to CSV and the plots.
VELKOR_BALANCE_PACKAGES=(jq gnuplot-nox)

velkor_ensure_deps() {
  velkor_ensure_packages "${VELKOR_PACKAGES[@]}" "$@"
}

# Installs exactly the packages named (as root), or prints the line that would. ./web.sh uses it
# for the browser build's tools, which the desktop build does not need.
velkor_ensure_packages() {
  local wanted=("$@")
  local missing=()
  local p
  for p in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq || apt-get update
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
  else
    echo "Missing packages. Install them with:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    return 1
  fi
}
