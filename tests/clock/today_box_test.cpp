/*
 * Runs the clock and the TODAY box on a harness whose time starts at a chosen moment, then reads
 * the screen cells back and compares them byte for byte. Rows and columns count from 0, and frame
 * characters are code page bytes, hence the numbers and hex escapes. The start-up sequence has to
 * run first; except in the long-clock test the screen is then cleared, so that nothing start-up
 * drew can satisfy or spoil a check.
 */
#include "clock/today_box.hpp"

#include <gtest/gtest.h>

#include "app/main_loop.hpp"
#include "clock_fixture.hpp"
#include "support/screen_text.hpp"

namespace korvelda {
using namespace korvelda::clock;
namespace {

using testing::Harness;
using testing::placed;

TEST(Clock, TwelveHourFormOnRowFive) {
    struct Case {
        int hour, minute, second;
        const char* shown;
    };
    // The hour is padded with a space to two places, so each text is 11 characters wide. Hour 0
    // becomes 12 AM, hour 12 stays 12 but turns to PM, and hour 13 becomes " 1".
    const Case cases[] = {
        {0, 30, 15, "12:30:15 AM"},  {9, 5, 7, " 9:05:07 AM"},  {10, 0, 0, "10:00:00 AM"},
        {11, 59, 59, "11:59:59 AM"}, {12, 0, 0, "12:00:00 PM"}, {13, 0, 0, " 1:00:00 PM"},
        {21, 10, 0, " 9:10:00 PM"},  {22, 0, 1, "10:00:01 PM"}, {23, 59, 59, "11:59:59 PM"},
    };
    for (const Case& c : cases) {
        Harness h({1985, 1, 1, c.hour, c.minute, c.second, 0});
        testing::startedLikeTheProgram(h);
        h.app.con.clearScreen();  // row 5 holds nothing but what showClock writes
        showClock(h.app.con);
        EXPECT_EQ(h.text(5, 45, 11), c.shown) << c.hour << ":" << c.minute;
        // The clock takes columns 45-55; the 5 cells before it and the 24 after it, 29 in all,
        // must still be blank.
        EXPECT_EQ(h.text(5, 40, 5) + h.text(5, 56, 24), std::string(29, ' '));
    }
}

TEST(Clock, LongFormOnRowEightOnceThenTheShortClockAgain) {
    Harness h({1985, 1, 1, 0, 30, 15, 0});
    testing::startedLikeTheProgram(h);
    showClock(h.app.con);
    h.app.con.setCursor(8, 0);
    // The filler shows which cells the long form touches: 25 x's survive on the left, the text
    // takes 21 cells, and the remaining 34 are blanked, which makes 80.
    h.app.con.write(std::string(80, 'x'));
    h.clock.advance(60000);

    showLongClock(h.app.con);
    EXPECT_EQ(h.row(8), std::string(25, 'x') + "It is now 12:31:15 AM" + std::string(34, ' '));
    EXPECT_EQ(h.text(5, 45, 11), "12:30:15 AM");  // row 5 keeps the time shown before

    showClock(h.app.con);
    EXPECT_EQ(h.text(5, 45, 11), "12:31:15 AM");
}

TEST(TodayBox, FrameAtColumnsFortyToSixtyTwo) {
    Harness h({1985, 1, 1, 9, 0, 0, 0});
    testing::startedLikeTheProgram(h);
    h.app.con.clearScreen();  // nothing of the main screen start-up drew
    drawTodayBox(h.app.con, h.app.clockState.today);
    const std::string inside(21, ' ');
    // The codes are passed as int because values above 127 do not fit a signed char; the casts
    // keep the byte pattern. Each line is 1 + 21 + 1 = 23 cells, columns 40-62.
    auto line = [](int left, int fill, int right) {
        return std::string(1, static_cast<char>(left)) + std::string(21, static_cast<char>(fill)) +
               std::string(1, static_cast<char>(right));
    };
    EXPECT_EQ(h.text(0, 40, 23), line(201, 205, 187));
    EXPECT_EQ(h.text(1, 40, 23), "\xBA        TODAY        \xBA");
    EXPECT_EQ(h.text(2, 40, 23), line(199, 196, 182));
    EXPECT_EQ(h.text(6, 40, 23), line(200, 205, 188));
    // Columns 39 and 63 are the neighbours of the frame, so a box drawn one cell too wide on
    // either side fails here.
    for (int r = 0; r <= 6; ++r) {
        EXPECT_EQ(h.text(r, 39, 1), " ") << r;
        EXPECT_EQ(h.text(r, 63, 1), " ") << r;
        EXPECT_EQ(h.attrRow(r).substr(40, 23), std::string(23, '.')) << r;
    }
}

TEST(TodayBox, OneCallRebuildsTheDateLinesTheClockAndTheLowerScreen) {
    Harness h({1985, 1, 1, 13, 0, 0, 0});
    testing::startedLikeTheProgram(h);
    h.app.con.clearScreen();  // nothing of the main screen start-up drew
    // The selected day differs from today, so the box (Tuesday the 1st) and the heading (Saturday
    // the 5th) cannot be mistaken for each other.
    h.app.calendar.view.selected.day = 5;
    app::showMainScreen(h.app, app::MainScreenLegend::MainMenu);
    EXPECT_EQ(h.text(3, 40, 23), "\xBA       Tuesday       \xBA");
    EXPECT_EQ(h.text(4, 40, 23), "\xBA   January 1,1985    \xBA");
    EXPECT_EQ(h.text(5, 40, 23), "\xBA     1:00:00 PM      \xBA");
    EXPECT_EQ(h.text(9, 28, 23), "Saturday January 5,1985");
    EXPECT_EQ(h.text(10, 0, 2), "\xC9\xCD");
    EXPECT_EQ(h.text(11, 1, 5), " 8:00");
    EXPECT_EQ(h.text(21, 40, 5), " 6:30");
}

TEST(TodayBox, TodayDateLinesAreCentredInTheBox) {
    struct Case {
        int day, month, year;
        int weekdayColumn;
        const char* weekday;
        int dateColumn;
        const char* date;
    };
    // Each column is 51, the middle of the box, less half the text's length rounded down, not
    // counting the date's trailing space. Wednesday has 9 letters, so it starts at 51 - 4 = 47.
    const Case cases[] = {
        {1, 1, 1985, 48, "Tuesday", 44, "January 1,1985 "},
        {25, 9, 1985, 47, "Wednesday", 43, "September 25,1985 "},
        {6, 5, 1985, 48, "Monday", 46, "May 6,1985 "},
        {1, 1, 1, 48, "Monday", 46, "January 1,1 "},
        {31, 12, 9999, 48, "Friday", 43, "December 31,9999 "},
    };
    for (const Case& c : cases) {
        Harness h({c.year, c.month, c.day, 9, 0, 0, 0});
        testing::startedLikeTheProgram(h);
        h.app.calendar.view.selected.day = 2;  // the heading is the selected date's, not today's
        h.app.con.clearScreen();
        for (int r = 3; r <= 5; ++r) {
            h.app.con.setCursor(r, 40);
            h.app.con.write(std::string(23, 'x'));
        }
        showTodayDate(h.app.con, h.app.clockState.today);
        // Rows 3-5 are blanked inside the box, columns 41-60.
        EXPECT_EQ(h.text(3, 40, 23), "x" + placed({{c.weekdayColumn - 41, c.weekday}}, 20) + "xx");
        EXPECT_EQ(h.text(4, 40, 23), "x" + placed({{c.dateColumn - 41, c.date}}, 20) + "xx");
        // Row 5 holds the clock that the chain wrote from column 45.
        EXPECT_EQ(h.text(5, 40, 23), "x" + placed({{45 - 41, " 9:00:00 AM"}}, 20) + "xx");
        EXPECT_EQ(h.row(9), std::string(80, ' '));  // the box's painter keeps to the box

        // The main screen beside it: the heading is the selected day's.
        app::showMainScreen(h.app, app::MainScreenLegend::MainMenu);
        // Column 61, left as an x by showTodayDate alone, is blank once the whole screen is drawn,
        // so 21 cells are compared here instead of 20.
        EXPECT_EQ(h.text(4, 40, 23).substr(1, 21), placed({{c.dateColumn - 41, c.date}}, 21));
        EXPECT_NE(h.row(9).find(std::string(weekdayNames[weekdayOf(2, c.month, c.year)]) + " "),
                  std::string::npos);
        EXPECT_NE(h.row(9).find(" 2,"), std::string::npos);
    }
}

}  // namespace
}  // namespace korvelda
