#!/usr/bin/env bash
# Builds the programs in release mode and measures them against the budgets
# of the design notes: one table of what, measured, budget and within. The
# preview's rows set it side by side with enscript | ps2pdf and give its peak
# memory at 10, 1,000 and 100,000 pages in each format; the card's rows time one card and give
# its peak memory at 10 and 1,000 cards.
# Exits non-zero when a budget is missed.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --tests
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DCASSETTE_TESTS=OFF >/dev/null
cmake --build build-release --target cassette-label cassette-label-preview cassette-label-make \
  cassette-label-card bare-ncurses exec-stamp peak-rss
exec python3 bench/bench.py build-release
