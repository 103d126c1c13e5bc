#!/usr/bin/env bash
# A sync token that Radicale has let expire (max_sync_token_age, cleaned when another client
# syncs) is refused; the sync falls
# back to the full listing (PROPFIND with ETags), takes the phone's change, adds nothing
# twice, and holds a fresh token after.
source "$(dirname "$0")/dav.sh"
dav_init "$1"
dav_start --token-age 1
dav_machine m
dav_book m Dec2026apt.dat 1 "Gym" 2 "Swim"
dav_sync m
[ "$DAV_STATUS" = 0 ] || e2e_fail "first sync: $(cat "$E2E_DIR/m.err")"
grep -q '^token http' "$E2E_DIR/m/.korvelda-sync.state" || e2e_fail "no token kept"
sleep 2.1
dav_put p1.ics "$(dav_event p1 20261201T100000 "From the phone")" >/dev/null
dav_put p2.ics "$(dav_event p2 20261201T110000 "Second")" >/dev/null
# The phone syncs too: Radicale makes a new token and cleans those past their age.
dav_curl -o /dev/null -X REPORT -H 'Depth: 1' -H 'Content-Type: application/xml' --data \
    '<d:sync-collection xmlns:d="DAV:"><d:sync-token/><d:sync-level>1</d:sync-level><d:prop><d:getetag/></d:prop></d:sync-collection>' \
    "$DAV_URL"
from=$(wc -l <"$E2E_DIR/dav/log")
dav_sync m
[ "$DAV_STATUS" = 0 ] || e2e_fail "sync with an old token: $(cat "$E2E_DIR/m.err")"
methods=$(tail -n +"$((from + 1))" "$E2E_DIR/dav/log" | grep -oE '\] (REPORT|PROPFIND) response status[^:]*: [0-9]+' \
          | sed 's/ response status for [^ ]* with depth [^ ]* in [^:]*//; s/^\] //')
grep -q "REPORT.*403" <<<"$methods" || e2e_fail "the old token was not refused: $methods"
grep -q "PROPFIND.*207" <<<"$methods" || e2e_fail "no full listing after the refusal: $methods"
[ "$(dav_count m downloaded)" = 2 ] || e2e_fail "downloaded: $(cat "$E2E_DIR/m.err")"
[ "$(dav_count m uploaded)" = 0 ] || e2e_fail "uploaded again: $(cat "$E2E_DIR/m.err")"
want="1 Gym
2 Swim
5 From the phone
7 Second"
[ "$(dav_slots m Dec2026apt.dat)" = "$want" ] || e2e_fail "book: $(dav_slots m Dec2026apt.dat)"
[ "$(dav_list | wc -l)" = 4 ] || e2e_fail "server: $(dav_list)"
e2e_pass
