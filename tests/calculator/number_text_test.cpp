/*
 * Checks the two ways between a double and the calculator's number column: formatNumberText lays a
 * value out with its units digit in a fixed place, and readNumberText turns typed or shown text
 * back into a value. The formatter fills the caller's NumberText and returns whether the value
 * fitted.
 */
#include "calculator/number_text.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace korvelda {
using namespace korvelda::calculator;
namespace {

std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// With 0 places seven blanks stand in for the point and six decimals, 16 characters in all. With
// places the text ends at its last decimal: 0.50 is 8 + 4 = 12 long.
TEST(NumberText, FormsNineIntegerPlacesAndCutsTheDecimals) {
    struct Case {
        double value;
        int places;
        std::string text;  // "" for a value that does not fit
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {0, 0, blanks(8) + "0" + blanks(7)},
        {0.5, 2, blanks(8) + "0.50"},
        {12, 0, blanks(7) + "12" + blanks(7)},
        {-12.5, 1, blanks(7) + "12.5"},  // the magnitude only
        {999999999, 0, "999999999" + blanks(7)},
        {1000000000, 0, ""},
        {999999999.9999995, 0, ""},  // the nudge carries it over
        {123456789.123456, 6, "123456789.123456"},
        {2.675, 2, blanks(8) + "2.67"},  // cut, not rounded
        {1.0 / 3, 2, blanks(8) + "0.33"},
        {1.0 / 3, 6, blanks(8) + "0.333334"},  // the nudge shows in the last place
        {746.6, 6, blanks(6) + "746.600001"},
        {1.5, 6, blanks(8) + "1.500000"},  // the same nudge lost in the rounding
        {32, 6, blanks(7) + "32.000000"},
        {2.0 / 3, 2, blanks(8) + "0.66"},
        {1e300, 0, ""},
        {inf, 2, ""},
        {-inf, 0, ""},
        {std::numeric_limits<double>::quiet_NaN(), 0, ""},
    };
    for (const Case& c : cases) {
        NumberText t;
        const bool fits = formatNumberText(c.value, c.places, false, t);
        SCOPED_TRACE(testing::Message() << c.value << " with " << c.places << " places");
        EXPECT_EQ(fits, !c.text.empty());
        // A refused value leaves the fresh t alone, so its length, first character and pointIndex
        // must all still be 0.
        EXPECT_EQ(std::string(t.text.data(), static_cast<std::size_t>(t.length)), c.text);
        EXPECT_EQ(t.text[t.length], '\0');
        const std::size_t point = c.text.find('.');
        EXPECT_EQ(t.pointIndex, point == std::string::npos ? 0 : static_cast<int>(point));
    }
}

// The minus has a column of its own before the nine integer places, which moves the point from
// index 9 to 10.
TEST(NumberText, RecalledNegativeValueHasItsMinusInFront) {
    NumberText t;
    ASSERT_TRUE(formatNumberText(-15, 0, true, t));
    EXPECT_EQ(std::string(t.text.data()), "-" + blanks(7) + "15" + blanks(7));
    ASSERT_TRUE(formatNumberText(-0.25, 2, true, t));
    EXPECT_EQ(std::string(t.text.data()), "-" + blanks(8) + "0.25");
    EXPECT_EQ(t.pointIndex, 10);
}

TEST(NumberText, AValueThatDoesNotFitLeavesTheTextAsItWas) {
    NumberText t;
    ASSERT_TRUE(formatNumberText(7, 0, false, t));
    EXPECT_FALSE(formatNumberText(5e9, 0, false, t));
    EXPECT_EQ(std::string(t.text.data()), blanks(8) + "7" + blanks(7));
}

// Blanks may stand before the sign and after it; reading ends at the first character that cannot
// go on with the number. The comparison is exact, so 12.3 must give the very double of the
// literal.
TEST(NumberText, ReadsBackTypedAndShownTexts) {
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"", 0},
        {"0.", 0},
        {"12", 12},
        {"12.3", 12.3},
        {"-       15       ", -15},  // a recalled negative memory value
        {"       12.50    ", 12.5},
        {"   +  7", 7},
        {"\t3.5", 3.5},
        {"1.2.3", 1.2},  // a second point ends the number
        {"12x5", 12},
        {"-", 0},
        {"x12", 0},
        {"999999999.999999", 999999999.999999},
        {".5", 0.5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readNumberText(c.text), c.value) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace korvelda
