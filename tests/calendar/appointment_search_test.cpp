/*
 * Drives the calendar's text search, from F5 through the typed text to the Y/N question at each
 * hit, and checks where it stops, what blinks and what it leaves behind. The tests write month
 * files where records matter, open the calendar, feed keys and read the screen once these run out.
 * hitsOf replays the session with one more Y each time and collects a Hit at each stop, using
 * askingToContinue to tell a stop from the end of the search.
 */
#include "calendar/appointment_search.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calendar/calendar_fixture.hpp"
#include "core/dates.hpp"

namespace korvelda {
using namespace korvelda::calendar;
namespace {

using testing::enterCalendar;
using testing::Harness;
using testing::monthFile;
using testing::padded;

using Records = std::vector<std::pair<int, std::string>>;

// One stop of the search: the day on view and the run of blinking cells (none for an empty
// search text).
struct Hit {
    int day, row, column, length;
    bool operator==(const Hit&) const = default;
};

// googletest prints a Hit through this operator when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Hit& h) {
    return os << "{day " << h.day << ", " << h.row << ", " << h.column << ", " << h.length << "}";
}

bool askingToContinue(const Harness& h) { return h.text(8, 25, 24) == "Continue search ? (Y/N) "; }

// The length runs from the first B of a row to its last, and a later row with a B replaces an
// earlier one, so this relies on one unbroken blinking run on the screen.
Hit blinking(const Harness& h) {
    Hit hit{h.app.calendar.view.selected.day, 0, 0, 0};
    for (int r = 0; r < 25; ++r) {
        const std::string attrs = h.attrRow(r);
        const auto first = attrs.find('B');
        if (first == std::string::npos) continue;
        hit.row = r;
        hit.column = static_cast<int>(first);
        hit.length = static_cast<int>(attrs.find_last_of('B') - first + 1);
    }
    return hit;
}

// Every stop of a search for text in the month of records (January 1985), found by
// answering Y to all but the last question.
std::vector<Hit> hitsOf(const Records& records, const std::string& text) {
    std::vector<Hit> hits;
    // The 80 runs are a cap and must stay above the largest number of stops expected, 64 for the
    // empty text; past it the list would be cut short with no failure here.
    for (int yes = 0; yes < 80; ++yes) {
        Harness h;
        h.dir.write("Jan85apt.dat", monthFile(records));
        enterCalendar(h).keys({key::F5}).type(text + "\r");
        for (int i = 0; i < yes; ++i) h.type("Y");
        EXPECT_EQ(h.run(), -1);
        // A Y at the last hit ends the search and takes the question away, which closes the list.
        if (!askingToContinue(h)) break;
        hits.push_back(blinking(h));
    }
    return hits;
}

// Slot 1 is on row 11 and the left texts start in column 7. Slot 14 is on row 13 in the right
// half, whose texts start in 46: DENTIST is 8 characters into its text, so it blinks from 54.
TEST(Search, FindsTheTextWhateverItsCase) {
    const Records month = {{testing::recordIndex(3, 2), "Dentist"},
                           {testing::recordIndex(5, 14), "See the DENTIST"},
                           {testing::recordIndex(5, 15), "dentures"},
                           {testing::recordIndex(9, 1), "Gym"}};
    EXPECT_EQ(hitsOf(month, "dent"),
              (std::vector<Hit>{{3, 12, 7, 4}, {5, 13, 54, 4}, {5, 14, 46, 4}}));
    EXPECT_EQ(hitsOf(month, "DENTI"), (std::vector<Hit>{{3, 12, 7, 5}, {5, 13, 54, 5}}));
    EXPECT_TRUE(hitsOf(month, "dentist!").empty());
}

// '[' and '{' are 0x5B and 0x7B, as far apart as 'A' and 'a', so folding case by that one bit for
// every byte would make them match.
TEST(Search, BytesOutsideAToZMatchOnlyThemselves) {
    // 130 is e acute, 144 E acute in code page 437.
    const Records month = {{1,
                            "\x82"
                            "cole"},
                           {2,
                            "\x90"
                            "COLE"},
                           {3, "Ecole"},
                           {4, "[x]"}};
    // The literal is split because c is a hex digit and would be read as part of the escape.
    EXPECT_EQ(hitsOf(month,
                     "\x82"
                     "cole"),
              (std::vector<Hit>{{1, 11, 7, 5}}));
    EXPECT_EQ(hitsOf(month, "ecole"), (std::vector<Hit>{{1, 13, 7, 5}}));
    // '[' and '{' differ as bytes, as do ']' and '}'.
    EXPECT_TRUE(hitsOf(month, "{x}").empty());
    EXPECT_EQ(hitsOf(month, "[X]"), (std::vector<Hit>{{1, 14, 7, 3}}));
}

// The search goes on one character after the start of a hit, not after its end.
TEST(Search, OverlappingHitsInOneSlotAreEachShown) {
    EXPECT_EQ(hitsOf({{1, "aaa"}}, "aa"), (std::vector<Hit>{{1, 11, 7, 2}, {1, 11, 8, 2}}));
}

// The Q is at offset 31, the last of the slot's 32. Neither "Q" there nor ".Q" at offset 30 is
// found, while the full 32 characters match from offset 0.
TEST(Search, TheLastCharacterTakesPartOnlyInA32CharacterSearch) {
    const std::string text = std::string(31, '.') + "Q";
    EXPECT_TRUE(hitsOf({{1, text}}, "Q").empty());
    EXPECT_TRUE(hitsOf({{1, text}}, ".Q").empty());
    EXPECT_EQ(hitsOf({{1, text}}, text), (std::vector<Hit>{{1, 11, 7, 32}}));
}

// Two records with 32 positions each give the 64 stops. The empty slots of day 1 give none, since
// the first stop is on day 2.
TEST(Search, AnEmptyTextStopsAtEveryPosition) {
    const auto hits =
        hitsOf({{testing::recordIndex(2, 1), "Gym"}, {testing::recordIndex(4, 3), "Dentist"}}, "");
    ASSERT_EQ(hits.size(), 64u);
    EXPECT_EQ(hits.front(), (Hit{2, 0, 0, 0}));
    EXPECT_EQ(hits.back(), (Hit{4, 0, 0, 0}));
}

TEST(Search, AHitBlinksAndTheDayIsShownWithoutABar) {
    Harness h;
    h.dir.write("Jan85apt.dat", monthFile({{testing::recordIndex(3, 2), "My dentist"},
                                           {testing::recordIndex(3, 1), "Gym"}}));
    enterCalendar(h).keys({key::F5}).type("dent\r");
    EXPECT_EQ(h.run(), -1);
    EXPECT_EQ(h.app.calendar.view.selected.day, 3);
    EXPECT_EQ(h.row(9).substr(28, 24), "Thursday January 3,1985 ");
    EXPECT_EQ(h.text(12, 7, 10), "My dentist");
    EXPECT_EQ(h.attrRow(12).substr(7, 32), "...BBBB" + std::string(25, '.'));
    EXPECT_EQ(h.attrRow(11).substr(7, 32), std::string(32, '.'));
    // The grid has three columns to a weekday, with Sunday in column 1: Thursday the 3rd is in 13
    // and Tuesday the 1st in 7.
    EXPECT_EQ(h.attrRow(2).substr(13, 2), "RR");  // the 3rd is marked on the grid
    EXPECT_EQ(h.attrRow(2).substr(7, 2), "..");
    EXPECT_TRUE(h.app.cs.cursorVisible);
    // The question starts in column 25 and is 24 characters long with its last blank, so the
    // cursor waits in 49.
    EXPECT_EQ(h.app.cs.cursorColumn, 49);
}

// x, Enter, F1 and Esc all leave the question open. Esc gives up the search only while its text is
// being typed.
TEST(Search, KeysOtherThanYAndNAskAgain) {
    Harness h;
    h.dir.write("Jan85apt.dat", monthFile({{testing::recordIndex(3, 2), "My dentist"}}));
    enterCalendar(h).keys({key::F5}).type("dent\rx\r").keys({key::F1, key::Esc});
    EXPECT_EQ(h.run(), -1);
    EXPECT_TRUE(askingToContinue(h));
    EXPECT_EQ(h.attrRow(12).substr(7, 32), "...BBBB" + std::string(25, '.'));
    EXPECT_EQ(h.app.calendar.view.selected.month, 1);
}

TEST(Search, AfterTheSearchTheDayBeforeIsBackWithTheBarOnSlot1) {
    const Records month = {{testing::recordIndex(1, 5), "Dentist"},
                           {testing::recordIndex(3, 2), "dentist"},
                           {testing::recordIndex(9, 2), "Dentures"}};
    // Four ways out: N at the first hit, N at the second, Y at all three so that the search runs
    // out, and Esc in place of Enter after the text.
    for (const char* answers : {"N", "YN", "YYY", ""}) {
        Harness h({1985, 1, 20, 9, 0, 0, 0});
        h.dir.write("Jan85apt.dat", monthFile(month));
        // Left goes from the 20th to the 19th, so the day to come back to is neither the clock's
        // day nor the day of a hit.
        enterCalendar(h).keys({key::Left, key::Space, key::Space, key::F5});
        h.type(*answers ? "dent\r" : "dent\x1b").type(answers);
        EXPECT_EQ(h.run(), -1);
        const CalendarView& view = h.app.calendar.view;
        EXPECT_EQ(view.selected.day, 19) << answers;
        EXPECT_EQ(view.slot, 1) << answers;
        EXPECT_EQ(view.selected.month, 1);
        EXPECT_EQ(view.selected.year, 1985);
        EXPECT_EQ(std::count(view.markedForPrint.begin(), view.markedForPrint.end(), true), 0);
        EXPECT_EQ(h.row(9).substr(28, 25), "Saturday January 19,1985 ");
        EXPECT_EQ(h.text(8, 25, 55), std::string(55, ' ')) << answers;
        EXPECT_EQ(h.attrRow(11).substr(7, 32), std::string(32, 'R')) << answers;
        EXPECT_EQ(h.attrRow(13).substr(7, 32), std::string(32, '.')) << answers;
        for (int r = 0; r < 25; ++r) EXPECT_EQ(h.attrRow(r).find('B'), std::string::npos);
        EXPECT_EQ(h.attrRow(4).substr(19, 2), "RR");  // the 19th on the grid
        // The 19th has no record, so a blank slot 1 shows that no hit's text is left on view.
        EXPECT_EQ(h.text(11, 7, 32), padded("", 32));
        EXPECT_FALSE(h.app.cs.cursorVisible);
        EXPECT_TRUE(h.terminal.scriptEmpty()) << answers;
    }
}

// Backspace takes the b and Left the c, which leaves the a in column 37 and the cursor in 38. On
// an empty text Backspace does nothing and does not beep.
TEST(Search, TheSearchTextIsEchoedAndErasedWithBackspaceAndLeft) {
    Harness h;
    enterCalendar(h).keys({key::F5}).type("ab\bc").keys({key::Left});
    EXPECT_EQ(h.run(), -1);
    EXPECT_EQ(h.text(8, 25, 14), "Search for: a ");
    EXPECT_EQ(h.app.cs.cursorColumn, 38);
    EXPECT_TRUE(h.app.cs.cursorVisible);

    Harness empty;
    enterCalendar(empty).keys({key::F5}).type("a").keys({key::Left, key::Backspace});
    EXPECT_EQ(empty.run(), -1);
    EXPECT_EQ(empty.text(8, 25, 14), "Search for:   ");
    EXPECT_EQ(empty.app.cs.cursorColumn, 37);
    EXPECT_EQ(empty.bells(), 0);
}

// The text starts in column 37, so 32 characters fill it up to 68 and the cursor stands in 69. The
// r and the s are each dropped with a beep.
TEST(Search, TheSearchTextRefusesA33rdCharacter) {
    const std::string text(32, 'q');
    {
        Harness h;
        enterCalendar(h).keys({key::F5}).type(text + "rs");
        EXPECT_EQ(h.run(), -1);
        EXPECT_EQ(h.text(8, 37, 33), text + " ");
        EXPECT_EQ(h.bells(), 2);
        EXPECT_EQ(h.app.cs.cursorColumn, 69);
    }
    // The refused r must leave the text whole: the 32 q still match the slot's 32 Q.
    Harness h;
    h.dir.write("Jan85apt.dat", monthFile({{1, std::string(32, 'Q')}}));
    enterCalendar(h).keys({key::F5}).type(text + "r\r");
    EXPECT_EQ(h.run(), -1);
    EXPECT_TRUE(askingToContinue(h));
    EXPECT_EQ(h.attrRow(11).substr(7, 32), std::string(32, 'B'));
}

// Records of days the month does not have (a 31st of April, a 29th of February 1985) stay
// in the file, but the search never stops on them: no heading, no mark on the grid.
TEST(Search, DaysPastTheMonthsEndAreSkippedAndKeptInTheFile) {
    struct Case {
        int year, month;
        const char* file;
        std::vector<int> stops;
    };
    const Case cases[] = {
        {1985, 4, "Apr85apt.dat", {28, 29, 30}},
        {1985, 2, "Feb85apt.dat", {28}},
        {1984, 2, "Feb84apt.dat", {28, 29}},
    };
    for (const Case& c : cases) {
        // The three months get the same four records, so only the month's length decides the
        // stops: 30 days in April 1985, 28 in February 1985 and 29 in February 1984.
        const auto file = monthFile({{testing::recordIndex(28, 1), "Dentist"},
                                     {testing::recordIndex(29, 1), "Dentist"},
                                     {testing::recordIndex(30, 1), "Dentist"},
                                     {testing::recordIndex(31, 22), "Dentist"}});
        const int length = daysInMonth(c.month, c.year);
        std::vector<int> stops;
        // Three stops at most and one run that finds the end make four, so five runs are enough.
        for (int yes = 0; yes < 5; ++yes) {
            Harness h({c.year, c.month, 1, 9, 0, 0, 0});
            h.dir.write(c.file, file);
            enterCalendar(h).keys({key::F5}).type("dent\r");
            for (int i = 0; i < yes; ++i) h.type("Y");
            ASSERT_EQ(h.run(), -1);
            if (!askingToContinue(h)) break;
            stops.push_back(h.app.calendar.view.selected.day);
            // The heading and the grid show that day of the month, and no day after its end.
            EXPECT_NE(h.row(9).find(std::string(monthNames[c.month - 1]) + " " +
                                    std::to_string(h.app.calendar.view.selected.day) + ","),
                      std::string::npos);
            for (int d = length + 1; d <= 31; ++d) {
                for (int r = 2; r <= 8; ++r) {
                    EXPECT_EQ(h.text(r, 0, 22).find(std::to_string(d)), std::string::npos)
                        << c.file << " day " << d;
                }
            }
        }
        EXPECT_EQ(stops, c.stops) << c.file;

        // After the search an edit saves the month with every record it had.
        Harness h({c.year, c.month, 1, 9, 0, 0, 0});
        h.dir.write(c.file, file);
        // Day 1 has no record, so Del takes no text away and the file must come back byte for
        // byte, with the records past the month's end.
        enterCalendar(h).keys({key::F5}).type("dent\x1b").keys({key::Del, key::F2});
        ASSERT_EQ(h.run(), -1);
        EXPECT_EQ(h.dir.read(c.file), file) << c.file;
    }
}

}  // namespace
}  // namespace korvelda
