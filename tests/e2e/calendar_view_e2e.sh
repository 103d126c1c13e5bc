#!/usr/bin/env bash
# The main screen of 1 January 1985 built from a month file in the data directory: the
# grid with today marked, the heading, the day's appointments at their slots with the bar
# on 8:00; F10 leaves the unchanged file as it was.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
export LC_ALL=C.UTF-8

# One record: the slot index low byte first, then the text padded to 32 bytes.
record() {
    printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $(($1 >> 8)))"
    printf '%-32s' "$2"
}
{
    record 12 "Call the Brandts"         # day 1, 1:30
    record 1 "New year's walk"           # day 1, 8:00
    record 11 "Lunch at Oriel's"         # day 1, 1:00
    record 46 "Not today"                # day 3, 8:30
} > "$E2E_DATA/Jan85apt.dat"
cp "$E2E_DATA/Jan85apt.dat" "$E2E_DIR/fixture"

e2e_start --time '1985-01-01 09:00:00'
e2e_wait_for "Press any KEY to continue."
e2e_keys Space
e2e_wait_for "Tuesday January 1,1985"
e2e_wait_stable

# The grid stands in columns 0-21; the TODAY box to its right is not this test's.
grid=(
    "╔══╤══╤══╤══╤══╤══╤══╗"
    "║ S│ M│ T│ W│ T│ F│ S║"
    "║  │  │ 1│ 2│ 3│ 4│ 5║"
    "║ 6│ 7│ 8│ 9│10│11│12║"
    "║13│14│15│16│17│18│19║"
    "║20│21│22│23│24│25│26║"
    "║27│28│29│30│31│  │  ║"
    "╚══╧══╧══╧══╧══╧══╧══╝"
)
for r in "${!grid[@]}"; do
    row="$(e2e_row "$r")"
    [ "${row:0:22}" = "${grid[$r]}" ] || e2e_fail "grid row $r is '${row:0:22}', expected '${grid[$r]}'"
done
# The 1st in reverse video, in the Tuesday cell.
e2e_screen_attrs | sed -n 3p | grep -qF $'│\e[7m 1\e[' || e2e_fail "the 1st is not marked"

# placed COLUMN TEXT ...: a row holding each TEXT from its COLUMN.
placed() {
    local row=""
    while [ $# -gt 0 ]; do
        row="$(printf '%-*s' "$1" "$row")$2"
        shift 2
    done
    printf '%s' "$row"
}
e2e_assert_row 9 "$(placed 29 "Tuesday January 1,1985")"
e2e_assert_row 11 "$(placed 1 " 8:00" 7 "New year's walk" 40 " 1:30" 46 "Call the Brandts")"
e2e_assert_row 12 "$(placed 1 " 8:30" 40 " 2:00")"
e2e_assert_row 21 "$(placed 1 " 1:00" 7 "Lunch at Oriel's" 40 " 6:30")"
# The bar: 32 reverse-video cells from column 7 of row 11.
e2e_screen_attrs | sed -n 12p | grep -qF $'\e[7mNew year\'s walk                 \e[' \
    || e2e_fail "no bar on 8:00"

e2e_keys F10
[ "$(e2e_wait_exit)" = 0 ] || e2e_fail "exit status $(e2e_wait_exit)"
cmp -s "$E2E_DATA/Jan85apt.dat" "$E2E_DIR/fixture" || e2e_fail "the unchanged month file was rewritten"
e2e_pass
