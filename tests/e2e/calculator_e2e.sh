#!/usr/bin/env bash
# The calculator in a real terminal: F5 opens it, 12 + 3 Enter typed on the numeric keypad
# and then on the main keys roll up the tape window, the paper tape goes to the printer
# file, F10 goes back to the main menu.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
export LC_ALL=C.UTF-8  # the substrings below count characters, not bytes

# Columns FROM .. FROM+COUNT-1 of row N.
cols() {
    local line
    line="$(e2e_row "$1")$(printf '%80s' '')"
    printf '%s' "${line:$2:$3}"
}
assert_cols() {
    local got
    got="$(cols "$1" "$2" "${#3}")"
    [ "$got" = "$3" ] || e2e_fail "row $1 from column $2 is '$got', expected '$3'"
}
blank() { printf '%*s' "$1" ''; }
# Until TEXT stands on COUNT rows of the screen.
wait_for_rows() {
    local end=$((SECONDS + E2E_TIMEOUT))
    until [ "$(e2e_screen | grep -cF -- "$1")" -ge "$2" ]; do
        [ $SECONDS -ge $end ] && e2e_fail "timed out waiting for $2 rows with: $1"
        sleep 0.02
    done
}

# The tape window's rows of 12 + 3 Enter, the top one on row $1 (columns 40-69).
assert_total_of_12_plus_3() {
    local top=$1
    assert_cols "$top" 40 "║$(blank 6)$(blank 7)12$(blank 7) +$(blank 4)║"
    assert_cols $((top + 1)) 40 "║$(blank 6)$(blank 8)3$(blank 7) $(blank 5)║"
    assert_cols $((top + 2)) 40 "║$(blank 28)║"
    assert_cols $((top + 3)) 40 "║$(blank 6)$(blank 7)15$(blank 7)   st ║"
}

e2e_start --time '1985-01-01 09:00:00'
e2e_main_menu

e2e_keys F5
e2e_wait_for "NUMERIC KEY PAD IS ACTIVE"
e2e_wait_for "<F9> Print Tape OFF   <F10> Quit"
assert_cols 5 40 "╔$(printf '═%.0s' $(seq 28))╗"
assert_cols 6 40 "║         Calculator         ║"

# The keypad gives digits, operators and Enter.
e2e_keys KP1 KP2
e2e_wait_for "12"
assert_cols 23 40 "║$(blank 13)12$(blank 13)║"
e2e_keys KP+ KP3 KPEnter
wait_for_rows " st " 1
assert_total_of_12_plus_3 18
assert_cols 22 40 "║$(blank 28)║"
assert_cols 23 40 "║$(blank 28)║"

# The paper tape on, then the same on the main keys.
e2e_keys F9
e2e_wait_for "Press <ENTER> when ready."
e2e_keys Enter
e2e_wait_for "<F9> Print Tape ON "
e2e_type "12+3"
e2e_keys Enter
wait_for_rows " st " 2
assert_total_of_12_plus_3 13
assert_total_of_12_plus_3 18

expected="$(printf '%s\r\n%s\r\n\r\n%s\r\n' \
    "$(blank 7)12$(blank 7) +" "$(blank 8)3$(blank 7) " "$(blank 7)15$(blank 7)    st")"
[ "$(cat "$E2E_DATA/LPT1.prn")" = "$expected" ] \
    || e2e_fail "the printed tape is: $(od -c "$E2E_DATA/LPT1.prn" | head -n 8)"

# F10: the main screen is back, with its legend; then the program quits.
e2e_keys F10
e2e_wait_for "<F5> Calculator"
e2e_wait_stable
e2e_screen | grep -qF "NUMERIC KEY PAD" && e2e_fail "the calculator is still on the screen"
e2e_assert_row 24 " <F2> Note Pad     <F4> Print Calendar     <F10> Quit"
e2e_keys F10
[ "$(e2e_wait_exit)" = 0 ] || e2e_fail "exit status $(e2e_wait_exit)"
e2e_pass
