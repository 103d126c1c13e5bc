#!/usr/bin/env bash
# Slow faults, through the fault proxy: a 503 with Retry-After is tried again after its
# pause and the run goes on; a server that keeps answering 503, one that never answers and
# one that trickles its reply end the run within its bound (timeout in sync.conf) with
# status 1, nothing changed; the next run finishes the work.
source "$(dirname "$0")/dav.sh"
dav_init "$1"
dav_start
dav_proxy
dav_machine m "$PROXY_URL"
dav_timeout m 3
dav_book m Dec2026apt.dat 1 "Gym"
dav_sync m
[ "$DAV_STATUS" = 0 ] || e2e_fail "first sync: $(cat "$E2E_DIR/m.err")"

dav_book_set m Dec2026apt.dat 2 "Swim"
dav_fault 503-once
dav_sync m
[ "$DAV_STATUS" = 0 ] || e2e_fail "503 once: status $DAV_STATUS: $(cat "$E2E_DIR/m.err")"
[ "$(grep -c '^503-once REPORT' "$E2E_DIR/proxy.port.log")" -ge 2 ] || e2e_fail "the 503 was not tried again"
dav_summaries | grep -qx Swim || e2e_fail "503 once: $(dav_summaries)"

for fault in 503 silent trickle; do
    dav_book_set m Dec2026apt.dat 3 "After $fault"
    book=$(dav_slots m Dec2026apt.dat)
    state=$(cat "$E2E_DIR/m/.korvelda-sync.state")
    [ "$fault" = 503 ] && dav_timeout m 2 || dav_timeout m 1
    dav_fault "$fault"
    start=$(date +%s%N)
    dav_sync m
    took=$(( ($(date +%s%N) - start) / 1000000 ))
    dav_fault pass
    [ "$DAV_STATUS" = 1 ] || e2e_fail "$fault: status $DAV_STATUS: $(cat "$E2E_DIR/m.err")"
    [ "$took" -lt 4000 ] || e2e_fail "$fault: the run took $took ms"
    case $fault in
        503) want="503 to REPORT: the server failed" ;;
        *) want="too slow" ;;
    esac
    grep -qF "$want" "$E2E_DIR/m.err" || e2e_fail "$fault: $(tail -1 "$E2E_DIR/m.err")"
    [ "$(dav_slots m Dec2026apt.dat)" = "$book" ] || e2e_fail "$fault: the month file changed"
    [ "$(cat "$E2E_DIR/m/.korvelda-sync.state")" = "$state" ] || e2e_fail "$fault: the state changed"
done
[ "$(grep -c '^503 REPORT' "$E2E_DIR/proxy.port.log")" -ge 2 ] || e2e_fail "503: not tried again"
dav_sync m
[ "$DAV_STATUS" = 0 ] || e2e_fail "after the faults: $(cat "$E2E_DIR/m.err")"
[ "$(dav_summaries)" = "$(printf 'After trickle\nGym\nSwim')" ] || e2e_fail "server: $(dav_summaries)"
e2e_pass
