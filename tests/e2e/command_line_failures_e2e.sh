#!/usr/bin/env bash
# Every command-line path under what makes writing fail: a file-size limit (ulimit -f), a
# data directory its user cannot write (as an ordinary user), a full disk (a small tmpfs in
# a mount namespace of its own, where one can be made; standard output on /dev/full) and a
# closed standard output (closed, or a reader that leaves after ten bytes). None dies of a
# signal: a path that saves reports the failed save (status 1, the reason on standard
# error, the month file as it was, no temporary file left) and one that prints reports the
# output it could not write (status 1); nothing is written half, and a closed output never
# stops an import's saves, nor a sync's. The sync runs against one Radicale on loopback.
source "$(dirname "$0")/dav.sh"
source "$(dirname "$0")/as_user.sh"
dav_init "$1"
export TZ=UTC LC_ALL=C.UTF-8

# One row a path: NAME KIND ARGUMENTS. KIND "saves": it writes month files and reports on
# standard error; KIND "prints": it only reads, and writes standard output; KIND "syncs"
# (a sync with the server, which reports on standard error): "sync-in" has a server event
# to write into February and then its state, "sync-out" an appointment of February to
# upload and then only its state to write. @CAL stands for a calendar of one event on
# February 10, 2026 at 9:00, which no month file holds yet. --remind, which runs until it
# is ended and writes only when an alarm falls due, has its own block after the rows.
ROWS=(
    "import        saves   --import-ics @CAL"
    "import-stdin  saves   --import-ics - <@CAL"
    "export        prints  --export-ics"
    "export-month  prints  --export-ics 01-2026"
    "list          prints  --list 2026-01-05 7"
    "search        prints  --search Meeting"
    "notes         prints  --notes"
    "help          prints  --help"
    "version       prints  --version"
    "sync-in       syncs   --sync"
    "sync-out      syncs   --sync"
)

if e2e_as_user_init; then
    work="$E2E_USER_DIR"
    as_user=1
else
    work="$E2E_DIR/work"
    mkdir "$work"
    as_user=0
fi
program="${E2E_USER_PROGRAM:-$E2E_BIN}"
# Radicale is stopped by its PID, then the user's directory goes with the rest.
trap 'dav_cleanup; e2e_as_user_cleanup' EXIT

# The fixture: January 2026 full (682 appointments: its export is larger than a pipe
# holds), one appointment in February, two notes.
record() { printf "\\$(printf %03o $(($1 % 256)))\\$(printf %03o $(($1 / 256)))"; printf "%-$3s" "$2"; }
template="$work/template"
mkdir -m 755 "$template"
for ((i = 1; i <= 682; i++)); do record "$i" "Meeting $i" 32; done > "$template/Jan2026apt.dat"
record 200 "Dentist" 32 > "$template/Feb2026apt.dat"
{ record 1 "Buy stamps" 70; record 2 "Call Ann" 70; } > "$template/notepad.dat"
chmod 644 "$template"/*
printf '%s\r\n' BEGIN:VCALENDAR VERSION:2.0 PRODID:-//test//EN BEGIN:VEVENT UID:one \
    DTSTART:20260210T090000 DTEND:20260210T093000 SUMMARY:Imported END:VEVENT \
    END:VCALENDAR > "$work/one.ics"
chmod 644 "$work/one.ics"

# What a data directory holds: its names (temporary files included) and their bytes.
snapshot() { (cd "$1" && ls -A && md5sum -- * .korvelda-sync.state 2>/dev/null); }

# The sync rows' fixtures: a book of February's Dentist, synced with the server (its
# sync.conf and state); then a phone adds an event on February 11 at 10:00, which the
# fixture of "sync-in" does not know yet. That of "sync-out" has synced it since, and holds
# an appointment (February 14, 8:00) the server lacks.
dav_start
printf '%s\n' "$DAV_PASSWORD" > "$work/sync.pw"
chmod 644 "$work/sync.pw"
synced="$work/synced"
mkdir -m 755 "$synced"
record 200 "Dentist" 32 > "$synced/Feb2026apt.dat"
cp -p "$template/notepad.dat" "$synced/"
printf '%s\n' "url = $DAV_URL" "user = $DAV_USER" "password-command = cat '$work/sync.pw'" \
    "timeout = 20" > "$synced/sync.conf"
chmod 644 "$synced"/*
"$E2E_BIN" -d "$synced" --sync 2>"$E2E_DIR/err" || e2e_fail "first sync: $(cat "$E2E_DIR/err")"
cp -a "$synced" "$work/template.sync-in"
dav_put phone.ics "$(dav_event phone 20260211T100000 Phone)" | grep -qx 201 \
    || e2e_fail "the phone's event was not put"
"$E2E_BIN" -d "$synced" --sync 2>"$E2E_DIR/err" || e2e_fail "second sync: $(cat "$E2E_DIR/err")"
cp -a "$synced" "$work/template.sync-out"
record 287 "Local" 32 >> "$work/template.sync-out/Feb2026apt.dat"
server_events="$(dav_list)"
server_summaries="$(dav_summaries)"

# The fixture of row NAME.
fixture() {
    if [ -d "$work/template.$1" ]; then echo "$work/template.$1"; else echo "$template"; fi
}

# fresh NAME: a copy of the row's fixture as data directory $work/NAME; prints its path.
# The server loses what an earlier sync uploaded.
fresh() {
    rm -rf "${work:?}/$1"
    cp -a "$(fixture "$1")" "$work/$1"
    if [ -d "$work/template.$1" ]; then
        local href
        for href in $(comm -13 <(echo "$server_events") <(dav_list)); do
            dav_delete "$href" >/dev/null
        done
        [ "$(dav_list)" = "$server_events" ] || e2e_fail "the server kept: $(dav_list)"
    fi
    echo "$work/$1"
}

# The arguments of a row for data directory $1, as words in $args (and its standard input).
row_args() {
    local dir="$1"
    shift
    args=(-d "$dir")
    input=/dev/null
    local word
    for word in "$@"; do
        case "$word" in
            "<@CAL") input="$work/one.ics" ;;
            @CAL) args+=("$work/one.ics") ;;
            *) args+=("$word") ;;
        esac
    done
}

# The export's time stamps are those of the moment it ran.
comparable() { grep -v '^DTSTAMP:' "$1"; }

# The line that reports the row's failed save for data directory DIR: failed_save NAME DIR
# REASON.
failed_save() {
    case "$1" in
        sync-in) echo "korvelda: sync: cannot save Feb2026apt.dat: $3" ;;
        sync-out) echo "korvelda: sync: cannot save the sync state: $3" ;;
        *) echo "korvelda: Cannot save $2/Feb2026apt.dat: $3" ;;
    esac
}

# check NAME CONDITION STATUS: the status is STATUS, fails naming the row otherwise.
check_status() {
    [ "$3" = "$status" ] || e2e_fail "$1 ($2): status $status, not $3; stderr: $(cat "$err")"
}
check_unchanged() {  # NAME CONDITION DIR
    [ "$(snapshot "$3")" = "$before" ] || e2e_fail "$1 ($2): the data directory changed:
$(snapshot "$3")"
}
check_said() {  # NAME CONDITION TEXT: standard error holds the line TEXT
    grep -qxF -- "$3" "$err" || e2e_fail "$1 ($2): standard error is '$(cat "$err")', not '$3'"
}
# The import's save: February holds the event and the Dentist, nothing else was left.
check_imported() {  # NAME CONDITION DIR
    [ "$(ls -A "$3" | sort | tr '\n' ' ')" = "Feb2026apt.dat Jan2026apt.dat notepad.dat " ] \
        || e2e_fail "$1 ($2): left in the data directory: $(ls -A "$3")"
    grep -qF "Imported" "$3/Feb2026apt.dat" && grep -qF "Dentist" "$3/Feb2026apt.dat" \
        || e2e_fail "$1 ($2): February after the import: $(od -c "$3/Feb2026apt.dat" | head)"
}
# The sync's saves: the names of the fixture and no other, a new state, February and the
# server as the row's sync leaves them.
check_synced() {  # NAME CONDITION DIR
    local fixture want_book want_server
    fixture="$(fixture "$1")"
    [ "$(ls -A "$3")" = "$(ls -A "$fixture")" ] \
        || e2e_fail "$1 ($2): left in the data directory: $(ls -A "$3")"
    cmp -s "$3/.korvelda-sync.state" "$fixture/.korvelda-sync.state" \
        && e2e_fail "$1 ($2): the state was not saved"
    if [ "$1" = sync-in ]; then
        want_book="$(printf '%s\n' Dentist Phone)"
        want_server="$server_summaries"
    else
        want_book="$(printf '%s\n' Dentist Phone Local)"
        want_server="$(printf '%s\n' Dentist Local Phone)"
    fi
    [ "$(grep -aoE "[A-Z][a-z]+" "$3/Feb2026apt.dat")" = "$want_book" ] \
        || e2e_fail "$1 ($2): February after the sync: $(od -c "$3/Feb2026apt.dat" | head)"
    [ "$(dav_summaries)" = "$want_server" ] \
        || e2e_fail "$1 ($2): the server holds: $(dav_summaries)"
}
# check_saved NAME CONDITION DIR: the row's saves were made.
check_saved() { if [ "$kind" = syncs ]; then check_synced "$@"; else check_imported "$@"; fi; }

out="$E2E_DIR/out"
err="$E2E_DIR/err"
tmpfs_ok=""
for row in "${ROWS[@]}"; do
    read -r name kind rest <<<"$row"
    read -r -a words <<<"$rest"
    before="$(snapshot "$(fixture "$name")")"

    # As it is run every day: status 0, and what it prints is what the others are held to.
    dir="$(fresh "$name")"
    row_args "$dir" "${words[@]}"
    "$program" "${args[@]}" <"$input" >"$E2E_DIR/$name.expected" 2>"$err"
    status=$?
    check_status "$name" "as usual" 0
    if [ "$kind" = saves ]; then
        check_imported "$name" "as usual" "$dir"
        check_said "$name" "as usual" "korvelda: Added 1 appointment."
    elif [ "$kind" = syncs ]; then
        check_synced "$name" "as usual" "$dir"
        case "$name" in
            sync-in) check_said "$name" "as usual" "korvelda: sync: downloaded: 1" ;;
            sync-out) check_said "$name" "as usual" "korvelda: sync: uploaded: 1" ;;
        esac
    else
        [ -s "$E2E_DIR/$name.expected" ] || e2e_fail "$name: the fixture gives no output"
        check_unchanged "$name" "as usual" "$dir"
    fi

    # A file-size limit of 0 on the program: no write to a file gets through (standard
    # error goes through a pipe, which the limit does not touch).
    dir="$(fresh "$name")"
    row_args "$dir" "${words[@]}"
    rm -f "$out"
    ( ulimit -f 0; exec "$program" "${args[@]}" <"$input" >"$out" ) 2>&1 | cat >"$err"
    status=${PIPESTATUS[0]}
    check_status "$name" "ulimit -f 0" 1
    check_unchanged "$name" "ulimit -f 0" "$dir"
    [ -s "$out" ] && e2e_fail "$name (ulimit -f 0): standard output got $(wc -c <"$out") bytes"
    if [ "$kind" != prints ]; then
        check_said "$name" "ulimit -f 0" "$(failed_save "$name" "$dir" "File too large")"
    else
        check_said "$name" "ulimit -f 0" "korvelda: cannot write the output: File too large"
    fi

    # A data directory its user may read and not write.
    if [ $as_user = 1 ]; then
        dir="$(fresh "$name")"
        # The sync's files are the user's, its state (mode 0600) included: only the
        # directory is closed to it.
        [ "$kind" = syncs ] && chown -R "$E2E_USER_OWNER" "$dir"
        chmod 555 "$dir"
        row_args "$dir" "${words[@]}"
        e2e_as_user "$program" "${args[@]}" <"$input" >"$out" 2>"$err"
        status=$?
        chmod 755 "$dir"
        check_unchanged "$name" "read-only directory" "$dir"
        if [ "$kind" != prints ]; then
            check_status "$name" "read-only directory" 1
            check_said "$name" "read-only directory" \
                "$(failed_save "$name" "$dir" "Permission denied")"
        else
            check_status "$name" "read-only directory" 0
            cmp -s <(comparable "$out") <(comparable "$E2E_DIR/$name.expected") \
                || e2e_fail "$name (read-only directory): printed otherwise than usual"
        fi
    fi

    # A full disk: a path that prints writes to /dev/full; one that saves saves into a
    # full tmpfs, mounted in a mount namespace of this command alone (as root, or in a user
    # namespace of its own where the system allows one).
    if [ "$kind" = prints ]; then
        dir="$(fresh "$name")"
        row_args "$dir" "${words[@]}"
        "$program" "${args[@]}" <"$input" >/dev/full 2>"$err"
        status=$?
        check_status "$name" "full disk" 1
        check_unchanged "$name" "full disk" "$dir"
        check_said "$name" "full disk" "korvelda: cannot write the output: No space left on device"
    else
        disk="$E2E_DIR/disk"
        mkdir -p "$disk"
        row_args "$disk/data" "${words[@]}"
        printf '%q ' "$program" "${args[@]}" > "$E2E_DIR/command"
        cat > "$E2E_DIR/full_disk.sh" <<FULL
mount -t tmpfs -o size=256k tmpfs $(printf %q "$disk") || exit 99
cp -a $(printf %q "$(fixture "$name")") $(printf %q "$disk/data") || exit 98
cat /dev/zero > $(printf %q "$disk/filler") 2>/dev/null
$(cat "$E2E_DIR/command") <$(printf %q "$input") 2>$(printf %q "$err")
echo \$? > $(printf %q "$E2E_DIR/full.status")
$(declare -f snapshot)
snapshot $(printf %q "$disk/data") > $(printf %q "$E2E_DIR/full.after")
FULL
        unshare_as=(-m)
        [ "$(id -u)" = 0 ] || unshare_as=(-r -m)
        rm -f "$E2E_DIR/full.status"
        unshare "${unshare_as[@]}" --propagation private bash "$E2E_DIR/full_disk.sh" \
            >/dev/null 2>&1
        if [ -s "$E2E_DIR/full.status" ]; then
            tmpfs_ok=1
            status="$(cat "$E2E_DIR/full.status")"
            check_status "$name" "full disk" 1
            check_said "$name" "full disk" \
                "$(failed_save "$name" "$disk/data" "No space left on device")"
            [ "$(cat "$E2E_DIR/full.after")" = "$before" ] \
                || e2e_fail "$name (full disk): the data directory changed:
$(cat "$E2E_DIR/full.after")"
        elif [ -z "$tmpfs_ok" ]; then
            tmpfs_ok=0
            e2e_skip_step "saves on a full disk: no tmpfs can be mounted here"
        fi
    fi

    # Standard output closed. A path that prints says it could not write; an import or a
    # sync, which prints nothing there, saves as usual, and so it does with standard error
    # closed too (where a sync's report goes).
    dir="$(fresh "$name")"
    row_args "$dir" "${words[@]}"
    "$program" "${args[@]}" <"$input" >&- 2>"$err"
    status=$?
    if [ "$kind" != prints ]; then
        check_status "$name" "closed output" 0
        check_saved "$name" "closed output" "$dir"
        dir="$(fresh "$name")"
        row_args "$dir" "${words[@]}"
        "$program" "${args[@]}" <"$input" >/dev/null 2>&-
        status=$?
        check_status "$name" "closed standard error" 0
        check_saved "$name" "closed standard error" "$dir"
    else
        check_status "$name" "closed output" 1
        check_unchanged "$name" "closed output" "$dir"
        check_said "$name" "closed output" "korvelda: cannot write the output: Bad file descriptor"
    fi

    # A reader that leaves after ten bytes: what it got is the output's start; the path
    # ends with 0 if it was done by then, otherwise with 1, having said so.
    dir="$(fresh "$name")"
    row_args "$dir" "${words[@]}"
    "$program" "${args[@]}" <"$input" 2>"$err" | head -c 10 >"$out"
    status=${PIPESTATUS[0]}
    if [ "$kind" != prints ]; then
        check_status "$name" "head -c 10" 0
        check_saved "$name" "head -c 10" "$dir"
    else
        check_unchanged "$name" "head -c 10" "$dir"
        cmp -s "$out" <(head -c 10 "$E2E_DIR/$name.expected") \
            || e2e_fail "$name (head -c 10): got '$(cat "$out")'"
        case "$status" in
            0) [ -s "$err" ] && e2e_fail "$name (head -c 10): status 0, yet said: $(cat "$err")" ;;
            1) check_said "$name" "head -c 10" "korvelda: cannot write the output: Broken pipe" ;;
            *) e2e_fail "$name (head -c 10): status $status" ;;
        esac
    fi
done

# --remind with an alarm due at once: under a clock 1200 times as fast from 8:59:30 on
# January 5, 2026, "Meeting 91" at 9:00, and "Meeting 92" at 9:30 some 1.5 s later. Where
# its line cannot be written (a file-size limit, a full disk, a closed output) it says so
# on standard error once and goes on reminding, and SIGTERM ends it with status 0; with its
# reader gone (from the start, or after ten bytes) it ends with status 1 at the line it
# cannot write, having said so; nothing in the data directory changes. (The limit is 1
# block, not 0: libfaketime writes a little itself when it starts; the output file is
# larger than that already.)
#
# A closed output runs on the real clock, as libfaketime, loaded before the program
# starts, would take descriptor 1 for its shared memory: in a time zone where it is now
# 12:MM, "Lunch" today at 13:00 rings with --lead 60-MM, that is in this minute. due_now
# DIR writes it and sets clock and lead; it starts in no minute's last seconds.
due_now() {
    local hour minute second day month
    read -r hour minute second <<<"$(date -u '+%-H %-M %-S')"
    if [ "$second" -ge 57 ]; then
        sleep $((60 - second))
        read -r hour minute second <<<"$(date -u '+%-H %-M %-S')"
    fi
    clock=(TZ="KVT$((hour - 12))")
    lead=(--lead $((60 - minute)))
    read -r day month <<<"$(env "${clock[@]}" LC_ALL=C date '+%-d %b%Y')"
    record $(((day - 1) * 22 + 11)) "Lunch" 32 > "$1/${month}apt.dat"
}
remind_under() {  # CONDITION ENDING OUTPUT-REDIRECTION: runs it, checks it, ends it;
    local condition="$1" ending="$2" output="$3"  # ENDING: "ends" by itself, or "runs"
    local dir
    local -a clock=(TZ=UTC LD_PRELOAD="$(e2e_faketime_lib)" FAKETIME="@2026-01-05 08:59:30 x1200"
        FAKETIME_DONT_FAKE_MONOTONIC=1) lead=()
    dir="$(fresh remind)"
    [ "$condition" = "closed output" ] && due_now "$dir"
    before="$(snapshot "$dir")"
    rm -f "$err" "$E2E_DIR/remind.pid" "$E2E_DIR/remind.status"
    (
        [ "$condition" = "ulimit -f 1" ] && ulimit -f 1
        unset KORVELDA_ALARM
        eval "env \"\${clock[@]}\" \"\$program\" -d \"\$dir\" --remind \"\${lead[@]}\" \
            </dev/null $output &"
        echo $! > "$E2E_DIR/remind.pid"
        wait $!
        echo $? > "$E2E_DIR/remind.status"
    ) 2>&1 | cat >"$err" &
    local end=$((SECONDS + E2E_TIMEOUT))
    until [ -s "$E2E_DIR/remind.pid" ] && grep -q . "$err" 2>/dev/null; do
        [ $SECONDS -ge $end ] && e2e_fail "remind ($condition): nothing said: $(cat "$err")"
        sleep 0.01
    done
    local pid
    pid="$(cat "$E2E_DIR/remind.pid")"
    if [ "$ending" = ends ]; then
        wait $!
        status="$(cat "$E2E_DIR/remind.status")"
        check_status remind "$condition" 1
        check_said remind "$condition" "korvelda: cannot write the reminders: Broken pipe"
    else
        [ -n "$(e2e_process_state "$pid")" ] \
            || e2e_fail "remind ($condition): it ended: $(cat "$err")"
        kill -TERM "$pid"
        wait $!
        status="$(cat "$E2E_DIR/remind.status")"
        check_status remind "$condition" 0
        [ "$(grep -c . "$err")" = 1 ] || e2e_fail "remind ($condition): said more: $(cat "$err")"
    fi
    check_unchanged remind "$condition" "$dir"
}
head -c 4096 /dev/zero > "$E2E_DIR/full.out"
remind_under "ulimit -f 1" runs '>>"$E2E_DIR/full.out"'
check_said remind "ulimit -f 1" "korvelda: cannot write the reminders: File too large"
remind_under "full disk" runs '>/dev/full'
check_said remind "full disk" "korvelda: cannot write the reminders: No space left on device"
remind_under "closed output" runs '>&-'
check_said remind "closed output" "korvelda: cannot write the reminders: Bad file descriptor"
remind_under "reader gone" ends '> >(:)'
remind_under "head -c 10" ends '> >(head -c 10 >"$out")'
[ "$(cat "$out")" = "It is now " ] || e2e_fail "remind (head -c 10): got '$(cat "$out")'"
e2e_pass
