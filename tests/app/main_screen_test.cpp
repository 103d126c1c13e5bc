// The main screen as start-up builds it from the month file of today, and the quit.
#include <gtest/gtest.h>

#include "core/month.hpp"
#include "support/harness.hpp"
#include "support/records.hpp"
#include "support/screen_text.hpp"

namespace korvelda {
namespace {

using testing::cp437;
using testing::Harness;
using testing::placed;
using testing::record;
using testing::records;

// Day 1 fills both ends of the left half (slots 1 and 11) and the top of the right half (slot 12).
// The record of day 3 sits in slot 2, so it would show up beside 8:30 if the days were mixed up.
const std::vector<std::uint8_t> kJanuary = records({
    record(testing::recordIndex(1, 1), "New year's walk"),
    record(testing::recordIndex(1, 12), "Call the Brandts"),
    record(testing::recordIndex(1, 11), "Lunch at Oriel's"),
    record(testing::recordIndex(3, 2), "Not today"),
});

TEST(MainScreen, StartUpShowsTodaysMonthAndItsAppointments) {
    Harness h({1985, 1, 1, 9, 0, 0, 0});
    h.dir.write("Jan85apt.dat", kJanuary);
    h.keys({' '});  // leaves the title screen
    // -1 means the keys ran out with the program still running; a quit gives 0, as in the next
    // test.
    ASSERT_EQ(h.run(), -1);

    const char* const grid[] = {"╔══╤══╤══╤══╤══╤══╤══╗", "║ S│ M│ T│ W│ T│ F│ S║",
                                "║  │  │ 1│ 2│ 3│ 4│ 5║", "║ 6│ 7│ 8│ 9│10│11│12║",
                                "║13│14│15│16│17│18│19║", "║20│21│22│23│24│25│26║",
                                "║27│28│29│30│31│  │  ║", "╚══╧══╧══╧══╧══╧══╧══╝"};
    // Seven two-digit cells and eight borders make the 22 columns; cp437 turns each box character
    // into the single byte the screen holds.
    for (int r = 0; r < 8; ++r) EXPECT_EQ(h.text(r, 0, 22), cp437(grid[r])) << r;
    // Tuesday is the third cell: border 0, Sunday 1-2, Monday 4-5, so its two digits are at
    // columns 7 and 8.
    EXPECT_EQ(h.attrRow(2).substr(0, 22),
              "......."
              "RR"
              ".............");  // the 1st marked
    EXPECT_EQ(h.text(3, 41, 21), placed({{7, "Tuesday"}}, 21));
    EXPECT_EQ(h.text(4, 41, 21), placed({{3, "January 1,1985 "}}, 21));
    EXPECT_EQ(h.row(9), placed({{29, "Tuesday January 1,1985 "}}));
    EXPECT_EQ(h.text(10, 0, 2), cp437("╔═"));
    // Each row pairs a slot with the one eleven later: 8:00 with 1:30 here, 1:00 with 6:30 on row
    // 21.
    EXPECT_EQ(
        h.row(11),
        placed({{1, " 8:00"}, {7, "New year's walk"}, {40, " 1:30"}, {46, "Call the Brandts"}}));
    EXPECT_EQ(h.row(12), placed({{1, " 8:30"}, {40, " 2:00"}}));  // day 3's slot is not shown
    EXPECT_EQ(h.row(21), placed({{1, " 1:00"}, {7, "Lunch at Oriel's"}, {40, " 6:30"}}));
    std::string barred(80, '.');
    // The bar covers only the 32 text cells of slot 1, columns 7 to 38, not its time or the right
    // half.
    barred.replace(7, 32, 32, 'R');
    EXPECT_EQ(h.attrRow(11), barred);
    EXPECT_EQ(h.attrRow(21), std::string(80, '.'));
    EXPECT_EQ(h.text(23, 1, 13), "<F1> Calendar");
}

TEST(MainScreen, QuitWithoutChangesWritesNoMonthFile) {
    struct Case {
        const char* what;
        bool withFile;
    };
    for (const Case& c : {Case{"a month with a file", true}, Case{"a month without one", false}}) {
        Harness h({1985, 1, 1, 9, 0, 0, 0});
        if (c.withFile) h.dir.write("Jan85apt.dat", kJanuary);
        h.keys({' ', key::F10});
        EXPECT_EQ(h.run(), 0) << c.what;
        // A month that had no file must still have none after the quit.
        EXPECT_EQ(h.dir.exists("Jan85apt.dat"), c.withFile) << c.what;
        if (c.withFile) {
            EXPECT_EQ(h.dir.read("Jan85apt.dat"), kJanuary);
        }
    }
}

}  // namespace
}  // namespace korvelda
