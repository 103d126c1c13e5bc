#!/usr/bin/env bash
# notepad.dat as something other than a plain file. A named pipe: the start does not wait
# for a writer, the pad shows empty, the quit is refused and says why, the pipe stays. A
# symbolic link into another folder: after a typed note and F10 it is still a link, and its
# target holds the note.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

framed() { printf '║%-76s║' "$1"; }

# --- a named pipe ---
dir="$E2E_DIR/pipe"
mkdir -p "$dir"
mkfifo "$dir/notepad.dat"
e2e_start --session pipe --dir "$dir"
e2e_session pipe
e2e_wait_for "Press any KEY to continue." 5
e2e_keys Space
e2e_wait_for "<F2> Note Pad"
e2e_keys F2
e2e_wait_for "Page 1 of 4"
for n in $(seq 1 15); do e2e_assert_row $((n + 2)) "$(framed "$(printf '%2d.' "$n")")"; done
e2e_keys F10
e2e_wait_for "<F2> Note Pad"
e2e_keys F10
message="Cannot save notepad.dat: not read: not a regular file"
e2e_wait_for "$message"
[ "$(e2e_row 8 | cut -c 26-)" = "$message" ] || e2e_fail "row 8 is '$(e2e_row 8)'"
[ -n "$(e2e_pid)" ] || e2e_fail "the program ended at the refused save"
e2e_keys F10
status="$(e2e_wait_exit)"
[ "$status" = 1 ] || e2e_fail "named pipe: exit status $status"
e2e_stderr | grep -qF "$message" || e2e_fail "standard error: '$(e2e_stderr)'"
[ -p "$dir/notepad.dat" ] || e2e_fail "the named pipe was replaced"
e2e_terminal_usable

# --- a symbolic link ---
dir="$E2E_DIR/link"
mkdir -p "$dir" "$E2E_DIR/synced"
: > "$E2E_DIR/synced/notes.dat"
chmod 600 "$E2E_DIR/synced/notes.dat"
ln -s ../synced/notes.dat "$dir/notepad.dat"
e2e_start --session link --dir "$dir"
e2e_session link
e2e_main_menu
e2e_note "Synced note"
e2e_keys F10
e2e_wait_for "<F2> Note Pad"
e2e_keys F10
status="$(e2e_wait_exit)"
[ "$status" = 0 ] || e2e_fail "symbolic link: exit status $status"
[ -L "$dir/notepad.dat" ] || e2e_fail "notepad.dat is no longer a symbolic link"
[ "$(readlink "$dir/notepad.dat")" = ../synced/notes.dat ] || e2e_fail "the link changed"
{ printf '\001\000Synced note'; printf '%59s' ''; } > "$E2E_DIR/expected.dat"
cmp "$E2E_DIR/expected.dat" "$E2E_DIR/synced/notes.dat" || e2e_fail "the target differs"
[ "$(stat -c %a "$E2E_DIR/synced/notes.dat")" = 600 ] || e2e_fail "the target's mode changed"
left="$(ls -A "$E2E_DIR/synced")"
[ "$left" = notes.dat ] || e2e_fail "in the synced folder: $left"
e2e_pass
