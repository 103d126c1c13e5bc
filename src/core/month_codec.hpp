// The month file: how a Month is kept on disk.
//
// A plain run of 34-byte records, no header: the slot's place in the month (1..682, low
// byte first: (day - 1) * 22 + slot, both counted from 1) and its 32 text bytes,
// untranslated. Every record stands for an appointment; an empty slot has none.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/dates.hpp"
#include "core/month.hpp"

namespace korvelda {

constexpr std::size_t kMonthRecordSize = 2 + kSlotTextLength;

// The month the bytes give: each record in turn fills its slot (a later one for the same
// place wins). A record whose place lies outside 1..682 is skipped; a record cut short keeps
// its place and gets 255 for each missing text byte; a single byte left at the end is
// ignored.
Month decodeMonthFile(std::span<const std::uint8_t> bytes);
// The file of the month: one record for every appointment, in the order of their places.
std::vector<std::uint8_t> encodeMonthFile(const Month& month);

// "Jan85apt.dat" for the years 1900..1999; other years carry all four digits
// ("Jan2000apt.dat", "Dec2026apt.dat").
std::string monthFileName(MonthOfYear month);
// The month whose month file bears this name, the letter case aside ("jan85APT.dat" is
// January 1985); none for a name that monthFileName gives for no month of years 1..9999.
std::optional<MonthOfYear> monthOfFileName(std::string_view name);

}  // namespace korvelda
