#!/bin/bash
# An import into a data directory that its user cannot write: each month file it would
# change is left as it was, the report names the file and why, and the exit status is 1.
# Run as an ordinary user (root writes anywhere).
#
#   bash ical_save_failure_e2e.sh PATH/TO/korvelda
set -u
export LC_ALL=C.UTF-8 TZ=UTC

NAME="ical_save_failure_e2e"
WORK="$(mktemp -d)"
trap 'chmod -R u+w "$WORK" 2>/dev/null; rm -rf "$WORK"' EXIT
chmod 755 "$WORK"

fail() {
    echo "FAIL ($NAME): $*" >&2
    exit 1
}

as_user=()
if [ "$(id -u)" = 0 ]; then
    command -v setpriv > /dev/null || { echo "SKIP: running as root without setpriv"; exit 0; }
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
cp "$1" "$WORK/korvelda"
chmod 755 "$WORK/korvelda"

printf '%s\r\n' BEGIN:VCALENDAR VERSION:2.0 BEGIN:VEVENT UID:a DTSTART:20260105T090000 \
    SUMMARY:Dentist END:VEVENT END:VCALENDAR > "$WORK/one.ics"
chmod 644 "$WORK/one.ics"
mkdir "$WORK/data"
printf 'old bytes' > "$WORK/data/Jan2026apt.dat"
chmod 644 "$WORK/data/Jan2026apt.dat"
chmod 555 "$WORK/data"

"${as_user[@]}" "$WORK/korvelda" --dir "$WORK/data" --import-ics "$WORK/one.ics" 2> "$WORK/report.txt"
status=$?
[ "$status" = 1 ] || fail "exit status $status, not 1"
printf 'korvelda: Added 0 appointments.\nkorvelda: Cannot save %s: Permission denied\n' \
    "$WORK/data/Jan2026apt.dat" | diff - "$WORK/report.txt" > "$WORK/report.diff" ||
    fail "the report differs: $(cat "$WORK/report.diff")"
[ "$(cat "$WORK/data/Jan2026apt.dat")" = "old bytes" ] || fail "the month file changed"
[ "$(ls -A "$WORK/data")" = "Jan2026apt.dat" ] || fail "files were left: $(ls -A "$WORK/data")"
echo "PASS ($NAME)"
