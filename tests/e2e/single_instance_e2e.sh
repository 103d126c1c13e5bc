#!/usr/bin/env bash
# A second korvelda in the same directory exits at once with status 1 and says why; one in
# another directory runs.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

e2e_start --session first
e2e_wait_for "Press any KEY to continue."

e2e_start --session second
e2e_session second
status="$(e2e_wait_exit 5)"
[ "$status" = 1 ] || e2e_fail "the second instance ended with status $status"
e2e_stderr | grep -qF "another Korvelda is already working in $E2E_DATA" \
    || e2e_fail "no message on standard error: '$(e2e_stderr)'"
e2e_terminal_usable

mkdir -p "$E2E_DIR/elsewhere"
e2e_start --session other --dir "$E2E_DIR/elsewhere"
e2e_wait_for "Press any KEY to continue."

e2e_session first
e2e_keys Enter
e2e_wait_for "<F10> Quit"
e2e_keys F10
[ "$(e2e_wait_exit)" = 0 ] || e2e_fail "the first instance ended with $(e2e_wait_exit)"

# Once the first has ended the directory is free again.
e2e_start --session third
e2e_session third
e2e_wait_for "Press any KEY to continue."
e2e_pass
