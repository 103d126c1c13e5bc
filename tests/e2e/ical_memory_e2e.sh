#!/usr/bin/env bash
# An import that runs short of memory (here a limit of address space, as `ulimit -v` sets)
# ends with status 1 and "nothing imported", and the month files stay as they were; it
# never crashes half way. A sanitizer's build cannot run under such a limit: skipped there.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
export TZ=UTC LC_ALL=C.UTF-8
if ldd "$E2E_BIN" 2>/dev/null | grep -q 'libasan\|libubsan'; then
    echo "SKIP ($E2E_NAME): built with the sanitizers"
    exit 0
fi

# 8 MB of single events, one a minute of the working days of 2026.
awk 'BEGIN {
    printf "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"
    for (k = 0; k < 80000; k++)
        printf "BEGIN:VEVENT\r\nUID:e%d\r\nDTSTART:2026%02d%02dT%02d%02d00\r\nSUMMARY:Event %d\r\nEND:VEVENT\r\n",
            k, 1 + k % 12, 1 + int(k / 12) % 28, 8 + int(k / 336) % 11, k % 60, k
    printf "END:VCALENDAR\r\n"
}' > "$E2E_DIR/big.ics"
printf 'old bytes' > "$E2E_DATA/Jan2026apt.dat"

status=0
(ulimit -v 150000 && exec "$E2E_BIN" --dir "$E2E_DATA" --import-ics "$E2E_DIR/big.ics") \
    2> "$E2E_DIR/report" || status=$?
[ "$status" = 1 ] || e2e_fail "status $status, not 1: $(head -3 "$E2E_DIR/report")"
grep -q 'nothing imported' "$E2E_DIR/report" || e2e_fail "report: $(head -3 "$E2E_DIR/report")"
[ "$(cat "$E2E_DATA/Jan2026apt.dat")" = "old bytes" ] || e2e_fail "the month file changed"
[ "$(ls -A "$E2E_DATA")" = "Jan2026apt.dat" ] || e2e_fail "files were written: $(ls -A "$E2E_DATA")"

# With the memory it needs, the same calendar imports.
"$E2E_BIN" --dir "$E2E_DATA" --import-ics "$E2E_DIR/big.ics" 2> "$E2E_DIR/report" ||
    e2e_fail "not imported with memory enough: $(head -3 "$E2E_DIR/report")"
e2e_pass
