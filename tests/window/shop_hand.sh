# A hand on the shop's counter, as the window tests play a day: a day
# started from the title, a toy and a customer picked, a swing, and what
# came of it. Sourced after x_session.sh, whose layout (at_x, at_y, lay_*)
# says where the game's picture is.

# Starts day 1 from the title with a click of a tenth of a second at the
# picture's centre, and waits for play to begin.
start_day() {
  wait_for_screen 15 title_shown || fail "the title never appeared"
  click_on 160 120
  wait_for_screen 5 in_play || fail "a click did not start a day"
}

# Holds the button down over the belt until a toy riding by is picked.
pick_a_toy() {
  xdotool mousemove "$(at_x 150)" "$(at_y 208)" mousedown 1
  wait_for_screen 6 picking_a_customer
  local picked=$?
  xdotool mouseup 1
  return $picked
}

# With a toy in hand, sweeps the pointer to and fro along the counter with
# the button held until a customer is picked (the game then waits for the
# swing). The steps are 54 units of the swing apart, 40 ms each, at every
# scale: a hand sweeping faster would throw by itself once a customer is
# picked and the sweep goes on, the more so when a busy machine holds the
# game back and two steps land in one of its samples.
pick_a_customer() {
  local end=$((SECONDS + 12)) step=$((108 / lay_scale)) x=98 way=1
  [ $step -ge 1 ] || step=1
  xdotool mousedown 1
  while [ $SECONDS -le $end ]; do
    for _ in 1 2 3 4; do
      x=$((x + way * step))
      if [ $x -ge 262 ]; then x=262 way=-1; fi
      if [ $x -le 98 ]; then x=98 way=1; fi
      xdotool mousemove "$(at_x $x)" "$(at_y 66)"
      sleep 0.04
    done
    shot
    if throwing; then
      xdotool mouseup 1
      return 0
    fi
    picking_a_customer || break
  done
  xdotool mouseup 1
  return 1
}

# Gets the game to wait for a swing: a toy and a customer picked. Starts a
# new game when the last one is over.
ready_to_swing() {
  for _ in $(seq 10); do
    shot
    if throwing; then return 0; fi
    if title_shown; then start_day; fi
    if picking_a_customer; then
      pick_a_customer && return 0
      continue
    fi
    wait_for_screen 8 picking_a_toy || continue
    pick_a_toy && pick_a_customer && return 0
  done
  fail "could not get a toy and a customer picked"
}

# The earnings in the heads-up display ("$" and the number at the game's
# (0, 8), 120x8), as screen pixels.
record_earnings() {
  convert -size "${x_width}x$x_height" -depth 8 "rgb:$work/shot.rgb" \
    -crop "$((120 * lay_scale))x$((8 * lay_scale))+$lay_x+$((lay_y + 8 * lay_scale))" "rgb:$1"
}

# Whether Brisel shows one of her throwing frames, wherever she stands.
brisel_throws() {
  shows_in_row 160 sprites/brisel/briselthrow1.bmp sprites/brisel/briselthrow2.bmp \
    sprites/brisel/briselthrow3.bmp
}

# Watches what a move made of the waiting game, and echoes it: "sold" when
# Brisel threw and the earnings rose as the toy landed, "thrown" when she
# threw to a customer who did not want the toy, "kept" when the game still
# waits for a swing, or "gone" when the customer ran out of patience
# meanwhile (a try that says nothing).
watch_swing() {
  local threw=0
  for _ in $(seq 12); do
    shot
    if brisel_throws; then
      threw=1
      break
    fi
    throwing || break
  done
  if [ $threw = 0 ]; then
    throwing && echo kept || echo gone
    return
  fi
  wait_for_screen 2 picking_a_toy
  record_earnings "$work/after.rgb"
  cmp -s "$work/before.rgb" "$work/after.rgb" && echo thrown || echo sold
}

# One try: the game made to wait for a swing, then the given command.
swing() {
  ready_to_swing
  sleep 0.1
  shot
  record_earnings "$work/before.rgb"
  "$@"
  watch_swing
}

# 270 pixels in 30 moves spread over 300 ms.
slow_swing() {
  for _ in $(seq 30); do
    xdotool mousemove_relative -- 9 0
    sleep 0.01
  done
}

# Moves of `count` motion events of `step` pixels, as arguments for one
# xdotool call.
burst() {
  local count=$1 step=$2 args=()
  for _ in $(seq "$count"); do args+=(mousemove_relative -- "$step" 0); done
  echo "${args[@]}"
}
