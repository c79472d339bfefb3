#!/usr/bin/env bash
# Plays the given number of seeded games, title to title, through the real
# main routine on the headless platform, built with AddressSanitizer,
# LeakSanitizer and UndefinedBehaviorSanitizer. A memory error, a leak, an
# undefined operation or a broken rule of the game fails it.
#
#   tests/bench/endurance.sh GAMES
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/setup.sh
install_packages "${GAME_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

games=${1:?usage: tests/bench/endurance.sh GAMES}
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Release -DGIZZWICK_SANITIZE=ON \
  -DGIZZWICK_BUILD_GAME=OFF -DBUILD_TESTING=ON >/dev/null
cmake --build build-sanitize --target endurance -j"$(nproc)" >/dev/null

cd build-sanitize/run
started=$(date +%s)
# One chain of games a core, side by side: each plays its own numbered
# games and keeps its own hi.dat from run to run.
chains=$(nproc)
[ "$games" -ge "$chains" ] || chains=$games
pids=()
first=0
for ((chain = 0; chain < chains; ++chain)); do
  share=$(((games - first) / (chains - chain)))
  (
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
      ../tests/bench/endurance "$share" "$first" 2>&1 | sed -u "s/^/chain $chain: /"
    exit "${PIPESTATUS[0]}"
  ) &
  pids+=($!)
  first=$((first + share))
done
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
[ $failed = 0 ] || {
  echo "endurance: a chain of games failed" >&2
  exit 1
}
echo "endurance: $games games in $(($(date +%s) - started)) s"
