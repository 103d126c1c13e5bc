/*
 * Checks the month held in memory, from one appointment's 32 bytes up to the merge of two edited
 * copies. An appointment is a fixed field padded with blanks, read whole, as the screen shows it,
 * or trimmed for a listing. A month holds an optional appointment for each day and slot, so an
 * empty slot is distinct from a blank text. The merge compares this side with the common base to
 * decide, slot by slot, whose version stays.
 */
#include "core/month.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace korvelda {
namespace {

// Copies by range and not as a C string, so bytes of 0 inside the text survive into the
// comparison.
std::string textOf(std::span<const std::uint8_t> bytes) {
    return std::string(bytes.begin(), bytes.end());
}

std::string pad32(std::string text) {
    text.resize(32, ' ');
    return text;
}

TEST(Appointment, ShowsUpToItsFirst13AndListsWithoutItsTrailingBlanks) {
    struct Case {
        const char* what;
        std::string text;
        std::string shown;    // what the screen shows: the characters before the first 13
        std::string trimmed;  // what a listing shows: without the blank cells at the end
    };
    // The length is passed because the text holds a 0 after "Gym", where a plain C string would
    // end. All four bytes after "Gym" count as blank when trimmed, yet stay as they are in what is
    // shown.
    const std::string blanks("Gym\0\xff \0", 7);
    const Case cases[] = {
        {"plain text", "Dentist", pad32("Dentist"), "Dentist"},
        {"a 13 ends what is shown", "Lunch\r(hidden)", "Lunch", "Lunch\r(hidden)"},
        {"a 13 first shows nothing", "\rx", "", "\rx"},
        {"0 and 255 are blank cells at the end", blanks, pad32(blanks), "Gym"},
        {"blanks before the text stay", "  indented", pad32("  indented"), "  indented"},
        {"all blanks", "", pad32(""), ""},
        {"cut at 32", std::string(40, 'x'), std::string(32, 'x'), std::string(32, 'x')},
    };
    for (const Case& c : cases) {
        const Appointment a = Appointment::of(c.text);
        EXPECT_EQ(textOf(a.shown()), c.shown) << c.what;
        EXPECT_EQ(a.shownLength(), static_cast<int>(c.shown.size())) << c.what;
        EXPECT_EQ(textOf(a.trimmed()), c.trimmed) << c.what;
    }
}

TEST(Appointment, EnterBlanksWhatFollowsTheTypedText) {
    Appointment a = Appointment::of("Dentist at nine");
    a.editable()[0] = 'G';
    a.editable()[1] = 'y';
    a.editable()[2] = 'm';
    // Only three bytes were overwritten, so the field reads "Gymtist at nine" until this blanks
    // everything from index 3 on.
    a.blankFrom(3);
    EXPECT_EQ(a, Appointment::of("Gym"));
    a.blankFrom(0);
    EXPECT_EQ(a, Appointment());
    a.blankFrom(32);  // a full field blanks nothing
    EXPECT_EQ(textOf(a.text()), std::string(32, ' '));
}

TEST(Month, DaysAndSlotsCountFromZeroAndAreTheirOwn) {
    Month m;
    EXPECT_TRUE(m.empty());
    m.at(DayIndex::ofDayOfMonth(31), SlotIndex::ofNumber(22)) = Appointment::of("last");
    EXPECT_EQ(m.at(DayIndex(30), SlotIndex(21)), Appointment::of("last"));
    EXPECT_TRUE(m[DayIndex(30)].hasAppointments());
    // The neighbouring day must stay empty: an appointment on day 31 may not show up on day 30.
    EXPECT_FALSE(m[DayIndex(29)].hasAppointments());
    EXPECT_FALSE(m.empty());
    m.clear();
    EXPECT_TRUE(m.empty());
}

// A month saved by another writer while this one edited it: the slots this side changed
// keep this side's text (an erasure too), every other slot takes the disk's.
TEST(MonthMerge, ASlotWeChangedTakesOursEveryOtherTheDisks) {
    using Slot = std::optional<Appointment>;
    const Slot none;
    const Slot a = Appointment::of("a"), b = Appointment::of("b"), c = Appointment::of("c");
    struct Case {
        const char* what;
        Slot base, ours, disk, merged;
    };
    // Ours wins exactly where it differs from base, and an empty slot counts as a value: base a,
    // ours empty, disk c gives empty. Equal text is no change, so base a, ours a, disk c gives c.
    const Case cases[] = {
        {"nobody changed it", a, a, a, a},
        {"only the disk changed it", a, a, b, b},
        {"only the disk erased it", a, a, none, none},
        {"only the disk filled it", none, none, b, b},
        {"only we changed it", a, b, a, b},
        {"both changed it: ours", a, b, c, b},
        {"we erased it, the disk changed it: erased", a, none, c, none},
        {"we filled it, the disk filled it: ours", none, b, c, b},
        {"we changed it, the disk erased it: ours", a, b, none, b},
        {"typed over with the same text is no change", a, a, c, c},
        {"both made the same change", a, b, b, b},
    };
    for (const Case& t : cases) {
        Month base, ours, disk;
        // Day 14, slot 9 lies apart from the first and last slots of the month, which are filled
        // below, so the three cannot overwrite one another.
        const DayIndex day = DayIndex::ofDayOfMonth(14);
        const SlotIndex slot = SlotIndex::ofNumber(9);
        base.at(day, slot) = t.base;
        ours.at(day, slot) = t.ours;
        disk.at(day, slot) = t.disk;
        // A slot only the disk has, on another day, and one only we added.
        disk.at(DayIndex(0), SlotIndex(0)) = Appointment::of("from the phone");
        ours.at(DayIndex(30), SlotIndex(21)) = Appointment::of("typed here");

        const Month merged = mergeMonths(base, ours, disk);
        EXPECT_EQ(merged.at(day, slot), t.merged) << t.what;
        EXPECT_EQ(merged.at(DayIndex(0), SlotIndex(0)), Appointment::of("from the phone"))
            << t.what;
        EXPECT_EQ(merged.at(DayIndex(30), SlotIndex(21)), Appointment::of("typed here")) << t.what;
        // Nothing else is in it.
        Month rest = merged;
        // Empties the three expected slots in the copy, so that anything the merge put elsewhere
        // makes empty() fail. Resetting a slot that is already empty does no harm.
        rest.at(day, slot).reset();
        rest.at(DayIndex(0), SlotIndex(0)).reset();
        rest.at(DayIndex(30), SlotIndex(21)).reset();
        EXPECT_TRUE(rest.empty()) << t.what;
    }
}

}  // namespace
}  // namespace korvelda
