#!/usr/bin/env bash
# A first sync longer than its bound (timeout in sync.conf) ends with status 1 but keeps
# what it did: the state holds the events it uploaded, and the next run goes on from there,
# uploading only what is left (and linking an event whose reply the bound cut off). Two runs
# cut short in a row, then one that finishes: the book converges with no event twice. The
# fault proxy holds each PUT back a little, so that the bound cuts the run on any machine.
source "$(dirname "$0")/dav.sh"
dav_init "$1"
dav_start
dav_proxy
dav_machine m "$PROXY_URL"
total=120
args=()
for i in $(seq 1 $total); do args+=("$i" "Appointment $i"); done   # 6 days of 22 slots
dav_book m Dec2026apt.dat "${args[@]}"
book=$(dav_slots m Dec2026apt.dat)
state="$E2E_DIR/m/.korvelda-sync.state"

dav_fault slow-put
dav_timeout m 1
there=0
for run in 1 2; do
    dav_sync m
    [ "$DAV_STATUS" = 1 ] || e2e_fail "cut run $run: status $DAV_STATUS: $(cat "$E2E_DIR/m.err")"
    # Cut inside a request, or found over before the next one.
    grep -qE "too slow|timeout in sync.conf" "$E2E_DIR/m.err" || e2e_fail "cut run $run: $(tail -1 "$E2E_DIR/m.err")"
    uploaded=$(dav_count m uploaded)
    kept=$(grep -c '^event ' "$state")
    # Only what was not there yet is uploaded; the state holds every event recorded so far.
    [ "$uploaded" -gt 0 ] && [ "$kept" -ge $((there + uploaded)) ] \
        || e2e_fail "cut run $run: $there there before, uploaded $uploaded, the state holds $kept"
    there=$(dav_list | wc -l)
    # The request the bound cut may have reached the server: one event there, not recorded.
    [ "$there" -ge "$kept" ] && [ "$there" -le $((kept + 1)) ] && [ "$there" -lt $total ] \
        || e2e_fail "cut run $run: $there events on the server, $kept in the state"
    [ "$(stat -c %a "$state")" = 600 ] || e2e_fail "the state's mode: $(stat -c %a "$state")"
done

dav_fault pass
dav_timeout m 20
dav_sync m
[ "$DAV_STATUS" = 0 ] || e2e_fail "the last run: $(cat "$E2E_DIR/m.err")"
[ "$(dav_count m uploaded)" = $((total - there)) ] \
    || e2e_fail "$there were there, the last run uploaded $(dav_count m uploaded)"
[ "$(dav_list | wc -l)" = $total ] || e2e_fail "$(dav_list | wc -l) events on the server"
[ "$(dav_summaries | sort -u | wc -l)" = $total ] || e2e_fail "an appointment is on the server twice"
[ "$(dav_slots m Dec2026apt.dat)" = "$book" ] || e2e_fail "the month file changed"
[ "$(grep -c '^event ' "$state")" = $total ] || e2e_fail "state entries"
e2e_pass
