// Expected screen rows written with the box-drawing characters themselves, turned into the
// code page 437 bytes that the cell screen holds.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace korvelda::testing {

inline std::string cp437(std::string_view utf8) {
    struct Glyph {
        char32_t code;
        std::uint8_t byte;
    };
    static constexpr Glyph kGlyphs[] = {
        {U'╔', 201}, {U'╗', 187}, {U'╚', 200}, {U'╝', 188}, {U'═', 205},
        {U'║', 186}, {U'╤', 209}, {U'╧', 207}, {U'│', 179},
    };
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        // Box drawing lives in U+2500..U+257F: three-byte sequences.
        const char32_t code = (char32_t{b} & 0x0F) << 12 |
                              (char32_t{static_cast<unsigned char>(utf8[i + 1])} & 0x3F) << 6 |
                              (char32_t{static_cast<unsigned char>(utf8[i + 2])} & 0x3F);
        i += 3;
        char byte = '?';
        for (const Glyph& g : kGlyphs) {
            if (g.code == code) byte = static_cast<char>(g.byte);
        }
        out.push_back(byte);
    }
    return out;
}

// Text placed at columns on an otherwise blank row of the given width.
inline std::string placed(std::initializer_list<std::pair<int, std::string>> parts,
                          int width = 80) {
    std::string row(static_cast<std::size_t>(width), ' ');
    for (const auto& [column, text] : parts)
        row.replace(static_cast<std::size_t>(column), text.size(), text);
    return row;
}

}  // namespace korvelda::testing
