#!/usr/bin/env bash
# A save that fails at quit is tried once more by the F10 that answers its message: the
# user makes room (here: makes the directory writable again) and loses nothing. Failing
# twice, the program ends without the saves, status 1, and says why on standard error.
# Run as an ordinary user: root could write into the directory regardless.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/as_user.sh"
e2e_init "$1"
e2e_as_user_init || exit 0

# An appointment typed on January 2, then back to the main menu, the month not yet saved.
type_dentist() {
    e2e_main_menu
    e2e_keys F1
    e2e_wait_for "<F1> Last Month"
    e2e_keys Right
    e2e_wait_for "Wednesday January 2,1985"
    e2e_keys IC
    e2e_type "Dentist"
    e2e_wait_for " 8:00 Dentist"
    e2e_keys Enter F10
    e2e_wait_for "<F1> Calendar"
}

for fixed in yes no; do
    dir="$E2E_USER_DIR/data-$fixed"
    mkdir "$dir"
    chown "$E2E_USER_OWNER" "$dir"
    E2E_BIN="$E2E_USER_BIN" e2e_start --session "$fixed" --dir "$dir"
    e2e_session "$fixed"
    type_dentist
    chmod 555 "$dir"
    e2e_keys F10
    e2e_wait_for "Cannot save Jan85apt.dat: Permission denied"
    [ "$fixed" = yes ] && chmod 755 "$dir"
    e2e_keys F10
    status="$(e2e_wait_exit)"
    if [ "$fixed" = yes ]; then
        [ "$status" = 0 ] || e2e_fail "saved on the retry, yet status $status"
        expected="$E2E_DIR/expected"
        { printf '\027\000'; printf '%-32s' "Dentist"; } > "$expected"
        cmp -s "$expected" "$dir/Jan85apt.dat" || e2e_fail "Jan85apt.dat after the retry is wrong"
        [ -e "$dir/notepad.dat" ] || e2e_fail "the notes were not saved on the retry"
        [ -z "$(e2e_stderr)" ] || e2e_fail "a message after a good retry: '$(e2e_stderr)'"
    else
        [ "$status" = 1 ] || e2e_fail "failing twice, status $status"
        [ ! -e "$dir/Jan85apt.dat" ] || e2e_fail "a month file appeared in the unwritable directory"
        [ "$(e2e_stderr)" = "korvelda: Cannot save Jan85apt.dat: Permission denied" ] \
            || e2e_fail "failing twice, standard error: '$(e2e_stderr)'"
        chmod 755 "$dir"
    fi
    e2e_terminal_usable
done
e2e_pass
