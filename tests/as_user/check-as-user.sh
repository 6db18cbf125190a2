#!/usr/bin/env bash
# Follows the README as a user without root would: a copy of the source tree
# in a home of its own, worked in by that user with a user's PATH (no
# /usr/sbin). Run as root, it creates a throw-away user for it and removes the
# user again; run as anyone else, it is that user. The login's LANG is LOCALE,
# or none at all when LOCALE is C, as a fresh Debian's "su -" gives.
#
#   check-as-user.sh SOURCE_DIR LOCALE
set -euo pipefail

src=$(cd "$1" && pwd)
locale=$2
work=$(mktemp -d /tmp/cassette-as-user-XXXXXX)
user=
cleanup() {
  local status=$?
  if [ -n "$user" ]; then
    # Whatever the user left running was started here, and would keep userdel from
    # removing the user.
    /usr/bin/pkill -KILL -U "$user" 2>/dev/null || true
    for _ in $(seq 50); do
      /usr/bin/pgrep -U "$user" >/dev/null || break
      sleep 0.1
    done
    /usr/sbin/userdel "$user" || { echo "FAIL: the user $user could not be removed" >&2; status=1; }
  fi
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT
# Ended from outside (ctest's time-out, Ctrl-C), it still removes the user.
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

chmod 755 "$work"
home=$work/home
mkdir -p "$home/checkout"
tar -C "$src" --exclude=./.git --exclude='./build*' --exclude=./out --exclude='./fuzz-*' \
  --exclude=__pycache__ -c . | tar -C "$home/checkout" -x

# A user's environment as a login gives it, and nothing of the caller's.
environment=(env -i HOME="$home" PATH=/usr/local/bin:/usr/bin:/bin
  CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-8}")
[ "$locale" = C ] || environment+=(LANG="$locale")
if [ "$(id -u)" -eq 0 ]; then
  user=cassette-$$
  /usr/sbin/useradd --home-dir "$home" --no-create-home --user-group --shell /bin/bash "$user"
  chown -R "$user:$user" "$home"
  as_user=(/usr/bin/setpriv --reuid="$user" --regid="$user" --init-groups
    "${environment[@]}" USER="$user" LOGNAME="$user")
else
  as_user=("${environment[@]}" USER="$(id -un)" LOGNAME="$(id -un)")
fi
"${as_user[@]}" bash "$home/checkout/tests/as_user/readme-commands.sh" "$home/checkout"
