#!/usr/bin/env bash
# A named pipe as the printer, held open by a reader that never reads and fed until it is
# full: printing the notes reports "Printer not ready" once the pipe has taken nothing for
# 2 s, the program goes on, and a SIGTERM during the next stalled print ends it at once
# with the notes saved and the terminal given back.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

fifo="$E2E_DATA/printer"
mkfifo "$fifo"
e2e_start --env "KORVELDA_PRINTER=$fifo"
e2e_wait_for "Press any KEY to continue."
pid="$(e2e_pid)"
[ -n "$pid" ] || e2e_fail "no korvelda process"

# The reader (which holds the pipe open for writing too, so that it never sees an end),
# and the pipe filled to the brim.
exec 3<>"$fifo"
python3 - "$fifo" <<'PY' || e2e_fail "the pipe could not be filled"
import os, sys
fd = os.open(sys.argv[1], os.O_WRONLY | os.O_NONBLOCK)
try:
    while True:
        os.write(fd, b"x" * 4096)
except BlockingIOError:
    pass
PY

e2e_keys Space
e2e_wait_for "<F2> Note Pad"
e2e_note "Stalled"
e2e_keys F5
e2e_wait_for "Printer not ready: stopped taking data"
e2e_keys Space
e2e_wait_gone "Printer not ready"

# Printing again: the program holds the pipe open while its write waits.
e2e_keys F5
end=$((SECONDS + E2E_TIMEOUT))
until ls -l "/proc/$pid/fd" 2>/dev/null | grep -qF -- "-> $fifo"; do
    [ $SECONDS -ge $end ] && e2e_fail "the second print did not start"
    sleep 0.02
done
kill -TERM "$pid"
status="$(e2e_wait_exit 5)"
[ "$status" = 0 ] || e2e_fail "SIGTERM during a stalled print: exit status $status"
exec 3<&-
{ printf '\001\000Stalled'; printf '%63s' ''; } > "$E2E_DIR/expected.dat"
cmp "$E2E_DIR/expected.dat" "$E2E_DATA/notepad.dat" || e2e_fail "notepad.dat differs"
e2e_terminal_usable
e2e_pass
