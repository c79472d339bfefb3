#!/usr/bin/env bash
# The real game in a real window: each case starts its own virtual X server,
# runs the built game in a fresh run folder, drives it with xdotool and reads
# the screen with ImageMagick.
# Usage: window_test.sh CASE GAME DATA_DIR PROBE SCREEN_CHECK SOUND_CHECK [PLAYER]
# The bonus_day case also saves its two screenshots into the folder named by
# GIZZWICK_SCREENSHOTS, when it is set.
set -uo pipefail

case_name=$1
game=$2
data_dir=$3
probe=$4
screen_check=$5
sound_check=$6
player=${7:-}
source "$(dirname "$0")/../support/x_session.sh"
source "$(dirname "$0")/shop_hand.sh"
begin_session window

# Whether the last screenshot shows the start-up grid: white lines every 32
# screen pixels (16 of the game's), two pixels thick, black between them.
shows_grid() {
  for i in $(seq 0 19); do
    is_white $((32 * i)) 5 && is_white $((32 * i + 1)) 5 && is_black $((32 * i + 2)) 5 || return 1
  done
  for j in $(seq 0 14); do
    is_white 5 $((32 * j)) && is_white 5 $((32 * j + 1)) && is_black 5 $((32 * j + 2)) || return 1
  done
  is_black 16 16 && is_black 631 471
}

# A run folder (RUN) that the game refuses at start-up with MESSAGE.
# Without X the message goes to the terminal; under X it is a message box,
# and the program ends when it is dismissed; either way with 255, and no
# hi.dat. A predicate given after the message must hold of the screen
# behind the box.
refused_at_start() {
  local run=$1 message=$2 out code
  shift 2
  out=$(cd "$run" && env -u DISPLAY ./gizzwick 2>&1)
  code=$?
  [ "$code" = 255 ] || fail "expected exit code 255 without X, got $code: $out"
  grep -qxF "$message" <<<"$out" || fail "unexpected message without X: $out"

  start_x
  launch_game "$run" ./gizzwick
  local box=""
  for _ in $(seq 100); do
    box=$(xdotool search --class Xmessage 2>/dev/null | head -1)
    [ -n "$box" ] && break
    sleep 0.1
  done
  [ -n "$box" ] || fail "no message box appeared"
  [ $# = 0 ] || { shot && "$@"; } || fail "the screen behind the message fails $*"
  # The box opens under the pointer, which therefore gives it the keyboard.
  xdotool key Return
  wait_exit "$game_pid" 10
  [ "$exit_code" = 255 ] || fail "expected exit code 255 under X, got $exit_code"
  [ ! -e "$run/hi.dat" ] || fail "hi.dat was written after a start-up failure"
}

case_grid_and_escape() {
  start_x
  route_sound_to_file
  start_game

  wait_for_screen 10 shows_grid || fail "the start-up grid never appeared"
  local grid_seen=$SECONDS
  # The main loop runs the title.
  wait_for_screen 15 title_shown || fail "the main loop never showed the title"
  echo "grid shown, then the title after about $((SECONDS - grid_seen)) s"

  quit_with_escape
  [ "$(stat -c %s "$run/hi.dat" 2>/dev/null)" = 35 ] || fail "the high scores were not saved at exit"
  [ -s "$work/game.wav" ] && echo "sound device opened: $(stat -c %s "$work/game.wav") bytes recorded"
  echo "PASS"
}

# Without a sound device (this machine has no card, and no routing to a file
# is set up) the game runs silent: no crash, nothing said.
case_no_sound_device() {
  start_x
  mkdir -p "$work/home"
  export HOME=$work/home
  start_game
  wait_for_screen 10 shows_grid || fail "the start-up grid never appeared"
  wait_for_screen 15 title_shown || fail "the main loop never showed the title"
  quit_with_escape
  [ -z "$(game_said)" ] || fail "the game printed something"
  echo "PASS"
}

# The title, a click that starts day 1, Brisel walking after the pointer,
# Escape back to the title, and a second Escape that quits and saves.
case_title_to_day_and_back() {
  start_x
  route_sound_to_file
  start_game

  wait_for_screen 15 title_shown || fail "the title's banner and logo never appeared"
  cp "$work/shot.rgb" "$work/title.rgb"

  click_at 320 240
  wait_for_screen 5 day_opening || fail "a click did not open day 1"

  # The pointer at the right of the window: Brisel walks there and stops
  # when it is 10 to 20 pixels past her left edge.
  sleep 1.6
  xdotool mousemove 600 400
  brisel_at_280() { shows_image sprites/brisel/briselforward.bmp 280 160; }
  wait_for_screen 5 brisel_at_280 || fail "Brisel did not walk after the pointer"

  press_key Escape
  wait_for_screen 10 title_shown || fail "Escape did not return to the title"
  quit_with_escape
  [ "$(stat -c %s "$run/hi.dat" 2>/dev/null)" = 35 ] || fail "hi.dat was not written"
  # A fresh run keeps the default table: five entries of $5000.
  [ "$(od -An -tu4 -j0 -N4 "$run/hi.dat" | xargs)" = 5000 ] || fail "unexpected hi.dat"
  echo "PASS"
}

case_missing_file() {
  local run
  run=$(make_run_dir)
  rm "$run/bg/field.bmp" "$run/sprites/brisel/briselwin5.bmp"
  refused_at_start "$run" "Error running Gizzwick: Error opening file: bg/field.bmp"
  echo "PASS"
}

# A field whose header claims 65536x65536 pixels, which wraps the library's
# size arithmetic and corrupts its heap. The field is drawn only on day 3,
# yet the game refuses it at start-up, before any mode is set: the grid's
# first lines, white along the top and left edges, are not behind the box.
case_hostile_picture() {
  local run
  run=$(make_run_dir)
  {
    printf 'BM\x9a\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00'
    printf '\x28\x00\x00\x00\x00\x00\x01\x00\x00\x00\x01\x00\x01\x00\x18\x00'
    head -c 124 /dev/zero
  } >"$run/bg/field.bmp"
  local message="Error running Gizzwick: Error loading file: bg/field.bmp: 65536x65536, a background is 320x240"
  no_grid_behind() { is_black 0 5 && is_black 5 0; }
  refused_at_start "$run" "$message" no_grid_behind
  echo "PASS"
}

case_pointer_mapping() {
  start_x
  "$probe" >"$work/probe.log" 2>&1 &
  local probe_pid=$!
  for _ in $(seq 100); do
    grep -q ready "$work/probe.log" && break
    sleep 0.05
  done
  grep -q ready "$work/probe.log" || fail "the probe did not start: $(cat "$work/probe.log")"

  # The game's centre is the window's centre.
  sleep 0.3
  local location
  location=$(xdotool getmouselocation)
  [[ "$location" == "x:320 y:240 "* ]] || fail "centring put the pointer at $location"

  check_position() {
    xdotool mousemove "$1" "$2"
    local expected="$3 $4"
    for _ in $(seq 50); do
      [ "$(tail -1 "$work/probe.log")" = "$expected" ] && return 0
      sleep 0.05
    done
    fail "pointer at screen ($1, $2) reads as $(tail -1 "$work/probe.log"), expected $expected"
  }
  check_position 600 400 300 200
  check_position 639 479 319 239
  check_position 0 0 0 0
  check_position 321 241 160 120
  press_key Escape
  wait_exit "$probe_pid" 10
  [ "$exit_code" = 0 ] || fail "the probe did not see Escape"
  echo "PASS"
}

# ---- Playing a day as a person would ---------------------------------------

# Counts the outcomes of $tries tries of COMMAND... that say something (see
# swing); sets thrown and sold.
count_swings() {
  thrown=0 sold=0
  local counted=0 gone=0
  while [ $counted -lt $tries ] && [ $gone -lt $tries ]; do
    swing "$@" >"$work/outcome"
    case $(cat "$work/outcome") in
      sold) thrown=$((thrown + 1)) sold=$((sold + 1)) counted=$((counted + 1)) ;;
      thrown) thrown=$((thrown + 1)) counted=$((counted + 1)) ;;
      kept) counted=$((counted + 1)) ;;
      gone) gone=$((gone + 1)) ;;
    esac
  done
  [ $counted = $tries ] || fail "customers kept leaving before the swing"
}

# A throw is a swing of 125 units of two screen pixels each, whatever the
# scale, within two of the game's frames. Swings made of many small motion
# events, as a real mouse sends them, must throw; slow movements and short
# swings must not. On a screen of SIZE, TRIES of each.
swing_throws_on() {
  local size=$1 tries=$2 failed=0
  start_x "$size"
  route_sound_to_file
  start_game
  start_day
  echo "on a $size screen, at ${lay_scale}x:"

  local thrown sold
  for kind in "3 100" "10 -27" "30 9"; do
    # shellcheck disable=SC2086
    set -- $kind
    # shellcheck disable=SC2046
    count_swings xdotool $(burst "$1" "$2")
    echo "swing of $1 x $2 screen pixels in one burst: thrown $thrown of $tries," \
      "$sold of them shown in the earnings"
    [ $thrown -ge $((tries - 1)) ] && [ $sold -ge 1 ] || failed=1
  done

  # The same length spread over 300 ms, and a burst 10 pixels short of the
  # threshold, never throw.
  count_swings slow_swing
  echo "270 screen pixels in 30 moves over 300 ms: thrown $thrown of $tries"
  [ $thrown = 0 ] || failed=1
  # shellcheck disable=SC2046
  count_swings xdotool $(burst 10 24)
  echo "a burst of 240 screen pixels: thrown $thrown of $tries"
  [ $thrown = 0 ] || failed=1
  [ $failed = 0 ] || fail "the swings did not throw as they should"
  echo "PASS"
}

case_swing_throws() { swing_throws_on 640x480 20; }

# Flicks as a hand makes them with a plain USB mouse (reports at 125 Hz, the
# speed rising and falling smoothly): 500 screen pixels in 100 ms throw
# wherever they fall against the game's frames, at least 19 times in 20;
# 300 in 150 ms, half the speed at its fastest, never throw.
case_hand_flicks() {
  local tries=20 failed=0 thrown sold
  start_x
  route_sound_to_file
  start_game
  start_day
  count_swings play flick 500 100
  echo "500 screen pixels in 100 ms: thrown $thrown of $tries, $sold of them shown in the earnings"
  [ $thrown -ge 19 ] && [ $sold -ge 1 ] || failed=1
  tries=10
  count_swings play flick 300 150
  echo "300 screen pixels in 150 ms: thrown $thrown of $tries"
  [ $thrown = 0 ] || failed=1
  [ $failed = 0 ] || fail "the flicks did not throw as they should"
  echo "PASS"
}
# The same hand at 4x: the same bursts of screen pixels throw, and the short
# ones do not.
case_swing_throws_4x() { swing_throws_on 1920x1080 10; }

# Taps as short as xdotool makes them (a key or a button down for a few
# milliseconds, less than a frame), as touchpads and quick fingers do: each
# is seen, once.
case_quick_taps() {
  start_x
  route_sound_to_file
  start_game
  wait_for_screen 15 title_shown || fail "the title never appeared"

  xdotool mousemove 320 240 click 1
  wait_for_screen 5 in_play || fail "a quick click on the title did not start a game"
  echo "a quick click on the title started a game"

  # Brisel walks under the pointer; quick clicks there pick a toy riding by.
  xdotool mousemove 300 416
  sleep 1
  local clicks=0
  until picking_a_customer; do
    [ $clicks -lt 100 ] || fail "a hundred quick clicks picked no toy"
    xdotool click 1
    clicks=$((clicks + 1))
    sleep 0.05
    shot
  done
  echo "a toy picked with quick clicks ($clicks)"
  clicks=0
  until throwing; do
    [ $clicks -lt 300 ] || fail "quick clicks picked no customer"
    for x in 98 152 210 262; do
      xdotool mousemove "$(at_x $x)" "$(at_y 66)" click 1
      clicks=$((clicks + 1))
      sleep 0.03
    done
    shot
  done
  echo "a customer picked with quick clicks ($clicks)"

  # Twenty quick taps of P: a pause, then play again, ten times over.
  local right=0
  for i in $(seq 20); do
    xdotool key p
    sleep 0.25
    shot
    if [ $((i % 2)) = 1 ]; then paused && right=$((right + 1)); else paused || right=$((right + 1)); fi
  done
  echo "20 quick taps of P: $right paused or resumed as they should"
  [ $right = 20 ] || fail "taps of P were lost"

  xdotool key Escape
  wait_for_screen 5 title_shown || fail "a quick tap of Escape did not leave the game"
  xdotool key Escape
  wait_exit "$game_pid" 5
  [ "$exit_code" = 0 ] || fail "a quick tap of Escape on the title should quit with 0, got $exit_code"
  echo "PASS"
}

# ---- Music ------------------------------------------------------------------

# Seconds since the game started, as the recording counts them roughly.
since_start() { echo "$(date +%s.%N) - $game_started" | bc; }
# Whether a measure (first argument) is at least the second.
at_least() { [ "$(echo "$1 >= $2" | bc)" = 1 ]; }

# A day played with the music recorded: the day's tune after "Ready!", at
# the level and pitch of the baked tune; silence during a pause and the tune
# from its start after it; the game-over jingle played out when a game left
# to itself runs out of lives.
case_music() {
  start_x
  route_sound_to_file
  short_sound_fragments "$HOME"
  game_started=$(date +%s.%N)
  start_game
  start_day
  local day_started
  day_started=$(since_start)
  sleep 6
  press_key p
  wait_for_screen 3 paused || fail "P did not pause"
  local pause_began
  pause_began=$(since_start)
  sleep 1.5
  press_key p
  local resumed
  resumed=$(since_start)
  game_over() { shows_text "Game  Over" 120 112 yellow; }
  # About a minute and a half on an idle machine; a busy one gives the game
  # fewer frames, and its customers leave the later.
  wait_for_screen 540 game_over || fail "a game left alone never ended"
  local over
  over=$(since_start)
  wait_for_screen 15 title_shown || fail "the title did not come back after the game"
  sleep 1
  quit_with_escape

  local wav=$work/game.wav tune=$data_dir/music/mainlevel.mp3 jingle=$data_dir/music/gameover.mp3
  [ -s "$wav" ] || fail "nothing was recorded"
  # The recording starts with the game, give or take a second; the tune
  # starts as play begins, a little before the script sees it.
  local at corr c level hz tune_hz offset
  read -r at corr <<<"$("$sound_check" match "$wav" "$tune" "$(echo "$day_started - 3" | bc)" \
    "$(echo "$day_started + 1" | bc)")"
  offset=$(echo "$at - $day_started" | bc)
  read -r c level hz tune_hz <<<"$("$sound_check" compare "$wav" "$tune" "$at" 4)"
  echo "the day's tune: at $at s of the recording (play seen at $day_started s), correlation" \
    "$corr, over 4 s $c, level $level of the file's, dominant $hz Hz (the file's $tune_hz Hz)"
  at_least "$corr" 0.6 || fail "the day's tune is not in the recording"
  # The library mixes a voice at half its full scale.
  at_least "$level" 0.4 && at_least 0.6 "$level" || fail "the tune's level is off: $level"
  [ "$hz" = "$tune_hz" ] || fail "the tune plays at the wrong pitch: $hz Hz for $tune_hz Hz"

  local quiet
  quiet=$("$sound_check" rms "$wav" "$(echo "$pause_began + $offset + 0.3" | bc)" \
    "$(echo "$resumed + $offset - 0.3" | bc)")
  echo "level during the pause: $quiet"
  at_least 100 "$quiet" || fail "the music went on in the pause"
  local again
  read -r again corr <<<"$("$sound_check" match "$wav" "$tune" \
    "$(echo "$resumed + $offset - 0.5" | bc)" "$(echo "$resumed + $offset + 2" | bc)")"
  echo "after the pause: the tune's start at $again s (resumed at about" \
    "$(echo "$resumed + $offset" | bc) s), correlation $corr"
  at_least "$corr" 0.6 || fail "the tune did not start again after the pause"

  read -r at corr <<<"$("$sound_check" match "$wav" "$jingle" \
    "$(echo "$over + $offset - 2" | bc)" "$(echo "$over + $offset + 1" | bc)")"
  read -r c level hz tune_hz <<<"$("$sound_check" compare "$wav" "$jingle" "$at" 5)"
  echo "the jingle: at $at s (game over seen at about $(echo "$over + $offset" | bc) s)," \
    "correlation $corr, over its 5 s $c, level $level, dominant $hz Hz (the file's $tune_hz Hz)"
  at_least "$c" 0.6 || fail "the game-over jingle did not play out"
  [ "$hz" = "$tune_hz" ] || fail "the jingle plays at the wrong pitch"
  quiet=$("$sound_check" rms "$wav" "$(echo "$at + 5.3" | bc)" "$(echo "$at + 6.5" | bc)")
  echo "level after the jingle: $quiet"
  at_least 100 "$quiet" || fail "the jingle did not end in silence"
  echo "PASS"
}

# ---- Name entry --------------------------------------------------------------

# Clicks the logical point (x, y) with a click as short as xdotool makes it,
# shorter than a frame.
quick_click() { xdotool mousemove $((2 * $1)) $((2 * $2)) click 1; }

# A game left to run out against a table whose every score is below zero, so
# that its $0 makes an entry: after "Game  Over" comes the name entry with
# the high-score tune. Quick clicks on the grid make the name, "Delete" takes
# one back, the button under the pointer is lit in white, and Escape does
# nothing there. "END!" held down brings the title back without starting a
# game, and the title's high-score page and hi.dat hold the new name.
case_name_entry() {
  start_x
  route_sound_to_file
  short_sound_fragments "$HOME"
  write_low_table "$work/low.dat"
  game_started=$(date +%s.%N)
  start_game "$work/low.dat"
  start_day

  naming() { shows_text "Enter Your Name" 100 32 red && shows_text "---------------" 100 40 red; }
  local end=$((SECONDS + 540))
  until shot && naming; do
    [ $SECONDS -le $end ] || fail "a game left alone never came to the name entry"
    sleep 0.25
  done
  local naming_seen
  naming_seen=$(since_start)
  echo "the name entry after $(echo "$naming_seen" | cut -d. -f1) s"
  # The pointer out of the way, in the top left corner.
  xdotool mousemove 20 20
  sleep 0.2
  shot
  for row in "ABCDEFGHIJKLMNOPQRS 120" "TUVWXYZ0123456789.! 128"; do
    # shellcheck disable=SC2086
    set -- $row
    shows_text "$1" 84 "$2" yellow || fail "the grid's row $1 is not shown"
  done
  shows_text Delete 136 144 yellow && shows_text "END!" 144 152 yellow ||
    fail "Delete and END! are not shown"

  # The pointer on the last letter of "Delete" covers it; the rest is lit.
  xdotool mousemove 366 302
  lit_delete() { shows_text Delet 136 144 white && shows_text "END!" 144 152 yellow; }
  wait_for_screen 3 lit_delete || fail "Delete under the pointer is not lit"

  # Z, E, X, then "!" refused as a fourth, Delete, and D.
  for point in "135 131" "119 123" "119 131" "231 131" "150 147" "111 123"; do
    # shellcheck disable=SC2086
    quick_click $point
    sleep 0.3
  done
  xdotool mousemove 20 20
  press_key Escape
  sleep 0.5
  shot
  naming || fail "Escape left the name entry"
  shows_text ZED 148 64 blue || fail "quick clicks did not make the name ZED"

  # END! pressed and held: the title comes back and starts no game.
  xdotool mousemove 320 310 mousedown 1
  local ended
  ended=$(since_start)
  wait_for_screen 10 title_shown || fail "END! did not bring back the title"
  xdotool mouseup 1
  sleep 0.5
  shot
  title_shown || fail "the press on END! started a game"
  # A game left alone may still catch a few toys if it lives to the bonus
  # round: the score is whatever it earned, at the top of the table.
  new_entry_shown() { shows_text '$' 88 56 yellow && shows_text ZED 208 56 yellow; }
  # Its fourth page comes 23 s into the title's cycle.
  wait_for_screen 60 new_entry_shown || fail "the title's high scores do not show the new entry"
  cp "$work/shot.rgb" "$work/scores.rgb"

  quit_with_escape
  local saved score
  saved=$(od -An -tx1 -j4 -N10 "$run/hi.dat" | xargs)
  [ "$saved" = "5a 45 44 ff ff ff ff 4f 4e 45" ] ||
    fail "hi.dat should hold ZED first and then the old best, it holds: $saved"
  score=$(od -An -td4 -N4 "$run/hi.dat" | xargs)
  cp "$work/scores.rgb" "$work/shot.rgb"
  [ "$score" -ge 0 ] && shows_text "\$$score" 88 56 yellow ||
    fail "hi.dat's score \$$score is not the one the title showed"
  echo "the new entry: \$$score ZED"

  # The high-score tune from the start of the name entry, and silence on the
  # title after it. The screen was seen a moment after it came up, so END!
  # fell at most that moment later in the recording than reckoned here; the
  # title's first sound comes 3.75 s after it.
  local wav=$work/game.wav tune=$data_dir/music/highscore.mp3 at corr quiet
  read -r at corr <<<"$("$sound_check" match "$wav" "$tune" "$(echo "$naming_seen - 4" | bc)" \
    "$(echo "$naming_seen + 1" | bc)")"
  echo "the high-score tune: at $at s of the recording (the screen seen at $naming_seen s)," \
    "correlation $corr"
  at_least "$corr" 0.6 || fail "the high-score tune is not in the recording"
  quiet=$("$sound_check" rms "$wav" "$(echo "$ended - $naming_seen + $at + 1.2" | bc)" \
    "$(echo "$ended - $naming_seen + $at + 3.2" | bc)")
  echo "level on the title after the name entry: $quiet"
  at_least 100 "$quiet" || fail "the high-score tune went on after the name entry"
  echo "PASS"
}

# ---- A bonus round reached by playing ----------------------------------------

# The number that ends a line of a log: `number_after TEXT FILE` prints N
# from the last line that reads "TEXT N".
number_after() { sed -nE "s/^$1 (-?[0-9]+)\$/\1/p" "$2" | tail -1; }

# Keeps a screenshot (raw RGB) as a PNG in the work folder and, when asked
# to, in the screenshots folder.
keep_png() {
  convert -size 640x480 -depth 8 "rgb:$1" "png:$work/$2.png" || fail "could not convert $1"
  if [ -n "${GIZZWICK_SCREENSHOTS:-}" ]; then cp "$work/$2.png" "$GIZZWICK_SCREENSHOTS/$2.png"; fi
}

# A game played as a person plays it: the player sells toys through days 1
# and 2, which an idle game does not live through, and reaches the first
# bonus round. Its card shows day 3; on the field Brisel catches falling
# toys with her net; the tally on the field counts them down, $20 each,
# into the earnings; day 4 opens with those earnings.
case_bonus_day() {
  [ -x "$player" ] || fail "no window player given"
  start_x
  route_sound_to_file
  start_game
  start_day
  local began=$SECONDS

  play play-until-bonus 300 >"$work/shop.log" 2>&1
  local code=$?
  cat "$work/shop.log"
  [ $code = 0 ] || fail "the player did not reach the bonus round"
  echo "days 1 and 2 played in $((SECONDS - began)) s"
  shot
  cp "$work/shot.rgb" "$work/card.rgb"
  # The card stays a second and a half: the catcher starts at once and
  # waits for the field.
  play catch 60 "$work/play.rgb" >"$work/catch.log" 2>&1 &
  local catcher=$!
  shows_text "Bonus Round!" 112 112 yellow || fail "no \"Bonus Round!\" on the card"
  shows_text "Day    3" 128 120 red || fail "the card does not show day 3"
  local card_earnings
  card_earnings=$(number_after "card day 3 earnings" "$work/shop.log")

  wait "$catcher"
  code=$?
  cat "$work/catch.log"
  [ $code = 0 ] || fail "the bonus round did not end with \"Day  Complete!\" on the field"
  # The tally counts after two seconds; its reader starts at once.
  play tally 30 >"$work/tally.log" 2>&1 &
  local reader=$!
  [ -s "$work/play.rgb" ] || fail "the player never saw Brisel with three toys in the air"
  cp "$work/play.rgb" "$work/shot.rgb"
  shows_in_row 160 sprites/brisel/briselforwardnet.bmp sprites/brisel/briselrightnet{1,2,3}.bmp \
    sprites/brisel/briselleftnet{1,2,3}.bmp || fail "Brisel does not hold her net on the field"
  keep_png "$work/card.rgb" bonus_round_card
  keep_png "$work/play.rgb" bonus_round_play
  wait "$reader"
  code=$?
  cat "$work/tally.log"
  [ $code = 0 ] || fail "the tally did not end in the next day's opening"
  grep -qx "complete on the field" "$work/tally.log" || fail "the tally was not drawn on the field"

  # Each step of the count pays $20: the count and the earnings add up to
  # the same total at every step, and the count ends at 0.
  local round_earnings first="" total="" last=-1 perfect=0
  round_earnings=$(number_after "round earnings" "$work/catch.log")
  [ "$round_earnings" = "$card_earnings" ] ||
    fail "the round showed earnings of $round_earnings after a card with $card_earnings"
  grep -qx perfect "$work/tally.log" && perfect=1
  while read -r _ count _ earnings; do
    local sum=$((earnings + 20 * count))
    [ -z "$total" ] && total=$sum && first=$count
    [ "$sum" = "$total" ] || fail "the tally paid other than \$20 a toy: $count left at \$$earnings"
    [ $last = -1 ] || [ "$count" -lt "$last" ] || fail "the count went up to $count"
    last=$count
  done < <(grep '^bonus ' "$work/tally.log")
  [ -n "$total" ] || fail "no \"Bonus x\" count was read"
  [ "$last" = 0 ] || fail "the count stopped at $last"
  # What the tally paid, $20 a toy and $2000 more for all fifty, is for as
  # many toys as the player saw go into the net, give or take two: it can
  # take a toy that hits the ground as she arrives for a catch, and two toys
  # falling one on the other for one; the count starts one lower (the first
  # step has paid for one toy).
  local paid=$((total - round_earnings - 2000 * perfect)) seen
  seen=$(sed -nE 's/^caught ([0-9]+) .*/\1/p' "$work/catch.log")
  [ $((paid % 20)) = 0 ] || fail "the tally paid \$$paid, not a multiple of \$20"
  local caught=$((paid / 20))
  echo "the tally paid for $caught toys, counting down from $first; the player saw $seen caught"
  [ "$first" -lt "$caught" ] || fail "the count started at $first for $caught toys paid"
  [ $perfect = 0 ] || [ "$caught" = 50 ] || fail "\"Perfect\" shown for $caught toys"
  [ $perfect = 1 ] || [ "$caught" -lt 50 ] || fail "no \"Perfect\" for all fifty toys"
  [ "$caught" -ge $((seen - 2)) ] && [ "$caught" -le $((seen + 2)) ] ||
    fail "the tally paid for $caught toys, the player saw $seen caught"
  [ "$caught" -ge 25 ] || fail "only $caught of 50 toys caught"

  wait_for_screen 2 shows_text "Ready!" 136 112 yellow || fail "day 4 did not open"
  shows_text "Day    4" 128 120 red || fail "the opening after the bonus round is not day 4"
  [ "$(number_after "ready day 4 earnings" "$work/tally.log")" = "$total" ] ||
    fail "day 4 opened with other earnings than the tally's \$$total"
  echo "day 4 opened $((SECONDS - began)) s after day 1"

  # The opening reads no keys: Escape is pressed once play has begun.
  wait_for_screen 5 in_play || fail "day 4's play did not begin"
  press_key Escape
  wait_for_screen 10 title_shown || fail "Escape did not leave the game"
  quit_with_escape
  echo "PASS"
}

"case_$case_name"
