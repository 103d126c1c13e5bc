#!/usr/bin/env bash
# Ctrl+Z stays the terminal's suspend key: the program gives the terminal back and stops;
# continued (fg sends SIGCONT; kill -CONT stands in for it here) it redraws its screen and
# goes on. Started as a job-control shell starts a job (a process group of its own, in the
# foreground), since the test's own wrapper shell has no job control. Where nothing could
# resume it (no job control, an orphaned process group), Ctrl+Z leaves it running.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
KORVELDA="$E2E_BIN"
[ -x /usr/bin/python3 ] || e2e_fail "/usr/bin/python3 starts the job here and is missing"

# wait_state PID STATE, or PID !STATE: until the process is (or is no longer) in STATE.
wait_state() {
    local end=$((SECONDS + E2E_TIMEOUT)) s
    while :; do
        s="$(e2e_process_state "$1")"
        if [[ "$2" == !* ]]; then [ "$s" != "${2#!}" ] && return 0
        else [ "$s" = "$2" ] && return 0; fi
        [ $SECONDS -ge $end ] && e2e_fail "process $1 is in state $s, waited for $2"
        sleep 0.02
    done
}

# As a job-control shell runs a job: korvelda in a process group of its own, in the
# foreground (its pid in job.pid); the terminal is taken back once it has ended. The stop
# itself is not answered (a shell would take the terminal back until fg).
cat > "$E2E_DIR/job.sh" <<JOB
#!/bin/sh
exec /usr/bin/python3 -c '
import os, signal, sys
signal.signal(signal.SIGTTOU, signal.SIG_IGN)
pid = os.fork()
if pid == 0:
    os.setpgid(0, 0)
    os.tcsetpgrp(0, os.getpgrp())
    signal.signal(signal.SIGTTOU, signal.SIG_DFL)
    with open(sys.argv[1], "w") as f:
        f.write(str(os.getpid()))
    os.execv(sys.argv[2], sys.argv[2:])
_, status = os.waitpid(pid, 0)
os.tcsetpgrp(0, os.getpgrp())
sys.exit(os.waitstatus_to_exitcode(status))
' "$E2E_DIR/job.pid" "$KORVELDA" "\$@"
JOB
chmod 755 "$E2E_DIR/job.sh"

mkdir "$E2E_DIR/job"
E2E_BIN="$E2E_DIR/job.sh" e2e_start --session job --dir "$E2E_DIR/job"
e2e_session job
e2e_wait_for "Press any KEY to continue."
e2e_keys Enter
e2e_wait_for "<F10> Quit"
e2e_keys F1
e2e_wait_for "<F1> Last Month"
pid="$(cat "$E2E_DIR/job.pid")"
tty="$(readlink "/proc/$pid/fd/0")"

e2e_keys C-z
wait_state "$pid" T
# Stopped, the terminal is the shell's again: its modes, the normal screen, the cursor.
[ "$(stty -g < "$tty")" = "$(cat "$E2E_DIR/stty.before.job")" ] \
    || e2e_fail "suspended: the terminal modes were not given back"
[ "$(e2e_pane '#{alternate_on}')" = 0 ] || e2e_fail "suspended: still on the alternate screen"
[ "$(e2e_pane '#{cursor_flag}')" = 1 ] || e2e_fail "suspended: the cursor is hidden"

kill -CONT "$pid"
wait_state "$pid" '!T'
e2e_wait_for "<F1> Last Month"
e2e_wait_for "Tuesday January 1,1985"
[ "$(e2e_pane '#{alternate_on}')" = 1 ] || e2e_fail "continued: not on the program's screen"
# The keypad sends its application sequences again, as at the start.
[ "$(e2e_pane '#{keypad_cursor_flag}')" = 1 ] || e2e_fail "continued: the keypad mode is not back"
e2e_assert_row 0 "╔══╤══╤══╤══╤══╤══╤══╗                  ╔═════════════════════╗"
# The keys work as before.
e2e_keys Right
e2e_wait_for "Wednesday January 2,1985"
e2e_keys F10
e2e_wait_for "<F1> Calendar"
e2e_keys F10
[ "$(e2e_wait_exit)" = 0 ] || e2e_fail "after the suspend: status $(e2e_wait_exit)"
e2e_terminal_usable

# No job control: Ctrl+Z cannot stop the program (nothing would resume it); it goes on.
mkdir "$E2E_DIR/nojobs"
E2E_BIN="$KORVELDA" e2e_start --session nojobs --dir "$E2E_DIR/nojobs"
e2e_session nojobs
e2e_wait_for "Press any KEY to continue."
e2e_keys Enter
e2e_wait_for "<F10> Quit"
e2e_keys C-z
e2e_keys F1
e2e_wait_for "<F1> Last Month"
e2e_keys F10
e2e_wait_for "<F1> Calendar"
e2e_keys F10
[ "$(e2e_wait_exit)" = 0 ] || e2e_fail "Ctrl+Z without job control: status $(e2e_wait_exit)"
e2e_terminal_usable
e2e_pass
