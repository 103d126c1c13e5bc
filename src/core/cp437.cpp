/*
 * Converts text between code page 437 bytes and UTF-8, with a Unicode code point as the step
 * between. One way, each byte's glyph is looked up and encoded; the other way, decodeUtf8 takes
 * one character at a time and unicodeToCp437 searches for its byte. Malformed input and characters
 * without a byte both become the caller's replacement.
 */
#include "core/cp437.hpp"

#include <utility>

namespace korvelda {

int unicodeToCp437(char32_t codePoint) {
    if (codePoint >= 0x20 && codePoint < 0x7F) return static_cast<int>(codePoint);
    // Starts at 1, so byte 0 is never a result; the lowest byte with the glyph wins.
    for (int b = 1; b < 256; ++b) {
        if (kCp437Glyphs[b] == codePoint) return b;
    }
    return -1;
}

namespace {

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        // Every glyph of the set lies in the Basic Multilingual Plane.
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        // U+2554, for example, becomes E2 95 94.
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

}  // namespace

// The index must lie inside the text. A length of 0 reports a malformed sequence.
std::pair<char32_t, std::size_t> decodeUtf8(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) return {lead, 1};
    std::size_t length;
    char32_t c;
    char32_t least;
    // C0 and C1 are left out, as they could only begin overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, c = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, c = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, c = lead & 0x07, least = 0x10000;
    } else {
        return {0, 0};
    }
    if (i + length > text.size()) return {0, 0};
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return {0, 0};
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong forms fall below least: E0 80 80 gives 0, under 0x800. Surrogates are refused as
    // well.
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {0, 0};
    return {c, length};
}

std::string cp437ToUtf8(std::span<const std::uint8_t> bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::uint8_t b : bytes) appendUtf8(out, cp437ToUnicode(b));
    return out;
}

std::vector<std::uint8_t> utf8ToCp437(std::string_view text, std::uint8_t replacement) {
    std::vector<std::uint8_t> out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto [c, length] = decodeUtf8(text, i);
        if (length == 0) {
            out.push_back(replacement);
            // Only one byte is skipped, so decoding resumes at the next: a text ending in a
            // cut-off E2 95 gives two replacements.
            ++i;
            continue;
        }
        const int b = unicodeToCp437(c);
        out.push_back(b < 0 ? replacement : static_cast<std::uint8_t>(b));
        i += length;
    }
    return out;
}

}  // namespace korvelda
