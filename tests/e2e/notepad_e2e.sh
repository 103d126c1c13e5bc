#!/usr/bin/env bash
# The note pad from the main menu: F2, a note typed, F10 back to a redrawn main screen,
# F10 to quit; notepad.dat then holds exactly that one 72-byte record.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

# A row inside the frame: 186, the 76 inside columns, 186.
framed() { printf '║%-76s║' "$1"; }

e2e_start --time '1985-01-01 09:00:00'
e2e_main_menu
e2e_keys F2
e2e_wait_for "Page 1 of 4"
e2e_assert_screen_has "NOTE PAD"
e2e_assert_row 3 "$(framed ' 1.')"
e2e_assert_row 24 "<SpaceBar> Move Bar     <F5> Print Notes       <BackSpace> Delete a Character"

e2e_keys IC
e2e_type "Buy stamps"
e2e_keys Enter
e2e_wait_for " 1. Buy stamps"
e2e_assert_row 3 "$(framed ' 1. Buy stamps')"

e2e_keys F10
e2e_wait_for "<F2> Note Pad"
e2e_screen | grep -qF "NOTE PAD" && e2e_fail "the note pad is still on the screen"
e2e_keys F10
status="$(e2e_wait_exit)"
[ "$status" = 0 ] || e2e_fail "exit status $status"

{ printf '\001\000Buy stamps'; printf '%60s' ''; } > "$E2E_DIR/expected.dat"
[ "$(stat -c %s "$E2E_DATA/notepad.dat")" = 72 ] \
    || e2e_fail "notepad.dat has $(stat -c %s "$E2E_DATA/notepad.dat") bytes, not 72"
cmp "$E2E_DIR/expected.dat" "$E2E_DATA/notepad.dat" || e2e_fail "notepad.dat differs"
e2e_terminal_usable
e2e_pass
