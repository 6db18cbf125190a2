#!/usr/bin/env bash
# Builds the Debian package from a built tree and checks what a user gets from it:
# the files and their modes, the control fields, a Depends field that covers every
# library the programs load, the manual pages (compressed, current, free of warnings
# in the C locale and in UTF-8), the copyright file and the changelog, lintian's
# verdict (nothing at all, down to its informational tags), programs built hardened,
# and the packaged programs themselves starting and ending in either locale.
#
#   check-package.sh CMAKE CPACK SOURCE_DIR BUILD_DIR VERSION
#
# Exits 77, which ctest shows as skipped, when a tool it needs is missing.
# With CASSETTE_PACKAGE_INSTALL=1, run as root, it also installs the package with
# apt-get and purges it again, checking that nothing stays behind.
set -euo pipefail

cmake=$1 cpack=$2 src=$3 build=$4 version=$5
work=$build/package-check
failures=0

fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
die() { echo "FAIL: $*" >&2; exit 1; }

for tool in dpkg-deb dpkg-shlibdeps lintian hardening-check python3 tmux groff mandoc man file \
    readelf ldd gzip; do
  command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is missing (scripts/install-deps.sh)"; exit 77; }
done

rm -rf "$work"
mkdir -p "$work"

# --- Build the package as the package target does (the build brought up to date, then
# cpack), but into a folder of its own.
"$cmake" --build "$build" >"$work/build.log" 2>&1 ||
  { cat "$work/build.log" >&2; die "the build fails"; }
if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  die "cpack could not build the package"
fi
arch=$(dpkg --print-architecture)
deb=$work/out/cassette-label_${version}_${arch}.deb
[ -f "$deb" ] || { ls -l "$work/out" >&2; die "no package $deb"; }
echo "package: $deb"

# --- Contents: exactly the four programs, their four pages, the card's layouts, the
# copyright file, the changelog and lintian's overrides, owned by root, usual modes.
programs="cassette-label cassette-label-preview cassette-label-make cassette-label-card"
expected_files="./usr/bin/cassette-label
./usr/bin/cassette-label-card
./usr/bin/cassette-label-make
./usr/bin/cassette-label-preview
./usr/share/cassette-label/card-layouts
./usr/share/doc/cassette-label/changelog.gz
./usr/share/doc/cassette-label/copyright
./usr/share/lintian/overrides/cassette-label
./usr/share/man/man1/cassette-label-card.1.gz
./usr/share/man/man1/cassette-label-make.1.gz
./usr/share/man/man1/cassette-label-preview.1.gz
./usr/share/man/man1/cassette-label.1.gz"
dpkg-deb -c "$deb" >"$work/contents"
files=$(awk '$1 !~ /^d/ { print $6 }' "$work/contents" | sort)
if [ "$files" != "$expected_files" ]; then
  fail "package files differ from the expected ones:"
  diff <(echo "$expected_files") <(echo "$files") >&2 || true
fi
while read -r mode owner _ _ _ path _; do
  case $path in
    */) want=drwxr-xr-x ;;
    ./usr/bin/*) want=-rwxr-xr-x ;;
    *) want=-rw-r--r-- ;;
  esac
  [ "$mode" = "$want" ] || fail "$path has mode $mode, not $want"
  [ "$owner" = root/root ] || fail "$path is owned by $owner, not root/root"
  case $path in ./usr/*) ;; ./) ;; *) fail "$path lies outside /usr" ;; esac
done <"$work/contents"

# --- Control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = cassette-label ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is '$(field Architecture)'"
[ "$(field Section)" = utils ] || fail "Section is '$(field Section)'"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"
depends=$(field Depends)
echo "Depends: $depends"
[ -n "$depends" ] || fail "Depends is empty"
# The package names of a Depends field, without versions and alternatives' bars.
names_of() { sed 's/[,|]/\n/g' | sed 's/(.*//; s/[[:space:]]//g' | sort -u | tr '\n' ' '; }
depends_names=" $(echo "$depends" | names_of)"
case $depends_names in
  *" libncursesw6 "* | *" libtinfo6 "*) ;;
  *) fail "Depends names neither libncursesw6 nor libtinfo6" ;;
esac

# --- Every library that the packaged programs are linked with (their NEEDED entries)
# belongs to a package named in Depends, or to one that such a package depends on for
# it (Debian's libtag1v5 is the name by which libtag1v5-vanilla's libtag.so.1 is asked
# for). Libraries that those load in turn are the business of their own packages' Depends.
provided_names=" $(for name in $depends_names; do
  dpkg-query -W -f='${Depends}' "$name" 2>/dev/null || true; echo; done | names_of)"
dpkg-deb -x "$deb" "$work/root"
for program in $programs; do
  binary=$work/root/usr/bin/$program
  [ -x "$binary" ] || continue
  file -b "$binary" | grep -q ', stripped' || fail "$program is not stripped"
  ldd "$binary" >"$work/ldd-$program" || fail "ldd cannot read $program"
  if grep -q 'not found' "$work/ldd-$program"; then
    fail "$program needs libraries that are missing: $(grep 'not found' "$work/ldd-$program")"
  fi
  needed=$(readelf -d "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
  [ -n "$needed" ] || fail "$program has no NEEDED libraries"
  for library in $needed; do
    # ldd shows a library as "NAME => PATH", and the dynamic loader by its PATH alone.
    path=$(awk -v lib="$library" '$1 == lib && $2 == "=>" { print $3 }
      $1 ~ ("/" lib "$") { print $1 }' "$work/ldd-$program")
    [ -n "$path" ] || { fail "$program needs $library, which ldd does not resolve"; continue; }
    owner=$(dpkg -S "$path" 2>/dev/null || dpkg -S "$(readlink -f "$path")" 2>/dev/null) ||
      { fail "$program is linked with $library ($path), which no package owns"; continue; }
    owner=${owner%%:*}
    case "$depends_names $provided_names" in
      *" $owner "*) ;;
      *) fail "$program is linked with $library from $owner, which Depends does not name" ;;
    esac
  done
done

# --- Manual pages: gzip files equal to the sources, lint-free, rendered without warnings
# on an ASCII and a UTF-8 terminal, by man in the C locale and in C.UTF-8.
locales="C C.UTF-8"
for program in $programs; do
  page_gz=$work/root/usr/share/man/man1/$program.1.gz
  [ -f "$page_gz" ] || continue
  gzip -t "$page_gz" || { fail "$program.1.gz is not a gzip file"; continue; }
  gzip -dc "$page_gz" >"$work/$program.1"
  cmp -s "$work/$program.1" "$src/man/$program.1" ||
    fail "the packaged $program.1 differs from man/$program.1"
  for device in ascii utf8; do
    if ! out=$(groff -ww -man -T$device -z "$work/$program.1" 2>&1) || [ -n "$out" ]; then
      fail "groff -T$device warns on $program.1: $out"
    fi
  done
  if ! out=$(mandoc -T lint "$work/$program.1" 2>&1) || [ -n "$out" ]; then
    fail "mandoc -T lint complains on $program.1: $out"
  fi
  for locale in $locales; do
    if ! out=$(env -u LANG -u LANGUAGE LC_ALL=$locale MANWIDTH=80 man --warnings -l "$page_gz" \
        2>&1 >"$work/$program.$locale.txt") || [ -n "$out" ]; then
      fail "man -l warns on $program.1.gz in the locale $locale: $out"
    fi
    grep -q "^NAME" "$work/$program.$locale.txt" ||
      fail "man -l renders no NAME section for $program in the locale $locale"
  done
  th_source=$(sed -n 's/^\.TH [^ ]* 1 [^ ]* "\([^"]*\)".*/\1/p' "$work/$program.1")
  [ "$th_source" = "$program $version" ] ||
    fail "$program.1 says '$th_source' in its title line, not '$program $version'"
done

# --- The copyright file: Debian's machine-readable format, the MIT licence of LICENSE.
doc=$work/root/usr/share/doc/cassette-label
if [ -f "$doc/copyright" ]; then
  cmp -s "$doc/copyright" "$src/debian/copyright" || fail "the packaged copyright differs from debian/copyright"
  [ "$(head -n 1 "$doc/copyright")" = \
    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
    fail "the copyright file does not start with the Format line of the machine-readable format"
  grep -qx 'License: MIT' "$doc/copyright" || fail "the copyright file names no MIT licence"
  # The licence's own text, as LICENSE has it after its title and copyright line.
  sed -n '/^ Permission/,$p' "$doc/copyright" | sed 's/^ //; s/^[.]$//' >"$work/licence"
  sed -n '/^Permission/,$p' "$src/LICENSE" | cmp -s - "$work/licence" ||
    fail "the licence text of the copyright file differs from LICENSE"
fi
# The changelog: gzipped, its first entry of this version.
if [ -f "$doc/changelog.gz" ]; then
  first_entry=$(gzip -dc "$doc/changelog.gz" | head -n 1) || fail "changelog.gz is not a gzip file"
  case $first_entry in
    "cassette-label ($version) "*) ;;
    *) fail "the changelog's first entry is '$first_entry', not of version $version" ;;
  esac
fi

# --- lintian: nothing, down to its informational tags; what it says of the package that
# is not so is overridden in the package itself, with the reason.
if ! lintian --fail-on info --display-info "$deb" >"$work/lintian.log" 2>&1; then
  fail "lintian reports: $(grep -v 'root privileges' "$work/lintian.log")"
fi

# --- The programs built hardened, as Debian builds its own.
hardening=$("$src/tests/package/check-hardening.sh" "$src" "$build" \
  $(for program in $programs; do echo "$work/root/usr/bin/$program"; done)) ||
  fail "the packaged programs are not all hardened:
$hardening"

# --- The packaged programs run. The label program answers --version; the preview tool
# answers --version and --help and draws a small capture in each of its kinds.
label_version=$("$work/root/usr/bin/cassette-label" --version 2>&1) ||
  fail "cassette-label --version fails"
[ "$label_version" = "cassette-label $version" ] || fail "cassette-label --version says '$label_version'"
preview=$work/root/usr/bin/cassette-label-preview
if [ -x "$preview" ]; then
  out=$("$preview" --version 2>&1) || fail "cassette-label-preview --version fails"
  case $out in *"$version"*) ;; *) fail "cassette-label-preview --version says '$out'" ;; esac
  "$preview" --help >/dev/null 2>&1 || fail "cassette-label-preview --help fails"
  # One label's worth of printer bytes: form length, emphasised name, condensed line, form feed.
  printf '\033C\013\0333\022\033EMIXTAPE\033F\017\033S\r\n 1. Alpha  2. Beta \r\n\014' \
    >"$work/label.prn"
  for kind in pdf png svg; do
    "$preview" "$work/label.prn" -o "$work/label.$kind" 2>"$work/preview-$kind.log" ||
      { fail "cassette-label-preview cannot draw a $kind: $(cat "$work/preview-$kind.log")"; continue; }
    case $kind in
      pdf) head -c 5 "$work/label.pdf" | grep -q '^%PDF-' ;;
      png) [ "$(head -c 4 "$work/label.png" | od -An -tx1 | tr -d ' ')" = 89504e47 ] ;;
      svg) grep -q '<svg' "$work/label.svg" ;;
    esac || fail "cassette-label-preview wrote no $kind file"
  done
fi

# The label maker answers --version and makes the MIXTAPE label from a list.
make_tool=$work/root/usr/bin/cassette-label-make
if [ -x "$make_tool" ]; then
  out=$("$make_tool" --version 2>&1) || fail "cassette-label-make --version fails"
  [ "$out" = "cassette-label-make $version" ] || fail "cassette-label-make --version says '$out'"
  mkdir -p "$work/make"
  printf 'Alpha\nBeta\n' | (cd "$work/make" &&
    "$make_tool" --name MIXTAPE --side A --bottom LIVE - 2>"$work/make.log") ||
    fail "cassette-label-make cannot make a label: $(cat "$work/make.log")"
  cmp -s "$work/make/MIXTAPE.lbl" "$src/tests/golden/mixtape.lbl" ||
    fail "the packaged cassette-label-make wrote another MIXTAPE.lbl than the program's"
fi

# The card tool, as installed, finds its layouts and draws the MIXTAPE label's card.
card=$work/root/usr/bin/cassette-label-card
out=$("$card" --version 2>&1) || fail "cassette-label-card --version fails"
case $out in *"$version"*) ;; *) fail "cassette-label-card --version says '$out'" ;; esac
"$card" --list-layouts 2>&1 | grep -q '^standard ' || fail "cassette-label-card lists no layouts"
if "$card" "$src/tests/golden/mixtape.lbl" -o "$work/card.pdf" 2>"$work/card.log"; then
  pdftotext "$work/card.pdf" - | grep -q MIXTAPE || fail "the packaged card has no MIXTAPE"
else
  fail "cassette-label-card cannot draw a card: $(cat "$work/card.log")"
fi

# The label program through its title screens and menu to its end, in tmux at 80x25,
# printing into a capture file of its own, once in each locale: C.UTF-8, and none at
# all (a login without LANG), where the screen falls back to ASCII.
socket=cassette-package-$$
printf 'set -g remain-on-exit on\n' >"$work/tmux.conf"
tmux_() { tmux -L "$socket" -f "$work/tmux.conf" "$@"; }
trap 'tmux_ kill-server 2>/dev/null || true' EXIT
wait_for() {  # wait_for TEXT: until the pane shows TEXT, at most 10 s
  for _ in $(seq 100); do
    tmux_ capture-pane -p -t run 2>/dev/null | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  fail "the packaged cassette-label never showed '$1' in the locale $locale; the screen was:"
  tmux_ capture-pane -p -t run >&2 2>/dev/null || true
  return 1
}
for locale in $locales; do
  run=$work/run-$locale
  mkdir -p "$run"
  locale_setting=(LC_ALL=C.UTF-8)
  [ "$locale" = C.UTF-8 ] || locale_setting=(-u LC_ALL)
  # A shell between tmux and the program keeps its exit status: tmux 3.3 may leave the
  # ended program unreaped, and so without a status, for many seconds.
  if tmux_ new-session -d -s run -x 80 -y 25 -c "$run" \
      env -u LANG -u LANGUAGE -u LC_CTYPE "${locale_setting[@]}" \
      CASSETTE_LABEL_LPT1="$run/capture.prn" \
      sh -c '"$0"; echo $? >"$1/status.new" && mv "$1/status.new" "$1/status"' \
      "$work/root/usr/bin/cassette-label" "$run"; then
    if wait_for "PRESS B TO BEGIN" && { tmux_ send-keys -t run b; wait_for "Press space bar"; } &&
        { tmux_ send-keys -t run Space; wait_for "<3> EXIT PROGRAM"; }; then
      tmux_ send-keys -t run 3
      for _ in $(seq 100); do
        [ -e "$run/status" ] && break
        sleep 0.1
      done
      if [ ! -e "$run/status" ]; then
        fail "the packaged cassette-label did not end after choice 3 in the locale $locale"
      elif [ "$(cat "$run/status")" != 0 ]; then
        fail "the packaged cassette-label ended with status $(cat "$run/status") in the locale $locale"
      fi
    fi
  else
    fail "tmux could not start the packaged cassette-label"
  fi
  tmux_ kill-server 2>/dev/null || true
done

# --- Optional: install and purge the package on this machine.
if [ "${CASSETTE_PACKAGE_INSTALL:-0}" = 1 ]; then
  [ "$(id -u)" -eq 0 ] || die "CASSETTE_PACKAGE_INSTALL=1 needs root"
  dpkg-query -W cassette-label >/dev/null 2>&1 && die "cassette-label is already installed here"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log" >&2; die "apt-get cannot install the package"; }
  [ "$(command -v cassette-label)" = /usr/bin/cassette-label ] || fail "cassette-label is not on the PATH"
  for program in $programs; do
    [ "$(man -w "$program" 2>/dev/null)" = "/usr/share/man/man1/$program.1.gz" ] ||
      fail "man does not find the page of $program"
  done
  installed=$(dpkg -L cassette-label)
  DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq cassette-label >>"$work/install.log" 2>&1 ||
    { cat "$work/install.log" >&2; die "apt-get cannot remove the package"; }
  while read -r path; do
    [ -f "$path" ] || [ -L "$path" ] || continue
    fail "$path stayed behind after the package was purged"
  done <<<"$installed"
  for dir in /usr/share/doc/cassette-label /etc/cassette-label; do
    [ ! -e "$dir" ] || fail "$dir stayed behind after the package was purged"
  done
fi

if [ "$failures" -ne 0 ]; then
  echo "package checks failed" >&2
  exit 1
fi
echo "package checks passed"
