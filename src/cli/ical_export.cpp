#include "cli/ical_export.hpp"

#include <libical/ical.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <ostream>
#include <sstream>

#include "cli/ical_handles.hpp"
#include "core/dates.hpp"
#include "core/month.hpp"
#include "core/month_store.hpp"
#include "core/text_line.hpp"

namespace korvelda::cli {

namespace {

// The text libical makes of a component (CR LF line ends, folded at 75 octets).
std::optional<std::string> textOf(icalcomponent* component) {
    const IcalBuffer text(icalcomponent_as_ical_string_r(component));
    if (!text) return std::nullopt;
    return std::string(text.get());
}

// The events of one month's appointments, written to out one at a time.
// The text libical makes of one property ("NAME:VALUE" with its CR LF, escaped and folded).
std::optional<std::string> textOf(icalproperty* property) {
    const IcalBuffer text(icalproperty_as_ical_string_r(property));
    if (!text) return std::nullopt;
    return std::string(text.get());
}

// The events of one month's appointments, written to out one at a time. The lines that are
// that need no escaping (UID, the floating times, DTSTAMP: `stampLine`) are written as
// libical writes them (and for the years after 3000 too, which libical's time constructors
// refuse); the summary, which needs escaping and folding, is libical's own.
std::optional<std::string> writeMonthEvents(std::ostream& out, MonthOfYear my, const Month& table,
                                            const std::string& stampLine) {
    const int days = daysInMonth(my.month, my.year);
    for (int day = 1; day <= days; ++day) {
        for (int slot = 1; slot <= kSlotsPerDay; ++slot) {
            const std::optional<Appointment>& s =
                table.at(DayIndex::ofDayOfMonth(day), SlotIndex::ofNumber(slot));
            if (!s) continue;
            const int hour = slotStartHour(slot), minute = slotStartMinute(slot);
            // The last slot (6:30) ends at 7:00 PM: no end crosses midnight.
            const int endHour = minute == 30 ? hour + 1 : hour, endMinute = (minute + 30) % 60;
            TextLine date;  // YYYYMMDD
            date.number(my.year, 4, '0').number(my.month, 2, '0').number(day, 2, '0');
            const auto clock = [](int h, int m) {
                return TextLine().number(h, 2, '0').number(m, 2, '0');
            };
            std::string head = "BEGIN:VEVENT\r\nUID:korvelda-";
            head.append(date).append("-").append(clock(hour, minute)).append("\r\n");
            head.append(stampLine);
            head.append("DTSTART:").append(date).append("T").append(clock(hour, minute));
            head.append("00\r\nDTEND:").append(date).append("T").append(clock(endHour, endMinute));
            head.append("00\r\n");
            const std::string summary = summaryOfSlotText(s->text());
            const IcalProperty property(icalproperty_new_summary(summary.c_str()));
            const std::optional<std::string> text =
                property ? textOf(property.get()) : std::nullopt;
            if (!text) {
                return "Cannot build the calendar: " + std::string(icalerror_strerror(icalerrno));
            }
            out << head << *text << "END:VEVENT\r\n";
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> writeIcs(const std::string& dataDir, std::optional<MonthRange> range,
                                    std::time_t stamp, std::ostream& out) {
    const MonthStore store(dataDir);
    Result<std::vector<MonthOfYear>> found = store.months();
    if (!found) {
        return "Cannot read " + (dataDir.empty() ? std::string(".") : dataDir) + ": " +
               found.error().message;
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
        if (loaded.readError) {
            return "Cannot read " + store.pathOf(loaded.fileName) + ": " +
                   loaded.readError->message;
        }
    }

    const IcalComponent cal(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(cal.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(cal.get(), icalproperty_new_prodid(kIcsProductId));
    const std::optional<std::string> frame = textOf(cal.get());
    constexpr std::string_view kEnd = "END:VCALENDAR\r\n";
    if (!frame || frame->size() < kEnd.size()) {
        return "Cannot build the calendar: " + std::string(icalerror_strerror(icalerrno));
    }
    out << std::string_view(*frame).substr(0, frame->size() - kEnd.size());

    const icaltimetype dtstamp =
        icaltime_from_timet_with_zone(stamp, 0, icaltimezone_get_utc_timezone());
    const IcalProperty stampProperty(icalproperty_new_dtstamp(dtstamp));
    const std::optional<std::string> stampLine =
        stampProperty ? textOf(stampProperty.get()) : std::nullopt;
    if (!stampLine || stampLine->size() > 64) {
        return "Cannot build the calendar: " + std::string(icalerror_strerror(icalerrno));
    }
    for (std::size_t i = 0; i < months.size() && out; ++i) {
        const LoadedMonth loaded = store.load(months[i]);
        if (loaded.readError) {
            return "Cannot read " + store.pathOf(loaded.fileName) + ": " +
                   loaded.readError->message;
        }
        if (auto error = writeMonthEvents(out, months[i], loaded.month, *stampLine)) return error;
    }
    out << kEnd;
    out.flush();
    if (!out) return std::string("cannot write the calendar");
    return std::nullopt;
}

IcsExport exportIcs(const std::string& dataDir, std::optional<MonthOfYear> month,
                    std::time_t stamp) {
    IcsExport result;
    std::ostringstream out;
    std::optional<MonthRange> range;
    if (month) range = MonthRange{*month, *month};
    if (auto error = writeIcs(dataDir, range, stamp, out)) {
        result.error = std::move(*error);
        return result;
    }
    result.text = std::move(out).str();
    result.ok = true;
    return result;
}

}  // namespace korvelda::cli
