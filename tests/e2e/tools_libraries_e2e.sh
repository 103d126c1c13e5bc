#!/usr/bin/env bash
# The organiser never loads libical or the ICU libraries it pulls in, nor the sync's libcurl
# and libxml2: korvelda does not link
# them and a running organiser does not map them; --export-ics and --import-ics run in the
# helper program korvelda-tools beside it, with the same command line, output and status.
# Without the helper those two say so (status 1) and the rest of korvelda works as before.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
tools="$(dirname "$E2E_BIN")/korvelda-tools"
extra='lib(ical|icu|curl|xml2)'

ldd "$E2E_BIN" | grep -E "$extra" && e2e_fail "korvelda links libical, ICU, libcurl or libxml2"
for lib in libical libcurl libxml2; do
    ldd "$tools" | grep -qE "$lib" || e2e_fail "korvelda-tools does not link $lib (is this the helper?)"
done

printf '\003\000Dentist                         ' > "$E2E_DATA/Jan85apt.dat"
e2e_start
e2e_wait_for "Press any KEY to continue."
grep -E "$extra" "/proc/$(e2e_pid)/maps" && e2e_fail "the running organiser maps one of the tools' libraries"
e2e_keys Enter
e2e_wait_for "<F10> Quit"
e2e_keys F10
[ "$(e2e_wait_exit)" = 0 ] || e2e_fail "the organiser ended with $(e2e_wait_exit)"

# The same command line through korvelda and straight to the helper: the same bytes out.
export TZ=UTC LC_ALL=C.UTF-8
"$E2E_BIN" -d "$E2E_DATA" --export-ics 01-1985 >"$E2E_DIR/via.ics" 2>"$E2E_DIR/via.err" \
    || e2e_fail "korvelda --export-ics: $(cat "$E2E_DIR/via.err")"
"$tools" -d "$E2E_DATA" --export-ics 01-1985 >"$E2E_DIR/direct.ics" \
    || e2e_fail "korvelda-tools --export-ics failed"
grep -qF "SUMMARY:Dentist" "$E2E_DIR/via.ics" || e2e_fail "the export lacks the appointment"
# The time stamps may fall in different seconds.
diff <(grep -v '^DTSTAMP' "$E2E_DIR/via.ics") <(grep -v '^DTSTAMP' "$E2E_DIR/direct.ics") \
    || e2e_fail "the export through korvelda differs from the helper's"
"$E2E_BIN" --export-ics 13-1985 2>"$E2E_DIR/bad.err"
[ $? = 2 ] || e2e_fail "a wrong month did not give status 2"
"$tools" -d "$E2E_DATA" --list >/dev/null 2>"$E2E_DIR/list.err"
[ $? = 2 ] || e2e_fail "the helper ran an option that is not its own"

# korvelda alone, without its helper.
mkdir "$E2E_DIR/alone"
cp "$E2E_BIN" "$E2E_DIR/alone/korvelda"
"$E2E_DIR/alone/korvelda" -d "$E2E_DATA" --export-ics >"$E2E_DIR/alone.out" 2>"$E2E_DIR/alone.err"
[ $? = 1 ] || e2e_fail "without the helper the export did not end with status 1"
grep -qx "korvelda: cannot run $E2E_DIR/alone/../libexec/korvelda/korvelda-tools: No such file or directory" \
    "$E2E_DIR/alone.err" || e2e_fail "without the helper: '$(cat "$E2E_DIR/alone.err")'"
[ -s "$E2E_DIR/alone.out" ] && e2e_fail "without the helper something was printed"
"$E2E_DIR/alone/korvelda" -d "$E2E_DATA" --list 01-01-1985 >"$E2E_DIR/list.out" \
    || e2e_fail "without the helper --list failed"
grep -qF "Dentist" "$E2E_DIR/list.out" || e2e_fail "without the helper --list printed: $(cat "$E2E_DIR/list.out")"
# Where the program cannot learn its own folder (no /proc, tried in a mount namespace of its
# own where one can be made), it runs no korvelda-tools of the current directory.
mkdir "$E2E_DIR/cwd"
printf '#!/bin/sh\necho not the helper\n' > "$E2E_DIR/cwd/korvelda-tools"
chmod 755 "$E2E_DIR/cwd/korvelda-tools"
cat > "$E2E_DIR/no_proc.sh" <<NOPROC
umount -l /proc || exit 99
: > $(printf %q "$E2E_DIR/no_proc.ran")
cd $(printf %q "$E2E_DIR/cwd") && $(printf %q "$E2E_BIN") --export-ics
NOPROC
unshare_as=(-m)
[ "$(id -u)" = 0 ] || unshare_as=(-r -m)
unshare "${unshare_as[@]}" --propagation private bash "$E2E_DIR/no_proc.sh" \
    >"$E2E_DIR/noproc.out" 2>"$E2E_DIR/noproc.err"
status=$?
if [ ! -e "$E2E_DIR/no_proc.ran" ]; then
    echo "SKIP ($E2E_NAME): no mount namespace without /proc here" >&2
else
    [ $status = 1 ] || e2e_fail "without /proc: status $status"
    [ -s "$E2E_DIR/noproc.out" ] && e2e_fail "without /proc it ran: $(cat "$E2E_DIR/noproc.out")"
    grep -qx "korvelda: cannot run korvelda-tools: the folder of this program is not known" \
        "$E2E_DIR/noproc.err" || e2e_fail "without /proc: '$(cat "$E2E_DIR/noproc.err")'"
fi
e2e_pass
