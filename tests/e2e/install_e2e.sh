#!/usr/bin/env bash
# make install: the install step of the Makefile's target, run against the build directory
# the binary comes from, with DESTDIR and PREFIX=/usr, puts the program, its man page and
# its README where they belong and nothing else; the man page is clean under groff's
# warnings, renders, and names every option and variable.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
build="$(dirname "$E2E_BIN")"
src="$(cd "$(dirname "$0")/../.." && pwd)"
stage="$E2E_DIR/stage"

# The Makefile's own install command (the build steps before it are left out: the binary
# is built). PREFIX defaults to /usr/local.
install_line() {
    make --no-print-directory -s -n -C "$src" install BUILD="$build" "$@" \
        | grep -F 'cmake --install'
}
install_line | grep -qF -- '--prefix "/usr/local"' \
    || e2e_fail "make install does not default to /usr/local: $(install_line)"
line="$(install_line PREFIX=/usr DESTDIR="$stage")" || e2e_fail "make install runs no cmake --install"
(cd "$src" && eval "$line") >"$E2E_DIR/install.log" 2>&1 \
    || e2e_fail "the install failed: $(cat "$E2E_DIR/install.log")"

# Exactly the three files, with the modes a package expects.
got="$(cd "$stage" && find . -type f -printf '%m %p\n' | sort)"
want="644 ./usr/share/doc/korvelda/README.md
644 ./usr/share/man/man1/korvelda.1
755 ./usr/bin/korvelda
755 ./usr/libexec/korvelda/korvelda-tools"
[ "$got" = "$want" ] || e2e_fail "installed files:
$got
expected:
$want"
cmp -s "$stage/usr/share/man/man1/korvelda.1" "$src/doc/korvelda.1" \
    || e2e_fail "the installed man page differs from doc/korvelda.1"
cmp -s "$stage/usr/share/doc/korvelda/README.md" "$src/README.md" \
    || e2e_fail "the installed README differs from README.md"
[ "$("$stage/usr/bin/korvelda" --version)" = "$("$E2E_BIN" --version)" ] \
    || e2e_fail "the installed program does not run as the built one"
# The installed program finds its installed helper for the iCalendar tools.
"$stage/usr/bin/korvelda" --dir "$E2E_DATA" --export-ics 2>"$E2E_DIR/export.err" \
    | grep -qx $'BEGIN:VCALENDAR\r' \
    || e2e_fail "the installed program cannot export: $(cat "$E2E_DIR/export.err")"

# groff's warnings: not a word.
man="$stage/usr/share/man/man1/korvelda.1"
warnings="$(groff -man -ww -z "$man" 2>&1)" || e2e_fail "groff -man -ww -z failed"
[ -z "$warnings" ] || e2e_fail "groff warns about the man page:
$warnings"

# Rendered as a terminal shows it (plain text; groff may draw '-' as another dash).
page="$(groff -man -Tutf8 -P-cbou "$man" 2>&1 | sed 's/\xe2\x88\x92/-/g; s/\xe2\x80\x90/-/g')" \
    || e2e_fail "groff -man -Tutf8 failed"
for text in "KORVELDA(1)" NAME SYNOPSIS OPTIONS KEYS FILES ENVIRONMENT "EXIT STATUS" \
            "Main menu" Calendar "Note pad" Time "Print Calendar" Calculator \
            -d --dir --list --notes --export-ics --import-ics --keys -h --help -V --version \
            Jan85apt.dat Dec2026apt.dat notepad.dat LPT1.prn \
            KORVELDA_DIR KORVELDA_PRINTER KORVELDA_ALARM TERM; do
    grep -qF -- "$text" <<<"$page" || e2e_fail "the rendered man page lacks: $text"
done
# Every option that --help offers is in the man page too.
for opt in $("$E2E_BIN" --help | grep -oE '(^|[][ ,|(])--?[a-zA-Z][a-z-]*' | sed 's/^[][ ,|(]//' \
             | sort -u); do
    grep -qE -- "(^|[^a-z-])$opt([^a-z-]|$)" <<<"$page" \
        || e2e_fail "--help offers $opt, the man page does not describe it"
done
e2e_pass
