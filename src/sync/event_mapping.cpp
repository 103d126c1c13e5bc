/*
 * Translates between calendar text and appointment slots by way of libical's component tree.
 * mapEvent parses the text, finds its single event, rules out the kinds that cannot fill a slot
 * and only then works out slot and text. newEventIcs builds a calendar from nothing, while
 * withSummary edits the parsed tree and writes it all out again, which is how unrelated properties
 * survive. Both take the summary from summaryOf and the time stamps from setStamp. The root
 * component owns the tree, so event pointers are good only while the root lives.
 */
#include "sync/event_mapping.hpp"

#include <libical/ical.h>

#include <array>
#include <cstring>
#include <memory>
#include <span>

#include "cli/ical_text.hpp"
#include "core/dates.hpp"
#include "core/text_line.hpp"

namespace korvelda::sync {

namespace {

struct ComponentDeleter {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentDeleter>;

Component parse(std::string_view ics) {
    // libical reads a C string, so a zero byte would silently cut the text short; such input is
    // refused instead.
    if (ics.find('\0') != std::string_view::npos) return nullptr;
    // With fatal errors on, libical would abort the whole program on malformed input.
    icalerror_set_errors_are_fatal(0);
    const std::string text(ics);
    return Component(icalparser_parse_string(text.c_str()));
}

// The one VEVENT of a calendar object; nullptr when there is none or more than one (a
// series with moved occurrences).
icalcomponent* onlyEvent(icalcomponent* root) {
    if (!root) return nullptr;
    if (icalcomponent_isa(root) == ICAL_VEVENT_COMPONENT) return root;
    if (icalcomponent_isa(root) != ICAL_VCALENDAR_COMPONENT) return nullptr;
    icalcomponent* event = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT);
    // The next call continues from where the first one stopped, so a result here means a second
    // event.
    if (!event || icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT)) return nullptr;
    return event;
}

std::string stringOf(icalcomponent* c) {
    // The _r variant hands over a buffer that the caller must release with libical's own free
    // function.
    char* raw = icalcomponent_as_ical_string_r(c);
    if (!raw) return {};
    std::string out(raw);
    icalmemory_free_buffer(raw);
    return out;
}

// The start as local wall-clock fields. A date without a time sets allDay and gives no value; a
// missing or null start, or an unknown zone, gives no value with allDay untouched. A start with
// neither UTC mark nor TZID is already local and is returned as it stands.
std::optional<cli::CivilTime> localStart(icalcomponent* cal, icalcomponent* event, bool& allDay) {
    icalproperty* prop = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
    if (!prop) return std::nullopt;
    icaltimetype t = icalproperty_get_dtstart(prop);
    if (icaltime_is_null_time(t)) return std::nullopt;
    if (icaltime_is_date(t)) {
        allDay = true;
        return std::nullopt;
    }
    const icaltimezone* zone = nullptr;
    if (icaltime_is_utc(t)) {
        zone = icaltimezone_get_utc_timezone();
    } else if (icalparameter* p = icalproperty_get_first_parameter(prop, ICAL_TZID_PARAMETER)) {
        const char* tzid = icalparameter_get_tzid(p);
        if (!tzid) return std::nullopt;
        zone = cal ? icalcomponent_get_timezone(cal, tzid) : nullptr;
        // The calendar's own zone definitions come first, then libical's built-in ones, except for
        // names with a dot or a leading slash. If neither knows the zone the start is given up,
        // since reading it as local time could put it in the wrong slot.
        if (!zone && std::strchr(tzid, '.') == nullptr && tzid[0] != '/') {
            zone = icaltimezone_get_builtin_timezone(tzid);
        }
        if (!zone) return std::nullopt;
    }
    const cli::CivilTime fields{t.year, t.month, t.day, t.hour, t.minute, t.second};
    if (!zone) return fields;
    if (!cli::isValidCivilTime(fields)) return std::nullopt;
    // Goes through absolute time: 14:00 UTC becomes 16:00 where the process's zone is two hours
    // ahead, and the date may move with it.
    const std::time_t seconds = icaltime_as_timet_with_zone(t, zone);
    struct tm tm {};
    if (!::localtime_r(&seconds, &tm)) return std::nullopt;
    return cli::CivilTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                          tm.tm_hour,        tm.tm_min,     tm.tm_sec};
}

// A DATE-TIME property of floating local time, made from its text: libical's time
// constructors refuse the years after 3000.
icalproperty* floatingTimeProperty(icalproperty_kind kind, int year, int month, int day, int hour,
                                   int minute) {
    // 5 March 2024 at 9:30 becomes 20240305T093000; the missing Z and TZID are what make the time
    // floating.
    TextLine text;
    text.number(year, 4, '0').number(month, 2, '0').number(day, 2, '0') << 'T';
    text.number(hour, 2, '0').number(minute, 2, '0') << "00";
    const std::string value(text.view());
    icalproperty* property = icalproperty_new(kind);
    icalproperty_set_value(property, icalvalue_new_from_string(ICAL_DATETIME_VALUE, value.c_str()));
    return property;
}

void setStamp(icalcomponent* event, std::time_t stamp) {
    const icaltimetype now =
        icaltime_from_timet_with_zone(stamp, 0, icaltimezone_get_utc_timezone());
    for (const icalproperty_kind kind : {ICAL_DTSTAMP_PROPERTY, ICAL_LASTMODIFIED_PROPERTY}) {
        // Asks for the first property again after each removal, so duplicates go too. Removing
        // only detaches a property, hence the separate free.
        while (icalproperty* p = icalcomponent_get_first_property(event, kind)) {
            icalcomponent_remove_property(event, p);
            icalproperty_free(p);
        }
    }
    icalcomponent_add_property(event, icalproperty_new_dtstamp(now));
    icalcomponent_add_property(event, icalproperty_new_lastmodified(now));
}

}  // namespace

std::string summaryOf(const SlotBytes& text) {
    std::array<std::uint8_t, kSlotTextLength> bytes{};
    // Text shorter than a slot is filled up with blanks and longer text is cut, because the
    // conversion takes a span of fixed length.
    for (int i = 0; i < kSlotTextLength; ++i) {
        bytes[static_cast<std::size_t>(i)] =
            i < static_cast<int>(text.size())
                ? static_cast<std::uint8_t>(text[static_cast<std::size_t>(i)])
                : ' ';
    }
    return cli::summaryOfSlotText(std::span<const std::uint8_t, kSlotTextLength>(bytes));
}

MappedEvent mapEvent(std::string_view ics) {
    MappedEvent m;
    const Component root = parse(ics);
    icalcomponent* event = onlyEvent(root.get());
    if (!event) return m;
    // Set before the checks below, so an event that does not fit still reports its UID.
    if (const char* uid = icalcomponent_get_uid(event)) m.uid = uid;
    icalcomponent* cal =
        icalcomponent_isa(root.get()) == ICAL_VCALENDAR_COMPONENT ? root.get() : nullptr;
    // Checked before the status: a cancelled series counts as Recurring, not Cancelled.
    if (icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY) ||
        icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY) ||
        icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY)) {
        m.fit = EventFit::Recurring;
        return m;
    }
    if (icalproperty* status = icalcomponent_get_first_property(event, ICAL_STATUS_PROPERTY)) {
        if (icalproperty_get_status(status) == ICAL_STATUS_CANCELLED) {
            m.fit = EventFit::Cancelled;
            return m;
        }
    }
    bool allDay = false;
    const std::optional<cli::CivilTime> start = localStart(cal, event, allDay);
    if (allDay) {
        m.fit = EventFit::AllDay;
        return m;
    }
    // No usable start leaves the fit at its default, Unreadable.
    if (!start) return m;
    const std::optional<int> slot = cli::slotOfTime(start->hour, start->minute);
    // Floating starts arrive with their fields unchecked, so year and date are tested here as well
    // as the hour.
    if (!slot || !yearInCalendar(start->year) || !cli::isValidCivilTime(*start)) {
        m.fit = EventFit::OutOfHours;
        return m;
    }
    const char* summary = icalcomponent_get_summary(event);
    const cli::SlotText text = cli::slotTextOfSummary(summary ? summary : "");
    m.fit = EventFit::Fits;
    m.slot = {start->year, start->month, start->day, *slot};
    m.text.assign(text.bytes.begin(), text.bytes.end());
    return m;
}

std::string newEventIcs(std::string_view uid, const SlotKey& slot, const SlotBytes& text,
                        std::time_t stamp) {
    Component cal(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(cal.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(cal.get(),
                               icalproperty_new_prodid("-//Korvelda//Korvelda 2.10//EN"));
    // Once added, the event belongs to cal and is freed with it; it needs no owner of its own.
    icalcomponent* event = icalcomponent_new(ICAL_VEVENT_COMPONENT);
    icalcomponent_add_component(cal.get(), event);
    icalcomponent_add_property(event, icalproperty_new_uid(std::string(uid).c_str()));
    // The end is worked out from these two: a 9:30 start gives hour 10 and (30 + 30) % 60 = 0, a
    // 9:00 start gives 9 and 30.
    const int hour = cli::slotStartHour(slot.slot), minute = cli::slotStartMinute(slot.slot);
    icalcomponent_add_property(event, floatingTimeProperty(ICAL_DTSTART_PROPERTY, slot.year,
                                                           slot.month, slot.day, hour, minute));
    // The last slot (6:30) ends at 7:00 PM: no end crosses midnight.
    icalcomponent_add_property(
        event, floatingTimeProperty(ICAL_DTEND_PROPERTY, slot.year, slot.month, slot.day,
                                    minute == 30 ? hour + 1 : hour, (minute + 30) % 60));
    icalcomponent_add_property(event, icalproperty_new_summary(summaryOf(text).c_str()));
    setStamp(event, stamp);
    icalcomponent_add_property(event, icalproperty_new_sequence(0));
    return stringOf(cal.get());
}

std::optional<std::string> withSummary(std::string_view ics, const SlotBytes& text,
                                       std::time_t stamp) {
    // Needs just a single event: recurrence, status and start are not looked at here, unlike in
    // mapEvent.
    const Component root = parse(ics);
    icalcomponent* event = onlyEvent(root.get());
    if (!event) return std::nullopt;
    icalcomponent_set_summary(event, summaryOf(text).c_str());
    setStamp(event, stamp);
    // A missing SEQUENCE counts as 0 and becomes 1; an existing 4 becomes 5.
    int sequence = 0;
    if (icalproperty* p = icalcomponent_get_first_property(event, ICAL_SEQUENCE_PROPERTY)) {
        sequence = icalproperty_get_sequence(p);
        icalcomponent_remove_property(event, p);
        icalproperty_free(p);
    }
    icalcomponent_add_property(event, icalproperty_new_sequence(sequence + 1));
    return stringOf(root.get());
}

}  // namespace korvelda::sync
