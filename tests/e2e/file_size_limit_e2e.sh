#!/usr/bin/env bash
# Under a file-size limit (ulimit -f) a save fails instead of killing the program: the quit
# says "Cannot save notepad.dat: File too large", the program goes on with the note kept,
# and a second F10 ends it with status 1 and the terminal restored.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

real="$E2E_BIN"
E2E_BIN="$E2E_DIR/limited"
printf '#!/usr/bin/env bash\nulimit -f 0\nexec %q "$@"\n' "$real" > "$E2E_BIN"
chmod +x "$E2E_BIN"

# Without libfaketime: the limit holds from the program's first instruction, so the
# program must ignore SIGXFSZ on its own.
e2e_start --real-clock
e2e_main_menu
e2e_note "Too big to save"
e2e_keys F10
e2e_wait_for "<F2> Note Pad"
e2e_keys F10
e2e_wait_for "Cannot save notepad.dat: File too large"
[ -n "$(e2e_pid)" ] || e2e_fail "the program did not live through the failed save"
[ -e "$E2E_DATA/notepad.dat" ] && e2e_fail "notepad.dat was written"
left="$(ls -A "$E2E_DATA" | grep -vxF .korvelda.lock)"
[ -z "$left" ] || e2e_fail "left behind: $left"

# The note is still there.
e2e_keys F2
e2e_wait_for " 1. Too big to save"
e2e_keys F10
e2e_wait_for "<F2> Note Pad"
e2e_keys F10
e2e_wait_for "Cannot save notepad.dat: File too large"
e2e_keys F10
status="$(e2e_wait_exit)"
[ "$status" = 1 ] || e2e_fail "exit status $status"
e2e_terminal_usable
e2e_pass
