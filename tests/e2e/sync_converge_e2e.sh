#!/usr/bin/env bash
# korvelda --sync against a real Radicale: two data directories ("two machines") converge
# through one collection; a phone's events (plain HTTP) arrive in the month files and the
# organiser's reach the server with the phone's other properties kept; deletions go both
# ways; a conflict keeps the server's text and writes the local one to sync-conflicts.txt;
# a run with nothing changed makes one request and writes no file, also after a run that
# uploaded or changed events (it ends holding a token that includes its own changes); the
# password is nowhere in what the runs print, in the data directories or in the server's log.
source "$(dirname "$0")/dav.sh"
dav_init "$1"

# A run with nothing changed on either side: one request, no file written.
no_change() {
    local name=$1 before stamp
    before=$(dav_requests)
    stamp=$(stat -c '%n %Y %i' "$E2E_DIR/$name"/* "$E2E_DIR/$name/.korvelda-sync.state")
    dav_sync "$name"
    [ "$DAV_STATUS" = 0 ] || e2e_fail "$name: no-change run: $(cat "$E2E_DIR/$name.err")"
    [ $(( $(dav_requests) - before )) = 1 ] \
        || e2e_fail "$name: a no-change run $2 made $(( $(dav_requests) - before )) requests"
    [ "$(stat -c '%n %Y %i' "$E2E_DIR/$name"/* "$E2E_DIR/$name/.korvelda-sync.state")" = "$stamp" ] \
        || e2e_fail "$name: a no-change run $2 wrote a file"
}
dav_start
dav_machine laptop
dav_machine desktop

dav_book laptop Dec2026apt.dat 1 "Gym" 23 "Dentist"
dav_book desktop Dec2026apt.dat 45 "Lunch with Ann"
dav_sync laptop
[ "$DAV_STATUS" = 0 ] || e2e_fail "first sync: status $DAV_STATUS: $(cat "$E2E_DIR/laptop.err")"
[ "$(dav_count laptop uploaded)" = 2 ] || e2e_fail "laptop uploaded: $(cat "$E2E_DIR/laptop.err")"
[ "$(stat -c %a "$E2E_DIR/laptop/.korvelda-sync.state")" = 600 ] || e2e_fail "state not 0600"
no_change laptop "after its uploads"
dav_sync desktop
[ "$DAV_STATUS" = 0 ] || e2e_fail "desktop: $(cat "$E2E_DIR/desktop.err")"
[ "$(dav_count desktop downloaded)" = 2 ] || e2e_fail "desktop downloaded: $(cat "$E2E_DIR/desktop.err")"
dav_sync laptop
[ "$(dav_count laptop downloaded)" = 1 ] || e2e_fail "laptop downloaded: $(cat "$E2E_DIR/laptop.err")"
want="1 Gym
23 Dentist
45 Lunch with Ann"
[ "$(dav_slots laptop Dec2026apt.dat)" = "$want" ] || e2e_fail "laptop: $(dav_slots laptop Dec2026apt.dat)"
[ "$(dav_slots desktop Dec2026apt.dat)" = "$want" ] || e2e_fail "desktop: $(dav_slots desktop Dec2026apt.dat)"

# The phone: a new event, an event with an alarm that the organiser then edits.
code=$(dav_put phone1.ics "$(dav_event phone1 20261203T143000 "Call Bob" \
       "DESCRIPTION:from the phone\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT10M\r\nDESCRIPTION:x\r\nEND:VALARM\r\n")")
[ "$code" = 201 ] || e2e_fail "the phone's PUT gave $code"
dav_put allday.ics "$(printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//P//EN\r\nBEGIN:VEVENT\r\nUID:ad\r\nDTSTAMP:20260101T000000Z\r\nDTSTART;VALUE=DATE:20261204\r\nSUMMARY:Holiday\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n')" >/dev/null
dav_sync laptop
[ "$(dav_count laptop downloaded)" = 1 ] || e2e_fail "the phone's event: $(cat "$E2E_DIR/laptop.err")"
[ "$(dav_count laptop 'left to the server')" = 1 ] || e2e_fail "all-day: $(cat "$E2E_DIR/laptop.err")"
dav_slots laptop Dec2026apt.dat | grep -qx "58 Call Bob" || e2e_fail "Call Bob not in slot 58"
dav_book laptop Dec2026apt.dat 1 "Gym" 23 "Dentist" 45 "Lunch with Ann" 58 "Call Bob about the van"
dav_sync laptop
body=$(dav_get phone1.ics | tr -d '\r')
grep -qx "SUMMARY:Call Bob about the van" <<<"$body" || e2e_fail "the edit did not reach the phone: $body"
grep -qx "DESCRIPTION:from the phone" <<<"$body" || e2e_fail "the phone's description is lost: $body"
grep -qx "TRIGGER:-PT10M" <<<"$body" || e2e_fail "the phone's alarm is lost: $body"
grep -qx "UID:phone1" <<<"$body" || e2e_fail "the phone's UID changed: $body"
no_change laptop "after its edit of the phone's event"

# Nothing changed: one request, no file written.
dav_sync desktop   # takes the phone's event and its edit
no_change desktop "after its downloads"
[ "$(dav_slots desktop Dec2026apt.dat)" = "$(dav_slots laptop Dec2026apt.dat)" ] \
    || e2e_fail "the machines differ: $(dav_slots desktop Dec2026apt.dat)"

# Deletions both ways: Gym erased on the laptop, Lunch deleted by the phone.
dav_book laptop Dec2026apt.dat 23 "Dentist" 45 "Lunch with Ann" 58 "Call Bob about the van"
dav_sync laptop
[ "$(dav_count laptop 'deleted on the server')" = 1 ] || e2e_fail "delete: $(cat "$E2E_DIR/laptop.err")"
lunch=$(for n in $(dav_list); do dav_get "$n" | grep -q "SUMMARY:Lunch with Ann" && echo "$n"; done)
[ -n "$lunch" ] || e2e_fail "Lunch is not on the server"
code=$(dav_delete "$lunch"); [ "$code" = 200 ] || [ "$code" = 204 ] || e2e_fail "the phone could not delete: $code"
dav_sync desktop
[ "$(dav_count desktop 'deleted here')" = 2 ] || e2e_fail "desktop deleted: $(cat "$E2E_DIR/desktop.err")"
want="23 Dentist
58 Call Bob about the van"
[ "$(dav_slots desktop Dec2026apt.dat)" = "$want" ] || e2e_fail "desktop: $(dav_slots desktop Dec2026apt.dat)"
dav_sync laptop
[ "$(dav_slots laptop Dec2026apt.dat)" = "$want" ] || e2e_fail "laptop: $(dav_slots laptop Dec2026apt.dat)"

# A conflict: both change the dentist; the server's text wins, the laptop's is kept aside.
dav_book desktop Dec2026apt.dat 23 "Dentist at 9:30" 58 "Call Bob about the van"
dav_sync desktop
dav_book laptop Dec2026apt.dat 23 "Dentist, bring X-ray" 58 "Call Bob about the van"
dav_sync laptop
[ "$DAV_STATUS" = 0 ] || e2e_fail "conflict run: $(cat "$E2E_DIR/laptop.err")"
[ "$(dav_count laptop conflicts)" = 1 ] || e2e_fail "conflicts: $(cat "$E2E_DIR/laptop.err")"
dav_slots laptop Dec2026apt.dat | grep -qx "23 Dentist at 9:30" || e2e_fail "the server's text did not win"
grep -qF '2026-12-02 08:00  this book'"'"'s "Dentist, bring X-ray" gave way to the server'"'"'s "Dentist at 9:30"' \
    "$E2E_DIR/laptop/sync-conflicts.txt" || e2e_fail "conflicts file: $(cat "$E2E_DIR/laptop/sync-conflicts.txt")"
[ "$(dav_summaries | grep -c Dentist)" = 1 ] || e2e_fail "server: $(dav_summaries)"
dav_no_secret "$E2E_DIR/dav/log"
e2e_pass
