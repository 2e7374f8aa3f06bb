#!/usr/bin/env bash
# The browser build: the game compiled to WebAssembly with emscripten, played from a web page.
#
#   ./web.sh          builds build/web/ (index.html, velkor.js, velkor.wasm, velkor.data)
#   ./web.sh serve    serves build/web/ on port 8080 (VELKOR_WEB_PORT) to this machine and the network
#   ./web.sh test     drives the built page in headless Chromium (tests/web/browser_test.mjs)
#
# The libraries the game links (SDL2, Bullet, Recast/Detour, SQLite, nlohmann/json, stb) are built
# for WebAssembly from Debian's own source packages, fetched with apt-get from a private sources
# list (the machine's apt configuration is left alone; apt checks every file against the signed
# Sources index) and kept in VELKOR_WEB_CACHE (~/.cache/velkor-web), so a clean build of the game
# reuses them. See docs/web.md.
set -euo pipefail
cd "$(dirname "$0")"
ROOT="$PWD"

OUT="${VELKOR_WEB_BUILD:-$ROOT/build/web}"
CACHE="${VELKOR_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/velkor-web}"
JOBS="${VELKOR_WEB_JOBS:-4}"
[ "$JOBS" -gt 4 ] && JOBS=4
PORT="${VELKOR_WEB_PORT:-8080}"

# The source packages, newest first where the archive may have dropped an older file.
SOURCES=(
  "libsdl2 2.26.5+dfsg-1"
  "bullet 3.24+dfsg-2"
  "recastnavigation 1.5.1+git20210215.e75adf8-1 1.6.0+dfsg-3"
  "sqlite3 3.40.1-2+deb12u2 3.40.1-2+deb12u1 3.40.1-2"
  "nlohmann-json3 3.11.2-2"
  "libstb 0.0~git20220908.8b5f1f3+ds-1"
)
SUITES=(
  "http://deb.debian.org/debian bookworm"
  "http://deb.debian.org/debian bookworm-updates"
  "http://deb.debian.org/debian-security bookworm-security"
  "http://deb.debian.org/debian sid"
)

log() { printf '[web] %s\n' "$*" >&2; }
die() {
  printf 'web.sh: %s\n' "$*" >&2
  exit 1
}

# shellcheck source=tools/deps.sh
. "$ROOT/tools/deps.sh"
ensure_packages() { velkor_ensure_packages "$@" || exit 1; }

# Debian's emscripten runs its JavaScript tools with the node on PATH; Debian's own node modules
# (acorn) are found through NODE_PATH when that node is not Debian's.
setup_emscripten() {
  ensure_packages emscripten cmake ninja-build pkg-config build-essential tcl xz-utils patch curl \
    fonts-dejavu-core python3
  export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
  export EM_PKG_CONFIG_PATH="$CACHE/prefix/lib/pkgconfig"
}

APT_OPTS=()
apt_private() {
  local dir="$CACHE/apt"
  mkdir -p "$dir/lists/partial" "$dir/cache/archives/partial"
  : >"$dir/sources.list"
  local s
  for s in "${SUITES[@]}"; do echo "deb-src $s main" >>"$dir/sources.list"; done
  APT_OPTS=(-o "Dir::Etc::SourceList=$dir/sources.list" -o "Dir::Etc::SourceParts=$dir/none"
    -o "Dir::State::Lists=$dir/lists" -o "Dir::Cache=$dir/cache" -o "Debug::NoLocking=1"
    -o "APT::Sandbox::User=$(id -un)")
  if [ ! -f "$dir/updated" ] || [ -n "$(find "$dir/updated" -mtime +7)" ]; then
    log "reading Debian's source indexes"
    apt-get -qq "${APT_OPTS[@]}" update >&2
    touch "$dir/updated"
  fi
}

# Downloads the files of source package $1 at the first version of $2... that the archive serves
# whole, checking each against the SHA-256 of the signed index; prints the directory.
fetch_source() {
  local pkg="$1"
  shift
  local version
  for version in "$@"; do
    local dir="$CACHE/src/$pkg/$version"
    if [ -f "$dir/.complete" ]; then
      echo "$dir"
      return 0
    fi
    # A version the archive did not serve whole is not asked for again until the indexes are read anew.
    if [ -f "$dir/.missing" ] && [ "$dir/.missing" -nt "$CACHE/apt/updated" ]; then
      continue
    fi
    [ ${#APT_OPTS[@]} -eq 0 ] && apt_private
    local uris
    uris="$(apt-get "${APT_OPTS[@]}" --print-uris source "$pkg=$version" 2>/dev/null | grep "^'" || true)"
    [ -z "$uris" ] && continue
    mkdir -p "$dir"
    local ok=1 url file size sum
    while read -r url file size sum; do
      url="${url//\'/}"
      sum="${sum#SHA256:}"
      case "$file" in *.dsc) continue ;; esac  # the tarballs carry the source; the index vouches for them
      if [ ! -f "$dir/$file" ] || ! echo "$sum  $dir/$file" | sha256sum -c --status; then
        log "downloading $file"
        if ! curl -fsSL --retry 2 -o "$dir/$file.part" "$url"; then
          ok=0
          break
        fi
        mv "$dir/$file.part" "$dir/$file"
      fi
      echo "$sum  $dir/$file" | sha256sum -c --status || die "$file does not match Debian's index"
    done <<<"$uris"
    if [ $ok -eq 1 ]; then
      touch "$dir/.complete"
      echo "$dir"
      return 0
    fi
    touch "$dir/.missing"
    log "$pkg $version is not whole on the archive; trying the next version"
  done
  die "cannot fetch the source package $pkg ($*)"
}

# Unpacks a fetched source package (upstream tarball, then Debian's patches) into $2.
unpack_source() {
  local dir="$1" into="$2"
  rm -rf "$into"
  mkdir -p "$into"
  local orig
  orig="$(ls "$dir"/*.orig.tar.* | head -1)"
  tar -xf "$orig" -C "$into" --strip-components=1
  local deb
  deb="$(ls "$dir"/*.debian.tar.* 2>/dev/null | head -1 || true)"
  if [ -n "$deb" ]; then
    tar -xf "$deb" -C "$into"
    if [ -f "$into/debian/patches/series" ]; then
      local p
      while read -r p _; do
        case "$p" in '' | '#'*) continue ;; esac
        patch -d "$into" -p1 -s -N <"$into/debian/patches/$p" >/dev/null || die "Debian patch $p does not apply"
      done <"$into/debian/patches/series"
    fi
  fi
}

# Each library is built once per source version and emscripten version; the stamp says which.
built() {
  local stamp="$CACHE/prefix/.stamp-$1"
  [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$2" ]
}
mark_built() {
  mkdir -p "$CACHE/prefix"
  echo "$2" >"$CACHE/prefix/.stamp-$1"
}

EMVER=""
cmake_library() {
  local name="$1" src="$2"
  shift 2
  local bdir="$CACHE/work/$name-build"
  rm -rf "$bdir"
  emcmake cmake -S "$src" -B "$bdir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$CACHE/prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$CACHE/work/$name-configure.log" 2>&1 ||
    die "$name does not configure (see $CACHE/work/$name-configure.log)"
  cmake --build "$bdir" -j "$JOBS" >"$CACHE/work/$name-build.log" 2>&1 ||
    die "$name does not build (see $CACHE/work/$name-build.log)"
  cmake --install "$bdir" >/dev/null
}

build_libraries() {
  mkdir -p "$CACHE/work" "$CACHE/prefix/include" "$CACHE/prefix/lib"
  EMVER="$(emcc --version 2>/dev/null | sed -n 1p)"
  local entry pkg dir key
  for entry in "${SOURCES[@]}"; do
    read -r pkg _ <<<"$entry"
    # shellcheck disable=SC2086
    dir="$(fetch_source $entry)"
    key="$(basename "$dir") / $EMVER"
    built "$pkg" "$key" && continue
    log "building $pkg $(basename "$dir") for WebAssembly"
    local src="$CACHE/work/$pkg"
    unpack_source "$dir" "$src"
    case "$pkg" in
      libsdl2)
        cmake_library sdl2 "$src" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF
        ;;
      bullet)
        cmake_library bullet "$src" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
          -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF \
          -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DINSTALL_LIBS=ON -DINSTALL_CMAKE_FILES=OFF \
          -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF
        ;;
      recastnavigation)
        cmake_library recast "$src" -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF \
          -DRECASTNAVIGATION_EXAMPLES=OFF
        # Older trees install their headers flat; the game looks under recastnavigation/.
        if [ ! -f "$CACHE/prefix/include/recastnavigation/Recast.h" ]; then
          mkdir -p "$CACHE/prefix/include/recastnavigation"
          find "$src" -path "$src/RecastDemo" -prune -o -name '*.h' \( -path '*/Recast/Include/*' \
            -o -path '*/Detour/Include/*' -o -path '*/DetourCrowd/Include/*' \) -print |
            xargs -r cp -t "$CACHE/prefix/include/recastnavigation"
        fi
        ;;
      sqlite3)
        # The amalgamation is generated by the source tree's own tools (built for this machine),
        # then compiled for WebAssembly.
        local gen="$CACHE/work/sqlite3-gen"
        rm -rf "$gen"
        mkdir -p "$gen"
        (cd "$gen" && "$src/configure" --disable-tcl >"$CACHE/work/sqlite3-configure.log" 2>&1 &&
          make -j "$JOBS" sqlite3.c >"$CACHE/work/sqlite3-gen.log" 2>&1) ||
          die "the SQLite amalgamation is not generated (see $CACHE/work/sqlite3-gen.log)"
        emcc -O2 -c "$gen/sqlite3.c" -o "$gen/sqlite3.o" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
          -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_DQS=0
        rm -f "$CACHE/prefix/lib/libsqlite3.a"
        emar rcs "$CACHE/prefix/lib/libsqlite3.a" "$gen/sqlite3.o"
        cp "$gen/sqlite3.h" "$CACHE/prefix/include/"
        ;;
      nlohmann-json3)
        cmake_library json "$src" -DJSON_BuildTests=OFF -DJSON_Install=ON
        ;;
      libstb)
        mkdir -p "$CACHE/prefix/include/stb"
        cp "$src"/stb_*.h "$CACHE/prefix/include/stb/"
        ;;
    esac
    mark_built "$pkg" "$key"
  done
}

build_game() {
  local bdir="$OUT/cmake"
  mkdir -p "$OUT"
  # The font the UI draws with is the desktop's, from fonts-dejavu-core, packed at the same path.
  emcmake cmake -S "$ROOT" -B "$bdir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DVELKOR_TESTS=OFF -DVELKOR_BENCH=OFF -DVELKOR_SANITIZE=OFF \
    -DCMAKE_CXX_FLAGS="-fexceptions -Wno-unknown-warning-option" \
    -DCMAKE_PREFIX_PATH="$CACHE/prefix" -DCMAKE_FIND_ROOT_PATH="$CACHE/prefix" \
    -DVELKOR_WEB_OUT="$OUT" >"$OUT/configure.log" 2>&1 || {
    tail -30 "$OUT/configure.log" >&2
    die "the game does not configure for the web (see $OUT/configure.log)"
  }
  cmake --build "$bdir" -j "$JOBS" --target velkor || die "the game does not build for the web"
}

report_sizes() {
  local f total=0 gz=0
  for f in index.html velkor.js velkor.wasm velkor.data; do
    [ -f "$OUT/$f" ] || continue
    local a b
    a=$(stat -c %s "$OUT/$f")
    b=$(gzip -9 -c "$OUT/$f" | wc -c)
    total=$((total + a))
    gz=$((gz + b))
    printf '[web] %-12s %10d bytes, %10d gzip -9\n' "$f" "$a" "$b" >&2
  done
  printf '[web] page total %d bytes, %d bytes gzip -9\n' "$total" "$gz" >&2
}

serve() {
  [ -f "$OUT/index.html" ] || die "no web build at $OUT: run ./web.sh first"
  log "serving $OUT on http://0.0.0.0:$PORT/ (a phone on the same network: http://<this machine's address>:$PORT/)"
  exec python3 "$ROOT/tools/web_serve.py" "$OUT" "$PORT"
}

browser_test() {
  [ -f "$OUT/index.html" ] || die "no web build at $OUT: run ./web.sh first"
  ensure_packages chromium
  # Node and npm from Debian unless the machine has its own already.
  command -v node >/dev/null && command -v npm >/dev/null || ensure_packages nodejs npm
  local tdir="$CACHE/node"
  mkdir -p "$tdir"
  # playwright-core drives the installed Chromium; it downloads no browser of its own.
  local want="1.66.1"
  if [ "$(node -p "require('$tdir/node_modules/playwright-core/package.json').version" 2>/dev/null)" != "$want" ]; then
    log "installing playwright-core $want (npm) into $tdir"
    [ -f "$tdir/package.json" ] || echo '{"private": true}' >"$tdir/package.json"
    (cd "$tdir" && npm install --no-audit --no-fund --silent "playwright-core@$want" >/dev/null)
  fi
  mkdir -p "$OUT/test"
  NODE_PATH="$tdir/node_modules" node "$ROOT/tests/web/browser_test.mjs" "$OUT" "$tdir/node_modules/playwright-core"
}

case "${1:-build}" in
  build)
    start=$(date +%s)
    setup_emscripten
    build_libraries
    libs=$(date +%s)
    build_game
    end=$(date +%s)
    log "libraries ready in $((libs - start)) s, the game built in $((end - libs)) s ($((end - start)) s in all)"
    report_sizes
    ;;
  serve) serve ;;
  test) browser_test ;;
  *)
    echo "usage: $0 [build|serve|test]" >&2
    exit 2
    ;;
esac
