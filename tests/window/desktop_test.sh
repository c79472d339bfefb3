#!/usr/bin/env bash
# The game among other windows under a real window manager: closed by it,
# paused when another window takes the focus, the pointer kept in its window
# while a game is played, and known to the desktop by its class and icon.
# Usage: desktop_test.sh CASE GAME DATA_DIR SCREEN_CHECK PLAYER DESKTOP_ENTRY
set -uo pipefail

case_name=$1
game=$2
data_dir=$3
screen_check=$4
player=$5
desktop_entry=$6
source "$(dirname "$0")/../support/x_session.sh"
source "$(dirname "$0")/shop_hand.sh"
begin_session desktop

# The game in a window at 2x on a 1280x1024 desktop with a window manager,
# with a table of its own whose every score is below zero.
start_in_window() {
  start_x 1280x1024
  start_window_manager
  run=$(make_run_dir)
  write_low_table "$run/hi.dat"
  cp "$run/hi.dat" "$work/table.before"
  launch_game "$run" ./gizzwick --window --scale 2
  window_placed
}

# Waits until the window manager has shown the game's window where it
# stays, and lays the picture out in it.
window_placed() {
  local last=""
  for _ in $(seq 50); do
    game_in_window
    if xwininfo -id "$game_window" | grep -q IsViewable && [ "$game_rect" = "$last" ]; then
      return 0
    fi
    last=$game_rect
    sleep 0.2
  done
  fail "the game's window never settled: $game_rect"
}

# The game ends with 0 within a second of the close, and the table is saved
# whole: the one it read, since the day under way is not over.
closes_within_a_second() {
  local how=$1
  wait_exit "$game_pid" 1
  [ "$exit_code" = 0 ] || fail "$how: the game did not end with 0 within a second: $exit_code"
  echo "$how: ended with 0 after $exit_ms ms"
  cmp -s "$run/hi.dat" "$work/table.before" || fail "$how: the table was not kept as it was read"
  [ -z "$(game_said)" ] || fail "$how: the game said: $(game_said)"
}

# The window manager's Alt+F4 in the middle of a day.
case_close_alt_f4_in_a_day() {
  start_in_window
  start_day
  xdotool key alt+F4
  closes_within_a_second "Alt+F4 in a day"
  echo "PASS"
}

# The close button's request (the window manager's close of the window) on
# the title, and in full screen during the pause.
case_close_button() {
  start_in_window
  wait_for_screen 20 title_shown || fail "the title never appeared"
  wmctrl -c "Gizzwick starring Brisel"
  closes_within_a_second "the close on the title"

  launch_game "$run" ./gizzwick --fullscreen
  game_fills_screen
  start_day
  press_key p
  wait_for_screen 5 paused || fail "P did not pause"
  wmctrl -l | grep -q "Gizzwick starring Brisel$" || fail "full screen is not a managed window"
  wmctrl -c "Gizzwick starring Brisel"
  closes_within_a_second "the close in full screen, paused"
  echo "PASS"
}

# Another window raised during a day: "Pause!", and the day's timer loses
# nothing meanwhile; back in the game's window, P plays on.
case_focus_lost_in_a_day() {
  start_in_window
  start_day
  local before after
  before=$(readout timer)
  [ -n "$before" ] && [ "$before" -gt 0 ] || fail "no timer on the screen"
  xmessage -geometry +0+0 "another program" &
  wait_for_screen 5 paused || fail "another window took the focus and the day did not pause"
  echo "another window raised: Pause!"
  sleep 2
  wmctrl -a "Gizzwick starring Brisel"
  sleep 0.3
  paused || fail "the focus coming back ended the pause by itself"
  press_key p
  wait_for_screen 5 in_play || fail "P did not play on"
  after=$(readout timer)
  echo "back in the game, P: play again, the timer at $after after $before before the pause"
  [ -n "$after" ] && [ $((before - after)) -ge 0 ] && [ $((before - after)) -lt 150 ] ||
    fail "the timer ran while paused: $before, then $after"
  sleep 0.5
  paused && fail "the held P paused again"
  quit_from_a_day
  echo "PASS"
}

# Full screen is a window the window manager knows: Alt+Tab goes from a
# day to another program, and the day pauses; back with Alt+Tab, P plays on.
case_alt_tab_from_full_screen() {
  start_x 1280x1024
  start_window_manager
  xmessage -geometry +0+0 "another program" &
  run=$(make_run_dir)
  launch_game "$run" ./gizzwick --fullscreen
  start_day
  press_with_alt Tab
  wait_for_screen 5 paused || fail "Alt+Tab to another program did not pause the day"
  [ "$(xdotool getwindowfocus)" != "$(xdotool search --name '^Gizzwick starring Brisel$' | head -1)" ] ||
    fail "the game kept the focus"
  echo "Alt+Tab away from a day in full screen: another program has the focus, the game shows Pause!"
  press_with_alt Tab
  sleep 0.3
  press_key p
  wait_for_screen 5 in_play || fail "back with Alt+Tab, P did not play on"
  echo "Alt+Tab back, P: play again"
  quit_from_a_day
  echo "PASS"
}

# Escape to the title, Escape again to quit.
quit_from_a_day() {
  press_key Escape
  wait_for_screen 10 title_shown || fail "Escape did not leave the day"
  quit_with_escape
}

# Where the pointer is on the screen: "X Y".
pointer_at() {
  local location
  location=$(xdotool getmouselocation --shell)
  echo "$(sed -n 's/^X=//p' <<<"$location") $(sed -n 's/^Y=//p' <<<"$location")"
}

# Whether screen pixel (X, Y) lies inside the game's window.
in_window() {
  local gx gy gw gh
  read -r gx gy gw gh <<<"$game_rect"
  [ "$1" -ge "$gx" ] && [ "$1" -lt $((gx + gw)) ] && [ "$2" -ge "$gy" ] && [ "$2" -lt $((gy + gh)) ]
}

# Moves the pointer towards the screen's far corner from the window, in the
# small steps of a hand, and prints where it ends.
carry_pointer_out() {
  local gx gy gw gh tx ty
  read -r gx gy gw gh <<<"$game_rect"
  tx=$((gx > x_width - gx - gw ? 2 : x_width - 3))
  ty=$((gy > x_height - gy - gh ? 2 : x_height - 3))
  for _ in $(seq 40); do
    xdotool mousemove_relative -- $(((tx - gx - gw / 2) / 20)) $(((ty - gy - gh / 2) / 20))
    sleep 0.01
  done
  pointer_at
}

# In a day the pointer stays in the window however far the hand goes; on
# the title and paused it leaves it freely.
case_pointer_kept_in_window() {
  start_in_window
  wait_for_screen 20 title_shown || fail "the title never appeared"
  local x y
  xdotool mousemove "$(at_x 160)" "$(at_y 120)"
  read -r x y <<<"$(carry_pointer_out)"
  in_window "$x" "$y" && fail "on the title the pointer could not leave the window: ($x, $y) in $game_rect"
  echo "on the title the pointer left the window for ($x, $y)"
  start_day
  read -r x y <<<"$(carry_pointer_out)"
  in_window "$x" "$y" || fail "in a day the pointer left the window for ($x, $y), the window $game_rect"
  echo "in a day it stayed in the window at ($x, $y)"
  press_key p
  wait_for_screen 5 paused || fail "P did not pause"
  read -r x y <<<"$(carry_pointer_out)"
  in_window "$x" "$y" && fail "paused the pointer could not leave the window: ($x, $y)"
  echo "paused it left the window for ($x, $y)"
  xdotool mousemove "$(at_x 160)" "$(at_y 120)"
  press_key p
  wait_for_screen 5 in_play || fail "P did not play on"
  xmessage -geometry +0+0 "another program" &
  wait_for_screen 5 paused || fail "another window took the focus and the day did not pause"
  read -r x y <<<"$(carry_pointer_out)"
  in_window "$x" "$y" && fail "with the focus gone the pointer could not leave the window: ($x, $y)"
  echo "with the focus on another window it left for ($x, $y)"
  echo "PASS"
}

# The window's class is the desktop entry's StartupWMClass, and it carries
# the game's icon at five sizes, in a window and full screen alike.
case_identity() {
  local class expected icons
  expected=$(sed -n 's/^StartupWMClass=//p' "$desktop_entry")
  [ -n "$expected" ] || fail "the desktop entry has no StartupWMClass"
  start_in_window
  class=$(xprop -id "$game_window" WM_CLASS)
  [[ "$class" == *"\"$expected\"" ]] || fail "the window's class is $class, the entry says $expected"
  echo "in a window: $class, as the entry's StartupWMClass=$expected"
  icons=$(xprop -id "$game_window" _NET_WM_ICON | grep -o "Icon ([0-9]* x [0-9]*)" | xargs)
  [ "$icons" = "Icon (16 x 16) Icon (32 x 32) Icon (48 x 48) Icon (64 x 64) Icon (128 x 128)" ] ||
    fail "the window's icons are: $icons"
  echo "its icons: $icons"
  wmctrl -l | grep -q "Gizzwick starring Brisel$" || fail "the window manager does not list the window"
  press_key F11
  for _ in $(seq 50); do
    xprop -id "$game_window" _NET_WM_STATE | grep -q FULLSCREEN && break
    sleep 0.1
  done
  xprop -id "$game_window" _NET_WM_STATE | grep -q FULLSCREEN || fail "F11 did not go full screen"
  wmctrl -l | grep -q "Gizzwick starring Brisel$" || fail "full screen is not a managed window"
  echo "full screen: still a window the window manager lists"
  quit_with_escape
  echo "PASS"
}

"case_$case_name"
