#!/usr/bin/env bash
# SIGTERM, SIGINT (Ctrl+C), SIGQUIT and SIGHUP end the program as F10 does: exit status 0
# and the terminal given back, except after SIGHUP, when nothing more is written to it.
# A crash restores the terminal too.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

run_until_main_menu() {
    local session="$1"
    mkdir -p "$E2E_DIR/$session"
    e2e_start --session "$session" --dir "$E2E_DIR/$session"
    e2e_wait_for "Press any KEY to continue."
    e2e_keys Enter
    e2e_wait_for "<F10> Quit"
}

# SIGTERM in the main menu.
run_until_main_menu term
kill -TERM "$(e2e_pid)"
[ "$(e2e_wait_exit)" = 0 ] || e2e_fail "SIGTERM: status $(e2e_wait_exit)"
e2e_terminal_usable

# SIGTERM while the title screen waits.
mkdir -p "$E2E_DIR/title"
e2e_start --session title --dir "$E2E_DIR/title"
e2e_wait_for "Press any KEY to continue."
kill -TERM "$(e2e_pid)"
[ "$(e2e_wait_exit)" = 0 ] || e2e_fail "SIGTERM on the title screen: status $(e2e_wait_exit)"
e2e_terminal_usable

# Ctrl+C at the keyboard is SIGINT.
run_until_main_menu int
e2e_keys C-c
[ "$(e2e_wait_exit)" = 0 ] || e2e_fail "Ctrl+C: status $(e2e_wait_exit)"
e2e_terminal_usable

run_until_main_menu quit
kill -QUIT "$(e2e_pid)"
[ "$(e2e_wait_exit)" = 0 ] || e2e_fail "SIGQUIT: status $(e2e_wait_exit)"
e2e_terminal_usable

# A crash (SIGSEGV, SIGABRT, ...) still gives the terminal back before the program dies of it.
for sig in SEGV ABRT; do
    run_until_main_menu "crash-$sig"
    kill -"$sig" "$(e2e_pid)"
    status="$(e2e_wait_exit)"
    [ "$status" -gt 128 ] || e2e_fail "SIG$sig: status $status, expected death by the signal"
    e2e_terminal_usable
done

# SIGHUP: the terminal is gone; the program saves and leaves without writing to it.
run_until_main_menu hup
kill -HUP "$(e2e_pid)"
[ "$(e2e_wait_exit)" = 0 ] || e2e_fail "SIGHUP: status $(e2e_wait_exit)"
[ "$(e2e_pane '#{alternate_on}')" = 1 ] || e2e_fail "SIGHUP: the terminal was written to (screen restored)"

# The terminal closes under it (the tmux session is killed): the program ends at once
# instead of waiting on a vanished keyboard.
run_until_main_menu gone
pid="$(e2e_pid)"
e2e_tmux kill-session -t gone
end=$((SECONDS + 5))
while kill -0 "$pid" 2>/dev/null; do
    [ $SECONDS -ge $end ] && e2e_fail "the program outlived its terminal"
    sleep 0.02
done
e2e_pass
