#!/usr/bin/env bash
# A data directory that the user cannot write in is said at once: "Cannot save here: ..." on
# row 8 from column 25, with a beep, after the title screen, until the next key. Run as an
# ordinary user (root writes anywhere).
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/as_user.sh"
e2e_init "$1"
e2e_as_user_init || exit 0
E2E_BIN="$E2E_USER_BIN"
E2E_DATA="$E2E_USER_DIR/data"
# The program's user may read the directory, not write it (as root it belongs to root).
mkdir -m 755 "$E2E_DATA"
printf '\001\000Kept' > "$E2E_DATA/notepad.dat"
[ "$(id -u)" = 0 ] || chmod 555 "$E2E_DATA"

e2e_start --dir "$E2E_DATA"
e2e_wait_for "Press any KEY to continue."
[ "$(e2e_bells)" = 0 ] || e2e_fail "a bell before the main screen"
e2e_keys Space
message="Cannot save here: Permission denied"
e2e_wait_for "$message"
[ "$(e2e_row 8 | cut -c 26-)" = "$message" ] || e2e_fail "row 8 is '$(e2e_row 8)'"
e2e_assert_screen_has "<F10> Quit"
e2e_wait_bells 1

# The next key takes it away.
e2e_keys F1
e2e_wait_for "<F2> Next Month"
e2e_wait_stable
e2e_screen | grep -qF "$message" && e2e_fail "the message outlived the next key"

# The quit cannot save either: it says so, and a second F10 ends with status 1.
e2e_keys F10
e2e_wait_for "<F2> Note Pad"
e2e_keys F10
e2e_wait_for "Cannot save notepad.dat: Permission denied"
e2e_keys F10
status="$(e2e_wait_exit)"
[ "$status" = 1 ] || e2e_fail "exit status $status"
e2e_stderr | grep -qF "Cannot save notepad.dat: Permission denied" \
    || e2e_fail "standard error: '$(e2e_stderr)'"
[ "$(ls -A "$E2E_DATA")" = notepad.dat ] || e2e_fail "in the directory: $(ls -A "$E2E_DATA")"
chmod 755 "$E2E_DATA"
e2e_terminal_usable
e2e_pass
