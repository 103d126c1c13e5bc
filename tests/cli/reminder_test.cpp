/*
 * Checks when appointment reminders ring and what they say, with clock readings passed in so that
 * no test waits for real time. The ReminderPlan tests take the parts alone: slot numbers, message
 * text and the minutes that fall due between readings. The Reminder tests write month files into a
 * temporary directory and step one Reminder through a series of readings. What a Reminder
 * remembers from earlier steps matters, so the order of the readings is part of each case.
 */
#include "cli/reminder.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "support/harness.hpp"
#include "support/records.hpp"

namespace korvelda::cli {
namespace {

using korvelda::testing::record;
using korvelda::testing::records;
using korvelda::testing::TempDir;
using Messages = std::vector<std::string>;

// The last field of the time is always zero here; seconds matter only in the cases that give them.
LocalTime at(int year, int month, int day, int hour, int minute, int second = 0) {
    return {year, month, day, hour, minute, second, 0};
}

TEST(ReminderPlan, SlotsStartEveryHalfHourFromEightToHalfPastSix) {
    // Slot n starts at 8:00 plus n - 1 half hours: 18:30 is 630 minutes after 8:00, and 630 / 30 +
    // 1 = 22. Zero means that no slot starts at that minute, so 9:01, inside slot 3, gives 0.
    const struct {
        int minuteOfDay, slot;
    } cases[] = {{8 * 60, 1},  {8 * 60 + 30, 2}, {12 * 60, 9},    {18 * 60 + 30, 22},
                 {19 * 60, 0}, {7 * 60 + 30, 0}, {9 * 60 + 1, 0}, {0, 0}};
    for (const auto& c : cases) EXPECT_EQ(slotStartingAt(c.minuteOfDay), c.slot) << c.minuteOfDay;
}

TEST(ReminderPlan, TheMessageIsTheOrganisersAppointmentAlarm) {
    const auto slot = [](const std::string& text) { return Appointment::of(text); };
    const struct {
        LocalTime when;
        int slot;
        // The clock and the slot's label are independent: five past midnight with slot 1 still
        // says 8:00. The label has no AM or PM, so slot 22 reads 6:30. An empty text leaves no
        // trailing blank after the label. The explicit length of 8 keeps the bytes after the
        // embedded zero, which a plain literal would cut off; the message drops them all.
        std::string text, message;
    } cases[] = {
        {at(1985, 1, 1, 9, 0), 3, "Dentist", "It is now 9:00:00 AM - 9:00 Dentist"},
        {at(1985, 1, 1, 8, 45), 3, "Dentist", "It is now 8:45:00 AM - 9:00 Dentist"},
        {at(2026, 12, 31, 12, 30), 10, "Caf\x82 \xab",
         "It is now 12:30:00 PM - 12:30 Caf\u00e9 \u00bd"},
        {at(2026, 12, 31, 0, 5), 1, "", "It is now 12:05:00 AM - 8:00"},
        {at(2026, 12, 31, 18, 30), 22, std::string("Last\0\xff  ", 8),
         "It is now 6:30:00 PM - 6:30 Last"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(reminderMessage(localMinuteOf(c.when), c.slot, slot(c.text)), c.message);
    }
}

TEST(ReminderPlan, EachMinuteIsDueOnceAsTheClockMovesOn) {
    const LocalMinute t = localMinuteOf(at(2026, 12, 31, 9, 0));
    using Minutes = std::vector<LocalMinute>;
    // A gap is caught up only in part: after 3 minutes all three are due, after 600 just the last
    // five, t + 596 to t + 600. Going back 2 minutes gives nothing until the clock passes t again;
    // going back 60 makes the new minute due at once.
    const struct {
        const char* name;
        std::vector<LocalMinute> clock;  // successive readings
        Minutes due;                     // what the last one gives
    } cases[] = {
        {"the first reading", {t}, {t}},
        {"the same minute again", {t, t}, {}},
        {"the next minute", {t, t + 1}, {t + 1}},
        {"a late wakeup rings what it passed", {t, t + 3}, {t + 1, t + 2, t + 3}},
        {"after a suspend only the last minutes",
         {t, t + 600},
         {t + 596, t + 597, t + 598, t + 599, t + 600}},
        {"a clock set back a little waits", {t, t - 2}, {}},
        {"and then goes on after the last minute", {t, t - 2, t, t + 1}, {t + 1}},
        {"a clock set back far starts afresh", {t, t - 60}, {t - 60}},
    };
    for (const auto& c : cases) {
        // A new schedule for each row, because it remembers the last minute it handed out.
        ReminderSchedule schedule;
        Minutes due;
        // Overwritten at each reading, so only the last answer is compared.
        for (LocalMinute reading : c.clock) due = schedule.due(reading);
        EXPECT_EQ(due, c.due) << c.name;
    }
}

// A step at each reading of the clock, its messages and problems gathered.
struct Rung {
    Messages messages, problems;
};
// Takes the reminder by reference, so a later call carries on from the minutes and problems the
// earlier one left behind.
Rung stepThrough(Reminder& reminder, std::vector<LocalTime> readings) {
    Rung run;
    for (const LocalTime& t : readings) {
        const ReminderStep step = reminder.step(t);
        run.messages.insert(run.messages.end(), step.messages.begin(), step.messages.end());
        run.problems.insert(run.problems.end(), step.problems.begin(), step.problems.end());
    }
    return run;
}

TEST(Reminder, RingsAtTheStartLessTheLeadAsTheFileSaysThen) {
    TempDir dir;
    dir.write("Jan85apt.dat", records({record(testing::recordIndex(1, 3), "Dentist"),
                                       record(testing::recordIndex(1, 4), "Erased")}));
    Reminder reminder(dir.path(), 15);
    // One second before 8:45 nothing rings. At 8:45 the 15 minutes of lead reach 9:00, the start
    // of slot 3, and the message gives both times.
    Rung run = stepThrough(reminder, {at(1985, 1, 1, 8, 44, 59), at(1985, 1, 1, 8, 45, 0)});
    EXPECT_EQ(run.messages, Messages{"It is now 8:45:00 AM - 9:00 Dentist"});

    // Typed and erased since: the file as it is at the minute counts.
    dir.write("Jan85apt.dat", records({record(testing::recordIndex(1, 3), "Dentist"),
                                       record(testing::recordIndex(1, 5), "Added")}));
    // With the lead these readings look at 9:30, 9:45 and 10:00. The first slot has lost its
    // record, no slot starts at 9:45, and the third finds the added one.
    run = stepThrough(
        reminder, {at(1985, 1, 1, 9, 15, 1), at(1985, 1, 1, 9, 30, 0), at(1985, 1, 1, 9, 45, 0)});
    EXPECT_EQ(run.messages, Messages{"It is now 9:45:00 AM - 10:00 Added"});
    EXPECT_EQ(run.problems, Messages{});
}

// Summer time ends at 3:00, the clock goes back to 2:00: with a lead of seven hours the 9:00
// and 9:30 appointments rang at 2:00 and 2:30 and do not ring again when those come round a
// second time; the 10:00 one rings at 3:00 as usual.
TEST(Reminder, AClockSetBackDoesNotRingAnAppointmentTwice) {
    TempDir dir;
    dir.write("Oct2026apt.dat", records({record(testing::recordIndex(25, 3), "Dentist"),
                                         record(testing::recordIndex(25, 4), "Next"),
                                         record(testing::recordIndex(25, 5), "Later")}));
    // The lead is in minutes: 2:00 plus 420 minutes is 9:00.
    Reminder reminder(dir.path(), 7 * 60);
    // The clock goes back from 2:59 to 2:00, 59 minutes, which still counts as a short step; the
    // schedule's table above starts afresh at 60.
    const Rung run = stepThrough(
        reminder, {at(2026, 10, 25, 2, 0), at(2026, 10, 25, 2, 30), at(2026, 10, 25, 2, 59),
                   at(2026, 10, 25, 2, 0), at(2026, 10, 25, 2, 30), at(2026, 10, 25, 3, 0)});
    EXPECT_EQ(run.messages,
              (Messages{"It is now 2:00:00 AM - 9:00 Dentist", "It is now 2:30:00 AM - 9:30 Next",
                        "It is now 3:00:00 AM - 10:00 Later"}));
}

TEST(Reminder, ALeadReachesIntoTomorrowAndTheNextMonthAndYear) {
    TempDir dir;
    // The New year record is needed while the clock is still in December, so the month file must
    // be chosen by the appointment's date and not by the reading's.
    dir.write("Jan2027apt.dat", records({record(testing::recordIndex(1, 1), "New year"),
                                         record(testing::recordIndex(1, 22), "Evening")}));
    dir.write("Dec2026apt.dat", records({record(testing::recordIndex(31, 22), "Old year")}));
    Reminder reminder(dir.path(), 720);
    // 8:00 on January 1st less twelve hours is 8:00 PM on December 31st.
    const Rung run = stepThrough(
        reminder, {at(2026, 12, 31, 6, 30), at(2026, 12, 31, 20, 0), at(2027, 1, 1, 6, 30)});
    // At 6:30 AM twelve hours of lead reach 18:30, slot 22, whose label also reads 6:30.
    EXPECT_EQ(run.messages, (Messages{"It is now 6:30:00 AM - 6:30 Old year",
                                      "It is now 8:00:00 PM - 8:00 New year",
                                      "It is now 6:30:00 AM - 6:30 Evening"}));
}

TEST(Reminder, AnUnreadableFileIsSaidOnceAndAMissingOneIsNoProblem) {
    TempDir dir;
    Reminder reminder(dir.path(), 0);
    Rung run = stepThrough(reminder, {at(1985, 1, 1, 9, 0)});
    EXPECT_EQ(run.messages, Messages{});
    EXPECT_EQ(run.problems, Messages{});

    // A directory in a month file's place cannot be read, even by root.
    ASSERT_EQ(::mkdir(dir.file("Jan85apt.dat").c_str(), 0755), 0);
    // Two steps meet the same unreadable file, yet only one problem is expected.
    run = stepThrough(reminder, {at(1985, 1, 1, 9, 30), at(1985, 1, 1, 10, 0)});
    // Must stop the test if it fails, because the next lines index the first problem.
    ASSERT_EQ(run.problems.size(), 1u);
    // Only the beginning is compared, since the system's own reason follows the colon.
    EXPECT_EQ(run.problems[0].rfind("cannot read " + dir.file("Jan85apt.dat") + ": ", 0), 0u)
        << run.problems[0];
    EXPECT_NE(run.problems[0].find("; its appointments do not ring"), std::string::npos);

    // Readable again, then not: said again.
    ASSERT_EQ(::rmdir(dir.file("Jan85apt.dat").c_str()), 0);
    dir.write("Jan85apt.dat", records({record(testing::recordIndex(1, 6), "Back")}));
    // This successful read is what allows the same problem to be reported again below.
    run = stepThrough(reminder, {at(1985, 1, 1, 10, 30)});
    EXPECT_EQ(run.messages, Messages{"It is now 10:30:00 AM - 10:30 Back"});
    // The file has to go first, as mkdir fails on a name that is taken.
    ASSERT_EQ(::unlink(dir.file("Jan85apt.dat").c_str()), 0);
    ASSERT_EQ(::mkdir(dir.file("Jan85apt.dat").c_str(), 0755), 0);
    run = stepThrough(reminder, {at(1985, 1, 1, 11, 0)});
    EXPECT_EQ(run.problems.size(), 1u);
}

}  // namespace
}  // namespace korvelda::cli
