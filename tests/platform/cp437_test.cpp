/*
 * Checks that the two code page 437 conversions undo each other for bytes 1 to 255, then pins
 * sample glyphs and some characters that must give -1.
 */
#include "platform/cp437.hpp"

#include <gtest/gtest.h>

#include <set>

namespace korvelda::platform {
namespace {

TEST(Cp437, EveryByteHasItsOwnGlyphAndComesBack) {
    std::set<char32_t> seen;
    // Starts at 1 because byte 0 shares the space with byte 32 and would fail both the uniqueness
    // and the round-trip check.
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
    // The cast prints the failing byte as a number; a uint8_t would stream as a character.
    for (const Case& c : cases) EXPECT_EQ(cp437ToUnicode(c.byte), c.glyph) << int(c.byte);
}

TEST(Cp437, CharactersOutsideTheSetHaveNoByte) {
    EXPECT_EQ(unicodeToCp437(U'\u20AC'), -1);  // euro sign
    EXPECT_EQ(unicodeToCp437(U'\u4E2D'), -1);
    // Not the reverse of byte 0, which reads as a space.
    EXPECT_EQ(unicodeToCp437(0), -1);
    EXPECT_EQ(unicodeToCp437(U'\x7F'), -1);  // DEL is not the house glyph
}

}  // namespace
}  // namespace korvelda::platform
