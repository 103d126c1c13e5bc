#include "cli/ical_export.hpp"

#include <dirent.h>
#include <libical/ical.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "calendar/month_file.hpp"
#include "core/appointment_table.hpp"
#include "core/data_files.hpp"
#include "core/dates.hpp"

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
void addMonthEvents(icalcomponent* cal, MonthOfYear my, const AppointmentTable& table,
                    icaltimetype stamp) {
    const int days = daysInMonth(my.month, my.year);
    for (int day = 1; day <= days; ++day) {
        for (int slot = 1; slot <= kSlotsPerDay; ++slot) {
            const AppointmentSlot& s = table.slots[slotIndex(day, slot)];
            if (s.bytes[0] != kSlotInUse) continue;
            const int hour = slotStartHour(slot), minute = slotStartMinute(slot);
            char uid[64];
            std::snprintf(uid, sizeof uid, "korvelda-%04d%02d%02d-%02d%02d", my.year, my.month, day,
                          hour, minute);
            const std::string summary = summaryOfSlotText(
                std::span<const std::uint8_t, kSlotTextLength>(s.bytes + 1, kSlotTextLength));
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

bool listMonthFiles(const std::string& dir, std::vector<MonthOfYear>& months) {
    months.clear();
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return false;
    errno = 0;
    while (dirent* e = ::readdir(d)) {
        if (auto my = monthOfFileName(e->d_name)) months.push_back(*my);
    }
    const int err = errno;
    ::closedir(d);
    if (err != 0) {
        errno = err;
        return false;
    }
    std::sort(months.begin(), months.end());
    months.erase(std::unique(months.begin(), months.end()), months.end());
    return true;
}

IcsExport exportIcs(const std::string& dataDir, std::optional<MonthOfYear> month,
                    std::time_t stamp) {
    IcsExport result;
    std::vector<MonthOfYear> months;
    if (month) {
        months.push_back(*month);
    } else if (!listMonthFiles(dataDir, months)) {
        result.error = "Cannot read " + (dataDir.empty() ? std::string(".") : dataDir) + ": " +
                       std::strerror(errno);
        return result;
    }

    Component cal(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(cal.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(cal.get(), icalproperty_new_prodid(kIcsProductId));
    const icaltimetype dtstamp =
        icaltime_from_timet_with_zone(stamp, 0, icaltimezone_get_utc_timezone());

    auto table = std::make_unique<AppointmentTable>();
    DayFlags dayFlags;
    std::vector<std::uint8_t> bytes;
    for (MonthOfYear my : months) {
        char built[calendar::kMonthFileNameSize];
        calendar::monthFileName(my.month, my.year, built);
        const std::string path = dataPath(dataDir, resolveDataFileName(dataDir, built));
        const ReadResult read = readDataFile(path, bytes);
        if (read.status == ReadStatus::Missing) continue;  // a month without appointments
        if (read.status == ReadStatus::Unreadable) {
            result.error = "Cannot read " + path + ": " + read.reason;
            return result;
        }
        calendar::decodeMonthFile(bytes.data(), bytes.size(), *table, dayFlags);
        addMonthEvents(cal.get(), my, *table, dtstamp);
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
