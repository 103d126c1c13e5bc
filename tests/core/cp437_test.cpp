/*
 * Checks the mapping between code page 437 bytes and Unicode, first for single characters and then
 * for whole UTF-8 texts. Bytes 1 to 255 must survive the way out and back; byte 0 is shown as a
 * space and returns as 32. A character without a byte gives -1 on its own and a replacement byte
 * within a text.
 */
#include "core/cp437.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace korvelda {
namespace {

TEST(Cp437, EveryByteHasItsOwnGlyphAndComesBack) {
    std::set<char32_t> seen;
    // The loop starts at 1 because byte 0 shares the space with byte 32 and would fail the
    // uniqueness check.
    for (int b = 1; b < 256; ++b) {
        const char32_t glyph = cp437ToUnicode(static_cast<std::uint8_t>(b));
        EXPECT_TRUE(seen.insert(glyph).second) << "byte " << b << " shares its glyph";
        EXPECT_EQ(unicodeToCp437(glyph), b) << "byte " << b;
        if (b < 32 || b == 127) {
            EXPECT_GT(glyph, 0x7Fu) << "control byte " << b << " is not graphic";
        }
    }
    EXPECT_EQ(cp437ToUnicode(0), U' ');
    EXPECT_EQ(unicodeToCp437(U' '), 32);
}

TEST(Cp437, KnownGlyphs) {
    struct Case {
        std::uint8_t byte;
        char32_t glyph;
    };
    const Case cases[] = {
        {1, U'\u263A'},   {7, U'\u2022'},   {24, U'\u2191'},  {127, U'\u2302'},
        {130, U'\u00E9'}, {179, U'\u2502'}, {186, U'\u2551'}, {196, U'\u2500'},
        {201, U'\u2554'}, {205, U'\u2550'}, {219, U'\u2588'}, {225, U'\u00DF'},
        {248, U'\u00B0'}, {255, U'\u00A0'}, {'A', U'A'},      {'~', U'~'},
    };
    for (const Case& c : cases) EXPECT_EQ(cp437ToUnicode(c.byte), c.glyph) << int(c.byte);
}

TEST(Cp437, CharactersOutsideTheSetHaveNoByte) {
    EXPECT_EQ(unicodeToCp437(U'\u20AC'), -1);  // euro sign
    EXPECT_EQ(unicodeToCp437(U'\u4E2D'), -1);
    EXPECT_EQ(unicodeToCp437(0), -1);
    EXPECT_EQ(unicodeToCp437(U'\x7F'), -1);  // DEL is not the house glyph
}

TEST(Cp437Text, StoredBytesBecomeUtf8AndComeBack) {
    std::vector<std::uint8_t> all(256);
    for (int b = 0; b < 256; ++b) all[b] = static_cast<std::uint8_t>(b);
    const std::string utf8 = cp437ToUtf8(all);
    std::vector<std::uint8_t> back = utf8ToCp437(utf8);
    all[0] = ' ';  // 0 is shown as a space and comes back as one
    EXPECT_EQ(back, all);
    for (unsigned char c : utf8) EXPECT_FALSE(c < 32 || c == 127) << "a control byte went out";

    const std::vector<std::uint8_t> word = {'c', 'a', 'f', 130, ' ', 7, 10};
    // Bytes 7 and 10 come out as graphic characters, not as a bell or a line break.
    EXPECT_EQ(cp437ToUtf8(word), "caf\u00e9 \u2022\u25d9");
}

TEST(Cp437Text, WhatTheSetLacksOrBrokenUtf8BecomesTheReplacement) {
    struct Case {
        std::string_view utf8;
        std::vector<std::uint8_t> bytes;
    };
    // Malformed input costs one replacement for each byte, so the three-byte surrogate gives
    // three. A well-formed character that the set lacks costs one in all, even when it is four
    // bytes long.
    const Case cases[] = {
        {"Caf\u00e9 \u00bd", {'C', 'a', 'f', 130, ' ', 171}},
        {"5 \u20ac", {'5', ' ', '?'}},            // no euro sign in the set
        {"a\nb\tc", {'a', '?', 'b', '?', 'c'}},   // control characters
        {"\xff\xc3", {'?', '?'}},                 // not UTF-8 / cut short
        {"\xc0\xaf", {'?', '?'}},                 // an overlong '/'
        {"\xed\xa0\x80x", {'?', '?', '?', 'x'}},  // a surrogate
        {"\xf0\x9f\x98\x80", {'?'}},              // outside the plane: one character
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(utf8ToCp437(c.utf8), c.bytes) << c.utf8;
    // The second argument takes the place of the default '?'.
    EXPECT_EQ(utf8ToCp437("\u20ac", '_'), std::vector<std::uint8_t>{'_'});
}

}  // namespace
}  // namespace korvelda
