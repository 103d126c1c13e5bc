#!/usr/bin/env bash
# A sync killed with SIGKILL while it uploads leaves events on the server that the next run
# adopts: no event twice, the month file and the state whole. A second sync started while
# the first runs does nothing.
source "$(dirname "$0")/dav.sh"
dav_init "$1"
dav_start
dav_machine m
args=()
for i in $(seq 1 110); do args+=("$i" "Appointment $i"); done   # 5 days of 22 slots
dav_book m Dec2026apt.dat "${args[@]}"
book=$(dav_slots m Dec2026apt.dat)

# Its own run bound (timeout = 20 in sync.conf) ends it should the kill miss.
"$E2E_BIN" --dir "$E2E_DIR/m" --sync >"$E2E_DIR/m.out" 2>"$E2E_DIR/m.err" &
pid=$!
DAV_PIDS+=("$pid")
killed=no
for _ in $(seq 400); do
    if [ "$(grep -c 'PUT response status' "$E2E_DIR/dav/log")" -ge 15 ]; then
        # A second sync in the directory meanwhile does nothing, and says so.
        second=0
        "$E2E_BIN" --dir "$E2E_DIR/m" --sync >/dev/null 2>"$E2E_DIR/second.err" || second=$?
        kill -9 "$pid" && killed=yes
        [ "$second" = 1 ] && grep -qF "another sync is running in this directory" \
            "$E2E_DIR/second.err" || e2e_fail "a second sync: $second: $(cat "$E2E_DIR/second.err")"
        break
    fi
    sleep 0.01
done
wait "$pid" 2>/dev/null
[ "$killed" = yes ] || e2e_fail "the sync ended before it could be killed: $(cat "$E2E_DIR/m.err")"
partial=$(dav_list | wc -l)
[ "$partial" -gt 0 ] && [ "$partial" -lt 110 ] || e2e_fail "$partial events after the kill"
[ "$(dav_slots m Dec2026apt.dat)" = "$book" ] || e2e_fail "the month file changed"

dav_sync m
[ "$DAV_STATUS" = 0 ] || e2e_fail "the rerun: $(cat "$E2E_DIR/m.err")"
[ "$(dav_count m uploaded)" = $((110 - partial)) ] \
    || e2e_fail "$partial were there, the rerun uploaded $(dav_count m uploaded)"
[ "$(dav_list | wc -l)" = 110 ] || e2e_fail "$(dav_list | wc -l) events on the server"
[ "$(dav_summaries | sort -u | wc -l)" = 110 ] || e2e_fail "an appointment is on the server twice"
[ "$(dav_slots m Dec2026apt.dat)" = "$book" ] || e2e_fail "the month file changed"
[ "$(grep -c '^event ' "$E2E_DIR/m/.korvelda-sync.state")" = 110 ] || e2e_fail "state entries"
dav_sync m
[ "$(dav_count m uploaded)" = 0 ] && [ "$(dav_count m downloaded)" = 0 ] \
    || e2e_fail "a third run still changes things: $(cat "$E2E_DIR/m.err")"
e2e_pass
