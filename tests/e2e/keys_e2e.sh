#!/usr/bin/env bash
# Every key of the key table reaches the program as its KeyCode (korvelda --keys), inside
# tmux under several TERMs; keys outside the table come as one 255 each.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

# tmux key name, KeyCode
KEYS=(
    "Up 30" "Down 31" "Left 29" "Right 28" "Home 200" "End 201" "PPage 202" "NPage 203"
    "C-Home 204" "C-End 205" "IC 206" "DC 207" "C-Right 208" "C-Left 209"
    "F1 210" "F2 211" "F3 212" "F4 213" "F5 214" "F6 215" "F7 216" "F8 217" "F9 218"
    "BSpace 8" "Tab 9" "Enter 13" "Escape 27" "Space 32" "a 97" "Z 90" "C-b 2"
    "F11 255" "F12 255" "S-F1 255" "M-a 255" "C-Up 255"
    "KP1 201" "KP8 30" "KP0 206" "KP. 207" "KP+ 43" "KPEnter 13"
)

for term in screen xterm-256color tmux-256color; do
    e2e_start --session "$term" --term "$term" -- --keys
    e2e_wait_for "F10 ends."
    n=0
    for entry in "${KEYS[@]}"; do
        name="${entry% *}" code="${entry#* }"
        n=$((n + 1))
        e2e_keys "$name"
        e2e_wait_match "^#$n +KeyCode" 5
        line="$(e2e_screen | grep -E "^#$n +KeyCode")"
        [[ "$line" =~ KeyCode\ +$code\  ]] || e2e_fail "TERM=$term: $name gave '$line', expected $code"
    done
    # A typed é is its code page 437 code.
    n=$((n + 1))
    e2e_type "é"
    e2e_wait_match "^#$n +KeyCode" 5
    e2e_screen | grep -qE "^#$n +KeyCode +130 " || e2e_fail "TERM=$term: é did not give 130"
    e2e_keys F10
    [ "$(e2e_wait_exit)" = 0 ] || e2e_fail "TERM=$term: --keys ended with $(e2e_wait_exit)"
    e2e_terminal_usable
done
e2e_pass
