#!/usr/bin/env bash
# A note typed in the note pad, then the program is sent SIGTERM or SIGHUP: the note is in
# notepad.dat all the same.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

for sig in TERM HUP; do
    dir="$E2E_DIR/data.$sig"
    mkdir -p "$dir"
    e2e_start --session "$sig" --dir "$dir" --time '1985-01-01 09:00:00'
    e2e_session "$sig"
    e2e_main_menu
    e2e_keys F2
    e2e_wait_for "Page 1 of 4"
    e2e_keys Space IC
    e2e_type "Signal $sig"
    e2e_keys Enter
    e2e_wait_for " 2. Signal $sig"
    # Enter ends the typing: the cursor hides once the note is stored.
    end=$((SECONDS + E2E_TIMEOUT))
    while [ "$(e2e_pane '#{cursor_flag}')" != 0 ]; do
        [ $SECONDS -ge $end ] && e2e_fail "the typing did not end"
        sleep 0.02
    done
    pid="$(e2e_pid)"
    [ -n "$pid" ] || e2e_fail "no korvelda process"
    kill -s "$sig" "$pid"
    status="$(e2e_wait_exit)"
    [ "$status" = 0 ] || e2e_fail "SIG$sig: exit status $status"

    { printf '\002\000Signal %s' "$sig"; printf "%$((70 - 7 - ${#sig}))s" ''; } \
        > "$E2E_DIR/expected.$sig"
    cmp "$E2E_DIR/expected.$sig" "$dir/notepad.dat" || e2e_fail "SIG$sig: notepad.dat differs"
done
e2e_pass
