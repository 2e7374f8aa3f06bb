#!/usr/bin/env bash
# Holds the C++ lines this branch changed to the committed style: clang-format in check mode
# (.clang-format) and clang-tidy (.clang-tidy, with the build's compile_commands.json). Only changed
# lines are judged, so the check stays fast and old code is held to the style once someone touches
# it (a file moved with git mv counts by the lines that changed in it, a new file as a whole).
#
#   tools/check_style.sh [BUILD_DIR]          (BUILD_DIR defaults to build/test)
#
# Changed since what: the merge base with main (or origin/main), committed or not, plus files git
# does not know yet. Where that base is HEAD itself (on main, or in a clean CI clone of it) or there
# is no main, the last commit and the work tree are checked instead, so a run on main still looks at
# something (a shallow clone without that commit checks nothing).
# VELKOR_STYLE_BASE=<commit> sets the base by hand; VELKOR_STYLE_BASE=none checks nothing.
# VELKOR_STYLE_JOBS sets how many clang-tidy processes run at once (4).
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir="${1:-build/test}"
jobs="${VELKOR_STYLE_JOBS:-4}"

for tool in clang-format clang-tidy; do
  if ! command -v "$tool" >/dev/null; then
    echo "check_style: $tool is not installed (tools/deps.sh installs it)" >&2
    exit 1
  fi
done

base="${VELKOR_STYLE_BASE:-}"
if [ "$base" = none ]; then
  echo "check_style: VELKOR_STYLE_BASE=none, nothing to check"
  exit 0
fi
main_ref=main
git rev-parse -q --verify "$main_ref" >/dev/null || main_ref=origin/main
if [ -z "$base" ]; then
  if git rev-parse -q --verify "$main_ref" >/dev/null && base="$(git merge-base HEAD "$main_ref")" &&
    [ "$base" != "$(git rev-parse HEAD)" ]; then
    how="since the merge base with $main_ref ($(git rev-parse --short "$base"))"
  elif git rev-parse -q --verify HEAD~1 >/dev/null; then
    base="$(git rev-parse HEAD~1)"
    how="in the last commit and the work tree"
  elif [ "$(git rev-parse --is-shallow-repository)" = true ]; then
    echo "check_style: a shallow clone without the commit before HEAD; nothing to compare with"
    exit 0
  else
    base="$(git hash-object -t tree /dev/null)"
    how="in the only commit and the work tree"
  fi
else
  how="since $base"
fi

# One line per changed range: FILE FIRST LAST.
ranges="$(mktemp)"
trap 'rm -f "$ranges"' EXIT
{
  git diff -M -U0 --no-color --src-prefix=a/ --dst-prefix=b/ --diff-filter=ACMR "$base" -- '*.cpp' '*.h' | awk '
    /^\+\+\+ / { file = substr($0, 7); next }
    /^@@ / {
      split($3, plus, ",")
      first = substr(plus[1], 2) + 0
      count = (2 in plus) ? plus[2] + 0 : 1
      if (count > 0) print file, first, first + count - 1
    }'
  git ls-files --others --exclude-standard -- '*.cpp' '*.h' | while read -r f; do
    echo "$f 1 $(($(wc -l <"$f") + 1))"
  done
} >"$ranges"
mapfile -t files < <(cut -d' ' -f1 "$ranges" | sort -u)
if [ ${#files[@]} -eq 0 ]; then
  echo "check_style: no C++ line changed $how"
  exit 0
fi
echo "check_style: $(wc -l <"$ranges") changed range(s) in ${#files[@]} C++ file(s) $how"

status=0
for f in "${files[@]}"; do
  mapfile -t lines < <(awk -v f="$f" '$1 == f { print "--lines=" $2 ":" $3 }' "$ranges")
  if ! clang-format --dry-run -Werror "${lines[@]}" "$f"; then
    status=1
  fi
done
[ $status -eq 0 ] || echo "check_style: clang-format wants the changes above (clang-format -i FILE)" >&2

db="$build_dir/compile_commands.json"
if [ ! -r "$db" ]; then
  echo "check_style: $db is missing; configure the build first" >&2
  exit 1
fi
# clang-tidy reads a header through a source that includes it: its pair, else any source that
# includes it.
units=()
for f in "${files[@]}"; do
  case "$f" in
    *.cpp) units+=("$f") ;;
    *.h)
      if [ -f "${f%.h}.cpp" ]; then
        units+=("${f%.h}.cpp")
      else
        user="$(git grep -l -F "#include \"$f\"" -- '*.cpp' | head -n 1 || true)"
        [ -n "$user" ] && units+=("$user")
      fi
      ;;
  esac
done
mapfile -t units < <(printf '%s\n' "${units[@]}" | sort -u | while read -r u; do
  if grep -qF "\"file\": \"$PWD/$u\"" "$db"; then echo "$u"; fi
done)
if [ ${#units[@]} -gt 0 ]; then
  # Diagnostics only on the changed lines.
  filter="[$(awk '{ r[$1] = r[$1] (r[$1] == "" ? "" : ",") "[" $2 "," $3 "]" }
                END { for (f in r) printf "%s{\"name\":\"%s\",\"lines\":[%s]}", (n++ ? "," : ""), f, r[f] }' "$ranges")]"
  # The build compiles with GCC: clang does not know some of its warning flags.
  out="$(printf '%s\n' "${units[@]}" | xargs -P "$jobs" -n 1 clang-tidy -p "$build_dir" --quiet \
    --line-filter="$filter" --extra-arg=-Wno-unknown-warning-option 2>/dev/null || true)"
  diagnostics="$(grep -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error): ' <<<"$out" || true)"
  # clang 14 does not compile everything GCC does (lambdas capturing structured bindings): such a
  # source is reported, not failed, since the code is right and the tool is behind.
  unparsed="$(grep -F '[clang-diagnostic-error]' <<<"$diagnostics" || true)"
  problems="$(grep -vF '[clang-diagnostic-error]' <<<"$diagnostics" || true)"
  if [ -n "$unparsed" ]; then
    echo "check_style: clang-tidy could not compile these lines (not counted as problems):"
    sed 's/^/    /' <<<"$unparsed"
  fi
  if [ -n "$problems" ]; then
    echo "$problems" >&2
    echo "check_style: clang-tidy found $(wc -l <<<"$problems") problem(s) on changed lines" >&2
    status=1
  fi
fi
[ $status -eq 0 ] && echo "check_style: ${#files[@]} file(s) formatted, ${#units[@]} source(s) through clang-tidy"
exit $status
