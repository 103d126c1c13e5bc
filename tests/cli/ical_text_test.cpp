/*
 * Runs tables of inputs and expected results through the conversions between calendar text and
 * 32-byte slots, and through the rules for times, dates and month file names. Two tests walk a
 * whole range instead: the slots of a day, and the byte values 1 to 255. slotBytes builds the
 * padded form that goes into a conversion, and textOf turns the bytes that come out into a string
 * to compare. The tests share no state, so a new row or test can stand anywhere.
 */
#include "cli/ical_text.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/dates.hpp"

namespace korvelda::cli {
namespace {

// The length comes from the string, not from a closing 0, so a byte 0 inside text reaches the
// slot. Text shorter than 32 bytes leaves spaces behind it, and longer text is cut.
std::array<std::uint8_t, 32> slotBytes(const std::string& text) {
    std::array<std::uint8_t, 32> bytes;
    bytes.fill(' ');
    for (std::size_t k = 0; k < text.size() && k < 32; ++k) {
        bytes[k] = static_cast<std::uint8_t>(text[k]);
    }
    return bytes;
}

std::string textOf(const SlotText& slot) {
    return std::string(slot.bytes.begin(), slot.bytes.end());
}

// Slots are half hours counted from 8:00, so 14:45 gives (14 - 8) * 2 + 1 = 13 for the hour and
// one more for its second half: 14. The pairs 7:59 and 8:00, 18:59 and 19:00 hold both ends of the
// day in place.
TEST(IcsSlots, AStartTakesTheSlotWhoseHalfHourHoldsIt) {
    struct Case {
        int hour, minute;
        std::optional<int> slot;
    };
    const Case cases[] = {
        {0, 0, std::nullopt},
        {7, 59, std::nullopt},
        {8, 0, 1},
        {8, 29, 1},
        {8, 30, 2},
        {12, 0, 9},
        {13, 0, 11},
        {14, 45, 14},
        {18, 30, 22},
        {18, 59, 22},
        {19, 0, std::nullopt},
        {23, 59, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(slotOfTime(c.hour, c.minute), c.slot) << c.hour << ":" << c.minute;
    }
}

// The slot times are those the schedule shows beside the slots (in 12-hour form there).
TEST(IcsSlots, SlotStartsAgreeWithTheScheduleLabels) {
    for (int slot = 1; slot <= kSlotsPerDay; ++slot) {
        // Slot 12 starts at 13:30 and must read " 1:30": hours above 12 lose 12, noon stays 12,
        // and %2d puts a blank before a single digit.
        const int hour = slotStartHour(slot), minute = slotStartMinute(slot);
        char label[32];
        std::snprintf(label, sizeof label, "%2d:%02d", hour > 12 ? hour - 12 : hour, minute);
        EXPECT_STREQ(label, slotLabels[slot - 1]) << "slot " << slot;
        EXPECT_EQ(slotOfTime(hour, minute), slot);
        // 29 minutes after its start is the last minute a slot holds; one more would belong to the
        // next.
        EXPECT_EQ(slotOfTime(hour, minute + 29), slot);
    }
}

TEST(IcsText, SlotTextBecomesASummary) {
    struct Case {
        std::string text;  // the slot's bytes, padded with spaces to 32
        std::string summary;
    };
    // Only blanks at the end go; those in front are part of the text. The strings with a byte 0
    // give their length, since a plain literal would end at the first 0.
    const Case cases[] = {
        {"Dentist", "Dentist"},
        {"   indented", "   indented"},
        {"", ""},
        {"a, b; c\\d", "a, b; c\\d"},
        {"caf\x82 \xC9\xCD\xBB", "caf\u00E9 \u2554\u2550\u2557"},
        {std::string("x\0\0", 3), "x"},          // a byte 0 is a blank, cut at the end
        {std::string("\0x", 2), " x"},           // and a space in front
        {"\x0D\x0A\x07", "\u266A\u25D9\u2022"},  // control bytes as their glyphs
        {"\xFF", "\u00A0"},                      // 255 is no blank
        {"Thirty-two characters, no more.!", "Thirty-two characters, no more.!"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(summaryOfSlotText(slotBytes(c.text)), c.summary) << c.text;
    }
}

// The flags are independent: cut tells of characters past the 32nd, replaced of characters that
// became '?'. A '?' already in the summary, as in "Why?", does not set replaced. A broken UTF-8
// byte costs one '?' and the character after it stays, so "\xC3(" gives "?(".
TEST(IcsText, SummaryBecomesSlotText) {
    struct Case {
        std::string summary;
        std::string text;  // padded with spaces to 32
        bool cut;
        bool replaced;  // a '?' stands for a character the PC set lacks
    };
    const std::string forty = "A summary of forty characters, to be cut";
    const Case cases[] = {
        {"Dentist", "Dentist", false, false},
        {"   indented", "   indented", false, false},
        {"", "", false, false},
        {"Lunch, then; coffee \\ cake", "Lunch, then; coffee \\ cake", false, false},
        {"Why?", "Why?", false, false},
        {"5\u20AC \u4E2D \U0001F389 caf\u00E9 \u00BD", "5? ? ? caf\x82 \xAB", false, true},
        {"one\ntwo\tthree\x1B", "one?two?three?", false, true},
        {"bad \xC3( \xFF", "bad ?( ?", false, true},
        {"Thirty-two characters, no more.!", "Thirty-two characters, no more.!", false, false},
        {"Thirty-three characters, one more", "Thirty-three characters, one mor", true, false},
        {forty, forty.substr(0, 32), true, false},
        {forty + "\u20AC", forty.substr(0, 32), true, true},  // in the part that was cut
    };
    for (const Case& c : cases) {
        const SlotText slot = slotTextOfSummary(c.summary);
        // The expected text must not exceed 32 bytes: the subtraction is unsigned and would wrap
        // to a huge count.
        EXPECT_EQ(textOf(slot), std::string(c.text).append(32 - c.text.size(), ' ')) << c.summary;
        EXPECT_EQ(slot.cut, c.cut) << c.summary;
        EXPECT_EQ(slot.replaced, c.replaced) << c.summary;
    }
    // Characters are counted, not bytes: 32 of two bytes each fit.
    std::string accents;
    // 32 of these are 64 bytes of UTF-8 but 32 bytes in the slot; a limit counted in bytes would
    // cut after the 16th.
    for (int k = 0; k < 32; ++k) accents += "\u00E9";
    EXPECT_EQ(textOf(slotTextOfSummary(accents)), std::string(32, '\x82'));
    EXPECT_FALSE(slotTextOfSummary(accents).cut);
    EXPECT_TRUE(slotTextOfSummary(accents + "\u00E9").cut);
}

// Every byte but 0 comes back from its summary unchanged, wherever it stands in the text.
TEST(IcsText, EveryByteButNulRoundTrips) {
    // 0 is left out because its summary holds a space, which would come back as 32.
    std::vector<std::uint8_t> all;
    for (int b = 1; b < 256; ++b) all.push_back(static_cast<std::uint8_t>(b));
    // Eight blocks cover the 255 values, the last with 31 of them and one space of padding. The
    // first block ends in byte 32, a blank that the summary drops and the padding restores.
    for (std::size_t start = 0; start < all.size(); start += 32) {
        std::array<std::uint8_t, 32> text;
        text.fill(' ');
        for (std::size_t k = 0; k < 32 && start + k < all.size(); ++k) text[k] = all[start + k];
        const SlotText back = slotTextOfSummary(summaryOfSlotText(text));
        EXPECT_EQ(back.bytes, text) << "bytes from " << start + 1;
        EXPECT_FALSE(back.cut);
    }
}

// A control character that decodes properly gives one '?', even from two bytes (C2 9B), while
// malformed UTF-8 gives one for each byte. What follows an escape byte stays as plain text, which
// without that byte no longer steers a terminal.
TEST(IcsText, PrintableTextHasNoControlsAndNoBrokenUtf8) {
    struct Case {
        std::string in, out;
    };
    // The literals before "31m" are split because a hex escape takes all the hex digits that
    // follow it.
    const Case cases[] = {
        {"plain", "plain"},
        {"caf\u00E9 \u4E2D \U0001F389", "caf\u00E9 \u4E2D \U0001F389"},
        {"\x1B[2Jbell\x07", "?[2Jbell?"},
        {"\xC2\x9B"
         "31m",
         "?31m"},  // C1 CSI
        {"\x9B"
         "31m",
         "?31m"},            // a lone C1 byte is no UTF-8
        {"\xC0\xAF", "??"},  // overlong
        {"\xE2\x82", "??"},  // cut short
        {"\x7F", "?"},
    };
    for (const Case& c : cases) EXPECT_EQ(printableText(c.in), c.out) << c.in;
}

// February 29 needs the full Gregorian rule: 1900 is no leap year, 2000 is. Second 60 passes, as a
// leap second, but 61 does not, and 24:00 is no time of day.
TEST(IcsText, DatesAndTimesThatTheCalendarHas) {
    struct Case {
        CivilTime t;
        bool valid;
    };
    const Case cases[] = {
        {{2026, 1, 31, 0, 0, 0}, true},   {{2026, 2, 29, 9, 0, 0}, false},
        {{2024, 2, 29, 9, 0, 0}, true},   {{1900, 2, 29, 9, 0, 0}, false},
        {{2000, 2, 29, 9, 0, 0}, true},   {{2026, 4, 31, 9, 0, 0}, false},
        {{2026, 13, 1, 9, 0, 0}, false},  {{2026, 0, 1, 9, 0, 0}, false},
        {{2026, 1, 0, 9, 0, 0}, false},   {{5496, 52, 73, 8, 0, 0}, false},
        {{2026, 1, 1, 23, 59, 60}, true}, {{2026, 1, 1, 24, 0, 0}, false},
        {{2026, 1, 1, 9, 60, 0}, false},  {{2026, 1, 1, 9, 0, 61}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isValidCivilTime(c.t), c.valid) << formatCivilTime(c.t) << ":" << c.t.second;
    }
}

// A year has one spelling: two digits for 1900 to 1999, four for the others from 1 to 9999. So
// "Jan1985apt.dat" is refused although its year is clear, and no month can have two names that
// differ in more than case. The whole name must match, which keeps out a backup ending in "~".
TEST(IcsMonths, MonthFileNamesAsTheOrganiserGivesThemWhateverTheCase) {
    struct Case {
        const char* name;
        std::optional<MonthOfYear> month;
    };
    const Case cases[] = {
        {"Jan85apt.dat", MonthOfYear{1985, 1}},
        {"JAN85APT.DAT", MonthOfYear{1985, 1}},
        {"dec99Apt.Dat", MonthOfYear{1999, 12}},
        {"Jan00apt.dat", MonthOfYear{1900, 1}},
        {"Dec2026apt.dat", MonthOfYear{2026, 12}},
        {"Jan2000apt.dat", MonthOfYear{2000, 1}},
        {"Jan0001apt.dat", MonthOfYear{1, 1}},
        {"Dec9999apt.dat", MonthOfYear{9999, 12}},
        {"Jan1985apt.dat", std::nullopt},  // the 1900s have two digits
        {"Jan0000apt.dat", std::nullopt},
        {"Foo85apt.dat", std::nullopt},
        {"Jan8Xapt.dat", std::nullopt},
        {"Jan85apt.da", std::nullopt},
        {"Jan85apt.dat~", std::nullopt},
        {"January85apt.dat", std::nullopt},
        {"Jan-5apt.dat", std::nullopt},
        {"notepad.dat", std::nullopt},
        {"Jan985apt.dat", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(monthOfFileName(c.name), c.month) << c.name;
}

}  // namespace
}  // namespace korvelda::cli
