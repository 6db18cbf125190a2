#!/usr/bin/env bash
# Builds the Debian package from a Release build in build-release (stripped
# programs, their manual pages, the copyright file and the changelog) and
# installs it with apt-get, which also installs the libraries it depends on.
# As root apt-get is called directly, as another user through sudo.
#
#   scripts/package.sh [--no-install]
set -euo pipefail
cd "$(dirname "$0")/.."
install=1
case ${1:-} in
  --no-install) install=0 ;;
  "") ;;
  *) echo "usage: scripts/package.sh [--no-install]" >&2; exit 2 ;;
esac
scripts/install-deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DCASSETTE_TESTS=OFF >/dev/null
cmake --build build-release --target package
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-release/CMakeCache.txt)
deb=$PWD/build-release/cassette-label_${version}_$(dpkg --print-architecture).deb
echo "The package: $deb"
[ "$install" -eq 1 ] || exit 0
scripts/as-root.sh apt-get install -y "$deb"
