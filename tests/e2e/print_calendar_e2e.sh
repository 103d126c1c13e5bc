#!/usr/bin/env bash
# Print Calendar from the main menu: F4, Enter on days 1 and 2, F10; the printout lands in
# LPT1.prn with the two days side by side.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

# January 1985 with "Dentist" on day 1 at 8:00 (index 1) and "Gym" on day 2 at 1:30
# (index 22 + 12 = 34).
{ printf '\001\000'; printf '%-32s' "Dentist"; printf '\042\000'; printf '%-32s' "Gym"; } \
    > "$E2E_DATA/Jan85apt.dat"

e2e_start --time '1985-01-01 09:00:00'
e2e_main_menu
e2e_keys F4
e2e_wait_for "<RETURN> Select/Erase Date to Print"
e2e_assert_row 11 "January    1 _     January   12 _      January   23 _"
e2e_keys Enter
e2e_wait_for "January    1 ■"
e2e_keys Enter
e2e_wait_for "January    2 ■"
e2e_keys F10
e2e_wait_for "<F1> Calendar"
e2e_wait_for "Tuesday January 1,1985"

labels=(" 8:00" " 8:30" " 9:00" " 9:30" "10:00" "10:30" "11:00" "11:30" "12:00" "12:30"
        " 1:00" " 1:30" " 2:00" " 2:30" " 3:00" " 3:30" " 4:00" " 4:30" " 5:00" " 5:30"
        " 6:00" " 6:30")
expected="$E2E_DIR/expected"
{
    printf '\r\n      Tuesday,January 1,1985%20sWednesday,January 2,1985\r\n\r\n' ""
    for i in "${!labels[@]}"; do
        left="" right=""
        [ "$i" = 0 ] && left="Dentist"
        [ "$i" = 11 ] && right="Gym"
        printf '%s %-31s    %s %-31s\r\n' "${labels[$i]}" "$left" "${labels[$i]}" "$right"
    done
    printf '\r\n\r\n\r\n'
} > "$expected"
end=$((SECONDS + E2E_TIMEOUT))
until [ -s "$E2E_DATA/LPT1.prn" ] && cmp -s "$expected" "$E2E_DATA/LPT1.prn"; do
    [ $SECONDS -ge $end ] && e2e_fail "LPT1.prn differs: $(cmp "$expected" "$E2E_DATA/LPT1.prn" 2>&1)"
    sleep 0.02
done

e2e_keys F10
status="$(e2e_wait_exit)"
[ "$status" = 0 ] || e2e_fail "exit status $status"
e2e_pass
