#!/usr/bin/env bash
# How the real game shows itself on screens of today's sizes, in full screen
# and in a window under a real window manager, switched with Alt+Enter and
# F11, and remembered between runs.
# Usage: display_test.sh CASE GAME DATA_DIR SCREEN_CHECK PLAYER
set -uo pipefail

case_name=$1
game=$2
data_dir=$3
screen_check=$4
player=$5
source "$(dirname "$0")/../support/x_session.sh"
source "$(dirname "$0")/shop_hand.sh"
begin_session display

# The picture shows in the game's window as laid out: block-exact, black
# around it, and, after PREDICATE... holds, within SECONDS.
wait_for_picture() {
  local seconds=$1
  shift
  wait_for_screen "$seconds" "$@" || fail "the screen never showed $* at ${lay_scale}x"
  shows_layout || fail "the picture is not where it belongs at ${lay_scale}x (${game_rect:-full})"
}

# Waits for the game's window to take SIZE ("WxH") and lays the picture out
# in it.
wait_for_window_size() {
  for _ in $(seq 50); do
    game_in_window
    [ "$(cut -d' ' -f3 <<<"$game_rect")x$(cut -d' ' -f4 <<<"$game_rect")" = "$1" ] && return 0
    sleep 0.1
  done
  fail "the game's window is $game_rect, not $1"
}

# ---- Full screen on screens of every size --------------------------------------

# A screen of SIZE, without a window manager: the first title page at the
# expected scale and place, every pixel a solid block and black around it,
# and a click at the picture's centre starts a game.
full_screen_on() {
  local size=$1 scale=$2 x=$3 y=$4
  start_x "$size"
  start_game
  [ "$lay_scale $lay_x $lay_y" = "$scale $x $y" ] ||
    fail "expected ${scale}x at ($x, $y) on $size, the layout says ${lay_scale}x at ($lay_x, $lay_y)"
  wait_for_picture 20 title_shown
  echo "$size: the title at ${scale}x, its corner at ($x, $y), block-exact, black around it"
  click_on 160 120
  wait_for_picture 5 day_opening
  echo "a click at the picture's centre started a day"
  wait_for_screen 5 in_play || fail "play did not begin"
  press_key Escape
  wait_for_screen 10 title_shown || fail "Escape did not leave the day"
  quit_with_escape
  echo "PASS"
}

case_screen_640x480() { full_screen_on 640x480 2 0 0; }
case_screen_1366x768() { full_screen_on 1366x768 3 203 24; }
case_screen_1920x1080() { full_screen_on 1920x1080 4 320 60; }
case_screen_3840x2160() { full_screen_on 3840x2160 9 480 0; }

# ---- A window under a window manager --------------------------------------------

# --window on a 1920x1080 desktop: a decorated window of the game's title,
# its inside 1280x960 (4x, the largest that fits), the picture filling it.
case_window_under_wm() {
  start_x 1920x1080
  start_window_manager
  run=$(make_run_dir)
  launch_game "$run" ./gizzwick --window
  wait_for_window_size 1280x960
  local extents
  extents=$(xprop -id "$game_window" _NET_FRAME_EXTENTS)
  [[ "$extents" =~ =\ [0-9]+,\ [0-9]+,\ ([1-9][0-9]*), ]] ||
    fail "the window has no frame from the window manager: $extents"
  wait_for_picture 20 title_shown
  echo "a decorated window, its inside $game_rect, a title bar of ${BASH_REMATCH[1]} pixels"
  click_on 160 120
  wait_for_picture 5 day_opening
  echo "a click at the picture's centre started a day"
  wait_for_screen 5 in_play || fail "play did not begin"
  press_key Escape
  wait_for_screen 10 title_shown || fail "Escape did not leave the day"
  quit_with_escape
  grep -qx "display = window" "$run/gizzwick.conf" 2>/dev/null &&
    fail "an option given once was written as the setting"
  echo "PASS"
}

# Alt+Enter in the middle of a day, to a window and back: the day's timer
# goes on, the picture is in its place each time, and a swing still throws.
case_switch_in_a_day() {
  start_x 1920x1080
  start_window_manager
  start_game
  start_day
  local before after
  before=$(readout timer)
  [ -n "$before" ] && [ "$before" -gt 0 ] || fail "no timer on the screen"

  press_with_alt Return
  wait_for_window_size 1280x960
  wait_for_picture 5 in_play
  after=$(readout timer)
  echo "Alt+Enter: a window, its inside $game_rect; the timer from $before to $after"
  [ -n "$after" ] && [ "$after" -lt "$before" ] || fail "the timer did not go on: $before, then $after"
  grep -qx "display = window" "$run/gizzwick.conf" || fail "the window was not remembered"

  press_with_alt Return
  wait_for_window_size 1920x1080
  wait_for_picture 5 in_play
  before=$after
  after=$(readout timer)
  echo "Alt+Enter again: full screen, $game_rect; the timer from $before to $after"
  [ -n "$after" ] && [ "$after" -lt "$before" ] || fail "the timer did not go on: $before, then $after"
  grep -qx "display = fullscreen" "$run/gizzwick.conf" || fail "full screen was not remembered"

  local outcome=gone
  for _ in $(seq 5); do
    # shellcheck disable=SC2046
    outcome=$(swing xdotool $(burst 30 9))
    [ "$outcome" = gone ] || break
  done
  echo "a swing of 30 x 9 screen pixels after the switches: $outcome"
  [ "$outcome" = sold ] || [ "$outcome" = thrown ] || fail "the swing did not throw"
  echo "PASS"
}

# F11 on the title with no window manager: the window takes the picture's
# size at once, and full screen comes back; the title goes on meanwhile.
case_switch_without_wm() {
  start_x 1920x1080
  start_game
  wait_for_picture 20 title_shown
  press_key F11
  wait_for_window_size 1280x960
  wait_for_picture 5 title_shown
  echo "F11: a window, $game_rect"
  press_key F11
  wait_for_window_size 1920x1080
  wait_for_picture 5 title_shown
  echo "F11 again: full screen, $game_rect"
  quit_with_escape
  echo "PASS"
}

# ---- Remembered, and the command line ----------------------------------------------

# The file left by a switch is read at the next start; a scale of the
# player's own is kept.
case_settings_remembered() {
  start_x 1920x1080
  start_window_manager
  run=$(make_run_dir)
  printf 'display = window\nscale = 2\n' >"$run/gizzwick.conf"
  launch_game "$run" ./gizzwick
  wait_for_window_size 640x480
  wait_for_picture 20 title_shown
  echo "display = window, scale = 2: a window of $game_rect"
  press_key F11
  wait_for_window_size 1920x1080
  wait_for_picture 5 title_shown
  quit_with_escape
  printf 'display = fullscreen\nscale = 2\n' >"$work/expected"
  grep -v '^#' "$run/gizzwick.conf" | cmp -s - "$work/expected" ||
    fail "the settings after F11: $(cat "$run/gizzwick.conf")"
  [ ! -s "$work/game.err" ] || fail "a good settings file was told about"

  launch_game "$run" ./gizzwick --window
  wait_for_window_size 640x480
  wait_for_picture 20 title_shown
  echo "full screen kept, and --window opens the kept scale: $game_rect"
  quit_with_escape
  echo "PASS"
}

# A broken file: the defaults, and one line on stderr naming the file.
case_settings_broken() {
  start_x 1920x1080
  run=$(make_run_dir)
  printf 'display = window\nscale = huge\n' >"$run/gizzwick.conf"
  launch_game "$run" ./gizzwick
  wait_for_window_size 1920x1080
  wait_for_picture 20 title_shown
  quit_with_escape
  [ "$(wc -l <"$work/game.err")" = 1 ] || fail "expected one line on stderr"
  grep -q "gizzwick.conf: line 2 is not a setting" "$work/game.err" || fail "the line does not say why"
  echo "a broken file: full screen, and: $(cat "$work/game.err")"
  echo "PASS"
}

# What the command line refuses: exit 2 with one clear line, no window.
case_options_refused() {
  start_x 1920x1080
  run=$(make_run_dir)
  local out code
  out=$(cd "$run" && ./gizzwick --fullscreeen 2>&1)
  code=$?
  [ "$code" = 2 ] || fail "an unknown option gave exit code $code: $out"
  [ "$out" = "gizzwick: unknown option \"--fullscreeen\"
$(cd "$run" && ./gizzwick --help)" ] || fail "an unknown option said: $out"
  echo "an unknown option: exit 2 and the usage"
  out=$(cd "$run" && ./gizzwick --scale 5 2>&1)
  code=$?
  [ "$code" = 2 ] || fail "a scale too big gave exit code $code: $out"
  [ "$(wc -l <<<"$out")" = 1 ] && grep -q "scale 5 (1600x1200) does not fit" <<<"$out" ||
    fail "a scale too big said: $out"
  echo "--scale 5 on 1920x1080: $out"
  [ -z "$(xdotool search --name '^Gizzwick starring Brisel$' 2>/dev/null)" ] || fail "a window was opened"
  [ ! -e "$run/gizzwick.conf" ] || fail "a refused start wrote the settings"
  echo "PASS"
}

"case_$case_name"
