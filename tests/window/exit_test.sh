#!/usr/bin/env bash
# The ways the real game ends other than Escape: started with no display.
# Each case runs the built game in a fresh run folder.
# Usage: exit_test.sh CASE GAME DATA_DIR SCREEN_CHECK
set -uo pipefail

case_name=$1
game=$2
data_dir=$3
screen_check=$4
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d /tmp/gizzwick-exit-XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  [ -s "$work/game.err" ] && echo "the game said on stderr: $(cat "$work/game.err")"
  exit 1
}

# A run folder with the six data folders, as ./play lays it out.
make_run_dir() {
  local dir=$work/run
  mkdir -p "$dir"
  for folder in bg cursor font music sound sprites; do cp -r "$data_dir/$folder" "$dir/"; done
  echo "$dir"
}

case_no_display() {
  local run code
  run=$(make_run_dir)
  (cd "$run" && env -u DISPLAY "$game") >"$work/game.out" 2>"$work/game.err"
  code=$?
  [ "$code" = 255 ] || fail "expected exit code 255 without a display, got $code"
  printf 'Error running Gizzwick: %s\n' \
    "Couldn't initialize a 320x240 or 640x480 graphics mode." >"$work/expected"
  cmp -s "$work/expected" "$work/game.err" || fail "stderr was: $(od -c "$work/game.err")"
  [ ! -s "$work/game.out" ] || fail "the game printed on stdout: $(cat "$work/game.out")"
  [ ! -e "$run/hi.dat" ] || fail "hi.dat was written after a failed start"
  echo "PASS"
}

"case_$case_name"
