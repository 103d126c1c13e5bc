#!/usr/bin/env bash
# --sync works beside a running organiser: a phone's event synced into the month on view
# shows at the organiser's next idle second, an appointment typed in the organiser and not
# yet saved stays as typed while a sync writes the same month, and after the organiser's
# save the next sync carries it to the server, the phone's events kept.
source "$(dirname "$0")/dav.sh"
dav_init "$1"
export TZ=UTC LC_ALL=C.UTF-8
dav_start
# The organiser's data directory is the machine "data" ($E2E_DATA).
dav_machine data
dav_sync data   # makes the collection
dav_put p1.ics "$(dav_event p1 19850103T143000 "Phone call")" >/dev/null

e2e_start --time '1985-01-03 09:00:00' --speed 10
e2e_wait_for "Press any KEY to continue."
e2e_keys Space
e2e_wait_for "<F10> Quit"
dav_sync data
[ "$DAV_STATUS" = 0 ] || e2e_fail "sync beside the organiser: $(cat "$E2E_DIR/data.err")"
e2e_wait_for "2:30 Phone call" 3

# Typed in the organiser, not saved; meanwhile the phone adds one more and a sync runs.
e2e_keys F1
e2e_wait_for "<F10> Menu"
e2e_keys IC
e2e_type "Typed in the organiser"
e2e_keys Enter
dav_put p2.ics "$(dav_event p2 19850103T160000 "Second call")" >/dev/null
dav_sync data
[ "$DAV_STATUS" = 0 ] || e2e_fail "sync during an edit: $(cat "$E2E_DIR/data.err")"
sleep 0.5  # past five of the organiser's idle seconds
e2e_screen | grep -qF "Typed in the organiser" || e2e_fail "the typed appointment is gone"
e2e_keys F10
e2e_wait_for "<F1> Calendar"
e2e_keys F10
[ "$(e2e_wait_exit)" = 0 ] || e2e_fail "the organiser ended with $(e2e_wait_exit)"
want="45 Typed in the organiser
58 Phone call
61 Second call"
[ "$(dav_slots data Jan85apt.dat)" = "$want" ] || e2e_fail "month file: $(dav_slots data Jan85apt.dat)"
dav_sync data
[ "$DAV_STATUS" = 0 ] && [ "$(dav_count data uploaded)" = 1 ] \
    || e2e_fail "the typed appointment: $(cat "$E2E_DIR/data.err")"
[ "$(dav_summaries)" = "$(printf 'Phone call\nSecond call\nTyped in the organiser')" ] \
    || e2e_fail "server: $(dav_summaries)"
e2e_pass
