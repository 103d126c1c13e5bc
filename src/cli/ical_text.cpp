/*
 * Converts between calendar values and what a slot holds: a time of day becomes a slot number, and
 * a summary becomes a fixed-length, blank-padded CP437 text and back. The way back is lossy, since
 * replaced characters, cut ends and trailing blanks do not return. The functions share no state
 * and need no order of calls.
 */
#include "cli/ical_text.hpp"

#include <vector>

#include "core/cp437.hpp"
#include "core/dates.hpp"
#include "core/text_line.hpp"

namespace korvelda::cli {

std::string formatCivilTime(const CivilTime& t) {
    TextLine text;
    text.number(t.year, 4, '0') << '-';
    text.number(t.month, 2, '0') << '-';
    text.number(t.day, 2, '0') << ' ';
    text.number(t.hour, 2, '0') << ':';
    text.number(t.minute, 2, '0');
    return std::string(text.view());
}

bool isValidCivilTime(const CivilTime& t) {
    // Second 60 is let through for a leap second.
    return isGregorianDate(t.year, t.month, t.day) && t.hour >= 0 && t.hour <= 23 &&
           t.minute >= 0 && t.minute <= 59 && t.second >= 0 && t.second <= 60;
}

std::optional<int> slotOfTime(int hour, int minute) {
    if (hour < 8 || hour >= 19 || minute < 0 || minute > 59) return std::nullopt;
    // Slots count from 1: 8:00 gives 1, 8:30 gives 2, 18:59 gives 22.
    return (hour - 8) * 2 + (minute >= 30 ? 1 : 0) + 1;
}

std::string summaryOfSlotText(std::span<const std::uint8_t, kSlotTextLength> text) {
    std::string summary = cp437ToUtf8(text);
    const std::size_t end = summary.find_last_not_of(' ');
    // A text of blanks only gives npos and becomes empty.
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
    // Measured on the converted bytes, not the UTF-8 ones; a text that exactly fills the slot is
    // not cut.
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
            // Length 0 marks a byte that does not decode; stepping over it alone keeps the loop
            // moving.
            i += length == 0 ? 1 : length;
            continue;
        }
        out.append(utf8.substr(i, length));
        i += length;
    }
    return out;
}

}  // namespace korvelda::cli
