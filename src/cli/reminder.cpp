/*
 * Turns readings of the clock into reminder messages. Reminder::step drops the seconds, asks the
 * schedule which minutes have come and hands each to ringAt, which looks lead_ minutes ahead,
 * reads that month's file and adds a message or a problem to the step. The schedule remembers the
 * last minute it gave and rung_ the starts already announced, so successive steps must go to the
 * same Reminder.
 */
#include "cli/reminder.hpp"

#include <span>

#include "cli/listing.hpp"
#include "core/cp437.hpp"
#include "core/dates.hpp"
#include "core/text_line.hpp"

namespace korvelda::cli {

namespace {

constexpr int kFirstSlotMinute = 8 * 60;
constexpr int kSlotMinutes = 30;
constexpr LocalMinute kMinutesPerDay = 1440;

}  // namespace

LocalMinute localMinuteOf(const LocalTime& t) {
    LocalTime whole = t;
    // Without the seconds the division by 60 is exact, so a time before 1970 is not rounded
    // towards zero into the next minute.
    whole.second = 0;
    return localSecondsOf(whole) / 60;
}

int slotStartingAt(int minuteOfDay) {
    const int sinceFirst = minuteOfDay - kFirstSlotMinute;
    // 9:00 is 540: 60 minutes after the first slot, so 60 / 30 + 1 = slot 3. A minute before 8:00
    // or between two starts gives 0.
    if (sinceFirst < 0 || sinceFirst % kSlotMinutes != 0) return 0;
    const int slot = sinceFirst / kSlotMinutes + 1;
    return slot <= kSlotsPerDay ? slot : 0;
}

std::string reminderMessage(LocalMinute at, int slot, const Appointment& appointment) {
    const LocalTime t = localTimeAt(at * 60);
    // Hours 0 and 12 both leave remainder 0 and read as 12.
    const int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
    TextLine clock;
    clock << "It is now ";
    clock.number(hour12) << ':';
    clock.number(t.minute, 2, '0') << ":00 " << (t.hour < 12 ? "AM" : "PM") << " - ";
    std::string message(clock.view());
    const char* label = slotLabels[slot - 1];
    while (*label == ' ') ++label;
    message += label;
    const std::span<const std::uint8_t> text = appointment.trimmed();
    if (!text.empty()) message += ' ' + cp437ToUtf8(text);
    return message;
}

std::vector<LocalMinute> ReminderSchedule::due(LocalMinute now) {
    std::vector<LocalMinute> minutes;
    // With 600 given last, a clock set back to 597 gets nothing, and last_ stays 600 so that 598
    // to 600 are not given twice.
    if (last_ && now <= *last_ && *last_ - now <= kLatestRing) return minutes;
    LocalMinute from = now;
    // With 600 given last and now 610, from is max(601, 606), so 606 to 610 are given.
    if (last_ && now > *last_) from = std::max(*last_ + 1, now - kLatestRing + 1);
    for (LocalMinute m = from; m <= now; ++m) minutes.push_back(m);
    last_ = now;
    return minutes;
}

ReminderStep Reminder::step(const LocalTime& now) {
    ReminderStep step;
    const LocalMinute minute = localMinuteOf(now);
    // What rang more than a day ago cannot come round again by a change of the clock's time.
    rung_.erase(rung_.begin(), rung_.lower_bound(minute + lead_ - kMinutesPerDay));
    for (const LocalMinute due : schedule_.due(minute)) ringAt(due, step);
    return step;
}

void Reminder::ringAt(LocalMinute minute, ReminderStep& step) {
    const LocalMinute startMinute = minute + lead_;
    if (rung_.contains(startMinute)) return;
    // The lead can reach into the next day, month or year, so the file and day are chosen by the
    // start, not by the minute of ringing.
    const LocalTime start = localTimeAt(startMinute * 60);
    const int slot = slotStartingAt(start.hour * 60 + start.minute);
    if (slot == 0 || !yearInCalendar(start.year)) return;

    const MonthOfYear month{start.year, start.month};
    const Result<Month> read = readMonth(dir_, month);
    if (!read) {
        const std::string& error = read.error().message;
        std::string& said = said_[month];
        if (said != error) step.problems.push_back(error + "; its appointments do not ring");
        said = error;
        return;
    }
    said_.erase(month);
    const std::optional<Appointment>& a =
        read->at(DayIndex::ofDayOfMonth(start.day), SlotIndex::ofNumber(slot));
    if (!a) return;
    step.messages.push_back(reminderMessage(minute, slot, *a));
    // Marked only once a message exists: a start whose file could not be read, or whose slot was
    // empty, can still ring if its minute is given again.
    rung_.insert(startMinute);
}

}  // namespace korvelda::cli
