#!/usr/bin/env bash
# Fuzzes the loaders of outside bytes, each for the given number of seconds:
# "hi.dat", the music files and the pictures' headers.
#
#   tests/fuzz/fuzz.sh SECONDS [TARGET...]
#
# Every run starts from the corpus kept under tests/fuzz/corpus/TARGET (the
# seeds, the inputs that once found a fault, and what earlier runs found
# worth keeping); what a run finds goes to build-fuzz/corpus/TARGET. A crash,
# a memory error, an input that takes ten seconds or a leak fails the run,
# and the input that did it is left in build-fuzz/artifacts/TARGET.
#
# With GIZZWICK_FUZZ_KEEP=1, the inputs of the run that reach code the kept
# corpus does not are merged into it, the fewest that do so: commit them.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/setup.sh
install_packages "${GAME_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

seconds=${1:?usage: tests/fuzz/fuzz.sh SECONDS [TARGET...]}
shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(high_score_fuzz mp3_stream_fuzz bmp_header_fuzz)

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DGIZZWICK_FUZZ=ON -DGIZZWICK_BUILD_GAME=OFF >/dev/null
cmake --build build-fuzz --target "${targets[@]}" mp3_seeds -j"$(nproc)"

fuzz() {
  local target=$1
  shift
  local kept=tests/fuzz/corpus/$target found=build-fuzz/corpus/$target
  local artifacts=build-fuzz/artifacts/$target log=build-fuzz/logs/$target.log
  local extra=()
  mkdir -p "$kept" "$found" "$artifacts" "$(dirname "$log")"
  # The music's seeds are short files that the encoder library writes, made
  # afresh each run rather than kept.
  if [ "$target" = mp3_stream_fuzz ]; then
    mkdir -p build-fuzz/seeds/mp3
    build-fuzz/tests/fuzz/mp3_seeds build-fuzz/seeds/mp3
    extra=(build-fuzz/seeds/mp3)
  fi
  echo "== $target, $seconds s"
  local status=0
  build-fuzz/tests/fuzz/$target -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$artifacts/" "$@" "$found" "$kept" "${extra[@]}" >"$log" 2>&1 || status=$?
  # The last status line (runs, coverage, corpus) and the totals.
  grep -E '^#[0-9]+' "$log" | tail -n 1 || true
  grep -E '^stat::(number_of_executed_units|peak_rss_mb|new_units_added)' "$log" || true
  if [ $status -ne 0 ]; then
    grep -E 'ERROR|SUMMARY|Test unit written|timeout' "$log" | head -n 20 || true
    echo "fuzz: $target failed (status $status); its log is $log" >&2
    return 1
  fi
  if [ "${GIZZWICK_FUZZ_KEEP:-0}" = 1 ]; then
    build-fuzz/tests/fuzz/$target -merge=1 "$@" "$kept" "$found" "${extra[@]}" \
      >"build-fuzz/logs/$target.merge.log" 2>&1
    echo "kept corpus: $(find "$kept" -type f | wc -l) files, $(du -sk "$kept" | cut -f1) KB"
  fi
}

failed=0
for target in "${targets[@]}"; do
  case $target in
    high_score_fuzz) fuzz high_score_fuzz || failed=1 ;;
    mp3_stream_fuzz) fuzz mp3_stream_fuzz -max_len=65536 || failed=1 ;;
    bmp_header_fuzz) fuzz bmp_header_fuzz || failed=1 ;;
    *)
      echo "fuzz: no target \"$target\"" >&2
      exit 2
      ;;
  esac
done
exit $failed
