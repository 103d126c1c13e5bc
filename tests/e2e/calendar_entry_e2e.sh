#!/usr/bin/env bash
# An appointment typed in calendar mode reaches its month file when the month changes:
# F1, Right, Ins, "Dentist", Enter, F2, then F10 twice.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

e2e_start --time '1985-01-01 09:00:00'
e2e_main_menu
e2e_keys F1
e2e_wait_for "<F1> Last Month"
e2e_keys Right
e2e_wait_for "Wednesday January 2,1985"
e2e_keys IC
e2e_type "Dentist"
e2e_wait_for " 8:00 Dentist"
e2e_keys Enter F2
e2e_wait_for "Saturday February 2,1985"
[ -f "$E2E_DATA/Jan85apt.dat" ] || e2e_fail "no Jan85apt.dat after the month change"
e2e_keys F10
e2e_wait_for "<F1> Calendar"
e2e_keys F10
status="$(e2e_wait_exit)"
[ "$status" = 0 ] || e2e_fail "exit status $status"

# Day 2, slot 1 is index 23: 23 0, then the text padded to 32 bytes.
expected="$E2E_DIR/expected"
{ printf '\027\000'; printf '%-32s' "Dentist"; } > "$expected"
cmp "$expected" "$E2E_DATA/Jan85apt.dat" || e2e_fail "Jan85apt.dat: $(od -c "$E2E_DATA/Jan85apt.dat")"
[ ! -e "$E2E_DATA/Feb85apt.dat" ] || e2e_fail "February was written although unchanged"
e2e_pass
