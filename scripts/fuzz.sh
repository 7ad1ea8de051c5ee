#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer, AddressSanitizer and UBSan into
# build-fuzz/ and runs each for the given seconds (default 60), side by side,
# on its seed corpus (fuzz/seeds.sh) and the corpus it grew before, with the
# dictionary of its format. Prints the executions and findings per target; a finding (crash,
# leak, failed check, timeout, memory exhaustion) is kept below
# build-fuzz/findings/<target>/ and makes the script fail.
#
#   scripts/fuzz.sh [--smoke] [seconds] [target...]
#
# --smoke starts from the seeds alone and keeps no new input: the short runs of
# CI, whose time a large grown corpus would spend on loading it.
set -euo pipefail
cd "$(dirname "$0")/.."
smoke=0
if [ "${1:-}" = "--smoke" ]; then
  smoke=1
  shift
fi
seconds="${1:-60}"
shift || true
scripts/deps.sh
build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTOVRIN_FUZZ=ON -DTOVRIN_SANITIZE=ON -DTOVRIN_TESTS=OFF -DTOVRIN_BENCH=OFF >/dev/null
cmake --build "$build" --target tovrin_fuzz -j"$(nproc)"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(picture rules table catalog menu settings messages persistence)
fi
fuzz/seeds.sh "$build/seeds"
# Scratch folders of targets that stopped on a finding are not removed by the
# target itself; they all go with this one.
export TMPDIR="$build/tmp"
rm -rf "$TMPDIR"
mkdir -p "$TMPDIR"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"

# fuzz_one TARGET: runs one target for the time given and leaves its
# executions and findings in build-fuzz/logs/TARGET.result.
fuzz_one() {
  local t="$1"
  local corpus="$build/corpus/$t"
  [ "$smoke" -eq 0 ] || corpus="$TMPDIR/corpus-$t"
  local findings="$build/findings/$t"
  local log="$build/logs/$t.log"
  mkdir -p "$corpus" "$findings" "$build/logs"
  : >"$log"
  local executions=0 found=0 runs status
  # After a finding the run goes on with the time left, so that one fault does
  # not hide the next.
  local start left
  start=$(date +%s)
  left=$seconds
  while [ "$left" -gt 0 ]; do
    status=0
    "$build/fuzz/${t}_fuzz" -max_total_time="$left" -timeout=25 -rss_limit_mb=2560 \
      -dict="fuzz/dict/$t.dict" -artifact_prefix="$findings/" -print_final_stats=1 \
      "$corpus" "$build/seeds/$t" >"$log.run" 2>&1 || status=$?
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log.run" | grep -o '[0-9]*$' || true)
    # A run stopped by some findings prints no statistics: its last progress line.
    [ -n "$runs" ] || runs=$(grep -o '^#[0-9]*' "$log.run" | tail -1 | tr -d '#' || true)
    [ "$status" -eq 0 ] || found=$((found + 1))
    executions=$((executions + ${runs:-0}))
    cat "$log.run" >>"$log"
    rm -f "$log.run"
    printf '\n==== run ended with status %d\n' "$status" >>"$log"
    [ "$status" -eq 0 ] && break
    left=$((seconds - ($(date +%s) - start)))
  done
  echo "$executions $found" >"$build/logs/$t.result"
}

# Each target is one process: they run side by side, as many as there are cores.
jobs=$(nproc)
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  fuzz_one "$t" &
done
wait

failed=0
clean=0
printf '%-12s %12s %9s\n' target executions findings
for t in "${targets[@]}"; do
  read -r executions found <"$build/logs/$t.result"
  printf '%-12s %12d %9d\n' "$t" "$executions" "$found"
  if [ "$found" -gt 0 ]; then
    failed=$((failed + 1))
    echo "  findings in $build/findings/$t, output in $build/logs/$t.log" >&2
  else
    clean=$((clean + 1))
  fi
done
rm -rf "$TMPDIR"
# A target without findings passed.
echo "fuzz: $clean passed, $failed failed"
[ "$failed" -eq 0 ]
