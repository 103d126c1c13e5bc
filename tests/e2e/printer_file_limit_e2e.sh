#!/usr/bin/env bash
# A file-size limit (ulimit -f) that the printer file has reached: printing the notes gives
# "Printer not ready: File too large", the program lives on, and F10 saves and quits.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

# The program runs under the limit.
cat > "$E2E_DIR/limited.sh" <<SH
#!/usr/bin/env bash
ulimit -f 16
exec $(printf '%q' "$E2E_BIN") "\$@"
SH
chmod +x "$E2E_DIR/limited.sh"
E2E_BIN="$E2E_DIR/limited.sh"

head -c 16384 /dev/zero | tr '\0' 'p' > "$E2E_DATA/LPT1.prn"
# Without libfaketime: the limit holds from the program's first instruction, so the
# program must ignore SIGXFSZ on its own.
e2e_start --real-clock
e2e_main_menu
e2e_note "Limited"
e2e_keys F5
e2e_wait_for "Printer not ready: File too large"
e2e_keys Space
e2e_wait_gone "Printer not ready"
e2e_keys F10
e2e_wait_for "<F2> Note Pad"
e2e_keys F10
status="$(e2e_wait_exit)"
[ "$status" = 0 ] || e2e_fail "F10: exit status $status"
[ "$(stat -c %s "$E2E_DATA/LPT1.prn")" = 16384 ] || e2e_fail "LPT1.prn changed size"
{ printf '\001\000Limited'; printf '%63s' ''; } > "$E2E_DIR/expected.dat"
cmp "$E2E_DIR/expected.dat" "$E2E_DATA/notepad.dat" || e2e_fail "notepad.dat differs"
e2e_terminal_usable
e2e_pass
