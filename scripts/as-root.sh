#!/usr/bin/env bash
# Runs a package command as root: directly for root, through sudo for anyone
# else. sudo resets the environment, so debconf's front end is set on the
# command's own line, where sudo keeps it. Without root and without sudo it
# says in one line what an administrator runs, and exits 1.
#
#   scripts/as-root.sh apt-get install -y PACKAGE...
#   scripts/as-root.sh --possible     exit 0 when a command can run as root here
set -euo pipefail
possible() { [ "$(id -u)" -eq 0 ] || command -v sudo >/dev/null; }
if [ "${1:-}" = --possible ]; then
  possible
  exit
fi
if ! possible; then
  echo "$0: this needs root, and there is no sudo here; an administrator runs as root: $*" >&2
  exit 1
fi
command=(env DEBIAN_FRONTEND=noninteractive "$@")
[ "$(id -u)" -eq 0 ] || command=(sudo "${command[@]}")
exec "${command[@]}"
