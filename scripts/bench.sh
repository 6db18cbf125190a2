#!/usr/bin/env bash
# Builds the programs in release mode and measures them against the budgets
# of the design notes: one table of what, measured, budget and within.
# Exits non-zero when a budget is missed.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DCASSETTE_TESTS=OFF >/dev/null
cmake --build build-release --target cassette-label bare-ncurses exec-stamp
exec python3 bench/bench.py build-release
