#!/usr/bin/env bash
# Checks that programs are built hardened as Debian's hardening-check sees it: PIE, stack
# protector, fortified calls, read-only relocations and immediate binding. Two of its
# checks are left out where they cannot hold: control flow protection, which Debian 12's
# C library start files lack, so that no program linked there has it; and the fortified
# calls of a program that debian/lintian-overrides names for having no call that can be
# fortified. For that one, every compile command of the build must still ask for them.
#
#   check-hardening.sh SOURCE_DIR BUILD_DIR PROGRAM...
#
# Prints hardening-check's verdict on each program that fails, and exits 1 then.
set -euo pipefail
src=$1 build=$2
shift 2
failures=0

unfortifiable=" $(sed -n 's/^cassette-label: hardening-no-fortify-functions \[usr\/bin\/\(.*\)\]$/\1/p' \
  "$src/debian/lintian-overrides" | tr '\n' ' ')"
if [ "$unfortifiable" != " " ]; then
  unasked=$(python3 -c '
import json, sys
files = [entry["file"] for entry in json.load(open(sys.argv[1]))
         if "-D_FORTIFY_SOURCE=" not in entry["command"]]
if files:
    print(f"{len(files)} files, such as {files[0]}")' "$build/compile_commands.json") ||
    { echo "FAIL: $build/compile_commands.json cannot be read"; exit 1; }
  if [ -n "$unasked" ]; then
    echo "FAIL: compiled without the fortified calls: $unasked"
    failures=$((failures + 1))
  fi
fi

for program in "$@"; do
  options=(--nocfprotection)
  case $unfortifiable in *" $(basename "$program") "*) options+=(--nofortify) ;; esac
  if ! verdict=$(hardening-check --quiet "${options[@]}" "$program" 2>&1); then
    echo "FAIL: $program is not hardened: $verdict"
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ]
