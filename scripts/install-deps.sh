#!/usr/bin/env bash
# Installs the Debian packages that are missing: those that building and
# running the programs need, and with --tests also those that the tests, the
# sanitizer and fuzz builds and the benchmark need. As root it installs them
# with apt-get, as anyone else through sudo; without sudo, or when that fails,
# it names them and the command an administrator runs, and exits 1.
#
#   scripts/install-deps.sh [--tests]
set -euo pipefail

# Building the programs, their manual pages and their Debian package, and what
# the programs use at run time.
run_packages=(cmake ninja-build g++ pkg-config python3 gzip dpkg-dev file
  libncurses-dev libcairo2-dev libpng-dev libjpeg62-turbo-dev libxml2-dev libtag1-dev libcue-dev
  libpango1.0-dev
  glabels-data fonts-dejavu-core man-db groff-base)

# The tests, the sanitizer and fuzz builds, the package check (lintian, and
# hardening-check from devscripts) and the benchmark.
test_packages=(libgtest-dev libgmock-dev libgmp-dev libmpfr-dev libbenchmark-dev
  clang libclang-rt-dev tmux mandoc valgrind lintian devscripts passwd util-linux procps
  cups cups-client cups-filters netcat-openbsd poppler-utils enscript ghostscript
  sox flac vorbis-tools opus-tools lame wavpack musepack-tools speex ffmpeg python3-mutagen
  eyed3)

packages=("${run_packages[@]}")
case ${1:-} in
  --tests) packages+=("${test_packages[@]}") ;;
  "") ;;
  *) echo "usage: $0 [--tests]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

# Without root and sudo, or when the installation fails, one line says what is
# missing and what an administrator runs.
scripts=$(dirname "$0")
unavailable() {
  echo "$0: $1: ${missing[*]}; an administrator installs them with:" \
    "apt-get install --no-install-recommends ${missing[*]}" >&2
  exit 1
}
"$scripts/as-root.sh" --possible || unavailable "missing packages, and no sudo to install them"
echo "Installing: ${missing[*]}"
{ "$scripts/as-root.sh" apt-get update -qq &&
  "$scripts/as-root.sh" apt-get install -y -qq --no-install-recommends "${missing[@]}"; } ||
  unavailable "the packages could not be installed"
