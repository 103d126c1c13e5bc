// The keyboard as a terminal delivers it: bytes in, PC keys out. A pure function of the
// bytes waiting and the time since the last of them arrived, so that every sequence and the
// Escape timeout can be tested without a terminal.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "core/keys.hpp"

namespace korvelda::platform {

// An Escape with nothing behind it for this long is the Esc key itself; bytes of an
// unfinished sequence this old are given up as one unknown key.
constexpr int kEscTimeoutMs = 50;

// One key string that the terminal's terminfo entry names (kf1, khome, ...).
struct KeyString {
    std::string bytes;
    RawKey key;
};

struct DecoderOptions {
    // The numeric keypad gives digits, point, operators and Enter. Off, its application
    // sequences give what a PC keypad without NumLock gives: arrows, Home, End, PgUp, PgDn,
    // Ins, Del (its operators and Enter stay themselves).
    bool keypadDigits = false;
    // Typed characters arrive as UTF-8; otherwise each byte of 128 or more is ISO 8859-1.
    bool utf8 = true;
    // Consulted before the well-known sequences.
    std::span<const KeyString> terminfo{};
};

struct Decoded {
    enum Status : std::uint8_t {
        Nothing,     // no bytes
        Incomplete,  // the start of a sequence: wait for more (or for the timeout)
        Key,         // one key, made of the first `consumed` bytes
    };
    Status status = Nothing;
    std::size_t consumed = 0;
    RawKey key{};
};

// Decodes the first key of bytes. msSinceLastByte is how long ago the last byte came in.
// Every sequence gives exactly one key: a sequence with no place in the key table gives
// scan code 255 (or the PC's own scan code of that key, which translates to 255 as well).
Decoded decodeKey(std::span<const std::uint8_t> bytes, int msSinceLastByte,
                  const DecoderOptions& options);

}  // namespace korvelda::platform
