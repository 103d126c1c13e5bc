# Helpers of the sync's end-to-end tests: a real Radicale on 127.0.0.1 at a free port with a
# throwaway storage folder, data directories that sync with it, a phone that speaks plain
# HTTP to it (curl), and the fault proxy. Everything is stopped by its own PID when the test
# ends, however it ends; every wait is bounded.
#
#   source "$(dirname "$0")/dav.sh"
#   dav_init "$1"                       # after lib.sh's e2e_init: the binary
#   dav_start [--token-age SECONDS] [--tls]  # Radicale; DAV_PORT, DAV_URL (the collection)
#   dav_machine NAME [URL]              # a data directory $E2E_DIR/NAME with its sync.conf
#   dav_sync NAME [ARGS]                # korvelda --dir ... --sync; status in $DAV_STATUS,
#                                       # stderr in $E2E_DIR/NAME.err, stdout in NAME.out;
#                                       # fails when the password is in them or in NAME/
#   dav_put HREF_NAME ICS / dav_delete HREF_NAME / dav_get HREF_NAME   # the phone
#   dav_requests                        # requests Radicale has logged so far
#   dav_proxy; dav_fault MODE           # the fault proxy in front of Radicale: PROXY_URL
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

DAV_PIDS=()
DAV_USER=alice
DAV_PASSWORD=s3cret-pw
# The password as typed, and as an Authorization header carries it.
DAV_SECRETS=("$DAV_PASSWORD" "$(printf '%s:%s' "$DAV_USER" "$DAV_PASSWORD" | base64)")

dav_cleanup() {
    local pid
    for pid in "${DAV_PIDS[@]}"; do
        kill "$pid" 2>/dev/null
    done
    for pid in "${DAV_PIDS[@]}"; do
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
        kill -9 "$pid" 2>/dev/null
    done
    e2e_cleanup
}

dav_init() {
    e2e_init "$1"
    trap dav_cleanup EXIT
    command -v curl >/dev/null || e2e_fail "curl is not installed"
    if [ -x /usr/bin/radicale ]; then
        DAV_SERVER=(/usr/bin/radicale)
    else
        DAV_SERVER=(/usr/bin/python3 -m radicale)
    fi
}

# Waits until FILE holds a line matching the extended regular expression; at most 10 s.
dav_wait_file() {
    local file=$1 pattern=$2
    for _ in $(seq 200); do
        grep -qE "$pattern" "$file" 2>/dev/null && return 0
        sleep 0.05
    done
    return 1
}

dav_start() {
    local age=2592000 scheme=http tls=""
    while [ $# -gt 0 ]; do
        case $1 in
            --token-age) age=$2; shift 2 ;;
            # https with the certificate $E2E_DIR/dav/cert.pem (and its key), which the
            # caller has made
            --tls) scheme=https; shift
                   DAV_CURL_TLS=(--cacert "$E2E_DIR/dav/cert.pem")
                   tls="ssl = True
certificate = $E2E_DIR/dav/cert.pem
key = $E2E_DIR/dav/key.pem" ;;
            *) e2e_fail "dav_start: $1" ;;
        esac
    done
    mkdir -p "$E2E_DIR/dav/store"
    printf '%s:%s\n' "$DAV_USER" "$DAV_PASSWORD" >"$E2E_DIR/dav/users"
    cat >"$E2E_DIR/dav/config" <<CONF
[server]
hosts = 127.0.0.1:0
$tls
[auth]
type = htpasswd
htpasswd_filename = $E2E_DIR/dav/users
htpasswd_encryption = plain
delay = 0
[storage]
filesystem_folder = $E2E_DIR/dav/store
max_sync_token_age = $age
[rights]
type = owner_only
[web]
type = none
[logging]
level = info
mask_passwords = True
CONF
    "${DAV_SERVER[@]}" --config "$E2E_DIR/dav/config" >"$E2E_DIR/dav/log" 2>&1 &
    DAV_PIDS+=($!)
    dav_wait_file "$E2E_DIR/dav/log" "Radicale server ready" \
        || e2e_fail "Radicale did not start: $(tail -5 "$E2E_DIR/dav/log")"
    DAV_PORT=$(grep -oE "Listening on '\[127\.0\.0\.1\]:[0-9]+'" "$E2E_DIR/dav/log" \
               | grep -oE '[0-9]+' | tail -1)
    [ -n "$DAV_PORT" ] || e2e_fail "no port in Radicale's log"
    DAV_URL="$scheme://127.0.0.1:$DAV_PORT/$DAV_USER/korvelda/"
}

dav_machine() {
    local name=$1 url=${2:-$DAV_URL}
    mkdir -p "$E2E_DIR/$name"  # "data" is the organiser's $E2E_DATA
    printf '%s\n' "$DAV_PASSWORD" >"$E2E_DIR/$name.pw"
    cat >"$E2E_DIR/$name/sync.conf" <<CONF
# the test's server
url = $url
user = $DAV_USER
password-command = cat '$E2E_DIR/$name.pw'
timeout = 20
CONF
}

# dav_timeout NAME SECONDS: the bound of a whole run in machine NAME's sync.conf.
dav_timeout() { sed -i "s/^timeout = .*/timeout = $2/" "$E2E_DIR/$1/sync.conf"; }

dav_sync() {
    local name=$1
    shift
    DAV_STATUS=0
    timeout 60 "$E2E_BIN" --dir "$E2E_DIR/$name" --sync "$@" \
        >"$E2E_DIR/$name.out" 2>"$E2E_DIR/$name.err" || DAV_STATUS=$?
    # Whatever the run did, nothing secret is in what it printed or in the data directory.
    dav_no_secret "$E2E_DIR/$name.out" "$E2E_DIR/$name.err" "$E2E_DIR/$name"
}

# Fails when the password is in one of the files, or in a file under one of the folders.
dav_no_secret() {
    local secret found
    for secret in "${DAV_SECRETS[@]}"; do
        found=$(grep -rlF -- "$secret" "$@" 2>/dev/null) && e2e_fail "the password is in: $found"
    done
    return 0
}

# The line of the last report of kind KIND ("uploaded", "deleted here", ...): its count.
dav_count() {
    sed -n "s/^korvelda: sync: \(would be \)\{0,1\}$2: //p" "$E2E_DIR/$1.err" | tail -1
}

DAV_CURL_TLS=()
dav_curl() {
    curl -s -m 10 "${DAV_CURL_TLS[@]}" -u "$DAV_USER:$DAV_PASSWORD" "$@"
}

dav_put() {
    printf '%s' "$2" | dav_curl -o /dev/null -w '%{http_code}' -X PUT \
        -H 'Content-Type: text/calendar; charset=utf-8' --data-binary @- "$DAV_URL$1"
}
dav_delete() { dav_curl -o /dev/null -w '%{http_code}' -X DELETE "$DAV_URL$1"; }
dav_get() { dav_curl "$DAV_URL$1"; }

# The hrefs (names) of the collection's events.
dav_list() {
    dav_curl -X PROPFIND -H 'Depth: 1' -H 'Content-Type: application/xml' \
        --data '<d:propfind xmlns:d="DAV:"><d:prop><d:getetag/></d:prop></d:propfind>' \
        "$DAV_URL" | grep -oE '<href>[^<]*\.ics</href>' | sed 's/<[^>]*>//g; s|.*/||' | sort
}

# The summaries of the collection's events, sorted (one calendar-query).
dav_summaries() {
    dav_curl -X REPORT -H 'Depth: 1' -H 'Content-Type: application/xml' --data \
        '<c:calendar-query xmlns:d="DAV:" xmlns:c="urn:ietf:params:xml:ns:caldav"><d:prop><c:calendar-data/></d:prop><c:filter><c:comp-filter name="VCALENDAR"/></c:filter></c:calendar-query>' \
        "$DAV_URL" | tr -d '\r' | sed -n 's/^SUMMARY://p' | sort
}

dav_requests() { grep -c " request for " "$E2E_DIR/dav/log"; }

dav_proxy() {
    local file="$E2E_DIR/proxy.port"
    /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/fault_proxy.py" "$DAV_PORT" \
        "$E2E_DIR/proxy.mode" "$file" >"$E2E_DIR/proxy.out" 2>&1 &
    DAV_PIDS+=($!)
    for _ in $(seq 200); do [ -s "$file" ] && break; sleep 0.05; done
    [ -s "$file" ] || e2e_fail "the fault proxy did not start: $(cat "$E2E_DIR/proxy.out")"
    PROXY_URL="http://127.0.0.1:$(cat "$file")/$DAV_USER/korvelda/"
}

# The proxy's fault from now on (see fault_proxy.py); "pass" for none.
dav_fault() { printf '%s\n' "$1" >"$E2E_DIR/proxy.mode"; }

# Requests the proxy has seen so far.
dav_proxy_requests() { [ -f "$E2E_DIR/proxy.port.log" ] && wc -l <"$E2E_DIR/proxy.port.log" || echo 0; }

# A phone's event: dav_event UID YYYYMMDDTHHMMSS SUMMARY [MORE LINES]
dav_event() {
    printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Phone//EN\r\nBEGIN:VEVENT\r\nUID:%s\r\nDTSTAMP:20260101T000000Z\r\nDTSTART:%s\r\nDTEND:%s\r\nSUMMARY:%s\r\n%bEND:VEVENT\r\nEND:VCALENDAR\r\n' \
        "$1" "$2" "$2" "$3" "${4:-}"
}

# Writes a month file of NAME's data directory: dav_book NAME FILE INDEX TEXT [INDEX TEXT]...
# (slot index (day-1)*22+slot, slot 1 = 8:00).
dav_book() {
    local name=$1 file=$2
    shift 2
    /usr/bin/python3 - "$E2E_DIR/$name/$file" "$@" <<'PY'
import sys
path, rest = sys.argv[1], sys.argv[2:]
out = b""
for i in range(0, len(rest), 2):
    text = rest[i + 1].encode("cp437")[:32].ljust(32, b" ")
    out += int(rest[i]).to_bytes(2, "little") + text
open(path, "wb").write(out)
PY
}

# The slots of a month file, "INDEX TEXT" a line, trailing blanks cut.
dav_slots() {
    /usr/bin/python3 - "$E2E_DIR/$1/$2" <<'PY'
import sys, os
path = sys.argv[1]
data = open(path, "rb").read() if os.path.exists(path) else b""
slots = {}
for at in range(0, len(data) - 33, 34):
    slots[int.from_bytes(data[at:at + 2], "little")] = data[at + 2:at + 34].decode("cp437").rstrip()
for index in sorted(slots):
    print(index, slots[index])
PY
}

# Sets slots of a month file, keeping the others: dav_book_set NAME FILE INDEX TEXT [...]
# (an empty TEXT erases the slot).
dav_book_set() {
    local name=$1 file=$2
    shift 2
    /usr/bin/python3 - "$E2E_DIR/$name/$file" "$@" <<'PY'
import os, sys
path, rest = sys.argv[1], sys.argv[2:]
data = open(path, "rb").read() if os.path.exists(path) else b""
slots = {int.from_bytes(data[a:a + 2], "little"): data[a + 2:a + 34]
         for a in range(0, len(data) - 33, 34)}
for i in range(0, len(rest), 2):
    if rest[i + 1]:
        slots[int(rest[i])] = rest[i + 1].encode("cp437")[:32].ljust(32, b" ")
    else:
        slots.pop(int(rest[i]), None)
open(path, "wb").write(b"".join(k.to_bytes(2, "little") + v for k, v in sorted(slots.items())))
PY
}
