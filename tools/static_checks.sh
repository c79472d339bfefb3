#!/usr/bin/env bash
# Runs clang-tidy and cppcheck over our own sources with the compile flags of
# the build in the given folder (its compile_commands.json). Any finding of
# either fails; each prints how long it took.
#   tools/static_checks.sh build
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?name the build folder}
[ -f "$build/compile_commands.json" ] || {
  echo "static_checks: no $build/compile_commands.json; configure the build first" >&2
  exit 2
}
log=$(mktemp)
trap 'rm -f "$log"' EXIT

# clang-tidy, with the checks .clang-tidy chooses, over the game, the platform
# layers and the baker, and over every header of ours they include; the
# library's and the system's headers are not ours to fix. Not tests/: each
# test file parses the whole of gtest and gmock, which would take longer than
# all the rest together, for code that is not shipped.
folders="app audio data day gfx platform scores screens stage tools"
start=$SECONDS
if ! find $folders -name '*.cpp' -print0 |
  xargs -0 -n1 -P"$(nproc)" clang-tidy -p "$build" --quiet \
    --header-filter="^$PWD/(${folders// /|})/" 2>"$log"; then
  grep -v 'warnings\? generated\.$' "$log" >&2 || true
  echo "clang-tidy: the findings above fail the run" >&2
  exit 1
fi
echo "clang-tidy: clean in $((SECONDS - start)) s"

# cppcheck over everything the build compiles, tests included: it is quick,
# and it knows gtest's macros. Allegro's headers are on no include path of
# ours, so it never reads them. missingReturn is off because this version
# misses [[noreturn]] on a member (every recipe of the baker ends in
# line.fail()); clang-tidy checks the same through the compiler's
# return-type warning, which understands it.
start=$SECONDS
mkdir -p "$build/cppcheck"
cppcheck --project="$build/compile_commands.json" --cppcheck-build-dir="$build/cppcheck" \
  --std=c++17 --library=posix --library=googletest \
  --enable=warning,performance,portability --suppress=missingReturn --inline-suppr \
  --error-exitcode=1 --quiet -j"$(nproc)" --template='{file}:{line}: {severity}: {message} [{id}]'
echo "cppcheck: clean in $((SECONDS - start)) s"
