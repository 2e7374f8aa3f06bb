#!/usr/bin/env bash
# Checks the #include lines of the source tree against the module graph CMake declares.
#
#   tools/check_includes.sh GRAPH SOURCE_DIR
#
# GRAPH is the file CMake writes at configure time (build/<config>/module_graph.txt), one target a
# line: KIND TARGET DIR [DEPS...]. The rules:
#   - module, program: the targets a file under DIR includes (platform/<m>/..., game/...) are
#     exactly the DEPS: no include of an undeclared module, no declared module left unused;
#   - tests (and bench): a test program may include its DEPS and everything they depend on, and the
#     fixtures of those modules' tests (tests/platform/<m>/..., tests/game/...);
#   - platform/ never includes game/;
#   - a back-end library's headers (SDL, GL, Bullet, Recast/Detour, SQLite) appear only in the
#     modules that wrap it (graph lines: wraps TARGET LIBRARY) and in those modules' own tests;
#   - every folder under platform/ is a module, and every declared folder exists.
# Prints one line per broken rule and exits 1 when there is any; 0 and a short summary otherwise.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 GRAPH SOURCE_DIR" >&2
  exit 2
fi
graph="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
cd "$2"
if [ ! -r "$graph" ]; then
  echo "$0: cannot read the module graph $graph (configure with CMake first)" >&2
  exit 2
fi

dirs=()
missing=()
while read -r kind target dir _; do
  case "$kind" in '' | '#'* | wraps) continue ;; esac
  if [ -d "$dir" ]; then
    dirs+=("$dir")
  else
    missing+=("$target $dir")
  fi
done <"$graph"
[ -d platform ] && dirs+=(platform)

{
  for m in "${missing[@]+"${missing[@]}"}"; do
    echo "MISSING $m"
  done
  for d in platform/*/; do
    [ -d "$d" ] && echo "FOLDER ${d%/}"
  done
  if [ ${#dirs[@]} -gt 0 ]; then
    find "${dirs[@]}" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' -o -name '*.inl' \) \
      -print0 | sort -zu | xargs -0 -r grep -HE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' || true
  fi
} | awk -v graph="$graph" '
function ownerOf(path,    best, bestLen, t) {
  best = ""; bestLen = 0
  for (t in dirOf) {
    if ((path == dirOf[t] || index(path, dirOf[t] "/") == 1) && length(dirOf[t]) > bestLen) {
      best = t; bestLen = length(dirOf[t])
    }
  }
  return best
}
# The module an include names: platform/<m>/... and tests/platform/<m>/... are module <m>,
# game/... and tests/game/... the game. "" for anything else (system and library headers).
function moduleOf(inc,    parts, n, d) {
  n = split(inc, parts, "/")
  if (parts[1] == "tests" && n > 1) { inc = substr(inc, 7); n = split(inc, parts, "/") }
  if (parts[1] == "game" && n > 1) d = "game"
  else if (parts[1] == "platform" && n > 2) d = "platform/" parts[2]
  else return ""
  if (d in moduleAt) return moduleAt[d]
  return "?" d
}
function closure(t, seen,    i, n, ds) {
  n = split(depsOf[t], ds, " ")
  for (i = 1; i <= n; i++) {
    if (!(ds[i] in seen)) { seen[ds[i]] = 1; closure(ds[i], seen) }
  }
}
# The headers of each back-end library a wraps line may name.
function backendOf(inc) {
  if (inc ~ /^SDL(_[A-Za-z0-9_]+)?\.h$/ || inc ~ /^SDL2\//) return "SDL2"
  if (inc ~ /^(GL|GLES[0-9]*|EGL|KHR)\//) return "OpenGL"
  if (inc ~ /^bt[A-Z][A-Za-z0-9_]*\.h$/ || inc ~ /^(LinearMath|BulletCollision|BulletDynamics|BulletSoftBody)\//) return "Bullet"
  if (inc ~ /^(Recast|Detour)[A-Za-z0-9_]*\.h$/ || inc ~ /^recastnavigation\//) return "RecastDetour"
  if (inc ~ /^sqlite3\.h$/) return "SQLite"
  return ""
}
function fail(msg) { print msg | "sort"; ++errors }
# One report per target and module it reaches without declaring, naming the first file and how many.
function undeclared(t, m, file, inc, why) {
  if (!((t, m) in firstFile)) { firstFile[t, m] = file ": " inc; whyOf[t, m] = why; ++pairs }
  ++count[t, m]
}
BEGIN {
  while ((getline line < graph) > 0) {
    if (line ~ /^[[:space:]]*(#|$)/) continue
    n = split(line, f, " ")
    if (f[1] == "wraps") {
      wraps[f[2], f[3]] = 1
      wrappers[f[3]] = wrappers[f[3]] (wrappers[f[3]] == "" ? "" : ", ") f[2]
      continue
    }
    kindOf[f[2]] = f[1]; dirOf[f[2]] = f[3]
    deps = ""
    for (i = 4; i <= n; i++) deps = deps (deps == "" ? "" : " ") f[i]
    depsOf[f[2]] = deps
    if (f[1] == "module") moduleAt[f[3]] = f[2]
  }
  for (t in depsOf) {
    n = split(depsOf[t], ds, " ")
    for (i = 1; i <= n; i++) declared[t, ds[i]] = 1
  }
}
/^MISSING / { absent[$2] = 1; fail($2 " is built from " $3 ", which does not exist"); next }
/^FOLDER / {
  if (!($2 in moduleAt)) fail($2 " is not a module: add a velkor_module line to CMakeLists.txt")
  next
}
{
  colon = index($0, ":")
  file = substr($0, 1, colon - 1)
  inc = substr($0, colon + 1)
  sub(/^[^<"]*[<"]/, "", inc)
  sub(/[>"].*$/, "", inc)
  ++includes
  files[file] = 1
  m = moduleOf(inc)
  if (m == "") {
    lib = backendOf(inc)
    if (lib == "") next
    t = ownerOf(file)
    if (t != "" && (t, lib) in wraps) next
    if (t != "" && kindOf[t] == "tests") {
      n = split(depsOf[t], ds, " ")
      for (i = 1; i <= n; i++) if ((ds[i], lib) in wraps) next
    }
    fail(file ": includes " inc ", but " lib " stays behind " (lib in wrappers ? wrappers[lib] : "no module"))
    next
  }
  if (substr(m, 1, 1) == "?") { fail(file ": includes " inc " from " substr(m, 2) ", which is no module"); next }
  if (index(file, "platform/") == 1 && index(inc, "game/") == 1) {
    fail(file ": includes " inc ": platform code never includes the game")
    next
  }
  t = ownerOf(file)
  if (t == "" || m == t) next
  if (kindOf[t] != "module" && kindOf[t] != "program") {
    if (!(t in reach)) { split("", seen); closure(t, seen); for (x in seen) reach[t, x] = 1; reach[t] = 1 }
    if (!((t, m) in reach)) undeclared(t, m, file, inc, "is not linked with")
  } else if ((t, m) in declared) {
    used[t, m] = 1
  } else {
    undeclared(t, m, file, inc, "does not declare")
  }
}
END {
  for (k in firstFile) {
    split(k, tm, SUBSEP)
    fail(tm[1] " " whyOf[k] " " tm[2] " but includes it in " count[k] " place(s), first " firstFile[k])
  }
  for (t in kindOf) {
    if (kindOf[t] != "module" && kindOf[t] != "program" || (t in absent)) continue
    n = split(depsOf[t], ds, " ")
    for (i = 1; i <= n; i++)
      if ((ds[i] in kindOf) && !((t, ds[i]) in used))
        fail(t " declares " ds[i] " but no file under " dirOf[t] " includes it")
  }
  close("sort")
  if (errors) { printf "%d broken include rule(s)\n", errors; exit 1 }
  nf = 0; for (x in files) ++nf
  printf "include rules hold: %d includes in %d files\n", includes, nf
}'
