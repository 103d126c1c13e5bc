/*
 * Draws one day's appointments through the panel functions onto the harness's cell screen, then
 * reads the cells back as text and as attributes. The fixture leaves a loaded month, a cleared
 * screen and the time labels; refreshSchedulePanel then fills in the texts, and
 * highlightCurrentSlot moves the bar. Both work from the same calendar view, so the tests steer
 * them by changing its slot, days and stale flag between calls. The labels have to be drawn first,
 * because the expected rows contain them.
 */
#include "calendar/schedule_panel.hpp"

#include <gtest/gtest.h>

#include <array>

#include "calendar/calendar_mode.hpp"
#include "calendar/month_file.hpp"
#include "calendar/month_view.hpp"
#include "core/dates.hpp"
#include "support/harness.hpp"
#include "support/records.hpp"
#include "support/screen_text.hpp"

namespace korvelda {
using namespace korvelda::calendar;
namespace {

using testing::Harness;
using testing::placed;
using testing::record;
using testing::records;

constexpr char kThirtyTwo[] = "Quarterly review, room 4B, slide";  // exactly 32 characters
// The array size includes the terminating zero, so 33 bytes stand for 32 characters, the full
// width of a text column.
static_assert(sizeof kThirtyTwo == 33);

// January 1985: day 1 holds slots 1, 3, 11 (with a 13 inside its text), 12 and 22; day 2
// holds slot 5; day 4 holds nothing.
std::vector<std::uint8_t> januaryFile() {
    // Slot 22 is listed before slot 3, so the list order differs from the slot order on the
    // screen.
    return records(
        {record(testing::recordIndex(1, 1), "Dentist Dr. Brand"),
         record(testing::recordIndex(1, 22), kThirtyTwo),
         record(testing::recordIndex(1, 3), "Call Mira"),
         record(testing::recordIndex(1, 11), std::string("Team lunch") + '\r' + "(hidden)"),
         record(testing::recordIndex(1, 12), "Budget"),
         record(testing::recordIndex(2, 5), "Day two")});
}

struct SchedulePanel : ::testing::Test {
    Harness h;
    // One test also calls this by hand to start each of its cases afresh, so every view field that
    // the tests depend on has to be set here.
    void SetUp() override {
        h.dir.write("Jan85apt.dat", januaryFile());
        CalendarView& view = h.app.calendar.view;
        view.selected.day = 1;
        view.selected.month = 1;
        view.selected.year = 1985;
        // Slot 7 and a raised stale flag are values that a full redraw must change, to 1 and 0;
        // starting from those results would prove nothing.
        view.slot = 7;
        view.scheduleStale = 1;
        view.previousDay.reset();
        loadMonth(h.app.calendar, h.app.months, h.app.clock);
        h.app.con.clearScreen();
        drawSlotLabels(h.app.con);
    }
    // Text and attributes are joined row by row, so a single comparison notices a changed
    // character as well as a moved bar.
    std::array<std::string, 25> screen() const {
        std::array<std::string, 25> rows;
        for (int r = 0; r < 25; ++r) rows[r] = h.row(r) + h.attrRow(r);
        return rows;
    }
    // Reverse video on the given columns of a row.
    static std::string bar(int from, int count) {
        // A dot stands for a normal cell and R for a reversed one: bar(7, 32) marks columns 7 to
        // 38.
        std::string a(80, '.');
        a.replace(static_cast<std::size_t>(from), static_cast<std::size_t>(count), count, 'R');
        return a;
    }
};

// Entry k labels slot k + 1 here and slot k + 12 in kRight, both on screen row 11 + k. For k = 4
// that is 10:00 for slot 5 and 3:30 for slot 16, on row 15.
const char* const kLeft[] = {" 8:00", " 8:30", " 9:00", " 9:30", "10:00", "10:30",
                             "11:00", "11:30", "12:00", "12:30", " 1:00"};
const char* const kRight[] = {" 1:30", " 2:00", " 2:30", " 3:00", " 3:30", " 4:00",
                              " 4:30", " 5:00", " 5:30", " 6:00", " 6:30"};

TEST_F(SchedulePanel, FullRedrawShowsTheDayInTwoColumnsWithTheBarOnSlotOne) {
    refreshSchedulePanel(h.app.con, h.app.calendar.view, h.app.calendar.loaded.month);
    // Entry 0 is unused so that the slot number is the index. Slots left empty here must show
    // blanks.
    std::string texts[23];  // by slot
    texts[1] = "Dentist Dr. Brand";
    texts[3] = "Call Mira";
    texts[11] = "Team lunch";
    texts[12] = "Budget";
    texts[22] = kThirtyTwo;
    for (int k = 0; k < 11; ++k) {
        EXPECT_EQ(h.row(11 + k),
                  placed({{1, kLeft[k]}, {7, texts[k + 1]}, {40, kRight[k]}, {46, texts[k + 12]}}))
            << "row " << 11 + k;
        // The bar is 32 cells wide although "Dentist Dr. Brand" has 17 characters: blanks after a
        // text are reversed too.
        EXPECT_EQ(h.attrRow(11 + k), k == 0 ? bar(7, 32) : std::string(80, '.')) << 11 + k;
    }
    EXPECT_EQ(h.app.calendar.view.slot, 1);
    EXPECT_EQ(h.app.calendar.view.scheduleStale, 0);
    EXPECT_EQ(h.app.cs.DisplayAttribute, attr::Normal);
}

TEST_F(SchedulePanel, TheBarFollowsTheSlotAndStopsAtAnEarly13) {
    refreshSchedulePanel(h.app.con, h.app.calendar.view, h.app.calendar.loaded.month);
    for (int s = 2; s <= 11; ++s) {
        h.app.calendar.view.slot = static_cast<std::int16_t>(s);
        highlightCurrentSlot(h.app.con, h.app.calendar.view, h.app.calendar.loaded.month);
    }
    // Slot 11 holds "Team lunch" then a 13: the bar is as long as the text before it.
    EXPECT_EQ(h.attrRow(21), bar(7, 10));
    EXPECT_EQ(h.attrRow(20), std::string(80, '.'));

    h.app.calendar.view.slot = 12;  // from the bottom of the left column to the top of the right
    highlightCurrentSlot(h.app.con, h.app.calendar.view, h.app.calendar.loaded.month);
    EXPECT_EQ(h.attrRow(21), std::string(80, '.'));
    // "Budget" is short as well but holds no 13, so its bar keeps the full width, columns 46 to
    // 77.
    EXPECT_EQ(h.attrRow(11), bar(46, 32));

    for (int s = 13; s <= 22; ++s) {
        h.app.calendar.view.slot = static_cast<std::int16_t>(s);
        highlightCurrentSlot(h.app.con, h.app.calendar.view, h.app.calendar.loaded.month);
    }
    EXPECT_EQ(h.attrRow(21), bar(46, 32));
    calendarKey(h.app, key::Space);  // past the last slot the bar goes back to 8:00
    EXPECT_EQ(h.app.calendar.view.slot, 1);
    EXPECT_EQ(h.attrRow(11), bar(7, 32));
    EXPECT_EQ(h.attrRow(21), std::string(80, '.'));
    // Removing the bar must change the attributes and leave the characters as they were.
    EXPECT_EQ(h.text(21, 46, 32), kThirtyTwo);
}

TEST_F(SchedulePanel, RedrawsOnlyWhenAskedOrWhenEitherDayHasAppointments) {
    struct Case {
        const char* what;
        int previousDay, selectedDay;
        SlotBar asked;
        bool redrawn, barShown;
    };
    // The first and last rows use the same two empty days, so the SlotBar argument alone makes the
    // difference between them.
    const Case cases[] = {
        {"between two days without appointments", 3, 4, SlotBar::Shown, false, false},
        {"from a day with appointments to one without", 2, 4, SlotBar::Shown, true, true},
        {"from a day without appointments to one with", 4, 2, SlotBar::Shown, true, true},
        {"while the search redraws without the bar", 3, 4, SlotBar::Hidden, true, false},
    };
    for (const Case& c : cases) {
        SetUp();
        refreshSchedulePanel(h.app.con, h.app.calendar.view,
                             h.app.calendar.loaded.month);  // day 1 on view, bar on slot 1
        // Slot 3 tells the outcomes apart: a skipped redraw leaves it, a real one sets it back to
        // 1.
        h.app.calendar.view.slot = 3;
        highlightCurrentSlot(h.app.con, h.app.calendar.view, h.app.calendar.loaded.month);
        // The first refresh has already cleared the stale flag, so it cannot be what causes a
        // redraw in the second call.
        h.app.calendar.view.previousDay = c.previousDay;
        h.app.calendar.view.selected.day = static_cast<std::int16_t>(c.selectedDay);
        const auto before = screen();

        refreshSchedulePanel(h.app.con, h.app.calendar.view, h.app.calendar.loaded.month, c.asked);
        if (!c.redrawn) {
            EXPECT_EQ(screen(), before) << c.what;
            EXPECT_EQ(h.app.calendar.view.slot, 3) << c.what;
            continue;
        }
        EXPECT_EQ(h.app.calendar.view.slot, 1) << c.what;
        const std::string day = c.selectedDay == 2 ? "Day two" : "";
        EXPECT_EQ(h.row(15), placed({{1, kLeft[4]}, {7, day}, {40, kRight[4]}})) << c.what;
        // Row 13 is slot 3, where day 1 showed "Call Mira". A redraw has to blank the old text as
        // well as write the new one.
        EXPECT_EQ(h.row(13), placed({{1, kLeft[2]}, {40, kRight[2]}})) << c.what;
        EXPECT_EQ(h.attrRow(11), c.barShown ? bar(7, 32) : std::string(80, '.')) << c.what;
        EXPECT_EQ(h.attrRow(13), std::string(80, '.')) << c.what;
    }
}

// Bytes that a terminal would act on (bell, backspace, line feed) are shown as characters
// in their cells: a month file cannot move text onto other rows or ring the bell.
TEST_F(SchedulePanel, ControlBytesInATextStayInTheirCells) {
    const std::string text{'a', 7, 'b', 8, 'c', 10, 'd', 26, 'e'};
    h.dir.write("Jan85apt.dat", record(testing::recordIndex(1, 11), text));
    loadMonth(h.app.calendar, h.app.months, h.app.clock);
    h.app.calendar.view.scheduleStale = 1;
    refreshSchedulePanel(h.app.con, h.app.calendar.view, h.app.calendar.loaded.month);
    EXPECT_EQ(h.text(21, 7, 32), text + std::string(32 - text.size(), ' '));
    // Slot 11 is on row 21, so a line feed that was acted on would push the rest of the text onto
    // row 22.
    EXPECT_EQ(h.row(22), std::string(80, ' '));
    EXPECT_EQ(h.text(21, 0, 7), placed({{1, kLeft[10]}}, 7));
    EXPECT_EQ(h.bells(), 0);
}

}  // namespace
}  // namespace korvelda
