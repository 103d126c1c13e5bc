#include "cli/ical_export.hpp"

#include <libical/ical.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <ostream>
#include <sstream>
#include <string_view>
#include <utility>

#include "cli/ical_content_line.hpp"
#include "cli/ical_handles.hpp"
#include "core/dates.hpp"
#include "core/month.hpp"
#include "core/month_store.hpp"

namespace korvelda::cli {

namespace {

// The text libical makes of a component (CR LF line ends, folded at 75 octets).
std::optional<std::string> textOf(icalcomponent* component) {
    const IcalBuffer text(icalcomponent_as_ical_string_r(component));
    if (!text) return std::nullopt;
    return std::string(text.get());
}

// The text libical makes of one property ("NAME:VALUE" with its CR LF, escaped and folded).
std::optional<std::string> textOf(icalproperty* property) {
    const IcalBuffer text(icalproperty_as_ical_string_r(property));
    if (!text) return std::nullopt;
    return std::string(text.get());
}

// `value` (0 or more) in `width` (at most 4) decimal digits, zeros in front.
void appendDigits(std::string& out, int value, int width) {
    std::array<char, 4> digits{};
    for (int k = width - 1; k >= 0; --k) {
        digits.at(static_cast<std::size_t>(k)) = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    out.append(digits.data(), static_cast<std::size_t>(width));
}

// A slot's start and end as HHMM.
struct SlotClock {
    std::array<char, 4> start{}, end{};
};

constexpr std::array<char, 4> clockText(int hour, int minute) {
    return {static_cast<char>('0' + hour / 10), static_cast<char>('0' + hour % 10),
            static_cast<char>('0' + minute / 10), static_cast<char>('0' + minute % 10)};
}

constexpr std::array<SlotClock, kSlotsPerDay> kSlotClocks = [] {
    std::array<SlotClock, kSlotsPerDay> clocks{};
    for (int slot = 1; slot <= kSlotsPerDay; ++slot) {
        const int hour = slotStartHour(slot), minute = slotStartMinute(slot);
        // The last slot (6:30) ends at 7:00 PM: no end crosses midnight.
        const int endHour = minute == 30 ? hour + 1 : hour, endMinute = (minute + 30) % 60;
        clocks.at(static_cast<std::size_t>(slot - 1)) =
            SlotClock{clockText(hour, minute), clockText(endHour, endMinute)};
    }
    return clocks;
}();

// Appends the text of the events of one month's appointments, in date and slot order: the same
// lines, escaped and folded, as libical makes of such a VEVENT (see ical_content_line.hpp),
// and for the years after 3000 too, which libical's time constructors refuse. `stampLine`
// is the DTSTAMP line with its CR LF.
void appendMonthEvents(std::string& text, MonthOfYear my, const Month& table,
                       std::string_view stampLine) {
    std::string summary, summaryLine;
    const int days = daysInMonth(my.month, my.year);
    for (int day = 1; day <= days; ++day) {
        std::string date;  // YYYYMMDD
        appendDigits(date, my.year, 4);
        appendDigits(date, my.month, 2);
        appendDigits(date, day, 2);
        for (int slot = 1; slot <= kSlotsPerDay; ++slot) {
            const std::optional<Appointment>& s =
                table.at(DayIndex::ofDayOfMonth(day), SlotIndex::ofNumber(slot));
            if (!s) continue;
            const SlotClock& clock = kSlotClocks.at(static_cast<std::size_t>(slot - 1));
            const std::string_view start(clock.start.data(), clock.start.size());
            const std::string_view end(clock.end.data(), clock.end.size());
            text.append("BEGIN:VEVENT\r\nUID:korvelda-").append(date).append("-").append(start);
            text.append("\r\n").append(stampLine);
            text.append("DTSTART:").append(date).append("T").append(start);
            text.append("00\r\nDTEND:").append(date).append("T").append(end);
            text.append("00\r\n");
            summary.clear();
            appendSummaryOfSlotText(summary, s->text());
            summaryLine.assign("SUMMARY:");
            appendEscapedText(summaryLine, summary);
            appendFoldedLine(text, summaryLine);
            text.append("END:VEVENT\r\n");
        }
    }
}

// What libical writes once for the whole calendar: its head (BEGIN, VERSION, PRODID) and the
// DTSTAMP line of every event, each line with its CR LF.
struct CalendarFrame {
    std::string head;
    std::string stampLine;
};

constexpr std::string_view kCalendarEnd = "END:VCALENDAR\r\n";

Error cannotBuild() {
    return Error{"Cannot build the calendar: " + std::string(icalerror_strerror(icalerrno))};
}

Result<CalendarFrame> calendarFrame(std::time_t stamp) {
    const IcalComponent cal(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(cal.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(cal.get(), icalproperty_new_prodid(kIcsProductId));
    std::optional<std::string> head = textOf(cal.get());
    if (!head || !head->ends_with(kCalendarEnd)) return cannotBuild();
    head->resize(head->size() - kCalendarEnd.size());

    const icaltimetype dtstamp =
        icaltime_from_timet_with_zone(stamp, 0, icaltimezone_get_utc_timezone());
    const IcalProperty stampProperty(icalproperty_new_dtstamp(dtstamp));
    std::optional<std::string> stampLine =
        stampProperty ? textOf(stampProperty.get()) : std::nullopt;
    if (!stampLine || stampLine->size() > 64) return cannotBuild();
    return CalendarFrame{std::move(*head), std::move(*stampLine)};
}

Error cannotRead(const MonthStore& store, const LoadedMonth& loaded) {
    return Error{"Cannot read " + store.pathOf(loaded.fileName) + ": " + loaded.readError->message};
}

}  // namespace

std::optional<Error> writeIcs(const std::string& dataDir, std::optional<MonthRange> range,
                              std::time_t stamp, std::ostream& out) {
    const MonthStore store(dataDir);
    Result<std::vector<MonthOfYear>> found = store.months();
    if (!found) {
        return Error{"Cannot read " + (dataDir.empty() ? std::string(".") : dataDir) + ": " +
                     found.error().message};
    }
    std::vector<MonthOfYear> months = std::move(*found);
    if (range) {
        std::erase_if(months,
                      [&](MonthOfYear my) { return my < range->first || range->last < my; });
    }
    // Every month file is read once before a byte is written, so that one that cannot be
    // read fails the whole export; each is read again, one at a time, as it is written.
    for (MonthOfYear my : months) {
        const LoadedMonth loaded = store.load(my);
        if (loaded.readError) return cannotRead(store, loaded);
    }

    const Result<CalendarFrame> frame = calendarFrame(stamp);
    if (!frame) return frame.error();
    out << frame->head;
    std::string monthText;  // one month's events, its room kept from month to month
    for (std::size_t i = 0; i < months.size() && out; ++i) {
        const LoadedMonth loaded = store.load(months[i]);
        if (loaded.readError) return cannotRead(store, loaded);
        monthText.clear();
        appendMonthEvents(monthText, months[i], loaded.month, frame->stampLine);
        out.write(monthText.data(), static_cast<std::streamsize>(monthText.size()));
    }
    out << kCalendarEnd;
    out.flush();
    if (!out) return Error{"cannot write the calendar"};
    return std::nullopt;
}

IcsExport exportIcs(const std::string& dataDir, std::optional<MonthOfYear> month,
                    std::time_t stamp) {
    IcsExport result;
    std::ostringstream out;
    std::optional<MonthRange> range;
    if (month) range = MonthRange{*month, *month};
    if (std::optional<Error> error = writeIcs(dataDir, range, stamp, out)) {
        result.error = std::move(error->message);
        return result;
    }
    result.text = std::move(out).str();
    result.ok = true;
    return result;
}

}  // namespace korvelda::cli
