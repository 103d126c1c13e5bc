#!/usr/bin/env bash
# SIGTERM, SIGINT (Ctrl+C), SIGQUIT and SIGHUP end the program as F10 does: exit status 0
# and the terminal given back, whichever signal came. Only a terminal that is gone (its
# tmux session killed) is left alone. A crash restores the terminal too. A terminal type
# that cannot position the cursor is refused before anything is written to the terminal.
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

# SIGHUP from kill while the terminal is still there: it is given back as after F10.
run_until_main_menu hup
kill -HUP "$(e2e_pid)"
[ "$(e2e_wait_exit)" = 0 ] || e2e_fail "SIGHUP: status $(e2e_wait_exit)"
e2e_terminal_usable

# The terminal closes under it (the tmux session is killed): the program ends at once
# instead of waiting on a vanished keyboard, saves, and has nothing to say.
run_until_main_menu gone
pid="$(e2e_pid)"
e2e_tmux kill-session -t gone
end=$((SECONDS + 5))
while kill -0 "$pid" 2>/dev/null; do
    [ $SECONDS -ge $end ] && e2e_fail "the program outlived its terminal"
    sleep 0.02
done
[ -e "$E2E_DIR/gone/notepad.dat" ] || e2e_fail "a lost terminal: the notes were not saved"
[ -s "$E2E_DIR/stderr.gone" ] && e2e_fail "a lost terminal: '$(cat "$E2E_DIR/stderr.gone")'"

# Terminal types that cannot position the cursor or clear the screen: one line naming the
# type, status 1, the terminal as it was (nothing drawn before the shell's own line).
tic -x -o "$E2E_DIR/terminfo" - <<'TERMINFO' || e2e_fail "tic could not compile the test entries"
nocup|xterm without cursor addressing, cup@, use=xterm-256color,
noclear|xterm without clear, clear@, use=xterm-256color,
TERMINFO
for term in dumb nocup noclear; do
    mkdir -p "$E2E_DIR/$term"
    e2e_start --session "$term" --dir "$E2E_DIR/$term" --env TERM="$term" \
        --env TERMINFO="$E2E_DIR/terminfo"
    e2e_session "$term"
    [ "$(e2e_wait_exit)" = 1 ] || e2e_fail "TERM=$term: status $(e2e_wait_exit)"
    expected="korvelda: the terminal type $term cannot position the cursor or clear the screen"
    [ "$(e2e_stderr)" = "$expected" ] || e2e_fail "TERM=$term: standard error '$(e2e_stderr)'"
    e2e_wait_for "exited 1; type a line:"
    e2e_assert_row 0 "exited 1; type a line:"
    e2e_terminal_usable
    [ -z "$(ls -A "$E2E_DIR/$term")" ] || e2e_fail "TERM=$term: files were written"
done
e2e_pass
