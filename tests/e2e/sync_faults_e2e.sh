#!/usr/bin/env bash
# Faults of the server, through a fault proxy on loopback: the server down, a name that does
# not resolve, a refused sign-in, a forbidden collection, a reply cut short, a reply that is
# no XML. Each ends the run with status 1 and a reason, the month file and the state as they
# were; the next run finishes the work with no duplicates. An ETag mismatch (412) is decided
# as a conflict and does not stop the run.
source "$(dirname "$0")/dav.sh"
dav_init "$1"
dav_start
dav_proxy
dav_machine m "$PROXY_URL"
dav_book m Dec2026apt.dat 1 "Gym" 2 "Swim"
dav_sync m
[ "$DAV_STATUS" = 0 ] || e2e_fail "first sync: $(cat "$E2E_DIR/m.err")"
# Credentials with every request, the first one too (no 401 round trip), no Expect, a
# Content-Type with every body, and one connection for the whole run.
grep -v ' auth=yes expect=none ' "$E2E_DIR/proxy.port.log" \
    && e2e_fail "a request without credentials or with Expect"
grep ' body=yes type=none ' "$E2E_DIR/proxy.port.log" && e2e_fail "a body without its Content-Type"
[ "$(grep -oE 'conn=[0-9]+$' "$E2E_DIR/proxy.port.log" | sort -u | wc -l)" = 1 ] \
    || e2e_fail "the run opened more than one connection: $(cat "$E2E_DIR/proxy.port.log")"
[ "$(grep -c ' PUT ' "$E2E_DIR/proxy.port.log")" = 2 ] || e2e_fail "$(cat "$E2E_DIR/proxy.port.log")"

# Each fault in turn, with a change on both sides waiting.
n=0
for fault in 401 403 cut badxml; do
    n=$((n + 1))
    dav_book_set m Dec2026apt.dat $((10 + n)) "Local $fault"
    dav_put "phone$n.ics" "$(dav_event "phone$n" "20261202T$((10 + n))0000" "Phone $fault")" >/dev/null
    book=$(dav_slots m Dec2026apt.dat)
    state=$(cat "$E2E_DIR/m/.korvelda-sync.state")
    dav_fault "$fault"
    dav_sync m
    dav_fault pass
    [ "$DAV_STATUS" = 1 ] || e2e_fail "$fault: status $DAV_STATUS: $(cat "$E2E_DIR/m.err")"
    reason=$(tail -1 "$E2E_DIR/m.err")
    case $fault in
        401) want="401 to REPORT: the user or password was refused" ;;
        # A refused REPORT is tried as a full listing, which is refused in turn.
        403) want="403 to PROPFIND: access is forbidden" ;;
        cut) want="cut short" ;;
        badxml) want="not XML" ;;
    esac
    grep -qF "$want" <<<"$reason" || e2e_fail "$fault: the reason is: $reason"
    [ "$(dav_slots m Dec2026apt.dat)" = "$book" ] || e2e_fail "$fault: the month file changed"
    [ "$(cat "$E2E_DIR/m/.korvelda-sync.state")" = "$state" ] || e2e_fail "$fault: the state changed"
    dav_sync m
    [ "$DAV_STATUS" = 0 ] || e2e_fail "after $fault: $(cat "$E2E_DIR/m.err")"
    dav_slots m Dec2026apt.dat | grep -q "Phone $fault" || e2e_fail "after $fault: the phone's event"
    [ "$(dav_summaries | grep -c "^Local $fault\$")" = 1 ] || e2e_fail "after $fault: $(dav_summaries)"
done
[ "$(dav_list | wc -l)" = $((2 + 2 * n)) ] || e2e_fail "server: $(dav_summaries)"

# The server down: nothing listens at its port any more.
down="http://127.0.0.1:$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')/$DAV_USER/korvelda/"
dav_machine gone "$down"
dav_book gone Dec2026apt.dat 1 "Gym"
dav_sync gone
[ "$DAV_STATUS" = 1 ] || e2e_fail "server down: status $DAV_STATUS"
grep -qF "cannot reach the server" "$E2E_DIR/gone.err" || e2e_fail "server down: $(cat "$E2E_DIR/gone.err")"
[ -e "$E2E_DIR/gone/.korvelda-sync.state" ] && e2e_fail "server down: a state was written"
# A name that does not resolve (no password: plain http:// goes anywhere without one). A
# resolver that cannot be reached at all ends in the connect bound instead.
mkdir -p "$E2E_DIR/nowhere"
printf 'url = http://korvelda-sync-test.invalid/cal/\nconnect-timeout = 2\ntimeout = 3\n' \
    >"$E2E_DIR/nowhere/sync.conf"
dav_book nowhere Dec2026apt.dat 1 "Gym"
http_proxy='' https_proxy='' HTTP_PROXY='' HTTPS_PROXY='' ALL_PROXY='' all_proxy='' dav_sync nowhere
[ "$DAV_STATUS" = 1 ] || e2e_fail "no such host: status $DAV_STATUS: $(cat "$E2E_DIR/nowhere.err")"
grep -qE "cannot find the server|Resolving timed out" "$E2E_DIR/nowhere.err" \
    || e2e_fail "no such host: $(cat "$E2E_DIR/nowhere.err")"
[ "$(dav_slots nowhere Dec2026apt.dat)" = "1 Gym" ] || e2e_fail "no such host: the month changed"
[ -e "$E2E_DIR/nowhere/.korvelda-sync.state" ] && e2e_fail "no such host: a state was written"

# An ETag mismatch: the first conditional PUT answered 412; the run decides it and goes on.
dav_book_set m Dec2026apt.dat 1 "Gym at seven"
dav_fault 412-once
dav_sync m
dav_fault pass
[ "$DAV_STATUS" = 0 ] || e2e_fail "412: status $DAV_STATUS: $(cat "$E2E_DIR/m.err")"
dav_summaries | grep -qx "Gym at seven" || e2e_fail "412: the edit did not arrive: $(dav_summaries)"
grep -q "^412-once PUT" "$E2E_DIR/proxy.port.log" || e2e_fail "no PUT went through the 412"
[ "$(dav_list | wc -l)" = $((2 + 2 * n)) ] || e2e_fail "412: server: $(dav_summaries)"
e2e_pass
