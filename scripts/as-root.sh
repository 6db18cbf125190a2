#!/usr/bin/env bash
# Runs a package command as root: directly for root, through sudo for anyone
# else. sudo resets the environment, so debconf's front end is set on the
# command's own line, where sudo keeps it.
#
#   scripts/as-root.sh apt-get install -y PACKAGE...
set -euo pipefail
command=(env DEBIAN_FRONTEND=noninteractive "$@")
[ "$(id -u)" -eq 0 ] || command=(sudo "${command[@]}")
exec "${command[@]}"
