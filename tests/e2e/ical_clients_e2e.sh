#!/bin/bash
# Other programs read what the export writes, and the import reads what they write:
#   - Python's icalendar module parses the export, with warnings made errors;
#   - calcurse imports it with nothing skipped, and its own export imports here.
# A part whose program is missing is skipped with a message; the rest still runs.
#
#   bash ical_clients_e2e.sh PATH/TO/korvelda
set -u
export LC_ALL=C.UTF-8 TZ=UTC

KORVELDA="$1"
NAME="ical_clients_e2e"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

# The faketime library itself (its wrapper program names a semaphore after its process id,
# and one left by a killed run under a reused id makes it refuse to start).
faketime_lib() {
    local lib
    for lib in /usr/lib/*/faketime/libfaketime.so.1 /usr/lib/faketime/libfaketime.so.1; do
        [ -e "$lib" ] && { echo "$lib"; return 0; }
    done
    return 1
}

fail() {
    echo "FAIL ($NAME): $*" >&2
    exit 1
}

# One month file record: the slot index (low byte first) and 32 text bytes.
record() {
    local index=$1 text=$2
    printf "\\$(printf '%03o' $((index & 255)))\\$(printf '%03o' $((index >> 8)))"
    LC_ALL=C printf '%-32.32s' "$text"
}
slot_index() { echo $((($1 - 1) * 22 + $2)); }  # day, slot

BOOK="$WORK/book"
mkdir "$BOOK"
{
    record "$(slot_index 5 3)" 'Dentist, then; lunch'
    record "$(slot_index 5 4)" '  two blanks before'
    record "$(slot_index 5 5)" $'Caf\x82 au lait \xAB \\ back'
    record "$(slot_index 6 1)" $'\xC9'"$(printf '\xCD%.0s' {1..30})"$'\xBB'  # a double box
    record "$(slot_index 6 22)" ''
} > "$BOOK/Jan2026apt.dat"
record "$(slot_index 14 10)" 'Valentine lunch' > "$BOOK/Feb85apt.dat"

# korvelda hands the export to its helper in the same process, so the library's shared
# objects outlive it: removed here.
LD_PRELOAD="$(faketime_lib)" FAKETIME='@2026-01-01 12:34:56' \
    "$KORVELDA" --dir "$BOOK" --export-ics > "$WORK/book.ics" &
exporter=$!
wait "$exporter"
status=$?
rm -f "/dev/shm/faketime_shm_$exporter" "/dev/shm/sem.faketime_sem_$exporter"
[ "$status" = 0 ] || fail "the export failed"
# The same for a command of the tests below: its status, the library's objects removed.
at_stamp() {
    LD_PRELOAD="$(faketime_lib)" FAKETIME="@2026-01-01 12:34:56" FAKETIME_DONT_FAKE_MONOTONIC=1 \
        "$@" &
    local pid=$! status=0
    wait "$pid" || status=$?
    rm -f "/dev/shm/faketime_shm_$pid" "/dev/shm/sem.faketime_sem_$pid"
    return "$status"
}

# What each appointment must become: start, end and summary.
cat > "$WORK/expected.txt" <<'EOF'
1985-02-14 12:30|1985-02-14 13:00|Valentine lunch
2026-01-05 09:00|2026-01-05 09:30|Dentist, then; lunch
2026-01-05 09:30|2026-01-05 10:00|  two blanks before
2026-01-05 10:00|2026-01-05 10:30|Café au lait ½ \ back
2026-01-06 08:00|2026-01-06 08:30|╔══════════════════════════════╗
2026-01-06 18:30|2026-01-06 19:00|
EOF

# ---- Python's icalendar ----------------------------------------------------------------
if /usr/bin/python3 -c 'import icalendar' 2>/dev/null; then
    cat > "$WORK/check.py" <<'EOF'
import datetime, sys, icalendar
with open(sys.argv[1], 'rb') as f:
    raw = f.read()
cal = icalendar.Calendar.from_ical(raw)
problems = []
for comp in cal.walk():
    if comp.errors:
        problems.append('%s: %s' % (comp.name, comp.errors))
if str(cal['VERSION']) != '2.0' or 'Korvelda' not in str(cal['PRODID']):
    problems.append('VERSION or PRODID')
got = []
uids = set()
for ev in cal.walk('VEVENT'):
    start, end, stamp = ev['DTSTART'].dt, ev['DTEND'].dt, ev['DTSTAMP'].dt
    if start.tzinfo is not None or end.tzinfo is not None:
        problems.append('not a floating time: %r' % start)
    if stamp != datetime.datetime(2026, 1, 1, 12, 34, 56, tzinfo=stamp.tzinfo) or \
            stamp.utcoffset() != datetime.timedelta(0):
        problems.append('DTSTAMP %r' % stamp)
    uids.add(str(ev['UID']))
    got.append('%s|%s|%s' % (start.strftime('%Y-%m-%d %H:%M'), end.strftime('%Y-%m-%d %H:%M'),
                             str(ev.get('SUMMARY', ''))))
with open(sys.argv[2], encoding='utf-8') as f:
    expected = f.read().splitlines()
if got != expected:
    problems.append('events:\n  ' + '\n  '.join(got))
if len(uids) != len(got):
    problems.append('UIDs are not unique')
for line in raw.split(b'\r\n')[:-1]:
    if len(line) > 75 or b'\n' in line:
        problems.append('line of %d octets: %r' % (len(line), line))
if not raw.endswith(b'\r\n'):
    problems.append('no CR LF at the end')
if problems:
    print('\n'.join(problems), file=sys.stderr)
    sys.exit(1)
EOF
    /usr/bin/python3 -W error "$WORK/check.py" "$WORK/book.ics" "$WORK/expected.txt" ||
        fail "Python's icalendar refused the export"
    echo "ok: Python's icalendar reads the export"
else
    echo "SKIP: /usr/bin/python3 has no icalendar module (Debian python3-icalendar)"
fi

# ---- calcurse --------------------------------------------------------------------------
if command -v calcurse > /dev/null; then
    export HOME="$WORK/home"
    mkdir -p "$HOME" "$WORK/cc"
    calcurse -D "$WORK/cc" -i "$WORK/book.ics" > "$WORK/cc.out" 2> "$WORK/cc.err" ||
        fail "calcurse -i failed: $(cat "$WORK/cc.out" "$WORK/cc.err")"
    [ ! -s "$WORK/cc.err" ] || fail "calcurse warned: $(cat "$WORK/cc.err")"
    grep -q '^6 apps / 0 events / 0 todos / 0 skipped$' "$WORK/cc.out" ||
        fail "calcurse did not take every event: $(cat "$WORK/cc.out")"
    # calcurse's own form: MM/DD/YYYY @ HH:MM -> MM/DD/YYYY @ HH:MM|text
    at='([0-9]{2})/([0-9]{2})/([0-9]{4}) @ ([0-9:]{5})'
    sed -E "s#^$at -> $at\\|#\\3-\\1-\\2 \\4|\\7-\\5-\\6 \\8|#" "$WORK/cc/apts" |
        sort > "$WORK/cc.got"
    diff "$WORK/expected.txt" "$WORK/cc.got" > "$WORK/cc.diff" ||
        fail "calcurse holds other appointments: $(cat "$WORK/cc.diff")"
    echo "ok: calcurse imports the export"

    # And the other way: calcurse's export (LF line ends, no UID, DURATION) imports here.
    mkdir -p "$WORK/theirs" "$WORK/into"
    cat > "$WORK/theirs/apts" <<'EOF'
01/05/2026 @ 09:00 -> 01/05/2026 @ 09:30|Dentist, then; lunch
01/06/2026 @ 14:45 -> 01/06/2026 @ 15:45|Meeting über 5€
01/07/2026 @ 10:00 -> 01/07/2026 @ 11:00 {1W -> 01/28/2026}|Weekly
01/08/2026 @ 07:00 -> 01/08/2026 @ 07:30|Too early
01/08/2026 [1] Holiday
EOF
    calcurse -D "$WORK/theirs" -xical > "$WORK/theirs.ics" 2> "$WORK/theirs.err" ||
        fail "calcurse -xical failed: $(cat "$WORK/theirs.err")"
    # Today (it sets the window of the weekly series) as the export's time stamp.
    at_stamp "$KORVELDA" --dir "$WORK/into" --import-ics "$WORK/theirs.ics" \
        2> "$WORK/report.txt" ||
        fail "calcurse's export was not imported: $(cat "$WORK/report.txt")"
    cat > "$WORK/report.expected" <<'EOF'
korvelda: Added 6 appointments.
korvelda: Recurring events followed from 2025-01-01 to 2028-01-31.
korvelda: 1 summary with characters outside the PC set, shown as '?'.
korvelda: 1 start moved to the half hour of their slot (14:15 is in the 2:00 slot).
korvelda: "Holiday" 2026-01-08: all-day event
korvelda: "Too early" 2026-01-08 07:00: no slot (before 8:00 AM or from 7:00 PM)
EOF
    sort "$WORK/report.txt" | diff <(sort "$WORK/report.expected") - > "$WORK/report.diff" ||
        fail "the report differs: $(cat "$WORK/report.diff")"
    # What the book holds now, read back through the export.
    "$KORVELDA" --dir "$WORK/into" --export-ics | tr -d '\r' | grep -E '^(DTSTART|SUMMARY):' > "$WORK/into.got"
    cat > "$WORK/into.expected" <<'EOF'
DTSTART:20260105T090000
SUMMARY:Dentist\, then\; lunch
DTSTART:20260106T143000
SUMMARY:Meeting über 5?
DTSTART:20260107T100000
SUMMARY:Weekly
DTSTART:20260114T100000
SUMMARY:Weekly
DTSTART:20260121T100000
SUMMARY:Weekly
DTSTART:20260128T100000
SUMMARY:Weekly
EOF
    diff "$WORK/into.expected" "$WORK/into.got" > "$WORK/into.diff" ||
        fail "calcurse's appointments came in otherwise: $(cat "$WORK/into.diff")"
    echo "ok: calcurse's export imports"
else
    echo "SKIP: calcurse is not installed (Debian calcurse)"
fi

echo "PASS ($NAME)"
