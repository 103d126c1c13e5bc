/*
 * Compares the text built by TextLine with what printf gives for the same number, and checks that
 * a full line cuts off further text.
 */
#include "core/text_line.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

namespace korvelda {
namespace {

// printf is the reference the formatted lines of the screens, printouts and listings keep.
std::string printed(const char* format, long long n) {
    // 64 bytes hold the longest result here, 20 characters for a 64-bit number, with its ending
    // zero.
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), format, n);
    return text.data();
}

TEST(TextLine, NumbersComeOutAsPrintfWritesThem) {
    // The smallest int is written as a subtraction because 2147483648 does not fit an int.
    // Negative numbers show that the sign counts in the width and precedes the zeros: -7 in width
    // 4 is "-007".
    for (const int n : {0, 7, -7, 42, -42, 1985, -1985, 12345, 2147483647, -2147483647 - 1}) {
        EXPECT_EQ(TextLine().number(n).view(), printed("%lld", n)) << n;
        EXPECT_EQ(TextLine().number(n, 2).view(), printed("%2lld", n)) << n;
        EXPECT_EQ(TextLine().number(n, 2, '0').view(), printed("%02lld", n)) << n;
        EXPECT_EQ(TextLine().number(n, 4, '0').view(), printed("%04lld", n)) << n;
        EXPECT_EQ(TextLine().numberLeft(n, 4).view(), printed("%-4lld", n)) << n;
    }
    for (const std::uint64_t n : {std::uint64_t{0}, std::uint64_t{0xABCDEF}, ~std::uint64_t{0}}) {
        const auto value = static_cast<long long>(n);
        EXPECT_EQ(TextLine().hex(n).view(), printed("%llx", value)) << n;
        EXPECT_EQ(TextLine().hex(n, 16).view(), printed("%016llx", value)) << n;
    }
}

TEST(TextLine, WhatDoesNotFitItsRoomIsDropped) {
    TextLine line;
    // One place is left, so of 123 only the 1 goes in: a number is cut, not dropped whole.
    line.repeat('x', static_cast<int>(TextLine::kRoom) - 1).number(123);
    EXPECT_EQ(line.size(), TextLine::kRoom);
    EXPECT_EQ(line.view().back(), '1');
}

}  // namespace
}  // namespace korvelda
