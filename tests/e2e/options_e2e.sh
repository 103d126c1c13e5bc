#!/usr/bin/env bash
# The command line: --help (-h) and --version (-V) on standard output with status 0; anything
# else is said on standard error, every line beginning "korvelda: " and the last pointing to
# --help, with status 2, and the terminal is not touched.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
cd "$E2E_DATA"

for flag in --help -h; do
    out="$("$E2E_BIN" $flag)" || e2e_fail "$flag ended with $?"
    for text in "Usage: korvelda" "F10 Quit" "Jan85apt.dat" "Dec2026apt.dat" "notepad.dat" \
                "LPT1.prn" "KORVELDA_PRINTER" "--keys" "--list" "--notes" "--dir"; do
        grep -qF -- "$text" <<<"$out" || e2e_fail "$flag does not mention $text"
    done
done
for flag in --version -V; do
    [ "$("$E2E_BIN" $flag)" = "Korvelda 2.10" ] || e2e_fail "$flag: $("$E2E_BIN" $flag)"
done

for args in "--bogus" "-x" "extra" "--help --version" "--dir" "--list --notes" \
            "--list -- -3 7 x" "--remind --lead"; do
    # shellcheck disable=SC2086
    "$E2E_BIN" $args >"$E2E_DIR/out" 2>"$E2E_DIR/err" </dev/null
    status=$?
    [ "$status" = 2 ] || e2e_fail "'$args' ended with $status"
    [ -s "$E2E_DIR/out" ] && e2e_fail "'$args' wrote to standard output"
    [ "$(tail -n 1 "$E2E_DIR/err")" = "korvelda: try 'korvelda --help'" ] \
        || e2e_fail "'$args' does not point to --help: '$(cat "$E2E_DIR/err")'"
    grep -qv "^korvelda: " "$E2E_DIR/err" && e2e_fail "'$args': a line without korvelda: "
done
# A wrong value says its form, in one line.
"$E2E_BIN" --list 13-45-2026 >"$E2E_DIR/out" 2>"$E2E_DIR/err" </dev/null
[ $? = 2 ] || e2e_fail "a wrong date did not end with 2"
[ "$(wc -l <"$E2E_DIR/err")" = 1 ] && grep -q "^korvelda: not a date: 13-45-2026 (write" \
    "$E2E_DIR/err" || e2e_fail "a wrong date gave '$(cat "$E2E_DIR/err")'"
# Every spelling of the directory option.
mkdir -p "$E2E_DIR/d1"
for args in "-d$E2E_DIR/d1" "-d $E2E_DIR/d1" "--dir=$E2E_DIR/d1" "--dir $E2E_DIR/d1"; do
    # shellcheck disable=SC2086
    "$E2E_BIN" $args --list today >/dev/null 2>"$E2E_DIR/err" </dev/null \
        || e2e_fail "'$args --list today' ended with $?: $(cat "$E2E_DIR/err")"
done

# Without a terminal the program says so instead of drawing.
"$E2E_BIN" </dev/null >"$E2E_DIR/out" 2>"$E2E_DIR/err"
[ $? = 1 ] || e2e_fail "without a terminal the status is not 1"
grep -qF "must be a terminal" "$E2E_DIR/err" || e2e_fail "without a terminal: '$(cat "$E2E_DIR/err")'"
[ -e "$E2E_DATA/notepad.dat" ] && e2e_fail "a run without a terminal wrote files"
# A terminal type without a terminfo entry: a message, status 1, the terminal untouched.
e2e_start --term no-such-terminal
status="$(e2e_wait_exit)"
[ "$status" = 1 ] || e2e_fail "an unknown TERM ended with $status"
e2e_stderr | grep -qF "cannot use the terminal type no-such-terminal" \
    || e2e_fail "an unknown TERM gave: '$(e2e_stderr)'"
e2e_pass
