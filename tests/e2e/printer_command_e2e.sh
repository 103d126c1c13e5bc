#!/usr/bin/env bash
# A print command that never reads and never ends (KORVELDA_PRINTER='|sleep 1000'):
# printing the notes gives the program back at once, its keys work, and SIGTERM then ends
# it with the notes saved. A print command that ends later is reaped while the program
# sits idle: no zombie is left.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

# Past the title screen, a note typed on line 1 of the note pad.
note() {
    e2e_main_menu
    e2e_note "$1"
}

# --- |sleep 1000 --------------------------------------------------------------------
mkdir -p "$E2E_DIR/sleep"
e2e_start --session sleep --dir "$E2E_DIR/sleep" --env 'KORVELDA_PRINTER=|sleep 1000'
e2e_session sleep
note "Kept note"
pid="$(e2e_pid)"
[ -n "$pid" ] || e2e_fail "no korvelda process"
e2e_keys F5
e2e_keys NPage  # taken once the print has given the program back
e2e_wait_for "Page 2 of 4"
e2e_screen | grep -qF "Printer not ready" && e2e_fail "the command was reported as not ready"
# The command runs on with its job (sh, or the sleep it became, and what it started).
commands="$(e2e_children "$pid")"
[ -n "$commands" ] || e2e_fail "the print command is not running"
for c in $commands; do commands="$commands $(e2e_children "$c")"; done
cleanup_commands() { for c in $commands; do kill -KILL "$c" 2>/dev/null; done; e2e_cleanup; }
trap cleanup_commands EXIT

kill -TERM "$pid"
status="$(e2e_wait_exit 5)"
[ "$status" = 0 ] || e2e_fail "SIGTERM after printing: exit status $status"
{ printf '\001\000Kept note'; printf '%61s' ''; } > "$E2E_DIR/expected.dat"
cmp "$E2E_DIR/expected.dat" "$E2E_DIR/sleep/notepad.dat" || e2e_fail "notepad.dat differs"
e2e_terminal_usable

# --- a command that ends after the program went on ----------------------------------
mkdir -p "$E2E_DIR/reap"
e2e_start --session reap --dir "$E2E_DIR/reap" \
    --env "KORVELDA_PRINTER=|cat > $E2E_DIR/reap/printed; sleep 0.5"
e2e_session reap
note "Reaped"
pid="$(e2e_pid)"
e2e_keys F5
end=$((SECONDS + E2E_TIMEOUT))
until [ -s "$E2E_DIR/reap/printed" ]; do
    [ $SECONDS -ge $end ] && e2e_fail "the print command wrote nothing"
    sleep 0.02
done
# It sleeps on after the notes: then it ends, and is reaped while the program sits idle.
e2e_wait_no_children "$pid" "print command"
grep -q "Reaped" "$E2E_DIR/reap/printed" || e2e_fail "the command did not get the notes"
e2e_keys F10
e2e_wait_for "<F2> Note Pad"
e2e_keys F10
[ "$(e2e_wait_exit)" = 0 ] || e2e_fail "F10: exit status $(e2e_wait_exit)"
e2e_pass
