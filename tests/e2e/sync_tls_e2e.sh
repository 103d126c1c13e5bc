#!/usr/bin/env bash
# https:// verifies the server's certificate: a self-signed server is refused (status 1,
# before any request reaches it, the month file and the state as they were) until sync.conf
# names its certificate as ca-file; a certificate made out to another name is refused even
# then.
source "$(dirname "$0")/dav.sh"
dav_init "$1"
command -v openssl >/dev/null || e2e_fail "openssl is not installed"
mkdir -p "$E2E_DIR/dav"
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 \
    -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 \
    -keyout "$E2E_DIR/dav/key.pem" -out "$E2E_DIR/dav/cert.pem" >"$E2E_DIR/openssl.log" 2>&1 \
    || e2e_fail "openssl: $(cat "$E2E_DIR/openssl.log")"
dav_start --tls
dav_machine m
dav_book m Dec2026apt.dat 1 "Gym"

refused() {  # WHAT: the run is refused for the certificate, nothing sent or changed
    dav_sync m
    [ "$DAV_STATUS" = 1 ] || e2e_fail "$1: status $DAV_STATUS: $(cat "$E2E_DIR/m.err")"
    grep -qF "the server's certificate is not trusted" "$E2E_DIR/m.err" \
        || e2e_fail "$1: $(cat "$E2E_DIR/m.err")"
    [ "$(dav_requests)" = 0 ] || e2e_fail "$1: a request reached the server"
    [ "$(dav_slots m Dec2026apt.dat)" = "1 Gym" ] || e2e_fail "$1: the month file changed"
    [ -e "$E2E_DIR/m/.korvelda-sync.state" ] && e2e_fail "$1: a state was written"
    return 0
}
refused "a self-signed server"
sed -i "s|^url = https://127.0.0.1:|url = https://localhost:|" "$E2E_DIR/m/sync.conf"
printf 'ca-file = %s\n' "$E2E_DIR/dav/cert.pem" >>"$E2E_DIR/m/sync.conf"
refused "a certificate of another name"
sed -i "s|^url = https://localhost:|url = https://127.0.0.1:|" "$E2E_DIR/m/sync.conf"
dav_sync m
[ "$DAV_STATUS" = 0 ] || e2e_fail "with its ca-file: status $DAV_STATUS: $(cat "$E2E_DIR/m.err")"
[ "$(dav_summaries)" = Gym ] || e2e_fail "server: $(dav_summaries)"
e2e_pass
