#!/usr/bin/env bash
# Smoke test of the operator console under tmux: Initialize (F2), Load (F3),
# Run (F4) and Exit (F8) on a test tree; the status line ends in a verdict.
# Usage: console_smoke_test.sh <rfcal-server> <tree.xtt>
set -euo pipefail
server=$1
tree=$2
root=$(mktemp -d "${TMPDIR:-/tmp}/rfcal-console.XXXXXX")
sock="rfcal-console-$$"
cleanup() {
  tmux -L "$sock" kill-server 2>/dev/null || true
  rm -rf "$root"
}
trap cleanup EXIT

screen() { tmux -L "$sock" capture-pane -p -t console; }

# Waits up to 20 s for the screen to match the extended regular expression.
wait_for() {
  for _ in $(seq 1 200); do
    if screen | grep -Eq -- "$1"; then return 0; fi
    sleep 0.1
  done
  echo "console did not show: $1" >&2
  screen >&2
  exit 1
}

tmux -L "$sock" -f /dev/null new-session -d -s console -x 170 -y 40 \
  "RFCAL_ROOT='$root' '$server' xtt '$tree'; echo CONSOLE-EXITED:\$?; sleep 60"
wait_for 'Version: 1\.0\.120\.0'
wait_for 'IDLE'
wait_for '\[ Initialize \]'
screen | grep -q '\[ Load \]' && { echo "Load enabled before Initialize" >&2; exit 1; }

tmux -L "$sock" send-keys -t console F2
wait_for '\[ Load \]'
tmux -L "$sock" send-keys -t console F3
wait_for '\(0\) '
wait_for '\[ Run \]'
tmux -L "$sock" send-keys -t console F4
wait_for 'PASS \([0-9]+ seconds\)|FAILED \([0-9]+ seconds\) at Test ID [0-9]+'
tmux -L "$sock" send-keys -t console F8
wait_for 'CONSOLE-EXITED:0'
echo "console smoke test: ok"
