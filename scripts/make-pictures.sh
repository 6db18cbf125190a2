#!/usr/bin/env bash
# Makes the README's pictures in docs/pictures from the real program: its first
# title screen, the main menu, a label being typed and a print request (SVG),
# a printed label and a sheet of labels drawn by cassette-label-preview, the two
# character tables it prints with, the J-card of the MIXTAPE label drawn by
# cassette-label-card (PNG), and the J-card of a folder of tagged FLAC files
# with the record's cover embedded (PNG).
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

# A compilation of fourteen songs as a folder of tagged FLAC files (silence of each song's length),
# its cover a spectrogram embedded in the first.
mix=$(mktemp -d)
trap 'rm -rf "$mix"' EXIT
sox -n -r 8000 -c 1 "$mix/sweeps.wav" synth 4 sine 100-3900 sine 3900-100 sine 300-2000 \
  pinknoise remix - gain -3
sox "$mix/sweeps.wav" -n spectrogram -r -x 600 -y 600 -o "$mix/cover.png"
mkdir "$mix/Eighties Mix"
number=0
while IFS='|' read -r artist title length; do
  number=$((number + 1))
  track="$mix/Eighties Mix/$(printf %02d $number).flac"
  sox -q -n -r 8000 -c 1 -b 16 "$track" trim 0 "$length"
  metaflac --set-tag="ARTIST=$artist" --set-tag="TITLE=$title" --set-tag="ALBUM=Eighties Mix" \
    --set-tag="TRACKNUMBER=$number" "$track"
done <<'SONGS'
Talking Heads|Once in a Lifetime|4:19
Depeche Mode|Enjoy the Silence|4:13
Simple Minds|Don't You (Forget About Me)|4:21
Tears for Fears|Everybody Wants to Rule the World|4:11
Eurythmics|Sweet Dreams (Are Made of This)|3:36
The Smiths|There Is a Light That Never Goes Out|4:04
New Order|Blue Monday|7:29
The Cure|Just Like Heaven|3:32
Duran Duran|Hungry Like the Wolf|3:41
A-ha|Take On Me|3:48
Echo & the Bunnymen|The Killing Moon|5:50
Soft Cell|Tainted Love|2:43
Joy Division|Love Will Tear Us Apart|3:25
Pet Shop Boys|West End Girls|4:46
SONGS
metaflac --import-picture-from="3||||$mix/cover.png" "$mix/Eighties Mix/01.flac"
build-pictures/bin/cassette-label-card --dpi 72 --layout four-panel --tape C90 \
  "$mix/Eighties Mix" -o docs/pictures/j-card-cover.png
echo "docs/pictures/j-card-cover.png: $(stat -c %s docs/pictures/j-card-cover.png) bytes"
