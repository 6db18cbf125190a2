#!/usr/bin/env bash
# Makes the README's pictures in docs/pictures from the real program: its first
# title screen, the main menu, a label being typed and a print request (SVG),
# and a printed label and a sheet of labels drawn by cassette-label-preview
# (PNG).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --tests
cmake -S . -B build-pictures -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-pictures --target cassette-label cassette-label-preview
python3 scripts/screen_pictures.py build-pictures/bin/cassette-label \
  build-pictures/bin/cassette-label-preview docs/pictures
