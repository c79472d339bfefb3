#!/usr/bin/env bash
# What the game costs, every figure from one run so that they compare:
#  - the real game's share of a core on each screen (the title, a day, a
#    bonus round, the pause, the name entry) on screens of 640x480,
#    1920x1080 and 3840x2160, each against the floor of the same size: a
#    bare program on the same library (tests/bench/floor.cpp) that shows a
#    moving 320x240 picture scaled to the screen the library's plain way at
#    60 Hz, run side by side on a virtual X server of its own, so that both
#    see the same load over the same seconds; beside them what each one's X
#    server spends;
#  - the library's way to scale and OpenGL's (tests/bench/gl_floor.cpp),
#    side by side at each size, against which the game's way was chosen;
#  - the game's resident memory over ten minutes of play and idling (on the
#    640x480 screen);
#  - its start-up, from the exec to the title's first frame less the grid's
#    1.5 s, against the floor's exec to its first frame, both seen from
#    outside on the screen;
#  - a frame's cost on the test double (logic, drawing, doubling) for the
#    title, the busiest day and the bonus round, and the music's decoding.
# The game is played as a person plays it: xdotool for the clicks and keys,
# and the window player for days 1 and 2 and the bonus round's toys.
# Takes about forty minutes. Usage: tests/bench/performance.sh
set -uo pipefail
cd "$(dirname "$0")/../.."
source tools/setup.sh
install_packages "${GAME_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
build_into build -DBUILD_TESTING=ON >/dev/null || exit 1

root=$(pwd)
data_dir=$root/build/run
game=$data_dir/gizzwick
bench=$root/build/tests/bench
player=$root/build/tests/window/window_player
screen_check=$root/build/tests/window/screen_check
hz=$(getconf CLK_TCK)
# A frame of the game at 60 Hz, in microseconds.
frame_us=16667

source tests/support/x_session.sh
begin_session bench
# A screenshot every half second while waiting: the measures must not pay
# for many.
shot_every=0.5

missing=0
# Says that a figure could not be measured; the run goes on and fails at
# the end.
not_measured() {
  echo "NOT MEASURED: $*"
  missing=1
}

echo "== The machine"
echo "$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | xargs), $(nproc) cores," \
  "$(awk '/MemTotal/ {printf "%.1f GB", $2 / 1048576}' /proc/meminfo); $(uname -sr)"
echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"

# ---- Frame costs on the test double -------------------------------------------

echo
echo "== A frame's cost on the test double (CPU time; target under 5% of the 16.7 ms frame)"
# Prints the benchmarks' table, then each frame's CPU time as a share of a
# frame.
frame_share() {
  awk -v frame="$frame_us" '
    { print }
    $1 ~ /^BM_(Title|Day|Bonus)Frame/ {
      cpu = $4; unit = $5
      us = unit == "ns" ? cpu / 1000 : unit == "ms" ? cpu * 1000 : cpu
      share[$1] = sprintf("%-18s %8.1f us  %5.2f%% of a frame  %s", $1, us, 100 * us / frame,
                          100 * us / frame < 5 ? "met" : "NOT MET")
      order[++n] = $1
    }
    END { print ""; for (i = 1; i <= n; ++i) print share[order[i]] }'
}
(cd "$data_dir" && "$bench/present_bench" --benchmark_min_time=0.5 2>/dev/null) | grep -E '^(BM_|-|Benchmark)' |
  frame_share || not_measured "present_bench"

echo
echo "== The music's decoding (the day's tune, fed a frame at a time)"
mp3=$(cd "$data_dir" && "$bench/mp3_bench" 2>/dev/null | grep '^DecodeTheDaysTune')
if [ -n "$mp3" ]; then
  echo "$mp3"
  per60=$(sed -nE 's/.*cpu_s_per_60th_s=([0-9.]+)u.*/\1/p' <<<"$mp3")
  [ -n "$per60" ] && awk -v us="$per60" -v frame="$frame_us" 'BEGIN {
    printf "decoding per 1/60 s of music: %.1f us CPU, %.3f%% of a frame  %s\n", us,
      100 * us / frame, 100 * us / frame < 5 ? "met" : "NOT MET" }'
else
  not_measured "mp3_bench"
fi

# ---- Virtual X servers and the sound --------------------------------------------

# The start-up's server, and a home folder for each program whose sound
# device is a WAV file.
start_x_server startup
startup_display=$x_display
game_home=$(make_sound_home game)
floor_home=$(make_sound_home floor)
hand_home=$(make_sound_home hand)
for home in "$game_home" "$floor_home" "$hand_home"; do short_sound_fragments "$home"; done

# ---- Start-up ----------------------------------------------------------------------

echo
echo "== Start-up, seen on the screen (three runs each)"
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
game_starts=()
floor_starts=()
for i in 1 2 3; do
  out=$(cd "$work" && DISPLAY=$startup_display HOME=$floor_home "$bench/first_frame" floor 20 \
    "$bench/floor" 30 2>>"$work/startup.log")
  floor_at=$(sed -nE 's/^first frame ([0-9.]+)$/\1/p' <<<"$out")
  [ -n "$floor_at" ] && floor_starts+=("$floor_at")
  run=$(make_run_dir startup)
  out=$(cd "$run" && DISPLAY=$startup_display HOME=$game_home "$bench/first_frame" game 30 ./gizzwick \
    2>>"$work/startup.log")
  grid=$(sed -nE 's/^grid ([0-9.]+)$/\1/p' <<<"$out")
  at=$(sed -nE 's/^first frame ([0-9.]+)$/\1/p' <<<"$out")
  [ -n "$at" ] && game_starts+=("$(echo "$at - 1.5" | bc)")
  echo "run $i: the floor's first frame after ${floor_at:-?} s; the game's grid after ${grid:-?} s," \
    "its title's first frame after ${at:-?} s"
done
if [ ${#game_starts[@]} = 3 ] && [ ${#floor_starts[@]} = 3 ]; then
  game_start=$(printf '%s\n' "${game_starts[@]}" | median)
  floor_start=$(printf '%s\n' "${floor_starts[@]}" | median)
else
  not_measured "a start-up did not show its first frame"
fi

# ---- The game played, beside the floor -----------------------------------------------

# The name entry, by its heading.
naming() { shows_text "Enter Your Name" 100 32 red; }

ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null; }
screens=()
# The game's share in a line of measure's.
game_share() { sed -nE 's/^[^%]* game +([0-9.]+)%.*/\1/p' <<<"$1"; }
# Each screen's share at 640x480, for the summary's comparison with 4K.
declare -A small_share
# Measures the game, the floors and the X servers over the next $2 seconds,
# as the screen $1 on the screen size of the session.
measure() {
  local name=$1 seconds=$2 pids=("$game_pid" "$game_x" "$floor_pid" "$floor_x")
  [ -n "$hand_pid" ] && pids+=("$hand_pid" "$hand_x")
  local before=() after=() pid t0 t1
  for pid in "${pids[@]}"; do before+=("$(ticks "$pid")"); done
  t0=$(date +%s.%N)
  sleep "$seconds"
  for pid in "${pids[@]}"; do after+=("$(ticks "$pid")"); done
  t1=$(date +%s.%N)
  local i spent=()
  for i in "${!pids[@]}"; do
    if [ -z "${after[$i]}" ] || [ -z "${before[$i]}" ]; then
      not_measured "$size $name: the game, a floor or an X server ended"
      return
    fi
    spent+=($((after[i] - before[i])))
  done
  local line
  line=$(awk -v n="$name" -v size="$size" -v s="$(echo "$t1 - $t0" | bc)" -v hz="$hz" \
    -v load="$(cut -d' ' -f1 /proc/loadavg)" -v spent="${spent[*]}" 'BEGIN {
    k = split(spent, t, " ")
    for (i = 1; i <= k; ++i) share[i] = 100 * t[i] / hz / s
    r = t[3] > 0 ? t[1] / t[3] : 0
    printf "%-9s %-12s %4.1f s  game %5.2f%%  floor %5.2f%%  ratio %4.2f %-7s  X: the game'"'"'s %5.2f%%  the floor'"'"'s %5.2f%%",
      size, n, s, share[1], share[3], r, r <= 1.0 ? "met" : "NOT MET", share[2], share[4]
    if (k > 4)
      printf "  by-hand floor %5.2f%% ratio %4.2f (X %5.2f%%)", share[5],
        (t[5] > 0 ? t[1] / t[5] : 0), share[6]
    printf "  load %s\n", load }')
  echo "$line"
  screens+=("$line")
  [ "$size" = 640x480 ] && small_share[$name]=$(game_share "$line")
}

# The game's resident memory every five seconds while it runs, in
# $work/rss.log, each sample with the seconds since its start.
sample_memory() {
  (
    while [ -e "/proc/$game_pid" ]; do
      rss=$(awk '/^VmRSS/ {print $2}' "/proc/$game_pid/status" 2>/dev/null)
      [ -n "$rss" ] && echo "$(echo "$(date +%s.%N) - $game_started" | bc) $rss" >>"$work/rss.log"
      sleep 5
    done
  ) &
  rss_pid=$!
}

# The game and the floor on screens of SIZE, each on its own X server, the
# game taken through every screen by a person's hand and the window player;
# at 640x480 also the stricter by-hand floor. Leaves the game on the title
# and both floors running; sets game_pid, game_started and the servers'.
play_every_screen() {
  size=$1
  start_x_server "floor-$size" "$size"
  floor_x=$x_pid
  (cd "$work" && DISPLAY=$x_display HOME=$floor_home exec "$bench/floor" 1200 library "$size") \
    >"$work/floor-$size.log" 2>&1 &
  floor_pid=$!
  hand_pid="" hand_x=""
  if [ "$size" = 640x480 ]; then
    start_x_server hand
    hand_x=$x_pid
    (cd "$work" && DISPLAY=$x_display HOME=$hand_home exec "$bench/floor" 1200 by-hand) \
      >"$work/hand.log" 2>&1 &
    hand_pid=$!
  fi
  floor_started=$(date +%s.%N)

  start_x_server "game-$size" "$size"
  game_x=$x_pid
  export DISPLAY=$x_display HOME=$game_home GIZZWICK_SCREEN=$size
  game_fills_screen
  # A table whose every score is below zero: whatever the game earns makes
  # an entry, so the name entry comes when it ends.
  write_low_table "$work/low.dat"
  run=$(make_run_dir "session-$size")
  cp "$work/low.dat" "$run/hi.dat"
  launch_game "$run" ./gizzwick
  game_started=$(date +%s.%N)
  [ "$size" = 640x480 ] && sample_memory
  echo
  echo "-- $size, at ${lay_scale}x; session started $(date -u +%H:%M:%S) UTC"

  # The title, once its background scrolls: a little after the banner turns
  # red, for 20 s, which ends before the cycle's dark start comes round
  # again.
  if wait_for_screen 30 title_shown; then
    sleep 2
    measure title 20
  else
    not_measured "$size title: it never showed"
  fi

  # Day 1, played by the window player, which goes on through day 2 to the
  # bonus round's card; measured from ten seconds into the day, when the
  # shop has filled.
  local shop_code=1
  click_on 160 120
  if wait_for_screen 10 in_play; then
    play play-until-bonus 300 >"$work/shop-$size.log" 2>&1 &
    local shop_pid=$!
    sleep 10
    measure day 20
    wait $shop_pid
    shop_code=$?
  else
    not_measured "$size day: a click did not start a day"
  fi

  # The bonus round: the card shows for a second and a half, then the toys
  # come, fifty of them over some eighteen seconds; the player catches them.
  if [ $shop_code = 0 ]; then
    play catch 60 >"$work/catch-$size.log" 2>&1 &
    local catch_pid=$!
    sleep 2.5
    measure bonus 14
    wait $catch_pid
  else
    not_measured "$size bonus: the player did not reach the bonus round:" \
      "$(tail -3 "$work/shop-$size.log")"
  fi

  # The pause, early in the next day.
  if wait_for_screen 60 in_play; then
    press_key p
    if wait_for_screen 5 paused; then
      sleep 2
      measure pause 20
    else
      not_measured "$size pause: P did not pause"
    fi
    press_key p
  else
    not_measured "$size pause: no day came to pause in"
  fi

  # Left alone, the game runs out of lives, and its score goes into the
  # table.
  if wait_for_screen 600 naming; then
    xdotool mousemove "$(at_x 10)" "$(at_y 10)"
    sleep 2
    measure "name entry" 20
    # END!, held until the title comes back.
    xdotool mousemove "$(at_x 160)" "$(at_y 155)" mousedown 1
    wait_for_screen 10 title_shown
    xdotool mouseup 1
  else
    not_measured "$size name entry: a game left alone never came to it"
  fi
}

# Ends the processes PID... that this shell started and waits for them; a
# program still talking to its X server ends before the server does.
end_processes() {
  [ $# -gt 0 ] || return 0
  kill "$@" 2>/dev/null
  local pid
  for pid in "$@"; do
    for _ in $(seq 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
}

# Escape on the title; the game must end with 0.
quit_the_game() {
  wait_for_screen 30 title_shown || not_measured "$size: the title was not back at the end"
  press_key Escape
  wait_exit "$game_pid" 10
  if [ "$exit_code" = timeout ]; then
    not_measured "$size: Escape on the title did not quit the game"
  else
    [ "$exit_code" = 0 ] || not_measured "$size: the game ended with $exit_code: $(game_said | tail -3)"
  fi
}

echo
echo "== Each screen's share of a core against the floor's over the same seconds"
echo "   (target: ratio at most 1.00; at 3840x2160 at most twice the 640x480 share)"
play_every_screen 640x480

# Every screen has been seen once. Until ten minutes have passed, short
# games begun and left with Escape, and the title between them: the memory
# must not grow with them.
settled=$(echo "$(date +%s.%N) - $game_started" | bc)
end=$(echo "$game_started + 600" | bc)
games=0
while [ "$(echo "$(date +%s.%N) + 30 < $end" | bc)" = 1 ]; do
  click_on 160 120
  sleep 15
  press_key Escape
  sleep 10
  games=$((games + 1))
done
while [ "$(echo "$(date +%s.%N) < $end" | bc)" = 1 ]; do sleep 1; done
quit_the_game
game_ended=$(date +%s.%N)
floor_ticks=$(ticks $floor_pid)
floor_seconds=$(echo "$(date +%s.%N) - $floor_started" | bc)
wait $rss_pid 2>/dev/null

# The sound ran at the speed a sound card takes it: bytes of 16-bit stereo
# at 44.1 kHz against the time the game ran.
wav_bytes=$(stat -c %s "$work/game.wav" 2>/dev/null || echo 0)
echo "the game's sound: $(echo "scale=2; $wav_bytes / 176400 / ($game_ended - $game_started)" | bc)" \
  "s recorded per second run"
echo "the floor over the session: $(echo "scale=2; 100 * $floor_ticks / $hz / $floor_seconds" | bc)%" \
  "of a core"

# The larger screens, one after the other, each with its own servers; the
# last session's programs and servers end first, so that they load none of
# the next one's seconds.
for size in 1920x1080 3840x2160; do
  # shellcheck disable=SC2086
  end_processes $floor_pid $hand_pid
  # shellcheck disable=SC2086
  end_processes $floor_x $hand_x $game_x
  play_every_screen "$size"
  quit_the_game
done
end_processes "$floor_pid"
end_processes "$floor_x" "$game_x"

# ---- The ways to scale ------------------------------------------------------------

# The library's plain way (the floor) and OpenGL (gl_floor) side by side on
# servers of their own, at each size, over the same 20 s; the game's way,
# the X server scaling through RENDER, is the title's row above, which
# sends the whole picture every frame as these do.
echo
echo "== The ways to scale a whole changing picture, side by side (20 s at each size)"
if [ -x "$bench/gl_floor" ]; then
  for size in 640x480 1920x1080 3840x2160; do
    start_x_server "lib-$size" "$size"
    lib_x=$x_pid
    (cd "$work" && DISPLAY=$x_display HOME=$floor_home exec "$bench/floor" 40 library "$size") \
      >"$work/lib-$size.log" 2>&1 &
    lib_pid=$!
    start_x_server "gl-$size" "$size"
    gl_x=$x_pid
    (cd "$work" && DISPLAY=$x_display exec "$bench/gl_floor" 40 "$size") >"$work/gl-$size.log" 2>&1 &
    gl_pid=$!
    sleep 5
    pids=("$lib_pid" "$lib_x" "$gl_pid" "$gl_x")
    before=()
    for pid in "${pids[@]}"; do before+=("$(ticks "$pid")"); done
    t0=$(date +%s.%N)
    sleep 20
    spent=()
    for pid in "${pids[@]}"; do
      now=$(ticks "$pid")
      spent+=($((${now:-0} - ${before[${#spent[@]}]:-0})))
    done
    t1=$(date +%s.%N)
    if kill -0 "$gl_pid" 2>/dev/null && kill -0 "$lib_pid" 2>/dev/null; then
      awk -v size="$size" -v s="$(echo "$t1 - $t0" | bc)" -v hz="$hz" -v spent="${spent[*]}" 'BEGIN {
        split(spent, t, " ")
        for (i = 1; i <= 4; ++i) share[i] = 100 * t[i] / hz / s
        printf "%-9s the library'"'"'s blit %6.2f%% (its X server %6.2f%%)  OpenGL %6.2f%% (its X server %6.2f%%)\n",
          size, share[1], share[2], share[3], share[4] }'
    else
      not_measured "$size: the floor or gl_floor ended: $(cat "$work/gl-$size.log" "$work/lib-$size.log" | tail -3)"
    fi
    end_processes "$lib_pid" "$gl_pid"
    end_processes "$lib_x" "$gl_x"
  done
else
  not_measured "gl_floor was not built (no OpenGL development files)"
fi

echo
echo "== Resident memory over ten minutes at 640x480 (kB, every 5 s)"
if [ -s "$work/rss.log" ]; then
  awk -v settled="${settled:-0}" -v games="${games:-0}" '
    { t[NR] = $1; v[NR] = $2; if ($2 > max) { max = $2; at = $1 } }
    END {
      # The first sample on the title, after start-up; the most it took
      # before the short games, once every screen had been seen; the last
      # one, on the title again after them.
      for (i = 1; i <= NR && t[i] < 5; ++i) {}
      for (j = 1; j < NR && t[j] < settled; ++j) if (v[j] > before) before = v[j]
      printf "start %d (at %.0f s)  max %d (at %.0f s)  end %d (at %.0f s)\n", v[i], t[i], max, at,
        v[NR], t[NR]
      printf "most before the %d short games (every screen seen by %.0f s): %d; end - that %+d  %s\n",
        games, settled, before, v[NR] - before, v[NR] <= before ? "flat" : "NOT FLAT"
    }' "$work/rss.log"
  echo "samples: $(awk '{printf "%d ", $2}' "$work/rss.log")"
else
  not_measured "no memory samples"
fi

echo
echo "== Summary"
echo "machine load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
if [ -n "${game_start:-}" ]; then
  echo "start-up: the game $game_start s beyond the grid, the floor $floor_start s" \
    "(medians of three; target at most 0.1 s beyond the grid:" \
    "$([ "$(echo "$game_start <= 0.1" | bc)" = 1 ] && echo met || echo NOT MET))"
fi
for line in "${screens[@]}"; do echo "$line"; done
# The game's own share on the largest screen against the smallest: the
# scaling must not land on the game.
for line in "${screens[@]}"; do
  [[ "$line" == 3840x2160* ]] || continue
  name=$(sed -nE 's/^[^ ]+ +(.*[a-z]) +[0-9.]+ s .*/\1/p' <<<"$line")
  share=$(game_share "$line")
  small=${small_share[$name]:-}
  [ -n "$small" ] || continue
  awk -v n="$name" -v big="$share" -v small="$small" 'BEGIN {
    printf "%-12s the game at 3840x2160 %5.2f%%, at 640x480 %5.2f%%: %4.2f times  %s\n", n, big,
      small, (small > 0 ? big / small : 0), big <= 2 * small ? "met" : "NOT MET" }'
done
exit $missing
