#!/usr/bin/env bash
# An import into a data directory that its user cannot write: each month file it would
# change is left as it was, the report names the file and why, and the exit status is 1.
# Run as an ordinary user (root writes anywhere).
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/as_user.sh"
e2e_init "$1"
export LC_ALL=C.UTF-8 TZ=UTC
e2e_as_user_init || exit 0
work="$E2E_USER_DIR"

printf '%s\r\n' BEGIN:VCALENDAR VERSION:2.0 BEGIN:VEVENT UID:a DTSTART:20260105T090000 \
    SUMMARY:Dentist END:VEVENT END:VCALENDAR > "$work/one.ics"
chmod 644 "$work/one.ics"
mkdir "$work/data"
printf 'old bytes' > "$work/data/Jan2026apt.dat"
chmod 644 "$work/data/Jan2026apt.dat"
chmod 555 "$work/data"

e2e_as_user "$E2E_USER_PROGRAM" --dir "$work/data" --import-ics "$work/one.ics" \
    2> "$E2E_DIR/report.txt"
status=$?
[ "$status" = 1 ] || e2e_fail "exit status $status, not 1"
printf 'korvelda: Added 0 appointments.\nkorvelda: Cannot save %s: Permission denied\n' \
    "$work/data/Jan2026apt.dat" | diff - "$E2E_DIR/report.txt" > "$E2E_DIR/report.diff" ||
    e2e_fail "the report differs: $(cat "$E2E_DIR/report.diff")"
[ "$(cat "$work/data/Jan2026apt.dat")" = "old bytes" ] || e2e_fail "the month file changed"
[ "$(ls -A "$work/data")" = "Jan2026apt.dat" ] || e2e_fail "files were left: $(ls -A "$work/data")"
e2e_pass
