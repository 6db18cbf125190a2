#!/usr/bin/env bash
# Builds the program, the companion tools and the manual pages in build/ (no
# tests) and starts the program in this terminal, in the directory this
# script was called from: label files and lpt1.prn go there. Arguments are
# passed on to the program (--help, --version).
set -euo pipefail
here=$PWD
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCASSETTE_TESTS=OFF >/dev/null
cmake --build build --target installable
program=$PWD/build/bin/cassette-label
cd "$here"
exec "$program" "$@"
