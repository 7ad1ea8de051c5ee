#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UBSan, and runs
# every test; tests that need a display get one from xvfb-run. Then every fuzz
# target runs from its seeds for a short time, so that a reader that fails on
# a mutated seed does not land.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
build=build-test
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DTOVRIN_SANITIZE=ON
cmake --build "$build" -j"$(nproc)"
cd "$build"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
xvfb-run -a ctest --output-on-failure -j"$(nproc)"
cd ..
scripts/fuzz.sh --smoke 20
