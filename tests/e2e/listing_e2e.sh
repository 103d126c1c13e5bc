#!/usr/bin/env bash
# --list, --search and --notes print the agenda and the notes of the data directory while the
# organiser is open there: no lock, nothing written, the text in the locale's character set;
# days counted from today, one appointment a line with --format=line, status 0 whether or not
# anything was found. A file that cannot be read is named with its reason, status 1, and
# nothing else is printed.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/as_user.sh"
e2e_init "$1"

# record INDEX TEXT WIDTH: a record of a month file (32) or of notepad.dat (70).
record() { printf "\\$(printf %03o $(($1 % 256)))\\$(printf %03o $(($1 / 256)))"; printf "%-$3s" "$2"; }
slot() { echo $(( ($1 - 1) * 22 + $2 )); }  # day, slot

# Fixture files, written before the organiser starts (it saves notes only when it quits).
{ record "$(slot 3 14)" $'Caf\x82 with Ann' 32; record "$(slot 3 3)" "Dentist" 32
  record "$(slot 31 22)" "Late" 32; } > "$E2E_DATA/Jan85apt.dat"
record "$(slot 1 9)" "Noon" 32 > "$E2E_DATA/Feb85apt.dat"
{ record 1 "Buy stamps" 70; record 3 $'\x9c 5 for Bob' 70; } > "$E2E_DATA/notepad.dat"

e2e_start --time '1985-01-03 09:00:00'
e2e_main_menu
# The organiser's lock is an abstract socket named after the data directory.
grep -qF "@korvelda/organiser/$(stat -c %D "$E2E_DATA"):$(printf %x "$(stat -c %i "$E2E_DATA")")" \
    /proc/net/unix || e2e_fail "the organiser holds no lock"
before="$(cd "$E2E_DATA" && ls -A && md5sum -- *)"

cd "$E2E_DATA"
run() {  # run NAME ARGS...: the binary under the fake clock, in UTF-8 unless told
    local name="$1"; shift
    TZ=UTC LD_PRELOAD="$(e2e_faketime_lib)" FAKETIME="@1985-01-03 12:00:00" \
        "$E2E_BIN" "$@" >"$E2E_DIR/$name.out" 2>"$E2E_DIR/$name.err" </dev/null
    echo $? > "$E2E_DIR/$name.status"
}
expect() {  # expect NAME STATUS EXPECTED-STDOUT
    [ "$(cat "$E2E_DIR/$1.status")" = "$2" ] || e2e_fail "$1: status $(cat "$E2E_DIR/$1.status"): $(cat "$E2E_DIR/$1.err")"
    printf '%s' "$3" | cmp -s - "$E2E_DIR/$1.out" || e2e_fail "$1 printed: $(cat -A "$E2E_DIR/$1.out")"
}

LC_ALL=C.UTF-8 run today --list
expect today 0 $'Thursday January 3,1985\n 9:00 AM Dentist\n 2:30 PM Caf\u00e9 with Ann\n'
LC_ALL=C.UTF-8 run span --list 1985-01-03 30
expect span 0 $'Thursday January 3,1985\n 9:00 AM Dentist\n 2:30 PM Caf\u00e9 with Ann\n\nThursday January 31,1985\n 6:30 PM Late\n\nFriday February 1,1985\n12:00 PM Noon\n'
LC_ALL=C.UTF-8 run empty --list 01-04-1985
expect empty 0 ''
LC_ALL=C.UTF-8 run notes --notes
expect notes 0 $'1. Buy stamps\n3. \u00a3 5 for Bob\n'
LC_ALL=C run ascii --notes
expect ascii 0 $'1. Buy stamps\n3. ? 5 for Bob\n'
(cd "$E2E_DIR" && KORVELDA_DIR="$E2E_DATA" LC_ALL=C.UTF-8 run elsewhere --list 01-03-1985 1)
expect elsewhere 0 "$(cat "$E2E_DIR/today.out")"$'\n'

# Days from today (the fake clock's January 3, 1985), and the line format of a status bar.
LC_ALL=C.UTF-8 run relative --list yesterday +3 --format=line
expect relative 0 $'1985-01-03 09:00 Dentist\n1985-01-03 14:30 Caf\u00e9 with Ann\n'
LC_ALL=C.UTF-8 run before --format line --list -- -2 3
expect before 0 "$(cat "$E2E_DIR/relative.out")"$'\n'
LC_ALL=C.UTF-8 run minus --list -30 29
expect minus 0 ''
LC_ALL=C.UTF-8 run plus --list +28 --format=line
expect plus 0 $'1985-01-31 18:30 Late\n'
LC_ALL=C.UTF-8 run bar sh -c "\"$E2E_BIN\" --list today --format=line | head -1"
LC_ALL=C.UTF-8 run search --search CAFÉ --format=line
expect search 0 ''
LC_ALL=C.UTF-8 run search --search "café W" --format=line
expect search 0 $'1985-01-03 14:30 Caf\u00e9 with Ann\n'
LC_ALL=C.UTF-8 run search --search n --format=line
expect search 0 $'1985-01-03 09:00 Dentist\n1985-01-03 14:30 Caf\u00e9 with Ann\n1985-02-01 12:00 Noon\n'
LC_ALL=C.UTF-8 run search --search nobody
expect search 0 ''

for bad in "13-01-2026" "02-29-1900" "01-03-1985 0" "01-03-1985 367" "01-01-0000"; do
    # shellcheck disable=SC2086
    LC_ALL=C.UTF-8 run bad --list $bad
    expect bad 2 ''
    grep -qE '^korvelda: not a (date|number of days)' "$E2E_DIR/bad.err" \
        || e2e_fail "--list $bad said: $(cat "$E2E_DIR/bad.err")"
done

after="$(cd "$E2E_DATA" && ls -A && md5sum -- *)"
[ "$before" = "$after" ] || e2e_fail "the data directory changed: $before // $after"

# The organiser never noticed: it quits as usual.
e2e_keys F10
[ "$(e2e_wait_exit)" = 0 ] || e2e_fail "the organiser ended with $(e2e_wait_exit)"

# Unreadable files, as an ordinary user (root reads anything).
e2e_as_user_init || exit 0
private="$E2E_USER_DIR/private"
mkdir -m 755 "$private"
cp "$E2E_DATA/Jan85apt.dat" "$E2E_DATA/Feb85apt.dat" "$E2E_DATA/notepad.dat" "$private/"
chmod 644 "$private"/*
chmod 000 "$private/Feb85apt.dat" "$private/notepad.dat"
for args in "--notes" "--list 01-31-1985 2"; do
    # shellcheck disable=SC2086
    e2e_as_user "$E2E_USER_PROGRAM" -d "$private" $args >"$E2E_DIR/out" 2>"$E2E_DIR/err" </dev/null
    status=$?
    [ "$status" = 1 ] || e2e_fail "'$args' on an unreadable file ended with $status"
    [ -s "$E2E_DIR/out" ] && e2e_fail "'$args' printed part of its listing: $(cat "$E2E_DIR/out")"
    grep -qE "^korvelda: cannot read $private/(notepad|Feb85apt)\\.dat: Permission denied\$" \
        "$E2E_DIR/err" || e2e_fail "'$args' said: $(cat "$E2E_DIR/err")"
done
# January alone is readable.
e2e_as_user "$E2E_USER_PROGRAM" -d "$private" --list 01-31-1985 >"$E2E_DIR/out" 2>&1 </dev/null \
    || e2e_fail "a readable month failed: $(cat "$E2E_DIR/out")"
[ "$(cat "$E2E_DIR/out")" = $'Thursday January 31,1985\n 6:30 PM Late' ] \
    || e2e_fail "January 31 gave: $(cat "$E2E_DIR/out")"
e2e_pass
