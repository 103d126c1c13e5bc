// Expected screen text: rows padded to their width, text placed at columns, and rows
// written with the glyphs themselves ("╔══╤", "☺", "é") turned into the code page 437 bytes
// that the cell screen holds.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/cp437.hpp"

namespace korvelda::testing {

// UTF-8 text as the cell screen's bytes: every glyph of code page 437 becomes its byte (the
// box drawing, the graphic glyphs of 1-31 and 127, the accented letters, ...). Anything the
// set has no glyph for, a control character included, becomes '?': write a control byte's
// glyph ("•" for 7), or leave the row as raw bytes without cp437().
inline std::string cp437(std::string_view utf8) {
    const std::vector<std::uint8_t> bytes = utf8ToCp437(utf8);
    return std::string(bytes.begin(), bytes.end());
}

// text cut or filled with `fill` to exactly `width` characters: a screen row (80), a slot's
// text (32), a note's (70).
inline std::string padded(std::string text, std::size_t width, char fill = ' ') {
    text.resize(width, fill);
    return text;
}

// Text placed at columns on an otherwise blank row of the given width.
inline std::string placed(std::initializer_list<std::pair<int, std::string>> parts,
                          int width = 80) {
    std::string row(static_cast<std::size_t>(width), ' ');
    for (const auto& [column, text] : parts) {
        row.replace(static_cast<std::size_t>(column), text.size(), text);
    }
    return row;
}

}  // namespace korvelda::testing
