#!/usr/bin/env bash
# Checks that programs are built hardened as Debian's hardening-check sees it: PIE, stack
# protector, fortified calls, read-only relocations and immediate binding. Every compile
# command of the build must ask for the fortified calls and the stack protector. Two of
# hardening-check's verdicts are left out where they cannot hold: control flow protection,
# which Debian 12's C library start files lack, so that no program linked there has it;
# and the fortified calls of a program that has none the compiler could fortify: one that
# debian/lintian-overrides names, and with clang every program, since the C library's
# headers fortify no printf-like call for it.
#
#   check-hardening.sh SOURCE_DIR BUILD_DIR PROGRAM...
#
# Prints what fails, and exits 1 then.
set -euo pipefail
src=$1 build=$2
shift 2
failures=0

# The first compiler of the build, then the files compiled without the flags.
read -r compiler unasked < <(python3 -c '
import json, os, sys
entries = json.load(open(sys.argv[1]))
files = [entry["file"] for entry in entries
         if "-D_FORTIFY_SOURCE=" not in entry["command"]
         or "-fstack-protector-strong" not in entry["command"]]
print(os.path.basename(entries[0]["command"].split()[0]),
      f"{len(files)} files, such as {files[0]}" if files else "")' "$build/compile_commands.json") ||
  { echo "FAIL: $build/compile_commands.json cannot be read"; exit 1; }
if [ -n "$unasked" ]; then
  echo "FAIL: compiled without the fortified calls or the stack protector: $unasked"
  failures=$((failures + 1))
fi

unfortifiable=" $(sed -n 's/^cassette-label: hardening-no-fortify-functions \[usr\/bin\/\(.*\)\]$/\1/p' \
  "$src/debian/lintian-overrides" | tr '\n' ' ')"
for program in "$@"; do
  options=(--nocfprotection)
  case "$compiler $unfortifiable" in
    clang* | *" $(basename "$program") "*) options+=(--nofortify) ;;
  esac
  if ! verdict=$(hardening-check --quiet "${options[@]}" "$program" 2>&1); then
    echo "FAIL: $program is not hardened: $verdict"
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ]
