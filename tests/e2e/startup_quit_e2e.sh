#!/usr/bin/env bash
# The title screen shows the year of the (faked) clock; a key shows the main menu; F10
# ends with status 0 and gives the terminal back usable. Under TERM=screen and
# xterm-256color.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

for term in screen xterm-256color; do
    e2e_start --session "$term" --term "$term" --time '2031-06-15 10:30:00'
    e2e_wait_for "Press any KEY to continue."
    e2e_assert_row 0 "                        ╔════════════════════════════════╗"
    e2e_assert_row 1 "                        ║        K O R V E L D A         ║"
    e2e_assert_row 3 "                        ║              2031              ║"
    e2e_assert_row 14 "                        ╚════════════════════════════════╝"
    e2e_assert_row 22 "                        Press any KEY to continue."
    [ "$(e2e_pane '#{cursor_flag}')" = 0 ] || e2e_fail "TERM=$term: the cursor shows on the title screen"

    e2e_keys x
    e2e_wait_for "<F10> Quit"
    e2e_assert_row 23 " <F1> Calendar     <F3> Time               <F5> Calculator"
    e2e_assert_row 24 " <F2> Note Pad     <F4> Print Calendar     <F10> Quit"
    e2e_screen | grep -qF "Press any KEY" && e2e_fail "TERM=$term: the title screen stayed"
    # A key the main menu does not use beeps and leaves the main menu as it was.
    e2e_keys F7
    e2e_wait_bells 1
    e2e_assert_row 23 " <F1> Calendar     <F3> Time               <F5> Calculator"
    e2e_assert_row 24 " <F2> Note Pad     <F4> Print Calendar     <F10> Quit"

    e2e_keys F10
    status="$(e2e_wait_exit)"
    [ "$status" = 0 ] || e2e_fail "TERM=$term: F10 ended with status $status"
    e2e_terminal_usable
done
e2e_pass
