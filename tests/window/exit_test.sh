#!/usr/bin/env bash
# The ways the real game ends other than Escape: started with no display, its
# X server gone under it, and the signals that stop a program. Each case
# starts its own virtual X server and runs the built game in a fresh run
# folder; the exit times it measures are printed with the result.
# Usage: exit_test.sh CASE GAME DATA_DIR SCREEN_CHECK [HELD_GAME]
# HELD_GAME, for the cases that lose the X server during the start-up, is
# the game built to stop at a step of it (held_start.cpp).
set -uo pipefail

case_name=$1
game=$2
data_dir=$3
screen_check=$4
held_game=${5:-}
source "$(dirname "$0")/../support/x_session.sh"
begin_session exit

# The game on its title, its start-up over.
start_on_title() {
  start_x
  route_sound_to_file
  start_game
  wait_for_screen 15 title_shown || fail "the title never appeared"
}

# The game in day 1, two seconds after its opening: a click on the title
# starts it.
start_in_a_day() {
  start_on_title
  click_at 320 400
  wait_for_screen 5 day_opening || fail "a click did not open day 1"
  sleep 2
}

# Kills process $1 with signal $2 and waits at most $3 seconds for the game
# to end. Sets exit_ms to the time from the signal to the end, and code to
# the game's exit code, or 'timeout'.
stop_and_time() {
  kill -s "$2" "$1"
  wait_exit "$game_pid" "$3"
  code=$exit_code
}

# hi.dat holds the whole table, five entries of a 4-byte score and a 3-letter
# name: the default one of a fresh run, topped by $5000. No temporary file of
# the save is left beside it.
expect_table_saved() {
  [ -e "$run/hi.dat" ] || fail "hi.dat was not written"
  local size
  size=$(stat -c %s "$run/hi.dat")
  [ "$size" = 35 ] || fail "hi.dat holds $size bytes, not the 35 of the table"
  [ "$(od -An -tu4 -j0 -N4 "$run/hi.dat" | xargs)" = 5000 ] || fail "unexpected hi.dat"
  ! ls "$run"/hi.dat.* >/dev/null 2>&1 || fail "a temporary table was left: $(ls "$run")"
}

case_no_display() {
  local run code
  run=$(make_run_dir)
  (cd "$run" && env -u DISPLAY ./gizzwick) >"$work/game.out" 2>"$work/game.err"
  code=$?
  [ "$code" = 255 ] || fail "expected exit code 255 without a display, got $code"
  printf 'Error running Gizzwick: %s\n' \
    "Couldn't initialize a 320x240 or 640x480 graphics mode." >"$work/expected"
  cmp -s "$work/expected" "$work/game.err" || fail "stderr was: $(od -c "$work/game.err")"
  [ ! -s "$work/game.out" ] || fail "the game printed on stdout: $(cat "$work/game.out")"
  [ ! -e "$run/hi.dat" ] || fail "hi.dat was written after a failed start"
  echo "PASS"
}

# A start-up refused under X with a message longer than a line of the
# library's message box. The box grows with its longest line, 7 pixels a
# character and 32 more, up to seven tenths of the screen and 10 pixels,
# and cuts whatever is longer at its edge. Broken into lines that fit, the
# message leaves the box narrower than that, every line whole, and takes
# two lines (14 pixels each, 41 more around them).
case_long_message_whole() {
  local run box="" width height
  run=$(make_run_dir)
  rm "$run/sound/toy.wav"
  mkdir "$run/sound/toy.wav"
  start_x
  launch_game "$run" ./gizzwick
  for _ in $(seq 100); do
    box=$(xdotool search --class Xmessage 2>/dev/null | head -1)
    [ -n "$box" ] && break
    sleep 0.1
  done
  [ -n "$box" ] || fail "no message box appeared"
  width=$(xwininfo -id "$box" | sed -n 's/.*Width: *//p')
  height=$(xwininfo -id "$box" | sed -n 's/.*Height: *//p')
  echo "the message box is ${width}x${height} on a ${x_width}x${x_height} screen"
  [ "$width" -lt $((x_width * 7 / 10 + 10)) ] || fail "the box is as wide as it grows: a line is cut"
  [ "$height" -ge $((41 + 14 * 2)) ] || fail "the message was not broken into lines"
  xdotool key Return
  wait_exit "$game_pid" 10
  [ "$exit_code" = 255 ] || fail "expected exit code 255, got $exit_code"
  echo "PASS"
}

# The X server ends under the game ($1: where the game is).
lost_x() {
  "start_$1"
  stop_and_time "$x_pid" TERM 2
  echo "gone ${exit_ms} ms after the X server was stopped, exit code $code"
  [ "$code" != timeout ] || fail "the game was still running 2 s after its X server ended"
  [ "$code" != 0 ] || fail "a lost display should end with a non-zero code"
  [ "$(wc -l <"$work/game.err")" = 1 ] || fail "expected one line on stderr"
  expect_table_saved
  echo "PASS"
}

case_lost_x_on_title() { lost_x on_title; }
case_lost_x_in_a_day() { lost_x in_a_day; }

# Whether process $1 is stopped.
is_stopped() { [ "$(sed 's/^.*) //' "/proc/$1/stat" 2>/dev/null | cut -c1)" = T ]; }

# The X server ends during the start-up, before any mode is set: the held
# build stops itself at step $1 (held_start.cpp), the server is stopped and
# gone, and the game, continued, finds it out at its next word with X. It
# ends at once with its one line and the lost display's code, as it does
# later in play; there is no table yet, and none is written.
lost_x_in_start_up() {
  [ -n "$held_game" ] || fail "no held build of the game given"
  local run code
  start_x
  game=$held_game
  run=$(make_run_dir)
  launch_game "$run" env GIZZWICK_HOLD_AT="$1" ./gizzwick
  for _ in $(seq 150); do
    is_stopped "$game_pid" && break
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  is_stopped "$game_pid" || fail "the game never stopped at $1"
  kill -TERM "$x_pid"
  wait_exit "$x_pid" 5
  local x_code=$exit_code
  # Continued whatever happened: a stopped game outlives the clean-up's kill.
  kill -CONT "$game_pid"
  [ "$x_code" != timeout ] || fail "the X server did not end"
  wait_exit "$game_pid" 5
  code=$exit_code
  echo "gone ${exit_ms} ms after it went on without its X server, exit code $code"
  [ "$code" != timeout ] || fail "the game was still running 5 s after it went on"
  [ "$code" = 3 ] || fail "expected the lost display's exit code 3, got $code"
  printf 'Gizzwick: lost the connection to the X display; quitting.\n' >"$work/expected"
  cmp -s "$work/expected" "$work/game.err" || fail "stderr was not the one line"
  [ ! -s "$work/game.out" ] || fail "the game printed on stdout"
  [ ! -e "$run/hi.dat" ] || fail "hi.dat was written before the table was read"
  echo "PASS"
}

case_lost_x_at_start() { lost_x_in_start_up start; }
case_lost_x_checking_pictures() { lost_x_in_start_up pictures; }

# A signal ($2) to the game ($1: where the game is) ends it within a second
# with the table saved.
quit_on_signal() {
  "start_$1"
  stop_and_time "$game_pid" "$2" 1
  echo "gone ${exit_ms} ms after SIG$2, exit code $code"
  [ "$code" != timeout ] || fail "the game was still running 1 s after SIG$2"
  local number
  number=$(kill -l "$2")
  [ "$code" = $((128 + number)) ] || fail "expected exit code $((128 + number)), got $code"
  [ ! -s "$work/game.err" ] || fail "the game printed on stderr"
  expect_table_saved
  echo "PASS"
}

# The day paused: the pause waits frame by frame for the player.
start_paused() {
  start_in_a_day
  press_key p
  wait_for_screen 5 paused || fail "P did not pause the day"
}

case_sigterm_on_title() { quit_on_signal on_title TERM; }
case_sigterm_in_a_day() { quit_on_signal in_a_day TERM; }
case_sigterm_paused() { quit_on_signal paused TERM; }
case_sigint_in_a_day() { quit_on_signal in_a_day INT; }
case_sighup_on_title() { quit_on_signal on_title HUP; }
case_sigquit_on_title() { quit_on_signal on_title QUIT; }
case_sigquit_paused() { quit_on_signal paused QUIT; }

"case_$case_name"
