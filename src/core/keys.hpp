// Key codes: one byte per key press, as every key handler of the system reads them.
#pragma once
#include <cstdint>

namespace korvelda {

using KeyCode = std::uint8_t;

namespace key {
constexpr KeyCode None = 0;  // pollKey: no key waiting
constexpr KeyCode Backspace = 8;
constexpr KeyCode Tab = 9;
constexpr KeyCode Enter = 13;
constexpr KeyCode Esc = 27;
constexpr KeyCode Right = 28;
constexpr KeyCode Left = 29;
constexpr KeyCode Up = 30;
constexpr KeyCode Down = 31;
constexpr KeyCode Space = 32;
constexpr KeyCode Home = 200;
constexpr KeyCode End = 201;
constexpr KeyCode PgUp = 202;
constexpr KeyCode PgDn = 203;
constexpr KeyCode CtrlHome = 204;
constexpr KeyCode CtrlEnd = 205;
constexpr KeyCode Ins = 206;
constexpr KeyCode Del = 207;
constexpr KeyCode CtrlRight = 208;
constexpr KeyCode CtrlLeft = 209;
constexpr KeyCode F1 = 210;
constexpr KeyCode F2 = 211;
constexpr KeyCode F3 = 212;
constexpr KeyCode F4 = 213;
constexpr KeyCode F5 = 214;
constexpr KeyCode F6 = 215;
constexpr KeyCode F7 = 216;
constexpr KeyCode F8 = 217;
constexpr KeyCode F9 = 218;
constexpr KeyCode F10 = 219;
constexpr KeyCode Other = 255;  // any extended key outside the table
}  // namespace key

// PC keyboard scan codes of the extended keys the system knows; a key with character code 0
// carries one of these (or another scan code, which translates to key::Other).
namespace scan {
constexpr std::uint8_t Up = 0x48, Down = 0x50, Left = 0x4B, Right = 0x4D;
constexpr std::uint8_t Home = 0x47, End = 0x4F, PgUp = 0x49, PgDn = 0x51;
constexpr std::uint8_t CtrlHome = 0x77, CtrlEnd = 0x75, Ins = 0x52, Del = 0x53;
constexpr std::uint8_t CtrlLeft = 0x73, CtrlRight = 0x74;
constexpr std::uint8_t F1 = 0x3B;  // F1..F10 are 0x3B..0x44
constexpr std::uint8_t F10 = 0x44;
constexpr std::uint8_t F11 = 0x85, F12 = 0x86;
constexpr std::uint8_t ShiftF1 = 0x54;  // Shift+F1..F10 are 0x54..0x5D
constexpr std::uint8_t AltA = 0x1E;     // one of the Alt+letter scan codes
constexpr std::uint8_t Unknown = 0xFF;  // a key the terminal sent that has no PC scan code
}  // namespace scan

// One key as the keyboard delivers it: a character code, or 0 and a scan code.
struct RawKey {
    std::uint8_t ch = 0;
    std::uint8_t scan = 0;
};

// Translates a raw key to its KeyCode: the character code when it is not 0, otherwise the
// table entry of the scan code, 255 for a scan code the table does not hold.
KeyCode translateKey(RawKey raw);

}  // namespace korvelda
