#include "cli/ical_export.hpp"

#include <libical/ical.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/dates.hpp"
#include "core/month.hpp"
#include "core/month_store.hpp"

namespace korvelda::cli {

namespace {

struct ComponentDeleter {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentDeleter>;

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

// The events of one month's appointments, added to cal.
void addMonthEvents(icalcomponent* cal, MonthOfYear my, const Month& table, icaltimetype stamp) {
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
            icalcomponent* event = icalcomponent_new(ICAL_VEVENT_COMPONENT);
            icalcomponent_add_property(event, icalproperty_new_uid(uid));
            icalcomponent_add_property(event, icalproperty_new_dtstamp(stamp));
            icalcomponent_add_property(event, floatingTimeProperty(ICAL_DTSTART_PROPERTY, my.year,
                                                                   my.month, day, hour, minute));
            // The last slot (6:30) ends at 7:00 PM: no end crosses midnight.
            icalcomponent_add_property(
                event, floatingTimeProperty(ICAL_DTEND_PROPERTY, my.year, my.month, day,
                                            minute == 30 ? hour + 1 : hour, (minute + 30) % 60));
            icalcomponent_add_property(event, icalproperty_new_summary(summary.c_str()));
            icalcomponent_add_component(cal, event);
        }
    }
}

}  // namespace

IcsExport exportIcs(const std::string& dataDir, std::optional<MonthOfYear> month,
                    std::time_t stamp) {
    IcsExport result;
    const MonthStore store(dataDir);
    std::vector<MonthOfYear> months;
    if (month) {
        months.push_back(*month);
    } else if (Result<std::vector<MonthOfYear>> found = store.months()) {
        months = std::move(*found);
    } else {
        result.error = "Cannot read " + (dataDir.empty() ? std::string(".") : dataDir) + ": " +
                       found.error().message;
        return result;
    }

    Component cal(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(cal.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(cal.get(), icalproperty_new_prodid(kIcsProductId));
    const icaltimetype dtstamp =
        icaltime_from_timet_with_zone(stamp, 0, icaltimezone_get_utc_timezone());

    for (MonthOfYear my : months) {
        const LoadedMonth loaded = store.load(my);
        if (loaded.readError) {
            result.error =
                "Cannot read " + store.pathOf(loaded.fileName) + ": " + loaded.readError->message;
            return result;
        }
        addMonthEvents(cal.get(), my, loaded.month, dtstamp);
    }

    char* text = icalcomponent_as_ical_string_r(cal.get());
    if (!text) {
        result.error = "Cannot build the calendar: " + std::string(icalerror_strerror(icalerrno));
        return result;
    }
    result.text = text;
    icalmemory_free_buffer(text);
    result.ok = true;
    return result;
}

}  // namespace korvelda::cli
