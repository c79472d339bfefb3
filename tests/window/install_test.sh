#!/usr/bin/env bash
# The game installed as a desktop game, and a build's run folder, each started
# from a working folder that has nothing to do with it: it must find its data,
# reach the title, and keep "hi.dat" in the player's data folder (installed)
# or beside its data (a build), writing nowhere else.
# Usage: install_test.sh CASE BUILD_DIR GAME DATA_DIR SCREEN_CHECK
set -uo pipefail

case_name=$1
build_dir=$2
game=$3
data_dir=$4
screen_check=$5

source "$(dirname "$0")/../support/x_session.sh"
begin_session install

# Installs the build into a fresh prefix; sets prefix.
install_into_prefix() {
  prefix=$work/prefix
  cmake --install "$build_dir" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    fail "the install failed: $(cat "$work/install.log")"
  [ -x "$prefix/bin/gizzwick" ] || fail "no executable in $prefix/bin"
}

# Every file under the folder with its checksum, to see that a run changed
# nothing there.
fingerprint() { (cd "$1" && find . -print0 | sort -z | xargs -0 md5sum 2>/dev/null; find . | sort); }

# Starts the executable from an empty working folder of its own, with the
# environment given as env's words (any -u NAME before the NAME=VALUE ones),
# shows the title and quits with Escape. The working folder must stay empty.
play_to_the_title_and_quit() {
  local exe=$1
  shift
  local elsewhere=$work/elsewhere
  mkdir -p "$elsewhere"
  launch_game "$elsewhere" env "$@" "$exe"
  # A game that cannot start is not waited for.
  title_or_gone() { ! kill -0 "$game_pid" 2>/dev/null || title_shown; }
  wait_for_screen 20 title_or_gone && title_shown || fail "the title never appeared"
  quit_with_escape
  [ -z "$(ls -A "$elsewhere")" ] || fail "the game wrote into its working folder: $(ls -A "$elsewhere")"
}

saved_table_in() {
  [ "$(stat -c %s "$1/hi.dat" 2>/dev/null)" = 35 ] || fail "no 35-byte hi.dat in $1: $(ls -A "$1" 2>&1)"
}

# The installed game under a player's HOME, or under XDG_DATA_HOME when the
# case sets it.
installed_game_keeps_scores_in() {
  local folder=$1
  shift
  install_into_prefix
  fingerprint "$prefix" >"$work/prefix.before"
  start_x
  mkdir -p "$work/home"
  play_to_the_title_and_quit "$prefix/bin/gizzwick" "$@" HOME="$work/home"
  saved_table_in "$folder"
  fingerprint "$prefix" >"$work/prefix.after"
  cmp -s "$work/prefix.before" "$work/prefix.after" || fail "the game changed the installed files"
  [ "$(find "$work/home" -type f)" = "$folder/hi.dat" ] ||
    fail "other files in HOME: $(find "$work/home" -type f)"
}

case_installed_home() {
  installed_game_keeps_scores_in "$work/home/.local/share/gizzwick" -u XDG_DATA_HOME
  echo "PASS"
}

case_installed_xdg() {
  installed_game_keeps_scores_in "$work/home/xdg/gizzwick" XDG_DATA_HOME="$work/home/xdg"
  echo "PASS"
}

# A player's data folder that cannot be made: the game plays on and says once
# why the scores are not kept.
case_installed_no_score_folder() {
  install_into_prefix
  start_x
  : >"$work/not-a-folder"
  play_to_the_title_and_quit "$prefix/bin/gizzwick" -u XDG_DATA_HOME HOME="$work/not-a-folder"
  local expected="Gizzwick: cannot make $work/not-a-folder/.local/share/gizzwick (Not a directory);"
  expected+=" the high scores will not be saved"
  [ "$(game_said)" = "$expected" ] || fail "expected one line: $expected"
  play_to_the_title_and_quit "$prefix/bin/gizzwick" -u XDG_DATA_HOME -u HOME
  expected="Gizzwick: no folder for the high scores (HOME is not set);"
  expected+=" the high scores will not be saved"
  [ "$(game_said)" = "$expected" ] || fail "expected one line: $expected"
  echo "PASS"
}

# An executable with no data anywhere it looks says where it looked.
case_no_data() {
  install_into_prefix
  mkdir -p "$work/lone/bin"
  cp "$prefix/bin/gizzwick" "$work/lone/bin/"
  local out code
  out=$(cd "$work" && env -u DISPLAY HOME="$work/home" "$work/lone/bin/gizzwick" 2>&1)
  code=$?
  [ "$code" = 255 ] || fail "expected exit code 255, got $code: $out"
  local looked="$work/lone/bin, $work/lone/share/gizzwick and "
  grep -qF "Error running Gizzwick: cannot find the data files; looked in $looked" <<<"$out" ||
    fail "unexpected message: $out"
  [ ! -e "$work/home" ] || fail "a game that cannot start made the player's folder"
  echo "PASS"
}

# A build's run folder (a copy, so that the build's own hi.dat is left
# alone) started from elsewhere plays from its own folder and keeps hi.dat
# there.
case_run_folder_from_elsewhere() {
  local run
  run=$(make_run_dir)
  start_x
  mkdir -p "$work/home"
  play_to_the_title_and_quit "$run/gizzwick" HOME="$work/home" XDG_DATA_HOME="$work/home/xdg"
  saved_table_in "$run"
  [ -z "$(find "$work/home" -type f)" ] || fail "files in HOME: $(find "$work/home" -type f)"
  echo "PASS"
}

"case_$case_name"
