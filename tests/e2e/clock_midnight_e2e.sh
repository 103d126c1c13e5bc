#!/usr/bin/env bash
# Started at 23:59:40 on Thursday 31 January 1985 with the clock running ten times as fast,
# the TODAY box turns to Friday, February 1,1985 some two seconds later; the selected date
# stays on the 31st.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
export LC_ALL=C.UTF-8

e2e_start --time '1985-01-31 23:59:40' --speed 10
e2e_main_menu
e2e_wait_match '^.{40}║ +Thursday +║'
e2e_wait_match '^.{40}║ +January 31,1985 +║'

e2e_wait_match '^.{40}║ +February 1,1985 +║' 5
e2e_wait_match '^.{40}║ +Friday +║' 2
e2e_wait_match '^.{45}12:00:[0-9]{2} AM'
e2e_assert_screen_has "Thursday January 31,1985"

e2e_keys F10
[ "$(e2e_wait_exit)" = 0 ] || e2e_fail "exit status $(e2e_wait_exit)"
e2e_pass
