#!/usr/bin/env bash
# make install and make uninstall: the Makefile's own install and uninstall steps, run
# against the build directory the binary comes from, with DESTDIR and PREFIX=/usr, put the
# program (stripped), its helper, its man page, README and LICENSE where they belong and
# nothing else, and take away exactly that, with the directories the install made; the man
# page is clean under groff's and mandoc's warnings, renders, and names every option and
# variable, and the sync's files, its conflict rule and its timer.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
build="$(dirname "$E2E_BIN")"
src="$(cd "$(dirname "$0")/../.." && pwd)"
stage="$E2E_DIR/stage"

# The Makefile's own command for TARGET (the build steps before it are left out: the
# binary is built). PREFIX defaults to /usr/local.
make_line() {
    local target="$1"
    shift
    make --no-print-directory -s -n -C "$src" "$target" RELEASE="$build" "$@" \
        | grep -F 'scripts/install.sh'
}
make_line install | grep -qF '"/usr/local"' \
    || e2e_fail "make install does not default to /usr/local: $(make_line install)"
run_make_line() {  # TARGET ARGS...: runs it, fails with its output
    local line
    line="$(make_line "$@")" || e2e_fail "make $1 runs no scripts/install.sh"
    (cd "$src" && eval "$line") >"$E2E_DIR/$1.log" 2>&1 \
        || e2e_fail "make $1 failed: $(cat "$E2E_DIR/$1.log")"
}
run_make_line install PREFIX=/usr DESTDIR="$stage"

# Exactly these files, with the modes a package expects.
got="$(cd "$stage" && find . -type f -printf '%m %p\n' | sort)"
want="644 ./usr/lib/systemd/user/korvelda-remind.service
644 ./usr/lib/systemd/user/korvelda-sync.service
644 ./usr/lib/systemd/user/korvelda-sync.timer
644 ./usr/share/doc/korvelda/LICENSE
644 ./usr/share/doc/korvelda/README.md
644 ./usr/share/man/man1/korvelda.1
755 ./usr/bin/korvelda
755 ./usr/libexec/korvelda/korvelda-tools"
[ "$got" = "$want" ] || e2e_fail "installed files:
$got
expected:
$want"
for file in man/man1/korvelda.1:doc/korvelda.1 doc/korvelda/README.md:README.md \
            doc/korvelda/LICENSE:LICENSE; do
    cmp -s "$stage/usr/share/${file%%:*}" "$src/${file#*:}" \
        || e2e_fail "the installed ${file%%:*} differs from ${file#*:}"
done
for program in bin/korvelda libexec/korvelda/korvelda-tools; do
    readelf -S "$stage/usr/$program" | grep -qE '\.symtab|\.debug_' \
        && e2e_fail "$program is not stripped"
done
# The sync's user units: the service runs the installed program; both pass systemd's check,
# without a word, where systemd is installed.
units="$stage/usr/lib/systemd/user"
grep -qx "ExecStart=/usr/bin/korvelda --sync" "$units/korvelda-sync.service" \
    || e2e_fail "the service runs: $(grep ExecStart "$units/korvelda-sync.service")"
grep -qx "OnCalendar=\*:0/15" "$units/korvelda-sync.timer" || e2e_fail "the timer is not every 15 minutes"
if command -v systemd-analyze >/dev/null; then
    sed "s|/usr/bin/korvelda|$stage/usr/bin/korvelda|" "$units/korvelda-sync.service" \
        >"$E2E_DIR/korvelda-sync.service"
    cp "$units/korvelda-sync.timer" "$E2E_DIR/"
    checked="$(cd "$E2E_DIR" && systemd-analyze verify --man=no ./korvelda-sync.service \
               ./korvelda-sync.timer 2>&1)" && [ -z "$checked" ] \
        || e2e_fail "systemd-analyze verify: $checked"
fi
[ "$("$stage/usr/bin/korvelda" --version)" = "$("$E2E_BIN" --version)" ] \
    || e2e_fail "the installed program does not run as the built one"
# The reminder's unit runs the installed program.
unit="$stage/usr/lib/systemd/user/korvelda-remind.service"
grep -qx 'ExecStart=/usr/bin/korvelda --remind' "$unit" \
    || e2e_fail "the unit runs: $(grep ExecStart "$unit")"
grep -qx 'WantedBy=default.target' "$unit" || e2e_fail "the unit cannot be enabled: $(cat "$unit")"
# The installed program finds its installed helper for the iCalendar tools.
"$stage/usr/bin/korvelda" --dir "$E2E_DATA" --export-ics 2>"$E2E_DIR/export.err" \
    | grep -qx $'BEGIN:VCALENDAR\r' \
    || e2e_fail "the installed program cannot export: $(cat "$E2E_DIR/export.err")"

# Uninstalled, the DESTDIR is as empty as it was.
run_make_line uninstall PREFIX=/usr DESTDIR="$stage"
left="$(find "$stage" -mindepth 1)"
[ -z "$left" ] || e2e_fail "make uninstall left: $left"

# Into a tree that holds other programs' files: uninstall leaves them and their directories.
other="$E2E_DIR/other"
mkdir -p "$other/usr/bin" "$other/usr/share/man/man1"
touch "$other/usr/bin/ls" "$other/usr/share/man/man1/ls.1"
before="$(cd "$other" && find . | sort)"
run_make_line install PREFIX=/usr DESTDIR="$other"
run_make_line uninstall PREFIX=/usr DESTDIR="$other"
[ "$(cd "$other" && find . | sort)" = "$before" ] \
    || e2e_fail "uninstall beside other files left or took: $(cd "$other" && find . | sort)"

# The man page as installed.
run_make_line install PREFIX=/usr DESTDIR="$stage"
man="$stage/usr/share/man/man1/korvelda.1"
# groff's and mandoc's warnings: not a word.
warnings="$(groff -man -ww -z "$man" 2>&1)" || e2e_fail "groff -man -ww -z failed"
[ -z "$warnings" ] || e2e_fail "groff warns about the man page:
$warnings"
if command -v mandoc >/dev/null; then
    warnings="$(mandoc -Tlint "$man" 2>&1)" || e2e_fail "mandoc -Tlint: $warnings"
    [ -z "$warnings" ] || e2e_fail "mandoc warns about the man page:
$warnings"
else
    echo "SKIP ($E2E_NAME): mandoc is not installed: its lint of the man page" >&2
fi

# Rendered as a terminal shows it (plain text; groff may draw '-' as another dash).
page="$(groff -man -Tutf8 -rLL=300n -P-cbou "$man" 2>&1 | sed 's/\xe2\x88\x92/-/g; s/\xe2\x80\x90/-/g')" \
    || e2e_fail "groff -man -Tutf8 failed"
for text in "KORVELDA(1)" NAME SYNOPSIS DESCRIPTION OPTIONS FILES ENVIRONMENT "EXIT STATUS" \
            BUGS "SEE ALSO" "MAIN MENU" CALENDAR "NOTE PAD" TIME "PRINT CALENDAR" CALCULATOR \
            "years 1 to 9999" \
            -d --dir --list --notes --export-ics --import-ics --keys -h --help -V --version \
            Jan85apt.dat Dec2026apt.dat notepad.dat LPT1.prn \
            KORVELDA_DIR KORVELDA_PRINTER KORVELDA_ALARM TERM \
            sync.conf password-command .netrc sync-conflicts.txt "conflict = local" \
            .korvelda-sync.state korvelda-sync.timer "every 15 minutes"; do
    grep -qF -- "$text" <<<"$page" || e2e_fail "the rendered man page lacks: $text"
done
# Every option that --help offers is in the man page too.
for opt in $("$E2E_BIN" --help | grep -oE '(^|[][ ,|(])--?[a-zA-Z][a-z-]*' | sed 's/^[][ ,|(]//' \
             | sort -u); do
    grep -qE -- "(^|[^a-z-])$opt([^a-z-]|$)" <<<"$page" \
        || e2e_fail "--help offers $opt, the man page does not describe it"
done
e2e_pass
