// The rules that map the appointment book onto iCalendar and back, free of any iCalendar
// library: month arguments and month file names, the half-hour slots, the text of a slot.
#pragma once
#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cli/date_arg.hpp"
#include "core/month.hpp"
#include "core/month_codec.hpp"  // monthOfFileName

namespace korvelda::cli {

// A date and time of day as the calendar counts them (no time zone).
struct CivilTime {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0;
    auto operator<=>(const CivilTime&) const = default;
};

// "2026-03-15 14:45" (seconds left out).
std::string formatCivilTime(const CivilTime& t);

// A day the Gregorian calendar has (month 1..12, day 1..its length) and a time of day
// (0:00:00 to 23:59:60). The year is judged only by the range <chrono> counts (-32767 to
// 32767).
bool isValidCivilTime(const CivilTime& t);

// The slot (1..22) whose half hour holds a start at hour:minute: 8:00-8:29 is slot 1,
// 14:45 slot 14 (2:30), 18:30-18:59 slot 22. None before 8:00 or from 19:00 on.
std::optional<int> slotOfTime(int hour, int minute);
// When slot 1..22 begins, on the 24-hour clock.
constexpr int slotStartHour(int slot) { return 8 + (slot - 1) / 2; }
constexpr int slotStartMinute(int slot) { return (slot - 1) % 2 * 30; }

// A slot's 32 text bytes as an event's summary: UTF-8, trailing blanks cut, leading blanks
// kept; all blanks give "". A byte 0 shows as a blank, so it comes back as a space.
std::string summaryOfSlotText(std::span<const std::uint8_t, kSlotTextLength> text);
// The same appended to `out`.
void appendSummaryOfSlotText(std::string& out, std::span<const std::uint8_t, kSlotTextLength> text);

// An event's summary as a slot's text: each character its code page 437 byte ('?' for one
// the set lacks, for a control character, for a byte of broken UTF-8), cut to 32 bytes,
// padded with spaces to 32. Whether a '?' stands for such a character is said of the whole
// summary, what was cut included.
struct SlotText {
    std::array<std::uint8_t, kSlotTextLength> bytes{};
    bool cut = false;       // the summary had more than 32 characters
    bool replaced = false;  // some character of it is no PC character (now '?')
};
SlotText slotTextOfSummary(std::string_view summary);

// Outside text made safe for a terminal: every control character (C0, DEL, C1) and every
// byte that starts no well-formed UTF-8 character becomes '?'.
std::string printableText(std::string_view utf8);

}  // namespace korvelda::cli
