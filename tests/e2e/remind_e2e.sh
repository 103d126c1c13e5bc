#!/usr/bin/env bash
# --remind without a terminal, under a clock 1800 times as fast (a minute in 33 ms), three
# reminders side by side:
# - an appointment added while it runs rings, through KORVELDA_ALARM with $2 "appointment";
#   one erased meanwhile does not; a command that fails is said on stderr with its status,
#   and the next alarm still runs;
# - a second reminder in the same directory is refused with status 1; nothing is left in
#   the directory; SIGTERM ends it at once with status 0;
# - without KORVELDA_ALARM the messages are lines on standard output (standard input
#   closed), a month file that cannot be read for a while is said and then rings again, and
#   a command that is not found is said with status 127.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
unset KORVELDA_ALARM
# The reminders started here end with the test, whatever happens.
reminders=()
stop_reminders() {
    local p
    for p in "${reminders[@]+"${reminders[@]}"}"; do kill -KILL "$p" 2>/dev/null; done
    e2e_cleanup
}
trap stop_reminders EXIT

record() { printf "\\$(printf %03o $(($1 % 256)))\\$(printf %03o $(($1 / 256)))"; printf "%-32s" "$2"; }
slot() { echo $(( ($1 - 1) * 22 + $2 )); }  # day, slot

# ... | month DIR: Jan85apt.dat of DIR replaced at once by the records read, as the
# organiser saves it.
month() {
    cat > "$1/.new"
    mv "$1/.new" "$1/Jan85apt.dat"
}

# remind DIR [ARGS...]: a reminder in the background from 8:59:30 on January 1st, 1985;
# its pid in $pid, its errors in DIR.err.
remind() {
    local dir="$1"; shift
    TZ=UTC LD_PRELOAD="$(e2e_faketime_lib)" FAKETIME="@1985-01-01 08:59:30 x1800" \
        FAKETIME_DONT_FAKE_MONOTONIC=1 "$E2E_BIN" --dir "$dir" --remind "$@" \
        2> "$dir.err" <&- &
    pid=$!
    reminders+=("$pid")
}

# wait_line FILE TEXT: until FILE holds the line TEXT.
wait_line() {
    local end=$((SECONDS + E2E_TIMEOUT))
    until grep -qxF -- "$2" "$1" 2>/dev/null; do
        [ $SECONDS -ge $end ] && e2e_fail "no line '$2' in $1: $(cat "$1" 2>/dev/null)"
        sleep 0.01
    done
}

# The three start together; each runs from 8:59:30 of its own clock.
book="$E2E_DIR/book"; got="$E2E_DIR/got"
plain="$E2E_DIR/plain"; missing="$E2E_DIR/missing"
mkdir "$book" "$plain" "$missing"
{ record "$(slot 1 3)" "First"; record "$(slot 1 4)" "Erased"; } | month "$book"
record "$(slot 1 4)" "Dentist" | month "$plain"
record "$(slot 1 3)" "Dentist" | month "$missing"
KORVELDA_ALARM="printf '%s|%s\\n' \"\$1\" \"\$2\" >> '$got'; case \$1 in *Fails) exit 7;; esac" \
    remind "$book"
first=$pid
remind "$plain" --lead 30 > "$plain.out"
out=$pid
KORVELDA_ALARM=no-such-command-anywhere remind "$missing"
other=$pid

# 9:30 is a second away: Erased goes, three appointments come.
wait_line "$got" "It is now 9:00:00 AM - 9:00 First|appointment"
{ record "$(slot 1 3)" "First"; record "$(slot 1 5)" "Added"; record "$(slot 1 6)" "Fails"
  record "$(slot 1 7)" "After"; } | month "$book"

# Standard output: the line is there while it runs (flushed). Then a month file that cannot
# be read (a directory in its place) is said, and the reminder goes on: readable again, its
# appointments ring.
wait_line "$plain.out" "It is now 9:00:00 AM - 9:30 Dentist"
rm "$plain/Jan85apt.dat"
mkdir "$plain/Jan85apt.dat"

# Meanwhile a second reminder is refused, and nothing stands in the directory but the file.
KORVELDA_ALARM=true "$E2E_BIN" --dir "$book" --remind 2> "$E2E_DIR/second.err" </dev/null
status=$?
[ "$status" = 1 ] || e2e_fail "a second reminder ended with $status"
grep -qx "korvelda: a reminder is already running for $book; only one may run there" \
    "$E2E_DIR/second.err" || e2e_fail "the second reminder said: $(cat "$E2E_DIR/second.err")"
[ "$(ls -A "$book")" = "Jan85apt.dat" ] || e2e_fail "the directory holds: $(ls -A "$book")"

# wait_said FILE: until FILE holds a line.
wait_said() {
    local end=$((SECONDS + E2E_TIMEOUT))
    until grep -q . "$1"; do
        [ $SECONDS -ge $end ] && e2e_fail "nothing was said in $1"
        sleep 0.01
    done
}
wait_said "$plain.err"
grep -qx "korvelda: cannot read $plain/Jan85apt.dat: .*; its appointments do not ring" \
    "$plain.err" || e2e_fail "the unreadable month file: $(cat "$plain.err")"
rmdir "$plain/Jan85apt.dat"
{ record "$(slot 1 4)" "Dentist"; record "$(slot 1 6)" "Back"; } | month "$plain"
wait_line "$plain.out" "It is now 10:00:00 AM - 10:30 Back"

# A command that is not there.
wait_said "$missing.err"
grep -qx "korvelda: the alarm command failed with status 127 (command not found) for: It is now 9:00:00 AM - 9:00 Dentist" \
    "$missing.err" || e2e_fail "a missing command: $(cat "$missing.err")"

# The book: what was added rang, what was erased did not, the failure was said and the next
# alarm ran.
wait_line "$got" "It is now 11:00:00 AM - 11:00 After|appointment"
[ "$(cat "$got")" = "It is now 9:00:00 AM - 9:00 First|appointment
It is now 10:00:00 AM - 10:00 Added|appointment
It is now 10:30:00 AM - 10:30 Fails|appointment
It is now 11:00:00 AM - 11:00 After|appointment" ] || e2e_fail "the alarms were: $(cat "$got")"
wait_said "$book.err"
[ "$(cat "$book.err")" = \
  "korvelda: the alarm command failed with status 7 for: It is now 10:30:00 AM - 10:30 Fails" ] \
    || e2e_fail "stderr: $(cat "$book.err")"

# SIGTERM: at once, status 0, nothing left behind; SIGINT and SIGHUP as well.
kill -TERM "$first"
start=$(date +%s%N)
wait "$first"
status=$?
elapsed=$((($(date +%s%N) - start) / 1000000))
[ "$status" = 0 ] || e2e_fail "SIGTERM ended it with $status"
[ "$elapsed" -lt 1000 ] || e2e_fail "SIGTERM took ${elapsed} ms"
[ "$(ls -A "$book")" = "Jan85apt.dat" ] || e2e_fail "left behind: $(ls -A "$book")"
kill -INT "$other"
wait "$other" || e2e_fail "SIGINT ended it with $?"
kill -HUP "$out"
wait "$out" || e2e_fail "SIGHUP ended it with $?"
[ "$(cat "$plain.out")" = "It is now 9:00:00 AM - 9:30 Dentist
It is now 10:00:00 AM - 10:30 Back" ] || e2e_fail "standard output: $(cat "$plain.out")"
[ "$(wc -l < "$plain.err")" = 1 ] || e2e_fail "stderr: $(cat "$plain.err")"
e2e_pass
