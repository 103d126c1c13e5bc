#!/usr/bin/env bash
# An alarm set in time mode for the minute on the clock: the first idle poll in its minute,
# within a second, shows "It is now" with the time on row 8, the terminal rings ten times,
# and row 8 is cleared again. (The clock starts 30 seconds into the minute: time enough to
# set the alarm before the minute is over, none spent waiting for the next.)
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
export LC_ALL=C.UTF-8

e2e_start --time '1985-01-01 09:00:30'
# Everything the program writes to the terminal, to count its bells.
e2e_tmux pipe-pane -o -t main "cat >> '$E2E_DIR/output'"
e2e_main_menu
e2e_keys F3
e2e_wait_for "<F3> Set Alarm"
e2e_keys F3
e2e_wait_for "Set ALARM for (HH:MMam/pm)"
e2e_type "9:00am"
e2e_wait_for "Set ALARM for (HH:MMam/pm) 9:00am"
bells() { tr -cd '\007' < "$E2E_DIR/output" 2>/dev/null | wc -c; }
before="$(bells)"  # counted before Enter: the alarm may ring a moment after it
e2e_keys Enter
end=$((SECONDS + 5))
while e2e_row 8 | grep -qF "Set ALARM"; do  # the question goes when the alarm is set
    [ $SECONDS -ge $end ] && e2e_fail "the alarm question stayed"
    sleep 0.05
done

e2e_wait_match '^ {25}It is now  9:00:[3-5][0-9] AM' 5
end=$((SECONDS + 10))
while [ $(($(bells) - before)) -lt 10 ]; do
    [ $SECONDS -ge $end ] && e2e_fail "only $(($(bells) - before)) bells"
    sleep 0.05
done
# Row 8 is blank again once the beeps are done; no further bell in that minute.
end=$((SECONDS + 5))
while e2e_row 8 | grep -qF "It is now"; do
    [ $SECONDS -ge $end ] && e2e_fail "row 8 was not cleared"
    sleep 0.05
done
e2e_assert_row 8 ""
sleep 1
[ $(($(bells) - before)) -eq 10 ] || e2e_fail "$(($(bells) - before)) bells, expected 10"

echo "bells: $(($(bells) - before))"
e2e_keys F10
e2e_wait_for "<F10> Quit"
e2e_keys F10
[ "$(e2e_wait_exit)" = 0 ] || e2e_fail "exit status $(e2e_wait_exit)"
e2e_pass
