#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, when missing.
set -euo pipefail

packages=(cmake ninja-build g++ pkg-config libncurses-dev libgtest-dev libgmock-dev
  libgmp-dev libmpfr-dev libcairo2-dev libbenchmark-dev clang libclang-rt-dev
  tmux python3 file dpkg-dev groff-base mandoc man-db valgrind lintian
  cups cups-client cups-filters netcat-openbsd
  glabels-data libxml2-dev libpng-dev poppler-utils enscript ghostscript
  libtag1-dev libcue-dev sox flac vorbis-tools opus-tools lame
  libpango1.0-dev fonts-dejavu-core)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
