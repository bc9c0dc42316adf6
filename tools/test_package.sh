#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian package as on a clean machine (apt-get fetches what it depends
# on), starts each installed program in an 80 x 25 tmux pane, and removes the package.
# Needs root, apt-get and tmux; a tfcdesk installed already is not touched.
set -eu
deb=${1:?usage: test_package.sh FILE.deb}
case $deb in /*) ;; *) deb=$(pwd)/$deb ;; esac
fail() { echo "test_package.sh: $*" >&2; exit 1; }
[ "$(id -u)" = 0 ] || fail "needs root, for apt-get install"
command -v apt-get >/dev/null || fail "needs apt-get"
command -v tmux >/dev/null || fail "needs tmux"
[ -f "$deb" ] || fail "no package $deb"
! dpkg -s tfcdesk >/dev/null 2>&1 || fail "tfcdesk is installed already; remove it first"

work=$(mktemp -d)
# A server of its own for each program: a server killed takes a moment to go.
runs=0
pane() { tmux -S "$work/tmux.$runs" "$@"; }
cleanup() {
  pane kill-server 2>/dev/null || true
  rm -rf "$work"
  if dpkg -s tfcdesk >/dev/null 2>&1; then apt-get remove -y -qq tfcdesk >/dev/null; fi
}
trap cleanup EXIT

# Waits up to ten seconds for the text on the pane.
await() {
  for _ in $(seq 100); do
    pane capture-pane -p -t t | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  pane capture-pane -p -t t >&2
  fail "the pane never showed: $1"
}
run() {
  pane kill-server 2>/dev/null || true
  runs=$((runs + 1))
  pane new-session -d -s t -x 80 -y 25 -c "$work/station" \
    "env TERM=tmux-256color $1; echo \"[exit \$?]\"; sleep 30"
}
keys() { for k in "$@"; do pane send-keys -t t "$k"; sleep 0.2; done; }

DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb"
for program in tfcdesk monthend tfcsetup tfclog tfcbridge; do
  [ -x "/usr/bin/$program" ] || fail "/usr/bin/$program is not installed"
  man -w "$program" >/dev/null || fail "no manual page for $program"
done
man -w 5 tfcdesk-files >/dev/null || fail "no manual page tfcdesk-files(5)"

mkdir "$work/station"
run "tfcsetup"
await "STATION CALL SIGN:"
keys AAX1AA Enter JQD Enter Enter Enter N Enter Enter Enter DALLAS Enter Enter
await "MAKE THE STATION (Y/N):"
keys Y
await "[exit 0]"
[ -f "$work/station/TFC.CFN" ] || fail "tfcsetup made no TFC.CFN"

run "tfcdesk"
await "[PRESS ANY KEY TO START]"
keys Space
await "ENTER CHOICE BY LETTER"
keys Q
await "[exit 0]"
await "PROGRAM TERMINATED"

run "monthend"
await "STORED ON DISK?"

(cd "$work/station" && tfcsetup --check) | grep -qF "NOTHING HERE STOPS tfcdesk." ||
  fail "tfcsetup --check finds the new station wanting"
(cd "$work/station" && tfclog summary) | grep -qF "MESSAGES HANDLED: 0" ||
  fail "tfclog summary does not read the new station's log"
(cd "$work/station" && tfclog report month.pdf) && [ -s "$work/station/month.pdf" ] ||
  fail "tfclog report made no PDF"
printf 'de aax9zz nr 1\nr 211530z jul 91\nfm aaz0zz\nto aax9yy\nbt\nhello\nbt\nnnnn\n' >"$work/rx.txt"
(cd "$work/station" && tfcbridge import -d DALLAS "$work/rx.txt") | tail -n 1 | grep -qx "IMPORT.001" ||
  fail "tfcbridge import wrote no edited file"

apt-get remove -y -qq tfcdesk >/dev/null
for program in tfcdesk monthend tfcsetup tfclog tfcbridge; do
  [ ! -e "/usr/bin/$program" ] || fail "/usr/bin/$program is still there after the removal"
done
echo "test_package.sh: $(basename "$deb") installs, its programs start, and it is removed."
