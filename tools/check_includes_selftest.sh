#!/usr/bin/env bash
# Runs tools/check_includes.sh on small trees made here, one broken rule each, and expects it to name
# the rule; a clean tree must pass. Keeps the include check from quietly passing everything.
#
#   tools/check_includes_selftest.sh [path/to/check_includes.sh]
set -euo pipefail

check="${1:-$(dirname "$0")/check_includes.sh}"
check="$(cd "$(dirname "$check")" && pwd)/$(basename "$check")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A healthy tree: core <- ui <- game, a program over game, tests of ui that reach core through ui;
# ui wraps SDL, which its own tests may also see.
base() {
  local t="$1"
  mkdir -p "$t"/platform/core "$t"/platform/ui "$t"/game "$t"/app "$t"/tests/platform/ui
  printf '#pragma once\n#include <vector>\n' >"$t/platform/core/Object.h"
  printf '#include "platform/core/Object.h"\n' >"$t/platform/core/Object.cpp"
  printf '#pragma once\n#include "platform/core/Object.h"\n' >"$t/platform/ui/Button.h"
  printf '#include "platform/ui/Button.h"\n\n#include <SDL.h>\n' >"$t/platform/ui/Button.cpp"
  printf '#include "platform/ui/Button.h"\n' >"$t/game/Menu.cpp"
  printf '#include "game/Menu.h"\n' >"$t/app/main.cpp"
  printf '#pragma once\n#include "platform/ui/Button.h"\n' >"$t/tests/platform/ui/UiFixture.h"
  printf '#include <SDL_events.h>\n#include "tests/platform/ui/UiFixture.h"\n  #  include "platform/core/Object.h"\n' \
    >"$t/tests/platform/ui/ButtonTest.cpp"
  cat >"$t/graph.txt" <<'EOF'
# KIND TARGET DIR DEPS...
module velkor_core platform/core
module velkor_ui platform/ui velkor_core
module velkor_game game velkor_ui
program velkor app velkor_game
tests test_ui tests/platform/ui velkor_ui GTest::gtest
wraps velkor_ui SDL2
EOF
}

# name | what breaks the tree | what the check must say
cases=(
  "clean||include rules hold"
  "undeclared module|printf '#include \"platform/core/Object.h\"\n' >>game/Menu.cpp|velkor_game does not declare velkor_core"
  "platform includes the game|printf '#include \"game/Menu.h\"\n' >>platform/ui/Button.h|platform code never includes the game"
  "declared, never included|sed -i 's/^module velkor_game game velkor_ui$/& velkor_core/' graph.txt|velkor_game declares velkor_core but no file under game includes it"
  "folder that does not exist|echo 'module velkor_ads platform/ads velkor_core' >>graph.txt|velkor_ads is built from platform/ads, which does not exist"
  "folder that is no module|mkdir platform/input && echo '#pragma once' >platform/input/Keyboard.h|platform/input is not a module"
  "include from no module|printf '#include \"platform/ads/Ad.h\"\n' >>game/Menu.cpp|includes platform/ads/Ad.h from platform/ads, which is no module"
  "test reaching past its links|printf '#include \"game/Menu.h\"\n' >>tests/platform/ui/ButtonTest.cpp|test_ui is not linked with velkor_game"
  "library header outside its wrapper|printf '#include <SDL_keyboard.h>\n' >>game/Menu.cpp|game/Menu.cpp: includes SDL_keyboard.h, but SDL2 stays behind velkor_ui"
  "library nobody wraps|printf '#include <sqlite3.h>\n' >>platform/core/Object.cpp|includes sqlite3.h, but SQLite stays behind no module"
  "fixture of an unlinked module's tests|mkdir -p tests/game && printf '#include \"tests/game/MenuFixture.h\"\n' >>tests/platform/ui/UiFixture.h|test_ui is not linked with velkor_game"
)

failures=0
for c in "${cases[@]}"; do
  IFS='|' read -r name breakit expected <<<"$c"
  dir="$work/$(echo "$name" | tr -c 'a-z0-9\n' '_')"
  base "$dir"
  (cd "$dir" && eval "$breakit")
  set +e
  out="$("$check" "$dir/graph.txt" "$dir" 2>&1)"
  rc=$?
  set -e
  want_rc=1
  [ "$name" = clean ] && want_rc=0
  if [ "$rc" -ne "$want_rc" ] || ! grep -qF -- "$expected" <<<"$out"; then
    echo "FAIL: $name: exit $rc (wanted $want_rc), output:"
    sed 's/^/    /' <<<"$out"
    echo "    wanted a line containing: $expected"
    failures=$((failures + 1))
  else
    echo "ok: $name"
  fi
done
[ "$failures" -eq 0 ]
