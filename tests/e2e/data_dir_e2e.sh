#!/usr/bin/env bash
# The data directory: --dir DIR, else KORVELDA_DIR, else the current directory, holds the
# month files, notepad.dat, LPT1.prn and the lock, and nothing lands anywhere else. A DIR
# that is missing or no directory is status 2 with nothing created.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

cwd="$E2E_DIR/cwd"
store="$E2E_DIR/store"
envstore="$E2E_DIR/envstore"
mkdir -p "$cwd" "$store" "$envstore"
empty() { [ -z "$(ls -A "$1")" ]; }

# --dir wins over KORVELDA_DIR. A note typed and printed, an appointment saved by a month
# change, then the quit.
e2e_start --dir "$cwd" --env "KORVELDA_DIR=$envstore" -- --dir "$store"
e2e_wait_for "Press any KEY to continue."

# While it runs the lock is in the data directory: a second one started elsewhere but
# pointed there by KORVELDA_DIR is refused, and says which directory.
e2e_start --session second --dir "$E2E_DATA" --env "KORVELDA_DIR=$store"
e2e_session second
[ "$(e2e_wait_exit)" = 1 ] || e2e_fail "a second Korvelda in $store ran"
e2e_stderr | grep -qF "another Korvelda is already working in $store;" \
    || e2e_fail "the refusal names another place: '$(e2e_stderr)'"
e2e_session main

e2e_keys Space
e2e_wait_for "<F2> Note Pad"
e2e_keys F2
e2e_wait_for "Page 1 of 4"
e2e_keys IC
e2e_type "Buy stamps"
e2e_keys Enter
e2e_wait_for " 1. Buy stamps"
e2e_keys F5
end=$((SECONDS + E2E_TIMEOUT))
until [ -s "$store/LPT1.prn" ]; do
    [ $SECONDS -ge $end ] && e2e_fail "the printout did not reach $store/LPT1.prn"
    sleep 0.02
done
e2e_keys F10
e2e_wait_for "<F1> Calendar"
e2e_keys F1
e2e_wait_for "<F1> Last Month"
e2e_keys IC
e2e_type "Dentist"
e2e_wait_for " 8:00 Dentist"
e2e_keys Enter F2
e2e_wait_for "Friday February 1,1985"
e2e_keys F10
e2e_wait_for "<F1> Calendar"
e2e_keys F10
[ "$(e2e_wait_exit)" = 0 ] || e2e_fail "the organiser ended with $(e2e_wait_exit)"

for f in notepad.dat LPT1.prn Jan85apt.dat; do
    [ -f "$store/$f" ] || e2e_fail "$f is not in the data directory: $(ls -A "$store")"
done
grep -qF "Buy stamps" "$store/notepad.dat" || e2e_fail "notepad.dat does not hold the note"
empty "$cwd" || e2e_fail "files landed in the current directory: $(ls -A "$cwd")"
empty "$envstore" || e2e_fail "files landed in KORVELDA_DIR despite --dir: $(ls -A "$envstore")"
empty "$E2E_DATA" || e2e_fail "the refused second Korvelda left files: $(ls -A "$E2E_DATA")"

# KORVELDA_DIR alone: the quit saves the notes there.
e2e_start --session env --dir "$cwd" --env "KORVELDA_DIR=$envstore"
e2e_session env
e2e_main_menu
e2e_keys F10
[ "$(e2e_wait_exit)" = 0 ] || e2e_fail "the organiser in KORVELDA_DIR ended with $(e2e_wait_exit)"
[ -f "$envstore/notepad.dat" ] || e2e_fail "notepad.dat is not in KORVELDA_DIR: $(ls -A "$envstore")"
empty "$cwd" || e2e_fail "files landed in the current directory: $(ls -A "$cwd")"

# A missing directory, or a file in its place: status 2, a message, nothing created. The
# check comes before the terminal is touched.
touch "$E2E_DIR/plain"
cd "$cwd"
for how in "--dir $E2E_DIR/nope" "-d $E2E_DIR/plain" "--dir=$E2E_DIR/nope" "env" \
           "--list --dir $E2E_DIR/nope" "--notes --dir $E2E_DIR/nope"; do
    if [ "$how" = env ]; then
        KORVELDA_DIR="$E2E_DIR/nope" "$E2E_BIN" </dev/null >"$E2E_DIR/out" 2>"$E2E_DIR/err"
    else
        # shellcheck disable=SC2086
        "$E2E_BIN" $how </dev/null >"$E2E_DIR/out" 2>"$E2E_DIR/err"
    fi
    status=$?
    [ "$status" = 2 ] || e2e_fail "'$how' ended with $status"
    [ -s "$E2E_DIR/out" ] && e2e_fail "'$how' wrote to standard output"
    grep -qE "^korvelda: cannot use $E2E_DIR/(nope|plain) as the data directory: " "$E2E_DIR/err" \
        || e2e_fail "'$how' said: '$(cat "$E2E_DIR/err")'"
    [ -e "$E2E_DIR/nope" ] && e2e_fail "'$how' created the missing directory"
    [ -f "$E2E_DIR/plain" ] && [ ! -s "$E2E_DIR/plain" ] || e2e_fail "'$how' changed the file"
    empty "$cwd" || e2e_fail "'$how' wrote in the current directory: $(ls -A "$cwd")"
done
e2e_pass
