/*
 * Checks how days are chosen for printing and what text reaches the printer. The list tests call
 * the list's functions on a bare CalendarView or feed keys through showList. The printout tests
 * mark days directly, build the expected text with block() and compare it whole with what the
 * harness's printer received. The last tests take the full path from the main menu, F4 to the list
 * and F10 to the printing, and look at the screen that comes back, including when the printer
 * fails.
 */
#include "calendar/print_calendar.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "calendar/calendar_fixture.hpp"
#include "support/screen_assertions.hpp"

namespace korvelda {
using namespace korvelda::calendar;
namespace {

using testing::enterCalendar;
using testing::Harness;
using testing::monthFile;
using testing::padded;

// The printout of the days marked in the month on view.
void printMarkedDays(App& app) {
    // This returns nothing and takes only the App, which lets the tests hand it to Harness::drive.
    // The days come from view.markedForPrint, so the marks must be set before it is driven.
    printChosenDays({.printer = app.printer,
                     .con = app.con,
                     .report = app.printerReport,
                     .keyQuestion = app.keyQuestion},
                    app.calendar);
}

// The list on a fresh screen for the month on view.
void showList(Harness& h, int month, int year) {
    // Only month and year are set; the selected day stays as it was. Keys have to be queued on the
    // harness before the call, since the loop below reads them at once.
    h.app.calendar.view.selected.month = static_cast<std::int16_t>(month);
    h.app.calendar.view.selected.year = static_cast<std::int16_t>(year);
    h.app.con.clearScreen();
    h.drive([](App& app) {
        openPrintList(app.con, app.calendar.view);
        // The loop ends when readKey has no key to give or when printListKey answers anything but
        // Handled. A key that only beeps must therefore count as handled for the keys after it to
        // be read.
        while (const std::optional<KeyCode> k = app.con.readKey()) {
            if (printListKey(app.con, app.calendar.view, *k) != ToolKey::Handled) break;
        }
    });
}

// The list's cursor goes round the days of the month on view, whatever its length, and
// Enter's mark comes and goes on the day under it alone.
TEST(PrintCalendarList, TheCursorGoesRoundTheMonthsDaysAndEnterTogglesItsDay) {
    // One month for each possible length, with February both in and out of a leap year.
    const struct {
        int month, year, length;
    } months[] = {{2, 1985, 28}, {2, 1988, 29}, {4, 1985, 30}, {12, 1985, 31}};
    for (const auto& m : months) {
        CalendarView view;
        view.selected = {m.year, m.month, 1};
        // The view starts with every day marked and the cursor on day 9, so startPrintList passes
        // only if it resets both.
        view.markedForPrint.fill(true);
        view.printListDay = 9;
        startPrintList(view);
        EXPECT_EQ(view.printListDay, 1);
        EXPECT_EQ(std::count(view.markedForPrint.begin(), view.markedForPrint.end(), true), 0);
        // As many steps as the month has days bring the cursor round: in February 1985 the 28th
        // call of nextListDay goes from day 28 to day 1.
        for (int day = 1; day <= m.length; ++day) {
            ASSERT_EQ(view.printListDay, day) << m.month << "/" << m.year;
            nextListDay(view);
        }
        EXPECT_EQ(view.printListDay, 1) << m.month << "/" << m.year;

        // The last day of the month is the edge case: day n has its mark at index n - 1, so day 28
        // sets element 27.
        view.printListDay = m.length;
        togglePrintMark(view);
        EXPECT_TRUE(view.markedForPrint[static_cast<std::size_t>(m.length - 1)]);
        EXPECT_EQ(std::count(view.markedForPrint.begin(), view.markedForPrint.end(), true), 1);
        togglePrintMark(view);
        EXPECT_EQ(std::count(view.markedForPrint.begin(), view.markedForPrint.end(), true), 0);
    }
}

TEST(PrintCalendarList, ThreeColumnsOfTheMonthsDays) {
    Harness h;
    showList(h, 1, 1985);
    // Days fill three columns of eleven rows, 1-11, 12-22 and 23 to the end. Day d is on row 11 +
    // (d - 1) % 11, and its mark is at screen column 13, 32 or 52.
    EXPECT_EQ(h.row(11), padded("January    1 _     January   12 _      January   23 _", 80));
    EXPECT_EQ(h.row(19), padded("January    9 _     January   20 _      January   31 _", 80));
    EXPECT_EQ(h.row(21), padded("January   11 _     January   22 _", 80));
    EXPECT_EQ(h.row(23), padded("<SPACEBAR> Move Cursor      <RETURN> Select/Erase Date to Print"
                                "     <F10> Quit",
                                80));
    for (int r : {9, 10, 22, 24}) EXPECT_EQ(h.row(r), std::string(80, ' ')) << r;
    // The list opens with the visible cursor on the mark of day 1.
    EXPECT_TRUE(h.app.cs.cursorVisible);
    EXPECT_EQ(h.app.cs.cursorRow, 11);
    EXPECT_EQ(h.app.cs.cursorColumn, 13);
}

TEST(PrintCalendarList, ShorterMonthsEndTheThirdColumnEarlier) {
    struct Case {
        int month, year, lastRow;
        const char* last;
    };
    // The third column starts with day 23 on row 11, so the last day n is on row n - 12: 28 gives
    // 16, 29 gives 17 and 30 gives 18.
    const Case cases[] = {
        {2, 1985, 16, "February  28 _"},
        {2, 1984, 17, "February  29 _"},
        {6, 1985, 18, "June      30 _"},
    };
    for (const Case& c : cases) {
        Harness h;
        showList(h, c.month, c.year);
        EXPECT_EQ(h.text(c.lastRow, 39, 41), padded(c.last, 41)) << c.last;
        EXPECT_EQ(h.text(c.lastRow + 1, 39, 41), std::string(41, ' ')) << c.last;
        // The first nine characters of c.last are the month name with its padding. Day 22 exists
        // in every month, so the second column always ends on row 21.
        EXPECT_EQ(h.text(21, 19, 14), std::string(c.last, 9) + " 22 _");
    }
}

TEST(PrintCalendarList, EnterMarksAndUnmarksSpaceMovesOtherKeysBeep) {
    Harness h;
    // Day 1 marked, 27 spaces run through February 1985 back to day 1, whose mark goes.
    h.keys({key::Enter});
    for (int i = 0; i < 27; ++i) h.keys({key::Space});
    // Enter also moves the cursor on by one day. The first Enter leaves it on day 2, 27 spaces
    // bring it to day 1, and the second Enter clears that mark and moves to day 2. Space then goes
    // to day 3, which the third Enter marks, leaving the cursor on day 4.
    h.keys({key::Enter, key::Space, key::Enter, key::Esc, KeyCode{'x'}, key::F1});
    showList(h, 2, 1985);
    const CalendarView& view = h.app.calendar.view;
    // An unmarked day shows '_' and a marked one the byte 0xFE, so the screen is checked along
    // with the marks in the view.
    EXPECT_EQ(h.text(11, 13, 1), "_");
    EXPECT_EQ(h.text(13, 13, 1), "\xFE");
    EXPECT_FALSE(view.markedForPrint[0]);
    EXPECT_TRUE(view.markedForPrint[2]);
    EXPECT_EQ(std::count(view.markedForPrint.begin(), view.markedForPrint.end(), true), 1);
    // One bell each for Esc, 'x' and F1. Three bells also show that none of them closed the list.
    EXPECT_EQ(h.bells(), 3);
    EXPECT_EQ(h.app.cs.cursorRow, 14);  // on day 4
    EXPECT_EQ(h.app.cs.cursorColumn, 13);
}

TEST(PrintCalendarList, TheCursorRunsDownTheColumns) {
    Harness h;
    for (int i = 0; i < 11; ++i) h.keys({key::Space});
    showList(h, 1, 1985);
    EXPECT_EQ(h.app.cs.cursorRow, 11);  // day 12
    EXPECT_EQ(h.app.cs.cursorColumn, 32);
    // Thirty steps from day 1 reach day 31, the ninth entry of the third column: row 11 + 8 = 19.
    Harness third;
    for (int i = 0; i < 30; ++i) third.keys({key::Space});
    showList(third, 1, 1985);
    EXPECT_EQ(third.app.cs.cursorRow, 19);  // day 31
    EXPECT_EQ(third.app.cs.cursorColumn, 52);
}

// The printed form, written out: headings, then " 8:00 " and 31 text bytes per slot line.
const char* const kLabels[22] = {" 8:00", " 8:30", " 9:00", " 9:30", "10:00", "10:30",
                                 "11:00", "11:30", "12:00", "12:30", " 1:00", " 1:30",
                                 " 2:00", " 2:30", " 3:00", " 3:30", " 4:00", " 4:30",
                                 " 5:00", " 5:30", " 6:00", " 6:30"};
using DayTexts = std::map<int, std::string>;  // slot -> the 31 characters printed

// Builds the expected text of one block, which holds one day or two side by side. A null right
// pointer leaves the right half out altogether, while an empty map prints its labels with blank
// text. The caller passes the whole heading line, both days' headings included.
std::string block(const std::string& headings, const DayTexts& left,
                  const DayTexts* right = nullptr) {
    std::string out = "\r\n" + headings + "\r\n\r\n";
    for (int s = 1; s <= 22; ++s) {
        // A slot missing from the map prints as 31 blanks. The left half is 5 + 1 + 31 = 37
        // characters and the right half adds 4 + 37, so a line with two days has 78.
        out += std::string(kLabels[s - 1]) + " " + padded(left.count(s) ? left.at(s) : "", 31);
        if (right) {
            out += std::string("    ") + kLabels[s - 1] + " " +
                   padded(right->count(s) ? right->at(s) : "", 31);
        }
        out += "\r\n";
    }
    return out + "\r\n\r\n\r\n";
}

std::string printout(const Harness& h) { return h.printer.printed(); }

// January 1985 with appointments on days 1, 9, 10 and 20, marked as given, then printed.
std::string printDays(std::initializer_list<int> days) {
    Harness h;
    // The text of slot 22 on day 1 has 32 characters, one more than is printed. The text on day 20
    // holds bytes outside printable ASCII; its literal is split after \x82 because the 'c' that
    // follows would be read as another hex digit.
    h.dir.write("Jan85apt.dat",
                monthFile({{testing::recordIndex(1, 1), "Dentist"},
                           {testing::recordIndex(1, 22), "0123456789abcdefghijklmnopqrstuV"},
                           {testing::recordIndex(9, 12), "Gym"},
                           {testing::recordIndex(10, 3), "Lunch"},
                           {testing::recordIndex(20, 11),
                            "\x82"
                            "cole\x0A\x1A"}}));
    h.keys({key::Enter});
    EXPECT_EQ(h.run(), -1);  // the main screen, January 1985 loaded
    // The marks are set directly, without the list, so these tests depend only on the printing.
    // Day d has index d - 1, and the order in which the days are given has no effect.
    for (int d : days) h.app.calendar.view.markedForPrint[static_cast<std::size_t>(d - 1)] = true;
    EXPECT_TRUE(h.drive(printMarkedDays));
    return printout(h);
}

// The 'V' that ends the stored text of slot 22 is missing here, as only 31 of its 32 characters
// are printed.
const DayTexts kDay1 = {{1, "Dentist"}, {22, "0123456789abcdefghijklmnopqrstu"}};
const DayTexts kDay9 = {{12, "Gym"}};
const DayTexts kDay10 = {{3, "Lunch"}};
// The line feed and the 0x1A byte are expected on paper exactly as stored, neither replaced nor
// dropped.
const DayTexts kDay20 = {{11,
                          "\x82"
                          "cole\x0A\x1A"}};
const DayTexts kEmpty = {};
// Six blanks put the heading above the slot texts, which follow a five-character label and a
// space. Unlike the heading on the screen, this one has a comma after the weekday.
const std::string kHeading1 = "      Tuesday,January 1,1985";
const std::string kHeading9 = "      Wednesday,January 9,1985";
const std::string kHeading10 = "      Thursday,January 10,1985";
const std::string kHeading20 = "      Sunday,January 20,1985";

TEST(PrintCalendarPrintout, OneDayIsOneBlockWithoutAFormFeed) {
    EXPECT_EQ(printDays({1}), block(kHeading1, kDay1));
}

TEST(PrintCalendarPrintout, TwoDaysStandSideBySide) {
    const std::string expected =
        block(kHeading1 + std::string(20, ' ') + "Wednesday,January 9,1985", kDay1, &kDay9);
    // The days are given as 9 and 1, but the printout runs in calendar order with day 1 on the
    // left.
    EXPECT_EQ(printDays({9, 1}), expected);
    // The 2 is for the line break that opens the block. The left heading takes 28 characters, so
    // 20 blanks bring the right one to column 48.
    EXPECT_EQ(expected.find("Wednesday"), 2u + 48u);
    // A 78-character slot line; the right heading in column 48 whatever the left day.
    EXPECT_NE(expected.find(" 8:00 Dentist" + std::string(24, ' ') + "     8:00 " +
                            std::string(31, ' ') + "\r\n"),
              std::string::npos);
    const std::string twoDigits = printDays({10, 20});
    // The search starts at 2 to pass the opening line break, so the cut-out text is the heading
    // line alone.
    const std::string heading = twoDigits.substr(2, twoDigits.find('\r', 2) - 2);
    EXPECT_EQ(heading, kHeading10 + std::string(18, ' ') + "Sunday,January 20,1985");
    EXPECT_EQ(heading.find("Sunday"), 48u);

    // A year of fewer than four digits moves the right heading no nearer.
    Harness first({1, 1, 1, 9, 0, 0, 0});
    first.keys({key::Enter});
    ASSERT_EQ(first.run(), -1);
    first.app.calendar.view.markedForPrint[0] = first.app.calendar.view.markedForPrint[1] = true;
    ASSERT_TRUE(first.drive(printMarkedDays));
    const std::string year1 = printout(first);
    // The left heading is only 24 characters long here, and 24 blanks still put the right one in
    // column 48.
    EXPECT_EQ(year1.substr(2, year1.find('\r', 2) - 2),
              "      Monday,January 1,1" + std::string(24, ' ') + "Tuesday,January 2,1");
}

TEST(PrintCalendarPrintout, AFormFeedFollowsEverySecondBlock) {
    // Blocks are counted, not days: day 10 alone forms the second block and gets the form feed. A
    // line break separates one block from the next.
    EXPECT_EQ(printDays({1, 9, 10}),
              block(kHeading1 + std::string(20, ' ') + "Wednesday,January 9,1985", kDay1, &kDay9) +
                  "\r\n" + block(kHeading10, kDay10) + "\x0C");
    const std::string four =
        block(kHeading1 + std::string(20, ' ') + "Wednesday,January 9,1985", kDay1, &kDay9) +
        "\r\n" +
        block(kHeading10 + std::string(18, ' ') + "Sunday,January 20,1985", kDay10, &kDay20) +
        "\x0C";
    EXPECT_EQ(printDays({1, 9, 10, 20}), four);
    // The fifth day opens a third block, which has no form feed after it. Day 31 has no
    // appointments, yet as a marked day it prints with its labels and blank texts.
    EXPECT_EQ(printDays({1, 9, 10, 20, 31}),
              four + "\r\n" + block("      Thursday,January 31,1985", kEmpty));
}

TEST(PrintCalendar, F4MarksDaysPrintsThemAndBringsTheMainScreenBack) {
    Harness h;
    h.dir.write("Jan85apt.dat", monthFile({{testing::recordIndex(9, 12), "Gym"}}));
    // Space moves to day 2, and Enter marks it and moves to day 3. Six more spaces reach day 9,
    // Enter marks that too, and F10 prints both.
    h.keys({key::Enter, key::F4, key::Space, key::Enter, key::Space, key::Space, key::Space,
            key::Space, key::Space, key::Space, key::Enter, key::F10});
    EXPECT_EQ(h.run(), -1);
    EXPECT_EQ(printout(h), block("      Wednesday,January 2,1985" + std::string(18, ' ') +
                                     "Wednesday,January 9,1985",
                                 kEmpty, &kDay9));
    EXPECT_EQ(h.app.mode, mode::MainMenu);
    EXPECT_EQ(h.text(23, 1, 13), "<F1> Calendar");
    // Moving through the list changes only the list's own cursor: the main screen still shows
    // January 1, with the bar on its first slot.
    EXPECT_EQ(h.row(9).substr(29, 22), "Tuesday January 1,1985");
    EXPECT_EQ(h.attrRow(11).substr(7, 32), std::string(32, 'R'));
    EXPECT_EQ(h.text(12, 1, 5), " 8:30");
    EXPECT_FALSE(h.app.cs.cursorVisible);
}

TEST(PrintCalendar, OneMarkedDayBringsTheMainScreenBackWithItsBar) {
    Harness h;
    h.dir.write("Jan85apt.dat", monthFile({{testing::recordIndex(1, 2), "Gym"}}));
    h.keys({key::Enter, key::F4, key::Enter, key::F10});
    EXPECT_EQ(h.run(), -1);
    EXPECT_EQ(printout(h), block(kHeading1, {{2, "Gym"}}));
    EXPECT_EQ(h.app.calendar.view.slot, 1);
    // The appointment in slot 2 is on row 12, just below the bar, so both the redrawn text and the
    // bar's place can be checked.
    EXPECT_EQ(h.text(12, 7, 3), "Gym");
    EXPECT_EQ(h.attrRow(11).substr(7, 32), std::string(32, 'R'));
    EXPECT_EQ(h.attrRow(12).substr(7, 32), std::string(32, '.'));
}

TEST(PrintCalendar, AMarkTakenBackLeavesNothingToPrint) {
    Harness h;
    h.keys({key::Enter, key::F4, key::Enter});
    // Enter has already moved the cursor to day 2, so 30 spaces in a month of 31 days bring it
    // back to day 1, where the second Enter removes the mark.
    for (int i = 0; i < 30; ++i) h.keys({key::Space});
    h.keys({key::Enter, key::F10});
    EXPECT_EQ(h.run(), -1);
    EXPECT_EQ(std::count(h.app.calendar.view.markedForPrint.begin(),
                         h.app.calendar.view.markedForPrint.end(), true),
              0);
    EXPECT_FALSE(h.app.calendar.view.markedForPrint[0]);
    // With no day marked, F10 sends no job at all to the printer, not even an empty one.
    EXPECT_TRUE(h.printer.jobs.empty());
    EXPECT_EQ(h.text(23, 1, 13), "<F1> Calendar");
}

TEST(PrintCalendar, APrinterThatCannotBeWrittenIsReportedOnRow8) {
    Harness h;
    h.printer.failWith("Not a directory");
    h.keys({key::Enter, key::F4, key::Enter, key::F10});
    EXPECT_EQ(h.run(), -1);
    // The two blanks at the end belong to the expected text: the message is 34 characters long and
    // 36 are read. The main menu's key line is already back on row 23 while the report stands.
    EXPECT_EQ(h.text(8, 25, 36), "Printer not ready: Not a directory  ");
    EXPECT_EQ(h.bells(), 1);
    EXPECT_EQ(h.text(23, 1, 13), "<F1> Calendar");

    // The next key takes the message away and is not used otherwise.
    Harness next;
    next.printer.failWith("Not a directory");
    // F1 would open the calendar from the main menu. Here it only dismisses the report, so the
    // mode must still be MainMenu.
    next.keys({key::Enter, key::F4, key::Enter, key::F10, key::F1});
    EXPECT_EQ(next.run(), -1);
    EXPECT_EQ(next.text(8, 25, 55), std::string(55, ' '));
    EXPECT_EQ(next.app.mode, mode::MainMenu);
}

// While the report waits for its key the clock is not drawn, stands still, and an alarm due
// meanwhile does not sound; its key takes it away and shows the clock, and the main menu has
// the key after.
TEST(PrintCalendar, ThePrintersReportStandsWithTheClockStillUntilItsKey) {
    Harness h({1985, 1, 1, 9, 0, 0, 0});
    h.printer.failWith("Not a directory");
    // The list is left open for five seconds before F10, so real time is 9:00:05 when the report
    // appears, while the clock on the screen still reads 9:00:00.
    h.keys({key::Enter, key::F4, key::Enter}).idle(5000).keys({key::F10});
    ASSERT_EQ(h.run(), -1);
    EXPECT_EQ(h.text(5, 45, 11), " 9:00:00 AM") << screenDump(h);  // as the list left it
    // Alarm times count minutes from midnight, so this is 9:01. It falls within the two minutes of
    // waiting that follow.
    h.app.clockState.alarm = 9 * 60 + 1;
    // This is a copy of the whole console state, taken to prove that nothing on the screen changes
    // during the wait.
    const ConsoleState atReport = h.app.cs;
    h.idle(120000);
    ASSERT_EQ(testing::resume(h), -1);
    EXPECT_TRUE(testing::sameScreen(h.app.cs, atReport)) << screenDump(h);
    EXPECT_EQ(h.bells(), 1);  // the report's own
    EXPECT_TRUE(h.notifier.messages.empty());

    h.keys({key::F1});
    ASSERT_EQ(testing::resume(h), -1);
    EXPECT_EQ(h.text(8, 25, 36), std::string(36, ' '));
    // The clock catches up in one step: 9:00:00 plus 5 seconds in the list and 120 seconds under
    // the report.
    EXPECT_EQ(h.text(5, 45, 11), " 9:02:05 AM") << screenDump(h);
    EXPECT_EQ(h.app.mode, mode::MainMenu);
    // A second F1 does reach the main menu and opens the calendar, which shows that only the first
    // was used up by the report.
    h.keys({key::F1});
    ASSERT_EQ(testing::resume(h), -1);
    EXPECT_EQ(h.app.mode, mode::Calendar);
}

}  // namespace
}  // namespace korvelda
