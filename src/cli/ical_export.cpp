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

namespace korvelda::cli {

namespace {

// A DATE-TIME property of floating local time. libical's time constructors refuse the
// years after 3000 (they write 00000000T000000); a value made from its text has no such
// bound.
icalproperty* floatingTimeProperty(icalproperty_kind kind, int year, int month, int day, int hour,
                                   int minute) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d00", year, month, day, hour, minute);
    icalproperty* property = icalproperty_new(kind);
    icalproperty_set_value(property, icalvalue_new_from_string(ICAL_DATETIME_VALUE, text));
    return property;
}

// The text libical makes of a component (CR LF line ends, folded at 75 octets).
std::optional<std::string> textOf(icalcomponent* component) {
    const IcalBuffer text(icalcomponent_as_ical_string_r(component));
    if (!text) return std::nullopt;
    return std::string(text.get());
}

// The events of one month's appointments, written to out one at a time.
std::optional<std::string> writeMonthEvents(std::ostream& out, MonthOfYear my, const Month& table,
                                            icaltimetype stamp) {
    const int days = daysInMonth(my.month, my.year);
    for (int day = 1; day <= days; ++day) {
        for (int slot = 1; slot <= kSlotsPerDay; ++slot) {
            const std::optional<Appointment>& s =
                table.at(DayIndex::ofDayOfMonth(day), SlotIndex::ofNumber(slot));
            if (!s) continue;
            const int hour = slotStartHour(slot), minute = slotStartMinute(slot);
            char uid[64];
            std::snprintf(uid, sizeof uid, "korvelda-%04d%02d%02d-%02d%02d", my.year, my.month, day,
                          hour, minute);
            const std::string summary = summaryOfSlotText(s->text());
            const IcalComponent event(icalcomponent_new(ICAL_VEVENT_COMPONENT));
            icalcomponent_add_property(event.get(), icalproperty_new_uid(uid));
            icalcomponent_add_property(event.get(), icalproperty_new_dtstamp(stamp));
            icalcomponent_add_property(
                event.get(),
                floatingTimeProperty(ICAL_DTSTART_PROPERTY, my.year, my.month, day, hour, minute));
            // The last slot (6:30) ends at 7:00 PM: no end crosses midnight.
            icalcomponent_add_property(
                event.get(),
                floatingTimeProperty(ICAL_DTEND_PROPERTY, my.year, my.month, day,
                                     minute == 30 ? hour + 1 : hour, (minute + 30) % 60));
            icalcomponent_add_property(event.get(), icalproperty_new_summary(summary.c_str()));
            const std::optional<std::string> text = textOf(event.get());
            if (!text) {
                return "Cannot build the calendar: " + std::string(icalerror_strerror(icalerrno));
            }
            out << *text;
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
    for (std::size_t i = 0; i < months.size() && out; ++i) {
        const LoadedMonth loaded = store.load(months[i]);
        if (loaded.readError) {
            return "Cannot read " + store.pathOf(loaded.fileName) + ": " +
                   loaded.readError->message;
        }
        if (auto error = writeMonthEvents(out, months[i], loaded.month, dtstamp)) return error;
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
