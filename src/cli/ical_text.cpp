#include "cli/ical_text.hpp"

#include <strings.h>

#include <cstdio>
#include <vector>

#include "calendar/month_file.hpp"
#include "core/cp437.hpp"
#include "core/dates.hpp"

namespace korvelda::cli {

namespace {

// The value of a run of 1..maxDigits decimal digits that makes up all of text.
std::optional<int> digitsValue(std::string_view text, std::size_t maxDigits) {
    if (text.empty() || text.size() > maxDigits) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

std::string formatCivilTime(const CivilTime& t) {
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute);
    return text;
}

bool isValidCivilTime(const CivilTime& t) {
    return isGregorianDate(t.year, t.month, t.day) && t.hour >= 0 && t.hour <= 23 &&
           t.minute >= 0 && t.minute <= 59 && t.second >= 0 && t.second <= 60;
}

std::optional<MonthOfYear> monthOfFileName(std::string_view name) {
    constexpr std::string_view kTail = "apt.dat";
    if (name.size() != 12 && name.size() != 14) return std::nullopt;
    const auto year = digitsValue(name.substr(3, name.size() - 3 - kTail.size()), 4);
    if (!year) return std::nullopt;
    for (int month = 1; month <= 12; ++month) {
        if (::strncasecmp(name.data(), monthNames[month - 1], 3) != 0) continue;
        // Two digits stand for 1900..1999; four digits for any other year 1..9999.
        const int fullYear = name.size() == 12 ? 1900 + *year : *year;
        if (fullYear < 1 || fullYear > 9999) return std::nullopt;
        char built[calendar::kMonthFileNameSize];
        calendar::monthFileName(month, fullYear, built);
        const std::string candidate(name);
        if (::strcasecmp(built, candidate.c_str()) != 0) return std::nullopt;
        return MonthOfYear{fullYear, month};
    }
    return std::nullopt;
}

std::optional<int> slotOfTime(int hour, int minute) {
    if (hour < 8 || hour >= 19 || minute < 0 || minute > 59) return std::nullopt;
    return (hour - 8) * 2 + (minute >= 30 ? 1 : 0) + 1;
}

std::string summaryOfSlotText(std::span<const std::uint8_t, kSlotTextLength> text) {
    std::string summary = cp437ToUtf8(text);
    const std::size_t end = summary.find_last_not_of(' ');
    summary.erase(end == std::string::npos ? 0 : end + 1);
    return summary;
}

SlotText slotTextOfSummary(std::string_view summary) {
    // Byte 0 marks a replacement: no character of a summary maps to it (libical's text
    // ends at a NUL).
    std::vector<std::uint8_t> bytes = utf8ToCp437(summary, 0);
    SlotText slot;
    for (std::uint8_t& b : bytes) {
        if (b == 0) {
            b = '?';
            slot.replaced = true;
        }
    }
    slot.bytes.fill(' ');
    for (std::size_t k = 0; k < bytes.size() && k < slot.bytes.size(); ++k) {
        slot.bytes[k] = bytes[k];
    }
    slot.cut = bytes.size() > slot.bytes.size();
    return slot;
}

std::string printableText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto [c, length] = decodeUtf8(utf8, i);
        if (length == 0 || c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) {
            out.push_back('?');
            i += length == 0 ? 1 : length;
            continue;
        }
        out.append(utf8.substr(i, length));
        i += length;
    }
    return out;
}

}  // namespace korvelda::cli
