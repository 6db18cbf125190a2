#!/usr/bin/env bash
# Builds every target (the program, the companion tools, the manual pages and the
# tests) in build/ and starts the program in this terminal, in the directory
# this script was called from: label files and lpt1.prn go there. Arguments
# are passed on to the program (--help, --version).
set -euo pipefail
here=$PWD
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
program=$PWD/build/bin/cassette-label
cd "$here"
exec "$program" "$@"
