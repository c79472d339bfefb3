#!/usr/bin/env bash
# The game installed as a desktop game, and a build's run folder, each started
# from a working folder that has nothing to do with it: it must find its data,
# reach the title, and keep "hi.dat" in the player's data folder (installed)
# or beside its data (a build), writing nowhere else.
#
# Nothing the machine has installed, and nothing of the caller's own folders,
# may decide the outcome: the game may be installed under /usr/local too, the
# caller may have a HOME with the game's settings in it, XDG folders of its
# own, a DESTDIR, another cmake first in its PATH. So the build is installed
# with the cmake that configured it into a prefix of the test's own, every
# file the install names must lie in that prefix, and the game runs with
# none of the caller's environment: only what each case gives it, and a
# PATH of the system's own folders. A game that played from other data than
# the prefix's is caught by its working folder, which the game changes into
# its data folder.
# Usage: install_test.sh CASE BUILD_DIR GAME DATA_DIR SCREEN_CHECK CMAKE VERSION
#                        LONE_GAME LONE_DATA
#   CMAKE       the cmake that configured the build
#   VERSION     the version the build was made as
#   LONE_GAME   the game built for a prefix of the tests' own (see the no_data
#               case), whose configured data folder is LONE_DATA
set -uo pipefail

case_name=$1
build_dir=$2
game=$3
data_dir=$4
screen_check=$5
cmake=$6
version=$7
lone_game=$8
lone_data=$9

tests=$(cd "$(dirname "$0")/.." && pwd)
source "$tests/support/x_session.sh"
begin_session install

# The only PATH the game and the programs it is checked with get.
system_path=/usr/bin:/bin

# Runs COMMAND... with nothing of the caller's environment: only the system's
# PATH and the NAME=VALUE words given before it.
clean_env() { env -i PATH="$system_path" "$@"; }

# Installs the build into a fresh prefix; sets prefix. Every file the install
# names lies under it, and the data there is the build's.
install_into_prefix() {
  prefix=$work/prefix
  env -u DESTDIR "$cmake" --install "$build_dir" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    fail "the install failed: $(cat "$work/install.log")"
  [ -x "$prefix/bin/gizzwick" ] || fail "no executable in $prefix/bin"
  local outside
  outside=$(sed -n 's/^-- \(Installing\|Up-to-date\): //p' "$work/install.log" | grep -v "^$prefix/")
  [ -z "$outside" ] || fail "the install wrote outside its prefix: $outside"
  local folder
  for folder in bg cursor font music sound sprites; do
    diff -r "$data_dir/$folder" "$prefix/share/gizzwick/$folder" >/dev/null ||
      fail "the installed $folder is not the build's"
  done
}

# Every file under the folder with its checksum, to see that a run changed
# nothing there.
fingerprint() { (cd "$1" && find . -print0 | sort -z | xargs -0 md5sum 2>/dev/null; find . | sort); }

# Starts the executable EXE from an empty working folder of its own, with
# the X display and only the environment given as NAME=VALUE words, shows
# the title and quits with Escape. The game must play from the folder DATA
# and leave the working folder empty.
play_to_the_title_and_quit() {
  local exe=$1 data=$2
  shift 2
  local elsewhere=$work/elsewhere
  mkdir -p "$elsewhere"
  launch_game "$elsewhere" env -i PATH="$system_path" DISPLAY="$DISPLAY" "$@" "$exe"
  # A game that cannot start is not waited for.
  title_or_gone() { ! kill -0 "$game_pid" 2>/dev/null || title_shown; }
  wait_for_screen 20 title_or_gone && title_shown || fail "the title never appeared"
  local playing_in
  playing_in=$(readlink "/proc/$game_pid/cwd")
  [ "$playing_in" = "$data" ] || fail "the game plays from $playing_in, not $data"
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
  play_to_the_title_and_quit "$prefix/bin/gizzwick" "$prefix/share/gizzwick" "$@" HOME="$work/home"
  saved_table_in "$folder"
  fingerprint "$prefix" >"$work/prefix.after"
  cmp -s "$work/prefix.before" "$work/prefix.after" || fail "the game changed the installed files"
  [ "$(find "$work/home" -type f)" = "$folder/hi.dat" ] ||
    fail "other files in HOME: $(find "$work/home" -type f)"
}

case_installed_home() {
  installed_game_keeps_scores_in "$work/home/.local/share/gizzwick"
  echo "PASS"
}

case_installed_xdg() {
  installed_game_keeps_scores_in "$work/home/xdg/gizzwick" XDG_DATA_HOME="$work/home/xdg" \
    XDG_CONFIG_HOME="$work/home/xdg-config"
  echo "PASS"
}

# A player's data folder that cannot be made: the game plays on and says once
# why the scores are not kept.
case_installed_no_score_folder() {
  install_into_prefix
  start_x
  : >"$work/not-a-folder"
  play_to_the_title_and_quit "$prefix/bin/gizzwick" "$prefix/share/gizzwick" \
    HOME="$work/not-a-folder"
  local expected="Gizzwick: cannot make $work/not-a-folder/.local/share/gizzwick (Not a directory);"
  expected+=" the high scores will not be saved"
  [ "$(game_said)" = "$expected" ] || fail "expected one line: $expected"
  play_to_the_title_and_quit "$prefix/bin/gizzwick" "$prefix/share/gizzwick"
  expected="Gizzwick: no folder for the high scores (HOME is not set);"
  expected+=" the high scores will not be saved"
  [ "$(game_said)" = "$expected" ] || fail "expected one line: $expected"
  echo "PASS"
}

# An executable with no data anywhere it looks says where it looked. The
# last place it looks is the data folder of the prefix it was built for:
# for the game as built, the machine's own (/usr/local by default), which
# holds the data whenever the game is installed there. So this case runs the
# same program built for a prefix the tests own, which nothing installs
# into, and the message must name exactly that folder.
case_no_data() {
  [ ! -e "$lone_data" ] || fail "$lone_data, where nothing is installed, exists"
  mkdir -p "$work/lone/bin"
  cp "$lone_game" "$work/lone/bin/gizzwick"
  local out code
  out=$(cd "$work" && clean_env HOME="$work/home" "$work/lone/bin/gizzwick" 2>&1)
  code=$?
  [ "$code" = 255 ] || fail "expected exit code 255, got $code: $out"
  local looked="$work/lone/bin, $work/lone/share/gizzwick and $lone_data"
  [ "$out" = "Error running Gizzwick: cannot find the data files; looked in $looked" ] ||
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
  play_to_the_title_and_quit "$run/gizzwick" "$run" HOME="$work/home" \
    XDG_DATA_HOME="$work/home/xdg" XDG_CONFIG_HOME="$work/home/xdg-config"
  saved_table_in "$run"
  [ -z "$(find "$work/home" -type f)" ] || fail "files in HOME: $(find "$work/home" -type f)"
  echo "PASS"
}

# The manual page lies where man looks in the prefix, renders without a
# warning and agrees with the installed executable; the executable and the
# metainfo give the build's version.
case_installed_manual() {
  install_into_prefix
  local page=$prefix/share/man/man6/gizzwick.6
  [ -f "$page" ] || fail "no manual page in $prefix/share/man/man6: $(ls -R "$prefix/share/man" 2>&1)"
  local found
  found=$(clean_env MANPATH="$prefix/share/man" man -w gizzwick 2>&1)
  [ "$found" = "$page" ] || fail "man with the prefix's MANPATH finds '$found', not $page"
  "$tests/desktop/man_page_test.sh" "$page" "$prefix/bin/gizzwick" >"$work/man.out" ||
    fail "the installed page: $(cat "$work/man.out")"
  local said
  said=$(clean_env HOME="$work/home" "$prefix/bin/gizzwick" --version)
  [ "$said" = "gizzwick $version" ] || fail "the installed game says '$said', not 'gizzwick $version'"
  grep -qF "<release version=\"$version\"" "$prefix"/share/metainfo/*.metainfo.xml ||
    fail "the metainfo's release is not $version: $(grep release "$prefix"/share/metainfo/*.xml)"
  [ ! -e "$work/home" ] || fail "--version made the player's folder"
  echo "PASS"
}

"case_$case_name"
