# Shared helpers of the end-to-end tests: the built korvelda in a detached tmux session of
# exactly 80x25, on a private tmux server, in a fresh data directory, under faketime.
#
#   source "$(dirname "$0")/lib.sh"
#   e2e_init "$1"                                  # $1: the binary (ctest passes it)
#   e2e_start --time '1985-01-01 09:00:00' --term screen
#   e2e_wait_for "Press any KEY to continue."
#   e2e_keys Enter; e2e_wait_for "<F10> Quit"      # or e2e_main_menu
#   e2e_keys F10; status=$(e2e_wait_exit)          # the program's exit status
#   e2e_pass
#
# Everything lives in $E2E_DIR (removed at exit, whatever happens): the data directory
# $E2E_DATA, the tmux socket, the exit status. Each test has its own tmux server, so tests
# run in parallel. Waits poll the screen (no fixed sleeps) and fail after a timeout
# (seconds, default 10). Bells are counted (e2e_bells, e2e_wait_bells). No test waits for the
# clock: it starts the clock just before the time it needs, or runs it faster (--speed).
# The program's processes are read from /proc (e2e_pid, e2e_children, e2e_process_state).
# Key names are tmux's: Enter Escape BSpace Tab Space Up Down Left
# Right Home End PPage NPage IC DC F1..F12 C-Left S-F1 M-a KP0..KP9 KP. KP+ KP- KP* KP/
# KPEnter, and any text.

set -u

E2E_BIN=""
E2E_DIR=""
E2E_DATA=""
E2E_NAME="$(basename "${0%.sh}")"
E2E_TIMEOUT="${E2E_TIMEOUT:-10}"

e2e_fail() {
    echo "FAIL ($E2E_NAME): $*" >&2
    if [ -n "$E2E_DIR" ] && [ -S "$E2E_DIR/tmux.sock" ]; then
        echo "--- screen ---" >&2
        e2e_screen >&2 || true
        echo "--------------" >&2
    fi
    exit 1
}

e2e_pass() {
    echo "PASS ($E2E_NAME)"
    exit 0
}

e2e_cleanup() {
    if [ -n "$E2E_DIR" ]; then
        tmux -S "$E2E_DIR/tmux.sock" kill-server >/dev/null 2>&1 || true
        rm -rf "$E2E_DIR"
    fi
}

# The faketime preload library (the faketime binary needs a shell around the program).
e2e_faketime_lib() {
    local lib
    for lib in /usr/lib/*/faketime/libfaketime.so.1 /usr/lib/faketime/libfaketime.so.1 \
               /usr/local/lib/faketime/libfaketime.so.1; do
        [ -e "$lib" ] && { echo "$lib"; return 0; }
    done
    return 1
}

# e2e_init BINARY: checks the tools, makes the temporary directory, arranges the cleanup.
e2e_init() {
    [ $# -ge 1 ] || { echo "usage: $0 path/to/korvelda" >&2; exit 2; }
    E2E_BIN="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
    [ -x "$E2E_BIN" ] || { echo "no binary at $1" >&2; exit 1; }
    command -v tmux >/dev/null || { echo "tmux is not installed" >&2; exit 1; }
    e2e_faketime_lib >/dev/null || { echo "libfaketime is not installed" >&2; exit 1; }
    E2E_DIR="$(mktemp -d "${TMPDIR:-/tmp}/korvelda-e2e.XXXXXX")"
    E2E_DATA="$E2E_DIR/data"
    mkdir -p "$E2E_DATA"
    trap e2e_cleanup EXIT
    trap 'exit 1' INT TERM HUP
}

e2e_tmux() { tmux -u -S "$E2E_DIR/tmux.sock" "$@"; }

# e2e_start [--term TERM] [--time 'YYYY-MM-DD HH:MM:SS'] [--speed N] [--real-clock]
#           [--dir DIR] [--env NAME=VALUE]... [--session NAME] [-- korvelda arguments]
# Starts korvelda in a new tmux session (the first one also starts the private server).
# The clock starts at --time and runs N times as fast as the real one with --speed N
# (libfaketime's xN: the program's timed waits and pauses shrink to match, so it wakes
# once a second of its clock, and ten seconds of its clock pass in one with --speed 10).
# --real-clock runs it without libfaketime (which itself writes a file when it starts, and
# so cannot start under a file-size limit of its own).
# Its exit status goes to $E2E_DIR/status.NAME; afterwards the pane keeps running a shell
# line reader, so that a test can check the terminal is usable again (e2e_terminal_usable).
e2e_start() {
    local term="xterm-256color" when="1985-01-01 09:00:00" dir="$E2E_DATA" session="main"
    local rate="" faked=1
    local -a envs=()
    while [ $# -gt 0 ]; do
        case "$1" in
            --term) term="$2"; shift 2 ;;
            --time) when="$2"; shift 2 ;;
            --speed) rate=" x$2"; shift 2 ;;
            --real-clock) faked=0; shift ;;
            --dir) dir="$2"; shift 2 ;;
            --env) envs+=("$2"); shift 2 ;;
            --session) session="$2"; shift 2 ;;
            --) shift; break ;;
            *) echo "e2e_start: unknown option $1" >&2; exit 2 ;;
        esac
    done
    local wrapper="$E2E_DIR/run.$session.sh"
    {
        echo '#!/usr/bin/env bash'
        printf 'cd %q || exit 99\n' "$dir"
        printf 'stty -g > %q 2>/dev/null\n' "$E2E_DIR/stty.before.$session"
        printf 'export TZ=UTC LANG=C.UTF-8 LC_ALL=C.UTF-8\n'
        local e
        for e in "${envs[@]+"${envs[@]}"}"; do printf 'export %q\n' "$e"; done
        if [ $faked = 1 ]; then
            printf 'LD_PRELOAD=%q FAKETIME=%q FAKETIME_DONT_FAKE_MONOTONIC=1 ' \
                "$(e2e_faketime_lib)" "@$when$rate"
        fi
        printf '%q' "$E2E_BIN"
        local a
        for a in "$@"; do printf ' %q' "$a"; done
        printf ' 2> %q\n' "$E2E_DIR/stderr.$session"
        printf 'status=$?\n'
        printf 'stty -g > %q 2>/dev/null\n' "$E2E_DIR/stty.after.$session"
        printf 'echo "$status" > %q\n' "$E2E_DIR/status.$session"
        printf 'printf "exited %%s; type a line: " "$status"\n'
        printf 'IFS= read -r line && printf "%%s\\n" "$line" > %q\n' "$E2E_DIR/typed.$session"
        printf 'exec sleep 3600\n'
    } > "$wrapper"
    chmod +x "$wrapper"

    if [ ! -S "$E2E_DIR/tmux.sock" ]; then
        cat > "$E2E_DIR/tmux.conf" <<CONF
set -g default-terminal "$term"
set -g status off
set -g escape-time 0
set -g history-limit 0
set -g default-size 80x25
set -g monitor-bell on
set -g bell-action any
set-hook -g alert-bell "run-shell 'echo >> $E2E_DIR/bells.#{session_name}'"
CONF
        e2e_tmux -f "$E2E_DIR/tmux.conf" new-session -d -s "$session" -x 80 -y 25 "$wrapper" \
            || e2e_fail "tmux did not start"
    else
        e2e_tmux set -g default-terminal "$term"
        e2e_tmux new-session -d -s "$session" -x 80 -y 25 "$wrapper" \
            || e2e_fail "tmux did not start session $session"
    fi
    E2E_SESSION="$session"
}
E2E_SESSION="main"

# Use another session for the commands below.
e2e_session() { E2E_SESSION="$1"; }

# e2e_keys KEY...: tmux key names (see the top); text is sent as typed.
e2e_keys() { e2e_tmux send-keys -t "$E2E_SESSION" "$@"; }
# e2e_type TEXT: literal text, no key names.
e2e_type() { e2e_tmux send-keys -t "$E2E_SESSION" -l "$1"; }
# The pane's 25 rows as text; e2e_screen_attrs with the attribute escapes too.
e2e_screen() { e2e_tmux capture-pane -p -t "$E2E_SESSION"; }
e2e_screen_attrs() { e2e_tmux capture-pane -p -e -t "$E2E_SESSION"; }
# e2e_row N: row N (0-24) of the pane.
e2e_row() { e2e_screen | sed -n "$(($1 + 1))p"; }
# e2e_pane FORMAT: a tmux format of the pane, such as '#{cursor_flag}' or '#{pane_width}'.
e2e_pane() { e2e_tmux display-message -p -t "$E2E_SESSION" "$1"; }
# The program's process id (the wrapper's only child while it runs). Read from /proc, as
# a fresh Debian image has no pgrep (procps).
e2e_pid() {
    local parent f stat
    parent="$(e2e_pane '#{pane_pid}')"
    for f in /proc/[0-9]*/stat; do
        { read -r stat < "$f"; } 2>/dev/null || continue
        # "pid (comm) state ppid ..."
        [[ "$stat" == *" (korvelda) "?" $parent "* ]] && { echo "${stat%% *}"; return 0; }
    done
    return 0
}

# e2e_children PID: the process ids of the children of PID, one a line (zombies included).
e2e_children() {
    local f stat
    for f in /proc/[0-9]*/stat; do
        { read -r stat < "$f"; } 2>/dev/null || continue
        # "pid (comm) state ppid ..."
        [[ "$stat" =~ ^([0-9]+)\ \(.*\)\ .\ $1\  ]] && echo "${BASH_REMATCH[1]}"
    done
    return 0
}

# e2e_process_state PID: its state letter (R, S, T stopped, Z a zombie), nothing once gone.
e2e_process_state() {
    local stat
    { read -r stat < "/proc/$1/stat"; } 2>/dev/null && echo "${stat##*) }" | cut -c1
}

# e2e_wait_no_children PID WHAT: until PID has no child left, reaped ones gone too; fails
# naming WHAT ("print command") as a zombie, or as a command that did not end.
e2e_wait_no_children() {
    local end=$((SECONDS + E2E_TIMEOUT)) c
    while [ -n "$(e2e_children "$1")" ]; do
        if [ $SECONDS -ge $end ]; then
            for c in $(e2e_children "$1"); do
                [ "$(e2e_process_state "$c")" = Z ] && e2e_fail "$2 $c was left a zombie"
            done
            e2e_fail "a $2 did not end"
        fi
        sleep 0.05
    done
}

# e2e_wait_for TEXT [TIMEOUT]: until the screen holds TEXT (a fixed string).
e2e_wait_for() {
    local text="$1" timeout="${2:-$E2E_TIMEOUT}" end
    end=$((SECONDS + timeout))
    while :; do
        e2e_screen 2>/dev/null | grep -qF -- "$text" && return 0
        [ $SECONDS -ge $end ] && e2e_fail "timed out waiting for: $text"
        sleep 0.02
    done
}

# e2e_wait_gone TEXT [TIMEOUT]: until the screen no longer holds TEXT (a fixed string).
e2e_wait_gone() {
    local text="$1" timeout="${2:-$E2E_TIMEOUT}" end
    end=$((SECONDS + timeout))
    while e2e_screen 2>/dev/null | grep -qF -- "$text"; do
        [ $SECONDS -ge $end ] && e2e_fail "timed out waiting for this to go: $text"
        sleep 0.02
    done
}

# e2e_wait_match REGEX [TIMEOUT]: until a row matches the extended regular expression.
e2e_wait_match() {
    local re="$1" timeout="${2:-$E2E_TIMEOUT}" end
    end=$((SECONDS + timeout))
    while :; do
        e2e_screen 2>/dev/null | grep -qE -- "$re" && return 0
        [ $SECONDS -ge $end ] && e2e_fail "timed out waiting for a row matching: $re"
        sleep 0.02
    done
}

# e2e_wait_stable [TIMEOUT]: until the screen has not changed for 200 ms.
e2e_wait_stable() {
    local timeout="${1:-$E2E_TIMEOUT}" end last="" now same=0
    end=$((SECONDS + timeout))
    while :; do
        now="$(e2e_screen 2>/dev/null)"
        if [ "$now" = "$last" ]; then
            same=$((same + 1))
            [ $same -ge 10 ] && return 0
        else
            same=0
            last="$now"
        fi
        [ $SECONDS -ge $end ] && e2e_fail "the screen did not settle"
        sleep 0.02
    done
}

# e2e_wait_exit [TIMEOUT]: waits for the program to end and prints its exit status.
e2e_wait_exit() {
    local timeout="${1:-$E2E_TIMEOUT}" end file="$E2E_DIR/status.$E2E_SESSION"
    end=$((SECONDS + timeout))
    while [ ! -s "$file" ]; do
        [ $SECONDS -ge $end ] && e2e_fail "the program did not exit"
        sleep 0.02
    done
    cat "$file"
}

# How many bells the session has rung (tmux may merge bells that come very close together).
e2e_bells() {
    local f="$E2E_DIR/bells.$E2E_SESSION"
    if [ -e "$f" ]; then wc -l < "$f" | tr -d ' '; else echo 0; fi
}

# e2e_wait_bells N [TIMEOUT]: until the session has rung at least N bells in all.
e2e_wait_bells() {
    local want="$1" timeout="${2:-$E2E_TIMEOUT}" end
    end=$((SECONDS + timeout))
    while [ "$(e2e_bells)" -lt "$want" ]; do
        [ $SECONDS -ge $end ] && e2e_fail "timed out waiting for bell $want (rang $(e2e_bells))"
        sleep 0.02
    done
}

# The program's standard error (after it ended).
e2e_stderr() { cat "$E2E_DIR/stderr.$E2E_SESSION" 2>/dev/null; }

# After the program ended: the terminal modes are those it started with, the cursor shows,
# the normal screen and cursor keys are back, and a typed line is echoed and read.
e2e_terminal_usable() {
    local s="$E2E_SESSION"
    cmp -s "$E2E_DIR/stty.before.$s" "$E2E_DIR/stty.after.$s" \
        || e2e_fail "terminal modes changed: $(cat "$E2E_DIR/stty.before.$s") -> $(cat "$E2E_DIR/stty.after.$s")"
    [ "$(e2e_pane '#{cursor_flag}')" = 1 ] || e2e_fail "the cursor is still hidden"
    [ "$(e2e_pane '#{alternate_on}')" = 0 ] || e2e_fail "still on the alternate screen"
    [ "$(e2e_pane '#{keypad_cursor_flag}')" = 0 ] || e2e_fail "cursor keys still in application mode"
    e2e_wait_for "type a line:"
    e2e_type "still here"
    e2e_keys Enter
    local end=$((SECONDS + E2E_TIMEOUT))
    while [ ! -s "$E2E_DIR/typed.$s" ]; do
        [ $SECONDS -ge $end ] && e2e_fail "the shell did not read a typed line"
        sleep 0.02
    done
    [ "$(cat "$E2E_DIR/typed.$s")" = "still here" ] || e2e_fail "typed line came back as: $(cat "$E2E_DIR/typed.$s")"
    e2e_screen | grep -qF "still here" || e2e_fail "typed text was not echoed"
}

# e2e_main_menu: past the title screen (Space) to the main menu.
e2e_main_menu() {
    e2e_wait_for "Press any KEY to continue."
    e2e_keys Space
    e2e_wait_for "<F2> Note Pad"
}

# e2e_note TEXT: from the main menu, the note pad opened and TEXT typed as note 1; returns
# once the typing has ended (Enter: the note on the screen, the cursor hidden).
e2e_note() {
    e2e_keys F2
    e2e_wait_for "Page 1 of 4"
    e2e_keys IC
    e2e_type "$1"
    e2e_keys Enter
    e2e_wait_for " 1. $1"
    local end=$((SECONDS + E2E_TIMEOUT))
    while [ "$(e2e_pane '#{cursor_flag}')" != 0 ]; do
        [ $SECONDS -ge $end ] && e2e_fail "the typing did not end"
        sleep 0.02
    done
}

# e2e_assert_row N TEXT: row N is exactly TEXT (trailing blanks ignored).
e2e_assert_row() {
    local got
    got="$(e2e_row "$1" | sed 's/[[:space:]]*$//')"
    [ "$got" = "$2" ] || e2e_fail "row $1 is '$got', expected '$2'"
}

# e2e_assert_screen_has TEXT
e2e_assert_screen_has() {
    e2e_screen | grep -qF -- "$1" || e2e_fail "the screen does not show: $1"
}
