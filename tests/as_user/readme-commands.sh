#!/usr/bin/env bash
# The README's commands for a user without root, in the checkout CHECKOUT,
# with that user's HOME and PATH: the run command, the manual pages before
# installing, the printing recipes through a CUPS scheduler of the test's own,
# the install under ~/.local and its removal, and the package built and
# checked.
#
#   readme-commands.sh CHECKOUT
set -euo pipefail
cd "$1"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
step() { echo "--- $*"; }

[ "$(id -u)" -ne 0 ] || { echo "FAIL: this runs as a user without root" >&2; exit 1; }
case :$PATH: in *:/usr/sbin:* | *:/sbin:*) fail "PATH holds a system directory: $PATH" ;; esac

step "scripts/run.sh --version"
# The build shows its progress first; the program answers last.
out=$(scripts/run.sh --version | tail -n 1) || fail "scripts/run.sh fails"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/CMakeCache.txt)
[ "$out" = "cassette-label $version" ] || fail "scripts/run.sh --version says '$out'"
[ ! -e build/bin/codec_tests ] || fail "scripts/run.sh built the tests"

step "the manual pages before installing"
build/bin/cassette-label --help | grep -qF "man -l man/cassette-label.1" ||
  fail "--help does not name the page in the source tree"
pages=$(cd man && ls -- *.1 | sed 's/[.]1$//')
for page in $pages; do
  warnings=$(MANWIDTH=80 man -P cat -l "man/$page.1" 2>&1 >"man-$page.txt") ||
    fail "man -l man/$page.1 fails"
  [ -z "$warnings" ] || fail "man -l man/$page.1 warns in the locale ${LANG:-C}: $warnings"
  grep -q "^NAME" "man-$page.txt" || fail "man -l man/$page.1 shows no page"
done

step "the printing recipes"
for script in cups_print_test.py printing_recipes_test.py; do
  PYTHONPATH=$PWD/tests/support PYTHONDONTWRITEBYTECODE=1 \
    python3 "tests/e2e/spoolers/$script" "$PWD/build/bin/cassette-label" ||
    fail "the printing recipes of $script fail"
done

step "cmake --install build --prefix ~/.local --strip"
cmake --install build --prefix ~/.local --strip >/dev/null || fail "the install under ~/.local fails"
installed_path=$HOME/.local/bin:$PATH
out=$(cd / && PATH=$installed_path cassette-label --version) || fail "the installed cassette-label fails"
[ "$out" = "cassette-label $version" ] || fail "the installed cassette-label says '$out'"
for page in $pages; do
  [ "$(PATH=$installed_path man -w "$page")" = "$HOME/.local/share/man/man1/$page.1.gz" ] ||
    fail "man does not find the installed page of $page"
done
step "xargs -d '\n' rm < build/install_manifest.txt"
xargs -d '\n' rm <build/install_manifest.txt || fail "the uninstall command fails"
while read -r path; do
  [ ! -e "$path" ] || fail "$path stayed after the uninstall command"
done <build/install_manifest.txt

step "scripts/package.sh --no-install, and the package checked"
scripts/package.sh --no-install >package.log 2>&1 || { cat package.log >&2; fail "scripts/package.sh fails"; }
[ -f "build-release/cassette-label_${version}_$(dpkg --print-architecture).deb" ] ||
  fail "scripts/package.sh built no package in build-release"
tests/package/check-package.sh "$(command -v cmake)" "$(command -v cpack)" "$PWD" "$PWD/build-release" \
  "$version" || fail "the package check fails"

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed as $(id -un)" >&2; exit 1; }
echo "the README's commands work as $(id -un)"
