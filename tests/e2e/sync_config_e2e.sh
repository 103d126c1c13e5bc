#!/usr/bin/env bash
# sync.conf and the password: a wrong configuration is status 2 before any request, and no
# secret is repeated; the password comes from its command or from ~/.netrc, which is refused
# while others may read it; either goes over plain http:// only to this machine; --dry-run
# says what it would do and changes nothing.
source "$(dirname "$0")/dav.sh"
dav_init "$1"
dav_start
dav_machine m
conf="$E2E_DIR/m/sync.conf"
good=$(cat "$conf")
before=$(dav_requests)

expect2() {  # expect2 WHAT TEXT: the sync gives status 2 and says TEXT
    dav_sync m
    [ "$DAV_STATUS" = 2 ] || e2e_fail "$1: status $DAV_STATUS: $(cat "$E2E_DIR/m.err")"
    grep -qF -- "$2" "$E2E_DIR/m.err" || e2e_fail "$1: $(cat "$E2E_DIR/m.err")"
    grep -q hunter2 "$E2E_DIR/m.err" "$E2E_DIR/m.out" && e2e_fail "$1: the secret was printed"
    return 0
}
rm "$conf"
expect2 "no sync.conf" "no sync.conf in the data directory"
printf '%s\npassword = hunter2\n' "$good" >"$conf"
expect2 "a password key" "a password may not be written in sync.conf"
printf 'url = http://dav.example.org/cal/\nuser = alice\npassword-command = echo hunter2\n' >"$conf"
expect2 "plain http to another host" "only to this machine"
printf '%s\nconflict = whoever\n' "$good" >"$conf"
expect2 "a wrong conflict rule" "conflict is server or local"
printf 'url = %s\nuser = alice\npassword-command = exit 3\n' "$DAV_URL" >"$conf"
expect2 "a failing password-command" "the password-command failed (status 3)"
[ "$(dav_requests)" = "$before" ] || e2e_fail "a wrong configuration sent a request"
"$E2E_BIN" --dir "$E2E_DIR/m" --dry-run 2>"$E2E_DIR/opt.err" && e2e_fail "--dry-run alone was taken"
grep -qF -- "--dry-run goes with --sync" "$E2E_DIR/opt.err" || e2e_fail "$(cat "$E2E_DIR/opt.err")"

# ~/.netrc: its password goes over plain http:// only to this machine too; the file is
# refused while others may read it, used once it is private.
mkdir -p "$E2E_DIR/home"
printf 'url = http://dav.example.org/cal/\nuser = alice\n' >"$conf"
printf 'machine dav.example.org login alice password hunter2\n' >"$E2E_DIR/home/.netrc"
chmod 600 "$E2E_DIR/home/.netrc"
HOME="$E2E_DIR/home" expect2 "~/.netrc's password over plain http" "only to this machine"
printf 'url = %s\nuser = alice\n' "$DAV_URL" >"$conf"
printf 'machine 127.0.0.1 login alice password %s\n' "$DAV_PASSWORD" >"$E2E_DIR/home/.netrc"
chmod 644 "$E2E_DIR/home/.netrc"
HOME="$E2E_DIR/home" expect2 "a readable ~/.netrc" "chmod 600 ~/.netrc"
chmod 600 "$E2E_DIR/home/.netrc"
dav_book m Dec2026apt.dat 1 "Gym" 2 "Swim"
HOME="$E2E_DIR/home" dav_sync m --dry-run
[ "$DAV_STATUS" = 0 ] || e2e_fail "dry run: status $DAV_STATUS: $(cat "$E2E_DIR/m.err")"
[ "$(cat "$E2E_DIR/m.out")" = "upload 2026-12-01 08:00 Gym
upload 2026-12-01 08:30 Swim" ] || e2e_fail "dry run said: $(cat "$E2E_DIR/m.out")"
[ "$(dav_count m uploaded)" = 2 ] || e2e_fail "dry run report: $(cat "$E2E_DIR/m.err")"
[ -e "$E2E_DIR/m/.korvelda-sync.state" ] && e2e_fail "the dry run wrote the state"
[ -z "$(dav_list)" ] || e2e_fail "the dry run uploaded"
HOME="$E2E_DIR/home" dav_sync m
[ "$DAV_STATUS" = 0 ] || e2e_fail "with ~/.netrc: $(cat "$E2E_DIR/m.err")"
[ "$(dav_summaries)" = "$(printf 'Gym\nSwim')" ] || e2e_fail "server: $(dav_summaries)"
e2e_pass
