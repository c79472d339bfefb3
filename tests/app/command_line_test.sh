#!/usr/bin/env bash
# The real executable's answers to its command line, without a display:
# --help and --version print on standard output and exit 0, touching
# nothing; a refused command line says why and prints the usage on standard
# error, and exits 2. None of them may start the game: without a display a
# game that started would end with 255.
# Usage: command_line_test.sh CASE GAME VERSION
set -uo pipefail

case_name=$1
game=$2
version=$3

source "$(dirname "$0")/../support/x_session.sh"
begin_session command-line

# Runs the game with the words given, from an empty working folder, with an
# empty HOME and nothing else of the caller's environment: no DISPLAY, no
# XDG folders. Sets code, and out and err to what it printed on each
# stream; fails when it left anything in the working folder or HOME.
run_game() {
  mkdir -p "$work/here" "$work/home"
  (cd "$work/here" && exec env -i PATH=/usr/bin:/bin HOME="$work/home" "$game" "$@") \
    >"$work/out" 2>"$work/err"
  code=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
  [ -z "$(find "$work/here" "$work/home" -mindepth 1)" ] ||
    fail "'gizzwick $*' left files behind: $(find "$work/here" "$work/home" -mindepth 1)"
}

# The usage as --help prints it, for the other cases to compare with.
usage_text() {
  run_game --help
  [ "$code" = 0 ] || fail "--help gave exit code $code: $err"
  usage=$out
}

case_help() {
  usage_text
  [ -z "$err" ] || fail "--help said on standard error: $err"
  [ "$(head -1 <<<"$usage")" = "usage: gizzwick [--window | --fullscreen] [--scale N]" ] ||
    fail "--help does not start with the synopsis: $usage"
  local option
  for option in --window --fullscreen "--scale N" "-h, --help" --version "gizzwick(6)"; do
    grep -qF -- "$option" <<<"$usage" || fail "--help does not mention $option: $usage"
  done
  # -h is the same request, and a request for help is answered whatever the
  # options before or after it.
  local words
  for words in "-h" "--window --scale 3 --fullscreen --help" "--help --bogus" "--scale=2 -h"; do
    # shellcheck disable=SC2086
    run_game $words
    [ "$code" = 0 ] && [ "$out" = "$usage" ] && [ -z "$err" ] ||
      fail "'gizzwick $words' gave $code, stdout: $out, stderr: $err"
  done
  echo "PASS"
}

case_version() {
  run_game --version
  [ "$code" = 0 ] || fail "--version gave exit code $code: $err"
  [ "$out" = "gizzwick $version" ] || fail "--version printed '$out', not 'gizzwick $version'"
  [ "$(wc -l <"$work/out")" = 1 ] || fail "--version printed more than one line"
  [ -z "$err" ] || fail "--version said on standard error: $err"
  run_game --fullscreen --version --bogus
  [ "$code" = 0 ] && [ "$out" = "gizzwick $version" ] || fail "a later word spoilt --version: $out $err"
  echo "PASS"
}

# Each refused command line: the problem in one line, the usage after it,
# on standard error only, and exit code 2.
case_refused() {
  usage_text
  local problem
  while IFS='|' read -r words problem; do
    # shellcheck disable=SC2086
    run_game $words
    [ "$code" = 2 ] || fail "'gizzwick $words' gave exit code $code, not 2: $err"
    [ -z "$out" ] || fail "'gizzwick $words' printed on standard output: $out"
    [ "$err" = "gizzwick: $problem
$usage" ] || fail "'gizzwick $words' said: $err"
    echo "'gizzwick $words': $problem"
  done <<'EOF'
--fullscreeen|unknown option "--fullscreeen"
--window extra|unknown option "extra"
-v|unknown option "-v"
--scale|--scale needs a whole number of 1 or more
--scale 0 --help|--scale needs a whole number of 1 or more, not "0"
--scale=two|--scale needs a whole number of 1 or more, not "two"
EOF
  echo "PASS"
}

# A text that cannot be written is not a success.
case_full_output() {
  local request
  for request in --help --version; do
    env -i PATH=/usr/bin:/bin HOME="$work/home" "$game" "$request" >/dev/full 2>"$work/err"
    code=$?
    [ "$code" = 1 ] || fail "'gizzwick $request' into a full device gave exit code $code, not 1"
  done
  echo "PASS"
}

"case_$case_name"
