#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program on the sample data
# (a copy in build/appdir, so running never changes tracked files).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
cd build/appdir
exec ../tovrin "$@"
