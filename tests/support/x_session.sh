# The real game under a virtual X server, as the window tests and the
# performance run use it. Sourced, not run. It holds:
#  - a work folder, and at the script's end every process the script
#    started killed and the folder removed;
#  - X servers on free displays, run folders as ./play lays them out, home
#    folders whose sound device is a WAV file;
#  - keys and clicks as a person gives them;
#  - screenshots, what they show, and the waits for a screen and for the
#    game's end.
#
# The sourcing script sets, before it calls any of these:
#   game          the built game, copied into each run folder
#   data_dir      the build's run folder, for the data files
#   screen_check  the tool that reads a screenshot with the game's font and
#                 pictures
#   player        the window player (only for `play`)
# then calls `begin_session NAME` once.

x_session_tests=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# ---- The work folder and the clean-up -------------------------------------------

# Makes the work folder, $work, and sees to the clean-up at the script's end,
# however it ends: a failure, a signal or the last line.
begin_session() {
  work=$(mktemp -d "/tmp/gizzwick-$1-XXXXXX")
  trap end_session EXIT
  trap 'exit 1' INT TERM HUP
}

# The processes under process $1, children after their own children. Not
# the subshell that runs this, when it runs in one.
descendants() {
  local child
  for child in $(pgrep -P "$1"); do
    [ "$child" = "$BASHPID" ] && continue
    descendants "$child"
    echo "$child"
  done
}

# Kills every process the script started, at any depth: the games, the X
# servers, the players run in the background and whatever they started; a
# process left behind would hold a display or write into a removed folder.
end_session() {
  local doomed
  doomed=$(descendants $$)
  # shellcheck disable=SC2086
  [ -z "$doomed" ] || kill $doomed 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}

# Says what failed, with what the game printed if anything, and ends the
# script.
fail() {
  echo "FAIL: $*"
  [ -s "$work/game.out" ] && echo "the game printed: $(cat "$work/game.out")"
  [ -s "$work/game.err" ] && echo "the game said on stderr: $(cat "$work/game.err")"
  exit 1
}

# ---- X servers, run folders, homes ------------------------------------------------

# Starts a virtual X server on a free display, 640x480 unless SIZE
# ("WIDTHxHEIGHT") says otherwise; sets x_display (":N"), x_pid, x_width and
# x_height. NAME keeps its files apart from another server's. Not in a
# command substitution: that would wait for the server to end.
start_x_server() {
  local name=$1 size=${2:-640x480}
  Xvfb -displayfd 9 -screen 0 "${size}x24" -nolisten tcp 9>"$work/$name.display" \
    2>"$work/$name.xvfb.log" &
  x_pid=$!
  for _ in $(seq 100); do
    [ -s "$work/$name.display" ] && break
    sleep 0.05
  done
  [ -s "$work/$name.display" ] || fail "Xvfb did not start: $(cat "$work/$name.xvfb.log")"
  x_display=:$(cat "$work/$name.display")
  x_width=${size%x*}
  x_height=${size#*x}
}

# The one server of a window test, as DISPLAY, of SIZE (640x480 unless
# given); the game is taken to fill its screen until game_in_window says
# otherwise.
start_x() {
  start_x_server x "${1:-640x480}"
  export DISPLAY=$x_display
  export GIZZWICK_SCREEN=${x_width}x${x_height}
  game_fills_screen
}

# Starts a window manager on the server and waits until it runs. A server
# just started may still turn a first client away while many others start
# beside it: the window manager is given three tries.
start_window_manager() {
  local wm
  for _ in 1 2 3; do
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm=$!
    for _ in $(seq 100); do
      wmctrl -m >/dev/null 2>&1 && return 0
      kill -0 "$wm" 2>/dev/null || break
      sleep 0.05
    done
    kill "$wm" 2>/dev/null
    sleep 0.2
  done
  fail "the window manager did not start: $(cat "$work/openbox.log")"
}

# ---- Where the game's picture is --------------------------------------------------

# The picture's place, as the game lays it out in a window of W x H at
# screen pixel (X, Y): the largest whole scale that fits, centred. Sets
# lay_scale, lay_x and lay_y (the picture's corner on the screen) and tells
# the checks and the player through GIZZWICK_GAME_RECT.
lay_out_in() {
  local x=$1 y=$2 w=$3 h=$4
  lay_scale=$((w / 320 < h / 240 ? w / 320 : h / 240))
  [ "$lay_scale" -ge 1 ] || lay_scale=1
  lay_x=$((x + (w - 320 * lay_scale) / 2))
  lay_y=$((y + (h - 240 * lay_scale) / 2))
  export GIZZWICK_GAME_RECT="$x $y $w $h"
}

# The game full screen.
game_fills_screen() { lay_out_in 0 0 "$x_width" "$x_height"; }

# The game in its window, wherever the window manager put it: waits up to
# five seconds for the window of the game's title, and lays the picture out
# in its inside. Sets game_window (its id) and game_rect ("X Y W H").
game_in_window() {
  local info
  game_window=""
  for _ in $(seq 50); do
    game_window=$(xdotool search --name '^Gizzwick starring Brisel$' 2>/dev/null | head -1)
    [ -n "$game_window" ] && break
    sleep 0.1
  done
  [ -n "$game_window" ] || fail "no window of the game's title"
  info=$(xwininfo -id "$game_window")
  game_rect="$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info") \
$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info") \
$(sed -n 's/.*Width: *//p' <<<"$info") $(sed -n 's/.*Height: *//p' <<<"$info")"
  # shellcheck disable=SC2086
  lay_out_in $game_rect
}

# The screen pixel in the middle of logical pixel X (or Y)'s block.
at_x() { echo $((lay_x + lay_scale * $1 + lay_scale / 2)); }
at_y() { echo $((lay_y + lay_scale * $1 + lay_scale / 2)); }

# Prints the path of a fresh run folder, $work/NAME (run by default), as
# ./play lays it out: the executable with the six data folders beside it.
# The game plays in the folder of its executable when the data is there,
# and keeps its hi.dat there, so each run has its own copy.
make_run_dir() {
  local dir=$work/${1:-run}
  rm -rf "$dir"
  mkdir -p "$dir"
  cp "$game" "$dir/gizzwick"
  for folder in bg cursor font music sound sprites; do cp -r "$data_dir/$folder" "$dir/"; done
  echo "$dir"
}

# Starts COMMAND... in the folder DIR in the background, its standard output
# and error kept apart in game.out and game.err; sets game_pid.
launch_game() {
  local dir=$1
  shift
  (cd "$dir" && exec "$@") >"$work/game.out" 2>"$work/game.err" &
  game_pid=$!
}

# Starts the game in a fresh run folder, with the high-score file given, if
# any; sets run and game_pid.
start_game() {
  run=$(make_run_dir)
  [ $# = 0 ] || cp "$1" "$run/hi.dat"
  launch_game "$run" ./gizzwick
}

# Everything the last game started printed, standard output first.
game_said() { cat "$work/game.out" "$work/game.err" 2>/dev/null; }

# Writes a high-score table whose every score is below zero: whatever a game
# earns makes an entry, so the name entry comes when it ends.
write_low_table() {
  : >"$1"
  for name in ONE TWO SIX TEN MAX; do printf '\xff\xff\xff\xff%s' $name >>"$1"; done
}

# Prints the path of a home folder, $work/NAME-home, whose sound device is
# the WAV file $work/NAME.wav: what the game plays can be measured on a
# machine without a sound card.
make_sound_home() {
  local home=$work/$1-home
  mkdir -p "$home"
  sed "s|@WAV@|$work/$1.wav|" "$x_session_tests/window/asoundrc.in" >"$home/.asoundrc"
  echo "$home"
}

# The library's ALSA fragments kept short in the home folder $1: with its
# default the file sink takes sound at about twice real time, which no sound
# card does.
short_sound_fragments() { printf '[sound]\nalsa_fragsize = 441\n' >"$1/.allegrorc"; }

# The game's sound goes to $work/game.wav: HOME becomes a home folder that
# says so.
route_sound_to_file() {
  HOME=$(make_sound_home game)
  export HOME
}

# ---- Input as a person gives it -------------------------------------------------------

# A key press: down, held long enough for a 60 Hz game to see, up.
press_key() {
  xdotool keydown "$1"
  sleep 0.15
  xdotool keyup "$1"
}

# KEY with Alt held, as a hand gives it (Alt+Enter, Alt+Tab): Alt down, KEY
# tapped, Alt up.
press_with_alt() {
  xdotool keydown Alt_L
  sleep 0.05
  press_key "$1"
  xdotool keyup Alt_L
}

# A click at screen pixel (X, Y): the pointer there, the button down for a
# tenth of a second, up.
click_at() {
  xdotool mousemove "$1" "$2" mousedown 1
  sleep 0.1
  xdotool mouseup 1
}

# A click on the game's logical pixel (X, Y).
click_on() { click_at "$(at_x "$1")" "$(at_y "$2")"; }

# The window player, in the run folder where it finds the game's pictures.
play() { (cd "$data_dir" && exec "$player" "$@"); }

# ---- What the screen shows ----------------------------------------------------------

# Takes a screenshot as raw 8-bit RGB, $work/shot.rgb, which the checks
# below read.
shot() { import -window root -depth 8 "rgb:$work/shot.rgb" 2>/dev/null; }

# The RGB of screen pixel (X, Y), and whether it is white or black.
pixel() { od -An -tu1 -j $((($2 * x_width + $1) * 3)) -N3 "$work/shot.rgb" | xargs; }
is_white() { [ "$(pixel "$1" "$2")" = "255 255 255" ]; }
is_black() { [ "$(pixel "$1" "$2")" = "0 0 0" ]; }

# Whether the last screenshot shows a text (TEXT X Y COLOUR) or a picture
# (FILE X Y) where the game draws them, or one of some pictures anywhere in
# a row (Y FILE...), in logical pixels.
shows_text() { (cd "$data_dir" && "$screen_check" "$work/shot.rgb" text "$@" >/dev/null); }
shows_image() { (cd "$data_dir" && "$screen_check" "$work/shot.rgb" image "$@" >/dev/null); }
shows_in_row() { (cd "$data_dir" && "$screen_check" "$work/shot.rgb" row "$@" >/dev/null); }
# Whether the picture lies where the game's layout puts it, each logical
# pixel a solid block and black around it in the game's window; says how
# it is wrong when it is not.
shows_layout() { "$screen_check" "$work/shot.rgb" layout; }

# The screens the scripts wait for.
title_shown() {
  shows_text "Orvantis Presents" 74 32 red && shows_image sprites/etc/gizzwicklogo.bmp 85 44
}
day_opening() { shows_text "Ready!" 136 112 yellow && shows_text "Day    1" 128 120 red; }
paused() { shows_text "Pause!" 136 112 yellow; }
prompt() { shows_text "$1" "$2" 104 white; }
picking_a_toy() { prompt "Pick a Toy" 120; }
picking_a_customer() { prompt "Pick a Customer" 100; }
throwing() { prompt "Throw with the mouse!!" 72; }
in_play() { picking_a_toy || picking_a_customer || throwing; }

# What the window player reads off the screen now: NAME's number.
readout() { play look 0 | sed -nE "s/^$1 (-?[0-9]+).*/\1/p" | head -1; }

# ---- Waits --------------------------------------------------------------------------

# Seconds between the screenshots of a wait; a script that measures the game
# looks less often.
shot_every=0.1

# Runs until the predicate (COMMAND...) holds, taking screenshots, for at
# most SECONDS.
wait_for_screen() {
  local end=$((SECONDS + $1))
  shift
  while [ $SECONDS -le $end ]; do
    shot && "$@" && return 0
    sleep "$shot_every"
  done
  return 1
}

# Waits at most SECONDS for the background process PID to end. Sets
# exit_code to its exit code and exit_ms to the milliseconds waited, or both
# to 'timeout' and 'none'. It runs in this shell, not in a command
# substitution: only the shell that started the process can wait for it.
wait_exit() {
  local pid=$1 seconds=$2 start now
  start=$(date +%s%N)
  exit_code=timeout
  exit_ms=none
  while now=$(date +%s%N) && [ $(((now - start) / 1000000)) -le $((seconds * 1000)) ]; do
    if ! kill -0 "$pid" 2>/dev/null; then
      exit_ms=$(((now - start) / 1000000))
      wait "$pid"
      exit_code=$?
      return
    fi
    sleep 0.01
  done
}

# Escape on the title: the game ends with 0 within ten seconds.
quit_with_escape() {
  press_key Escape
  wait_exit "$game_pid" 10
  [ "$exit_code" = 0 ] || fail "Escape on the title should quit with 0, got $exit_code"
}
