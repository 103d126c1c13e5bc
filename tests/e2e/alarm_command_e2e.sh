#!/usr/bin/env bash
# KORVELDA_ALARM runs at every alarm and chime with the screen's message as $1 and what rang
# as $2, detached:
# - a command that appends its $1 and $2 to a file gets an appointment alarm's, an alarm's
#   and a chime's message and kind, and is reaped (no zombie);
# - a command that writes to its output, its errors and /dev/tty changes nothing on the
#   screen, and the beeps come as usual;
# - a command that sleeps on: the program goes on and ends normally, the command still
#   running.
# Every alarm is set for the current minute, so that it sounds at once.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

# wait_lines FILE N: until FILE has N lines.
wait_lines() {
    local end=$((SECONDS + E2E_TIMEOUT))
    until [ -f "$1" ] && [ "$(wc -l < "$1")" -ge "$2" ]; do
        [ $SECONDS -ge $end ] && e2e_fail "$1 has not got $2 lines: $(cat "$1" 2>/dev/null)"
        sleep 0.02
    done
}

# From the title screen into time mode.
time_mode() {
    e2e_wait_for "Press any KEY to continue."
    e2e_keys Space
    e2e_wait_for "<F10> Quit"
    e2e_keys F3
    e2e_wait_for "<F3> Set Alarm"
}

# F3 and an alarm for 9:00 in the morning.
set_alarm() {
    e2e_keys F3
    e2e_wait_for "Set ALARM for (HH:MMam/pm)"
    e2e_type "9:00am"
    e2e_wait_for "Set ALARM for (HH:MMam/pm) 9:00am"
    e2e_keys Enter
}

quit_from_time_mode() {
    e2e_keys F10
    e2e_wait_for "<F10> Quit"
    e2e_keys F10
    local status
    status="$(e2e_wait_exit 5)"
    [ "$status" = 0 ] || e2e_fail "exit status $status"
}

# The three programs run side by side, each in a tmux session of its own, and are driven at
# the same time; the first start makes the tmux server, so they start one after the other.
got="$E2E_DIR/append/got"
mkdir -p "$E2E_DIR/append"
{ printf '\003\000'; printf '%-32s' "Dentist"; } > "$E2E_DIR/append/Jan85apt.dat"  # January 1st, 9:00
e2e_start --session append --dir "$E2E_DIR/append" --time '1985-01-01 09:00:05' --speed 2 \
    --env "KORVELDA_ALARM=printf '%s|%s\\n' \"\$1\" \"\$2\" >> '$got'"
mkdir -p "$E2E_DIR/noise"
e2e_start --session noise --dir "$E2E_DIR/noise" --time '1985-01-01 09:00:05' \
    --env "KORVELDA_ALARM=echo NOISE-OUT; echo NOISE-ERR >&2; echo NOISE-TTY > /dev/tty;
           printf '\\033[2J\\033[HNOISE-ESC'; touch '$E2E_DIR/noise/done'"
mkdir -p "$E2E_DIR/sleep"
e2e_start --session sleep --dir "$E2E_DIR/sleep" --time '1985-01-01 09:00:05' \
    --env "KORVELDA_ALARM=echo \$\$ > '$E2E_DIR/sleep/pid'; exec sleep 30"

# A command that appends its $1 to a file: every message, every command reaped.
part_append() {
    e2e_session append
    time_mode
    pid="$(e2e_pid)"
    [ -n "$pid" ] || e2e_fail "no korvelda process"

    e2e_keys F5  # an alarm for every appointment of today, no lead time: 9:00
    e2e_wait_for "Set alarm for all appointments (Y/N) ?"
    e2e_type "y"
    e2e_wait_for "Set alarm for 0 to 15 minutes before appointments:"
    e2e_type "0"
    e2e_keys Enter
    # Keys typed while it beeps wait for it.
    wait_lines "$got" 1
    set_alarm
    wait_lines "$got" 2
    e2e_keys F4  # the chime on the hour: 9:00 is one
    e2e_wait_for "Chime On Hour(OH) or Half Hour(HH)"
    e2e_type "oh"
    e2e_keys Enter
    wait_lines "$got" 3

    sed -n 1p "$got" | grep -qEx 'It is now 9:00:[0-5][0-9] AM - 9:00 Dentist\|appointment' \
        || e2e_fail "appointment alarm: $(sed -n 1p "$got")"
    sed -n 2p "$got" | grep -qEx 'It is now 9:00:[0-5][0-9] AM\|alarm' \
        || e2e_fail "alarm: $(sed -n 2p "$got")"
    sed -n 3p "$got" | grep -qEx 'It is now 9:00:[0-5][0-9] AM\|chime' \
        || e2e_fail "chime: $(sed -n 3p "$got")"
    [ "$(wc -l < "$got")" = 3 ] || e2e_fail "more messages than alarms: $(cat "$got")"
    # Every command has ended and been reaped while the program sat waiting for a key.
    e2e_wait_no_children "$pid" "alarm command"
    quit_from_time_mode
}

# A command that writes to its output, its errors and the terminal: nothing shows.
part_noise() {
    e2e_session noise
    # Everything that reaches the terminal from now on.
    e2e_tmux pipe-pane -o -t noise "cat >> '$E2E_DIR/noise.out'"
    time_mode
    e2e_wait_stable
    # The screen without the running clock on row 5.
    screen_but_clock() { e2e_screen | sed 6d; }
    before="$(screen_but_clock)"
    bells() { tr -cd '\007' < "$E2E_DIR/noise.out" 2>/dev/null | wc -c; }
    rung="$(bells)"
    set_alarm
    end=$((SECONDS + E2E_TIMEOUT))
    until [ -e "$E2E_DIR/noise/done" ]; do
        [ $SECONDS -ge $end ] && e2e_fail "the alarm command did not run"
        sleep 0.02
    done
    end=$((SECONDS + E2E_TIMEOUT))
    while [ $(($(bells) - rung)) -lt 10 ]; do
        [ $SECONDS -ge $end ] && e2e_fail "only $(($(bells) - rung)) bells"
        sleep 0.02
    done
    end=$((SECONDS + E2E_TIMEOUT))
    while e2e_row 8 | grep -qF "It is now"; do
        [ $SECONDS -ge $end ] && e2e_fail "the alarm's clock stayed on row 8"
        sleep 0.02
    done
    e2e_wait_stable
    [ "$(screen_but_clock)" = "$before" ] \
        || e2e_fail "the screen changed: $(diff <(echo "$before") <(screen_but_clock))"
    grep -q NOISE "$E2E_DIR/noise.out" && e2e_fail "the command's output reached the terminal"
    [ $(($(bells) - rung)) -eq 10 ] || e2e_fail "$(($(bells) - rung)) bells, expected 10"
    quit_from_time_mode
}

# A command that sleeps on: the program ends normally, the command still running.
part_sleep() {
    e2e_session sleep
    time_mode
    set_alarm
    end=$((SECONDS + E2E_TIMEOUT))
    until [ -s "$E2E_DIR/sleep/pid" ]; do
        [ $SECONDS -ge $end ] && e2e_fail "the alarm command did not start"
        sleep 0.02
    done
    sleeper="$(cat "$E2E_DIR/sleep/pid")"
    quit_from_time_mode
    kill -0 "$sleeper" 2>/dev/null || e2e_fail "the sleeping command did not outlive the program"
    e2e_terminal_usable
}

# The sleeping command is not the test's to leave behind.
cleanup_sleeper() {
    [ -s "$E2E_DIR/sleep/pid" ] && kill -KILL "$(cat "$E2E_DIR/sleep/pid")" 2>/dev/null
    e2e_cleanup
}
trap cleanup_sleeper EXIT
part_append & a=$!
part_noise & n=$!
part_sleep & s=$!
failed=0
for job in $a $n $s; do wait "$job" || failed=1; done
[ $failed = 0 ] || { echo "FAIL ($E2E_NAME): a part failed (above)" >&2; exit 1; }
e2e_pass
