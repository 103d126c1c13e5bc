#!/usr/bin/env bash
# A weekly meeting that began years ago lands in this week: the import follows a recurring
# event over the window around today (from the first of the month a year back to the end of
# the month two years on), says so, and counts the meetings before it that it left out;
# a single event of long ago is still taken.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
export TZ=UTC LC_ALL=C.UTF-8

printf '%s\r\n' BEGIN:VCALENDAR VERSION:2.0 PRODID:-//test//EN \
    BEGIN:VEVENT UID:weekly DTSTART:20200101T100000 RRULE:FREQ=WEEKLY 'SUMMARY:Team meeting' \
    END:VEVENT BEGIN:VEVENT UID:once DTSTART:20010917T090000 'SUMMARY:Long ago' END:VEVENT \
    END:VCALENDAR > "$E2E_DIR/weekly.ics"
# Today is Wednesday 2026-12-30, as the series is on Wednesdays. korvelda hands the import
# to its helper in the same process, so libfaketime's shared objects outlive it: removed.
at_today() {
    LD_PRELOAD="$(e2e_faketime_lib)" FAKETIME="@2026-12-30 12:00:00" \
        FAKETIME_DONT_FAKE_MONOTONIC=1 "$@" &
    local pid=$! status=0
    wait "$pid" || status=$?
    rm -f "/dev/shm/faketime_shm_$pid" "/dev/shm/sem.faketime_sem_$pid"
    return "$status"
}
at_today "$E2E_BIN" --dir "$E2E_DATA" --import-ics "$E2E_DIR/weekly.ics" \
    2> "$E2E_DIR/report" || e2e_fail "not imported: $(cat "$E2E_DIR/report")"
# 161 Wednesdays from 2025-12-03 to 2028-12-27, and the single event; 309 from 2020-01-01
# to 2025-11-26 left out.
printf '%s\n' 'korvelda: Added 162 appointments.' \
    'korvelda: Recurring events followed from 2025-12-01 to 2028-12-31; 309 occurrences outside it left out.' |
    diff - "$E2E_DIR/report" > "$E2E_DIR/report.diff" ||
    e2e_fail "the report differs: $(cat "$E2E_DIR/report.diff")"

# This week's meeting is in the book, and so is the single event of 2001.
for day in 12-30-2026 09-17-2001; do
    at_today "$E2E_BIN" --dir "$E2E_DATA" --list "$day" > "$E2E_DIR/day.txt" ||
        e2e_fail "--list $day failed"
    grep -qE '(10:00 AM Team meeting|9:00 AM Long ago)' "$E2E_DIR/day.txt" ||
        e2e_fail "$day holds: $(cat "$E2E_DIR/day.txt")"
done
# None before the window, none after it.
[ ! -e "$E2E_DATA/Nov2025apt.dat" ] || e2e_fail "a meeting before the window was written"
[ ! -e "$E2E_DATA/Jan2029apt.dat" ] || e2e_fail "a meeting after the window was written"
[ -e "$E2E_DATA/Dec2025apt.dat" ] || e2e_fail "the window's first month has no meeting"
[ -e "$E2E_DATA/Dec2028apt.dat" ] || e2e_fail "the window's last month has no meeting"
e2e_pass
