// An appointment as a CalDAV event and back, through libical.
//
// Each appointment is one VEVENT of 30 minutes in floating local time, its SUMMARY the slot's
// text in UTF-8 with trailing blanks cut. A server event fills a slot when it is one single
// timed event (no recurrence) starting from 8:00 to 18:59 local time, not cancelled, whatever
// its end: the slot of its start, its summary in the PC character set ('?' for what it
// lacks), cut to 32 characters. Every other event is the server's alone.
#pragma once
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "sync/sync_state.hpp"

namespace korvelda::sync {

// A slot's 32 text bytes (code page 437, blank-padded), as the month file holds them.
using SlotBytes = std::string;

enum class EventFit {
    Fits,
    AllDay,
    Recurring,
    OutOfHours,  // before 8:00, from 19:00, or outside the years 1 to 9999
    Cancelled,
    Unreadable,  // not one VEVENT that libical reads (a to-do, a journal, broken text)
};

struct MappedEvent {
    EventFit fit = EventFit::Unreadable;
    SlotKey slot;    // when it fits
    SlotBytes text;  // when it fits: 32 bytes
    std::string uid;
};

// `ics` is a calendar object resource: one VCALENDAR. UTC starts and starts with a TZID are
// taken to the process's local time.
MappedEvent mapEvent(std::string_view ics);

// A new event for an appointment: UID `uid`, DTSTAMP `stamp` (UTC).
std::string newEventIcs(std::string_view uid, const SlotKey& slot, const SlotBytes& text,
                        std::time_t stamp);

// The server's copy with only its SUMMARY replaced (and DTSTAMP, LAST-MODIFIED, SEQUENCE
// moved on): its description, alarms, time zones and other properties stay. nullopt when
// the copy does not read as one event.
std::optional<std::string> withSummary(std::string_view ics, const SlotBytes& text,
                                       std::time_t stamp);

// The summary an appointment's text is sent as: UTF-8, trailing blanks cut.
std::string summaryOf(const SlotBytes& text);

}  // namespace korvelda::sync
