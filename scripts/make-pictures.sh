#!/usr/bin/env bash
# Makes the README's pictures in docs/pictures from the real program: its first
# title screen, the main menu, a label being typed and a print request (SVG),
# a printed label and a sheet of labels drawn by cassette-label-preview, the two
# character tables it prints with, and the J-card of the MIXTAPE label drawn by
# cassette-label-card (PNG).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --tests
cmake -S . -B build-pictures -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-pictures --target cassette-label cassette-label-preview cassette-label-card
python3 scripts/screen_pictures.py build-pictures/bin/cassette-label \
  build-pictures/bin/cassette-label-preview docs/pictures
python3 scripts/character_tables.py build-pictures/bin/cassette-label-preview docs/pictures
build-pictures/bin/cassette-label-card --dpi 90 --bleed '#fff1d6' tests/golden/mixtape.lbl \
  -o docs/pictures/j-card.png
echo "docs/pictures/j-card.png: $(stat -c %s docs/pictures/j-card.png) bytes"
