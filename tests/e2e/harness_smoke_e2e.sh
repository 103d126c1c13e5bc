#!/usr/bin/env bash
# The end-to-end helpers themselves: a session of 80x25 under the chosen TERM and faked
# time, the title screen, a key to the main menu, F10 with its exit status.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

e2e_start --term screen --time '1985-01-01 09:00:00'
e2e_wait_for "Press any KEY to continue."
[ "$(e2e_pane '#{pane_width}x#{pane_height}')" = 80x25 ] || e2e_fail "the pane is not 80x25"
e2e_assert_screen_has "1985"
e2e_keys Space
e2e_wait_for "<F10> Quit"
e2e_keys F10
[ "$(e2e_wait_exit)" = 0 ] || e2e_fail "exit status $(e2e_wait_exit)"
e2e_pass
