#!/usr/bin/env bash
# The TODAY box's clock advances on row 5 while the program waits in the main menu.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
export LC_ALL=C.UTF-8

e2e_start --time '1985-01-01 09:00:00'
e2e_main_menu
e2e_wait_match '^.{45} 9:0[0-9]:[0-5][0-9] AM'
first="$(e2e_row 5)"
first="${first:45:11}"
# Within two seconds the clock shows a later time, without a key being pressed.
end=$((SECONDS + 3))
while :; do
    later="$(e2e_row 5)"
    later="${later:45:11}"
    [[ "$later" =~ ^\ 9:0[0-9]:[0-5][0-9]\ AM$ ]] || e2e_fail "row 5 shows '$later'"
    [[ "$later" > "$first" ]] && break
    [ $SECONDS -ge $end ] && e2e_fail "the clock stood still at $first"
    sleep 0.05
done
e2e_assert_screen_has "TODAY"
e2e_assert_screen_has "Tuesday"
e2e_assert_screen_has "January 1,1985"

e2e_keys F10
[ "$(e2e_wait_exit)" = 0 ] || e2e_fail "exit status $(e2e_wait_exit)"
e2e_pass
