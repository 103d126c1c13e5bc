#!/usr/bin/env bash
# One korvelda per directory: a second one exits at once with status 1 and says why, one in
# another directory runs, two started at the same moment never both run, and a killed one
# never blocks the next. However it ends, it leaves only the data files behind, and the lock
# file of an earlier version neither blocks nor stays (even another user's, which the
# program cannot open for writing).
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/as_user.sh"
e2e_init "$1"
KORVELDA="$E2E_BIN"

# Fails unless directory $1 holds nothing but data files.
only_data_files() {
    local name
    for name in $(ls -A "$1"); do
        case "$name" in
            notepad.dat | *apt.dat | LPT1.prn) ;;
            *) e2e_fail "$2: $name was left in the data directory" ;;
        esac
    done
}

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
[ -e "$E2E_DATA/notepad.dat" ] || e2e_fail "the first instance saved no notes"
only_data_files "$E2E_DATA" "after F10"

# Once the first has ended the directory is free again; a killed one does not hold it.
e2e_start --session third
e2e_session third
e2e_wait_for "Press any KEY to continue."
kill -KILL "$(e2e_pid)"
e2e_start --session fourth
e2e_session fourth
e2e_wait_for "Press any KEY to continue."
kill -TERM "$(e2e_pid)"
[ "$(e2e_wait_exit)" = 0 ] || e2e_fail "after a killed one: status $(e2e_wait_exit)"
only_data_files "$E2E_DATA" "after SIGKILL and SIGTERM"

# Refused for want of a terminal: nothing written.
mkdir "$E2E_DIR/noterm"
(cd "$E2E_DIR/noterm" && "$KORVELDA" </dev/null >/dev/null 2>&1)
[ -z "$(ls -A "$E2E_DIR/noterm")" ] \
    || e2e_fail "a start without a terminal left: $(ls -A "$E2E_DIR/noterm")"

# An earlier version's lock file, owned by another user and not writable by this one: the
# program (run as an ordinary user) starts and removes it.
if e2e_as_user_init; then
    shared="$E2E_USER_DIR/shared"
    mkdir "$shared"
    chown "$E2E_USER_OWNER" "$shared"
    echo 1234 > "$shared/.korvelda.lock"
    chmod 444 "$shared/.korvelda.lock"
    E2E_BIN="$E2E_USER_BIN" e2e_start --session old --dir "$shared"
    e2e_session old
    e2e_wait_for "Press any KEY to continue."
    e2e_keys Enter
    e2e_wait_for "<F10> Quit"
    e2e_keys F10
    [ "$(e2e_wait_exit)" = 0 ] || e2e_fail "beside an old lock file: status $(e2e_wait_exit)"
    [ -e "$shared/notepad.dat" ] || e2e_fail "beside an old lock file: no notes saved"
    only_data_files "$shared" "beside an old lock file"
else
    e2e_skip_step "another user's old lock file"
fi

# Racing starts: both wait at a barrier (a lock this script holds) and are let go together.
# Each time exactly one runs and the other is refused.
cat > "$E2E_DIR/race.sh" <<RACE
#!/bin/sh
: > "$E2E_DIR/ready.\$1"
flock -s "$E2E_DIR/barrier" true
exec "$KORVELDA"
RACE
chmod 755 "$E2E_DIR/race.sh"
E2E_BIN="$E2E_DIR/race.sh"
: > "$E2E_DIR/barrier"
barrier_inode="$(stat -c %i "$E2E_DIR/barrier")"
mkdir "$E2E_DIR/race"
for round in 1 2 3 4 5; do
    exec 9> "$E2E_DIR/barrier"
    flock 9
    rm -f "$E2E_DIR"/ready.*
    e2e_start --session "a$round" --dir "$E2E_DIR/race" -- "a$round"
    e2e_start --session "b$round" --dir "$E2E_DIR/race" -- "b$round"
    # Until both wait on the barrier (/proc/locks lists a waiting request with "->").
    end=$((SECONDS + E2E_TIMEOUT))
    until [ "$(grep -c -- "-> FLOCK.*:$barrier_inode " /proc/locks)" = 2 ]; do
        [ $SECONDS -ge $end ] && e2e_fail "round $round: the starts did not reach the barrier"
        sleep 0.01
    done
    exec 9>&-
    end=$((SECONDS + E2E_TIMEOUT))
    until [ -s "$E2E_DIR/status.a$round" ] || [ -s "$E2E_DIR/status.b$round" ]; do
        [ $SECONDS -ge $end ] && e2e_fail "round $round: neither start was refused"
        sleep 0.01
    done
    if [ -s "$E2E_DIR/status.a$round" ]; then loser="a$round" winner="b$round"
    else loser="b$round" winner="a$round"; fi
    e2e_session "$loser"
    status="$(e2e_wait_exit)"
    [ "$status" = 1 ] || e2e_fail "round $round: the refused start ended with $status"
    e2e_stderr | grep -qF "another Korvelda" \
        || e2e_fail "round $round: refused with '$(e2e_stderr)'"
    e2e_session "$winner"
    e2e_wait_for "Press any KEY to continue."
    [ -s "$E2E_DIR/status.$winner" ] && e2e_fail "round $round: both ended"
    kill -TERM "$(e2e_pid)"
    status="$(e2e_wait_exit)"
    [ "$status" = 0 ] || e2e_fail "round $round: the running one ended with $status"
done
only_data_files "$E2E_DIR/race" "after the racing starts"
e2e_pass
