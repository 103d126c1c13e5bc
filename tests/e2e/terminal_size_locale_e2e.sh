#!/usr/bin/env bash
# Below 80x25 a one-line notice stands in for the screen and keys only beep; at 80x25 the
# screen comes back as it was. Where the locale is not UTF-8 the boxes are drawn with the
# terminal's line-drawing set.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

e2e_start
e2e_wait_for "Press any KEY to continue."
e2e_keys Enter
e2e_wait_for "<F10> Quit"

e2e_tmux resize-window -t main -x 70 -y 20
e2e_wait_for "Please make the terminal at least 80x25 (it is 70x20)."
e2e_screen | grep -qF "<F10> Quit" && e2e_fail "the screen stayed beside the notice"
e2e_keys F10  # refused with a bell: the program goes on
e2e_wait_bells 1
e2e_tmux resize-window -t main -x 80 -y 25
e2e_wait_for "<F10> Quit"
e2e_assert_row 23 " <F1> Calendar     <F3> Time               <F5> Calculator"
e2e_screen | grep -qF "Please make" && e2e_fail "the notice stayed"
[ -s "$E2E_DIR/status.main" ] && e2e_fail "a key pressed while the screen was too small was taken"
e2e_keys F10
[ "$(e2e_wait_exit)" = 0 ] || e2e_fail "status $(e2e_wait_exit)"

# A program started in a terminal that is already too small waits the same way.
e2e_start --session small
e2e_session small
e2e_tmux resize-window -t small -x 80 -y 24
e2e_wait_for "Please make the terminal at least 80x25 (it is 80x24)."
e2e_tmux resize-window -t small -x 100 -y 30
e2e_wait_for "Press any KEY to continue."
e2e_assert_row 22 "                        Press any KEY to continue."

# The C locale: the title box in line-drawing characters, the text as it is.
mkdir -p "$E2E_DIR/c-locale"
e2e_start --session c --dir "$E2E_DIR/c-locale" --env LC_ALL=C --env LANG=C
e2e_session c
e2e_wait_for "Press any KEY to continue."
# capture-pane marks the line-drawing set with SO (016) and SI (017).
row0="$(e2e_screen_attrs | sed -n 1p)"
want="$(printf '%24s\016l%s' '' "$(printf 'q%.0s' $(seq 32))")k"
[[ "$row0" == "$want"* ]] || e2e_fail "row 0 in the C locale is $(printf '%q' "$row0")"
e2e_row 1 | grep -qF "x        K O R V E L D A         x" || e2e_fail "row 1 in the C locale is '$(e2e_row 1)'"
e2e_pass
