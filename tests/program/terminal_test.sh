#!/usr/bin/env bash
# The program at a terminal, as a person types: each prompt, and each
# answer of the batch mode, is on the screen before the next line is typed,
# although output otherwise waits in a 64 KiB buffer. Runs the program in a
# detached tmux session and reads its screen.
#   terminal_test.sh PROGRAM
set -euo pipefail
program=$1
session=cubic-terminal-$$
unset TMUX

screen() { tmux capture-pane -p -t "$session"; }

# Waits up to five seconds for the screen's last non-empty line to match an
# extended regular expression (the terminal shows tabs as spaces).
expect_last_line() {
  local want=$1
  for _ in $(seq 100); do
    screen | sed '/^$/d' | tail -n 1 | grep -Eqx -- "$want" && return 0
    sleep 0.05
  done
  echo "expected the last line on the screen to be /$want/; the screen:" >&2
  screen >&2
  exit 1
}

type_line() {
  tmux send-keys -t "$session" -l -- "$1"
  tmux send-keys -t "$session" Enter
}

finish() { tmux kill-session -t "$session" 2> /dev/null || true; }
trap finish EXIT

# The dialogue: every prompt before its coefficient is typed, the roots
# before the next prompt.
tmux new-session -d -s "$session" -x 120 -y 60 "$program; echo exit \$?; sleep 30"
expect_last_line "a="
type_line 1
expect_last_line "b="
type_line -6
expect_last_line "c="
type_line 11
expect_last_line "d="
type_line -6
expect_last_line "a="
screen | grep -qx "X3= 2 [+] 0i" || { echo "no roots before the second prompt" >&2; screen >&2; exit 1; }
type_line 0
for _ in 1 2 3; do type_line 0; done
expect_last_line "exit 0"
finish

# The batch mode: each record's line is answered before the next is typed.
tmux new-session -d -s "$session" -x 120 -y 60 "$program --batch; echo exit \$?; sleep 30"
type_line "1 -6 11 -6"
expect_last_line "cubic +3 +1 +0 +2 +0 +3 +0"
type_line "1 0 0 -8"
expect_last_line "cubic +1 +2 .*"
tmux send-keys -t "$session" C-d
expect_last_line "exit 0"
echo "1 passed, 0 failed"
