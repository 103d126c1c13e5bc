#!/usr/bin/env bash
# --import-ics works beside a running organiser: the month on view that it changes is shown
# at the organiser's next idle second (no beep), while an appointment typed in the
# organiser and not yet saved stays as typed, and the organiser's save merges it with the
# import's. The same calendar imports from a file or from standard input. A file that is not
# iCalendar, or cannot be read, is refused with nothing written. Exporting every month and
# importing that into an empty directory gives the same month files.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
export TZ=UTC LC_ALL=C.UTF-8

# record INDEX TEXT: one month file record (the index low byte first, 32 text bytes).
record() { printf "\\$(printf %03o $(($1 % 256)))\\$(printf %03o $(($1 / 256)))"; printf "%-32s" "$2"; }
slot() { echo $(( ($1 - 1) * 22 + $2 )); }  # day, slot

printf '%s\r\n' BEGIN:VCALENDAR VERSION:2.0 PRODID:-//test//EN BEGIN:VEVENT UID:one \
    DTSTAMP:19850101T000000Z DTSTART:19850103T144500 'SUMMARY:Dentist, then lunch' END:VEVENT \
    END:VCALENDAR > "$E2E_DIR/one.ics"
import_into() {  # import_into DIR FILE: the status; the report in $E2E_DIR/report
    "$E2E_BIN" --dir "$1" --import-ics "$2" 2> "$E2E_DIR/report" < "$E2E_DIR/one.ics"
    echo $?
}
entries() { ls -A "$1" | tr '\n' ' '; }

# While the organiser is open on the month, the import goes through and is shown at once.
e2e_start --time '1985-01-03 09:00:00' --speed 10
e2e_wait_for "Press any KEY to continue."
e2e_keys Space
e2e_wait_for "<F10> Quit"
[ "$(import_into "$E2E_DATA" "$E2E_DIR/one.ics")" = 0 ] || e2e_fail "beside the organiser: $(cat "$E2E_DIR/report")"
[ "$(cat "$E2E_DIR/report")" = "korvelda: Added 1 appointment.
korvelda: 1 start moved to the half hour of their slot (14:15 is in the 2:00 slot)." ] ||
    e2e_fail "report: $(cat "$E2E_DIR/report")"
e2e_wait_for "2:30 Dentist, then lunch" 3
# An appointment typed in the organiser, then a second import of that day: the organiser
# keeps its unsaved month on the screen, and its save at quit holds all three.
e2e_keys F1
e2e_wait_for "<F10> Menu"
e2e_keys IC
e2e_type "Typed in the organiser"
e2e_keys Enter
printf '%s\r\n' BEGIN:VCALENDAR VERSION:2.0 PRODID:-//test//EN BEGIN:VEVENT UID:two \
    DTSTAMP:19850101T000000Z DTSTART:19850103T090000 'SUMMARY:Second import' END:VEVENT \
    END:VCALENDAR > "$E2E_DIR/two.ics"
[ "$(import_into "$E2E_DATA" "$E2E_DIR/two.ics")" = 0 ] || e2e_fail "second import: $(cat "$E2E_DIR/report")"
sleep 0.5  # past five of the organiser's idle seconds (its clock runs ten times as fast)
e2e_screen | grep -qF "Second import" && e2e_fail "an unsaved month was replaced on the screen"
e2e_screen | grep -qF "Typed in the organiser" || e2e_fail "the typed appointment is gone"
[ "$(e2e_bells)" = 0 ] || e2e_fail "the organiser rang $(e2e_bells) bells"
e2e_keys F10
e2e_wait_for "<F1> Calendar"
e2e_keys F10
[ "$(e2e_wait_exit)" = 0 ] || e2e_fail "the organiser ended with $(e2e_wait_exit)"
{ record "$(slot 3 1)" "Typed in the organiser"; record "$(slot 3 3)" "Second import"
  record "$(slot 3 14)" "Dentist, then lunch"; } | cmp -s - "$E2E_DATA/Jan85apt.dat" \
    || e2e_fail "Jan85apt.dat holds: $(od -c "$E2E_DATA/Jan85apt.dat" | head -8)"
rm "$E2E_DATA"/*

# Into a directory without an organiser; standard input ("-") reads the same.
[ "$(import_into "$E2E_DATA" "$E2E_DIR/one.ics")" = 0 ] || e2e_fail "not imported: $(cat "$E2E_DIR/report")"
[ "$(cat "$E2E_DIR/report")" = "korvelda: Added 1 appointment.
korvelda: 1 start moved to the half hour of their slot (14:15 is in the 2:00 slot)." ] || e2e_fail "report: $(cat "$E2E_DIR/report")"
record "$(slot 3 14)" "Dentist, then lunch" | cmp -s - "$E2E_DATA/Jan85apt.dat" \
    || e2e_fail "Jan85apt.dat holds: $(od -c "$E2E_DATA/Jan85apt.dat" | head -3)"
mkdir "$E2E_DIR/piped"
[ "$(import_into "$E2E_DIR/piped" -)" = 0 ] || e2e_fail "standard input: $(cat "$E2E_DIR/report")"
cmp -s "$E2E_DATA/Jan85apt.dat" "$E2E_DIR/piped/Jan85apt.dat" || e2e_fail "standard input differs"

# Not iCalendar, or not there: refused, nothing written.
mkdir "$E2E_DIR/refused"
printf 'Dentist at 9\n' > "$E2E_DIR/garbage.ics"
for file in "$E2E_DIR/garbage.ics" "$E2E_DIR/missing.ics"; do
    [ "$(import_into "$E2E_DIR/refused" "$file")" = 1 ] || e2e_fail "$file was not refused"
    [ -s "$E2E_DIR/report" ] || e2e_fail "$file: no message"
    [ -z "$(entries "$E2E_DIR/refused")" ] || e2e_fail "$file: written: $(entries "$E2E_DIR/refused")"
done

# The round trip through the command line: two months, leading blanks, a blank appointment.
mkdir "$E2E_DIR/book" "$E2E_DIR/copy"
{ record "$(slot 5 3)" "  two blanks first"; record "$(slot 5 22)" ""; } > "$E2E_DIR/book/Mar2026apt.dat"
record "$(slot 28 1)" "Caf$(printf '\202')" > "$E2E_DIR/book/Feb85apt.dat"
"$E2E_BIN" --dir "$E2E_DIR/book" --export-ics > "$E2E_DIR/book.ics" || e2e_fail "the export failed"
[ "$(import_into "$E2E_DIR/copy" "$E2E_DIR/book.ics")" = 0 ] || e2e_fail "round trip: $(cat "$E2E_DIR/report")"
for f in Mar2026apt.dat Feb85apt.dat; do
    cmp -s "$E2E_DIR/book/$f" "$E2E_DIR/copy/$f" || e2e_fail "round trip: $f differs"
done
[ "$(entries "$E2E_DIR/copy")" = "$(entries "$E2E_DIR/book")" ] || e2e_fail "round trip: $(entries "$E2E_DIR/copy")"
# Importing it once more changes nothing.
[ "$(import_into "$E2E_DIR/copy" "$E2E_DIR/book.ics")" = 0 ] || e2e_fail "again: $(cat "$E2E_DIR/report")"
grep -qF "Added 0 appointments" "$E2E_DIR/report" || e2e_fail "again: $(cat "$E2E_DIR/report")"
e2e_pass
