#!/usr/bin/env bash
# What the game costs, every figure from one run so that they compare:
#  - the real game's share of a core on each screen (the title, a day, a
#    bonus round, the pause, the name entry), each against the floor: a bare
#    program on the same library (tests/bench/floor.cpp) that shows a moving
#    320x240 picture doubled at 60 Hz, run side by side on a virtual X server
#    of its own, so that both see the same load over the same seconds;
#  - the game's resident memory over ten minutes of play and idling;
#  - its start-up, from the exec to the title's first frame less the grid's
#    1.5 s, against the floor's exec to its first frame, both seen from
#    outside on the screen;
#  - a frame's cost on the test double (logic, drawing, doubling) for the
#    title, the busiest day and the bonus round, and the music's decoding.
# The game is played as a person plays it: xdotool for the clicks and keys,
# and the window player for days 1 and 2 and the bonus round's toys.
# Takes about fifteen minutes. Usage: tests/bench/performance.sh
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

# Three servers: the game's, the floor's, and the by-hand floor's; each
# with its own home folder whose sound device is a WAV file.
start_x_server game
game_display=$x_display
start_x_server floor
floor_display=$x_display
start_x_server hand
hand_display=$x_display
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
  out=$(cd "$work" && DISPLAY=$game_display HOME=$floor_home "$bench/first_frame" floor 20 \
    "$bench/floor" 30 2>>"$work/startup.log")
  floor_at=$(sed -nE 's/^first frame ([0-9.]+)$/\1/p' <<<"$out")
  [ -n "$floor_at" ] && floor_starts+=("$floor_at")
  run=$(make_run_dir startup)
  out=$(cd "$run" && DISPLAY=$game_display HOME=$game_home "$bench/first_frame" game 30 ./gizzwick \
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

# The floor runs for the whole session on its own server.
(cd "$work" && DISPLAY=$floor_display HOME=$floor_home exec "$bench/floor" 1200 library) \
  >"$work/floor.log" 2>&1 &
floor_pid=$!
# Beside it, the stricter floor that doubles as the game does.
(cd "$work" && DISPLAY=$hand_display HOME=$hand_home exec "$bench/floor" 1200 by-hand) \
  >"$work/hand.log" 2>&1 &
hand_pid=$!
floor_started=$(date +%s.%N)

export DISPLAY=$game_display HOME=$game_home
# A table whose every score is below zero: whatever the game earns makes an
# entry, so the name entry comes when it ends.
write_low_table "$work/low.dat"
run=$(make_run_dir session)
cp "$work/low.dat" "$run/hi.dat"
launch_game "$run" ./gizzwick
game_started=$(date +%s.%N)

# The resident memory every five seconds while the game runs.
(
  while [ -e "/proc/$game_pid" ]; do
    rss=$(awk '/^VmRSS/ {print $2}' "/proc/$game_pid/status" 2>/dev/null)
    [ -n "$rss" ] && echo "$(echo "$(date +%s.%N) - $game_started" | bc) $rss" >>"$work/rss.log"
    sleep 5
  done
) &
rss_pid=$!

# The name entry, by its heading.
naming() { shows_text "Enter Your Name" 100 32 red; }

ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null; }
screens=()
# Measures the game and the floor over the next $2 seconds, as the screen $1.
measure() {
  local name=$1 seconds=$2 g0 f0 h0 t0 g1 f1 h1 t1
  g0=$(ticks $game_pid)
  f0=$(ticks $floor_pid)
  h0=$(ticks $hand_pid)
  t0=$(date +%s.%N)
  sleep "$seconds"
  g1=$(ticks $game_pid)
  f1=$(ticks $floor_pid)
  h1=$(ticks $hand_pid)
  t1=$(date +%s.%N)
  if [ -z "$g1" ] || [ -z "$f1" ] || [ -z "$h1" ]; then
    not_measured "$name: the game or a floor ended"
    return
  fi
  local line
  line=$(awk -v n="$name" -v g=$((g1 - g0)) -v f=$((f1 - f0)) -v h=$((h1 - h0)) \
    -v s="$(echo "$t1 - $t0" | bc)" -v hz="$hz" -v load="$(cut -d' ' -f1 /proc/loadavg)" 'BEGIN {
    r = f > 0 ? g / f : 0
    q = h > 0 ? g / h : 0
    printf "%-12s %5.1f s  game %5.2f%%  floor %5.2f%%  ratio %4.2f  %-7s by-hand floor %5.2f%%  ratio %4.2f  load %s\n",
      n, s, 100 * g / hz / s, 100 * f / hz / s, r, r <= 1.0 ? "met" : "NOT MET", 100 * h / hz / s, q, load }')
  echo "$line"
  screens+=("$line")
}

echo
echo "== Each screen's share of a core against the floor's over the same seconds"
echo "   (target: ratio at most 1.00)"
echo "session started $(date -u +%H:%M:%S) UTC"

# The title, once its background scrolls: a little after the banner turns
# red, for 20 s, which ends before the cycle's dark start comes round again.
if wait_for_screen 30 title_shown; then
  sleep 2
  measure title 20
else
  not_measured "title: it never showed"
fi

# Day 1, played by the window player, which goes on through day 2 to the
# bonus round's card; measured from ten seconds into the day, when the
# shop has filled.
click_at 320 240
if wait_for_screen 10 in_play; then
  play play-until-bonus 300 >"$work/shop.log" 2>&1 &
  shop_pid=$!
  sleep 10
  measure day 20
  wait $shop_pid
  shop_code=$?
else
  not_measured "day: a click did not start a day"
  shop_code=1
fi

# The bonus round: the card shows for a second and a half, then the toys
# come, fifty of them over some eighteen seconds; the player catches them.
if [ $shop_code = 0 ]; then
  play catch 60 >"$work/catch.log" 2>&1 &
  catch_pid=$!
  sleep 2.5
  measure bonus 14
  wait $catch_pid
else
  not_measured "bonus: the player did not reach the bonus round: $(tail -3 "$work/shop.log")"
fi

# The pause, early in the next day.
if wait_for_screen 60 in_play; then
  press_key p
  if wait_for_screen 5 paused; then
    sleep 2
    measure pause 20
  else
    not_measured "pause: P did not pause"
  fi
  press_key p
else
  not_measured "pause: no day came to pause in"
fi

# Left alone, the game runs out of lives, and its score goes into the table.
if wait_for_screen 600 naming; then
  xdotool mousemove 20 20
  sleep 2
  measure "name entry" 20
  # END!, held until the title comes back.
  xdotool mousemove 320 310 mousedown 1
  wait_for_screen 10 title_shown
  xdotool mouseup 1
else
  not_measured "name entry: a game left alone never came to it"
fi

# Every screen has been seen once. Until ten minutes have passed, short
# games begun and left with Escape, and the title between them: the memory
# must not grow with them.
settled=$(echo "$(date +%s.%N) - $game_started" | bc)
end=$(echo "$game_started + 600" | bc)
games=0
while [ "$(echo "$(date +%s.%N) + 30 < $end" | bc)" = 1 ]; do
  click_at 320 240
  sleep 15
  press_key Escape
  sleep 10
  games=$((games + 1))
done
while [ "$(echo "$(date +%s.%N) < $end" | bc)" = 1 ]; do sleep 1; done
wait_for_screen 30 title_shown || not_measured "the title was not back after ten minutes"
press_key Escape
wait_exit "$game_pid" 10
if [ "$exit_code" = timeout ]; then
  not_measured "Escape on the title did not quit the game"
else
  [ "$exit_code" = 0 ] || not_measured "the game ended with $exit_code: $(game_said | tail -3)"
fi
game_ended=$(date +%s.%N)
floor_ticks=$(ticks $floor_pid)
floor_seconds=$(echo "$(date +%s.%N) - $floor_started" | bc)
kill $floor_pid $hand_pid 2>/dev/null
wait $rss_pid 2>/dev/null

# The sound ran at the speed a sound card takes it: bytes of 16-bit stereo
# at 44.1 kHz against the time the game ran.
wav_bytes=$(stat -c %s "$work/game.wav" 2>/dev/null || echo 0)
echo "the game's sound: $(echo "scale=2; $wav_bytes / 176400 / ($game_ended - $game_started)" | bc)" \
  "s recorded per second run"
echo "the floor over the session: $(echo "scale=2; 100 * $floor_ticks / $hz / $floor_seconds" | bc)%" \
  "of a core"

echo
echo "== Resident memory over ten minutes (kB, every 5 s)"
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
exit $missing
