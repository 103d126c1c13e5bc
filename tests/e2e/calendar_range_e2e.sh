#!/usr/bin/env bash
# The calendar runs from January of year 1 to December 9999. A system clock outside those
# years is refused before the terminal is touched: one line on standard error, status 1,
# nothing left in the data directory. At either end the program runs; F1 on January of
# year 1 beeps and stays, and past midnight of December 31, 9999 the clock runs on while
# the TODAY box keeps the calendar's last day.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
export LC_ALL=C.UTF-8

expect_refused() {  # STDERR-FILE STATUS WHAT
    [ "$2" = 1 ] || e2e_fail "$3: status $2"
    local line="^korvelda: the system clock says -?[0-9]+-[0-9]{2}-[0-9]{2}; "
    line+="the calendar runs from the year 1 to 9999\$"
    grep -qE "$line" "$1" || e2e_fail "$3: standard error '$(cat "$1")'"
    [ "$(wc -l < "$1")" = 1 ] || e2e_fail "$3: more than one line on standard error"
    [ -z "$(ls -A "$E2E_DATA")" ] || e2e_fail "$3: left $(ls -A "$E2E_DATA")"
}

# The year 0 on a terminal: refused, the terminal as it was.
e2e_start --time '0000-06-01 12:00:00'
expect_refused "$E2E_DIR/stderr.main" "$(e2e_wait_exit)" "year 0"
grep -qF "says 0000-06-01;" "$E2E_DIR/stderr.main" || e2e_fail "year 0: $(e2e_stderr)"
e2e_terminal_usable

# Some 8000 years ahead: refused before the program even looks for a terminal.
(cd "$E2E_DATA" && TZ=UTC LD_PRELOAD="$(e2e_faketime_lib)" FAKETIME="+2930000d" \
    FAKETIME_DONT_FAKE_MONOTONIC=1 "$E2E_BIN" </dev/null >"$E2E_DIR/out" 2>"$E2E_DIR/err")
expect_refused "$E2E_DIR/err" "$?" "year 10000 and more"
grep -qE "says 1[0-9]{4}-" "$E2E_DIR/err" || e2e_fail "far future: $(cat "$E2E_DIR/err")"
[ -s "$E2E_DIR/out" ] && e2e_fail "far future: wrote to standard output"

# January 1 of year 1: the first month; F1 beeps and changes nothing.
e2e_start --session first --time '0001-01-01 09:00:00'
e2e_main_menu
e2e_assert_screen_has "Monday January 1,1"
e2e_keys F1
e2e_wait_for "<F1> Last Month"
e2e_keys F1
e2e_wait_bells 1
e2e_assert_screen_has "Monday January 1,1"
e2e_keys F10 F10
[ "$(e2e_wait_exit)" = 0 ] || e2e_fail "year 1: exit status $(e2e_wait_exit)"

# One second before the calendar's end: the clock passes midnight, the date stays.
e2e_start --session last --time '9999-12-31 23:59:59'
e2e_main_menu
e2e_wait_match '^.{40}║ +December 31,9999 +║'
e2e_wait_match '^.{45}12:00:[0-9]{2} AM' 5
e2e_wait_match '^.{40}║ +Friday +║' 1
e2e_wait_match '^.{40}║ +December 31,9999 +║' 1
e2e_assert_screen_has "Friday December 31,9999"
e2e_keys F10
[ "$(e2e_wait_exit)" = 0 ] || e2e_fail "year 9999: exit status $(e2e_wait_exit)"
[ -z "$(e2e_stderr)" ] || e2e_fail "year 9999: standard error '$(e2e_stderr)'"
e2e_pass
