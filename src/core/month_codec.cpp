/*
 * Converts a month to the bytes of its file and back, and a month of a year to its file's name and
 * back. Both directions of the byte form share one numbering of the slots, and the name parser
 * accepts a name only by rebuilding it with the name writer, so a change to either writer reaches
 * its reader too. Everything works on values in memory and no file is opened.
 */
#include "core/month_codec.hpp"

#include <string>

namespace korvelda {

namespace {

constexpr unsigned kLastPlace = kMaxDaysInMonth * kSlotsPerDay;  // 682

// The record's place of a slot, and back: 1 is the 1st at 8:00, 682 the 31st at 6:30.
constexpr unsigned placeOf(DayIndex d, SlotIndex s) {
    return static_cast<unsigned>(d.index() * kSlotsPerDay + s.index() + 1);
}
// Place 45 gives 44 / 22 = 2, the 3rd, and slotOfPlace gives 44 % 22 = 0, its 8:00 slot.
constexpr DayIndex dayOfPlace(unsigned place) {
    return DayIndex(static_cast<int>((place - 1) / kSlotsPerDay));
}
constexpr SlotIndex slotOfPlace(unsigned place) {
    return SlotIndex(static_cast<int>((place - 1) % kSlotsPerDay));
}
static_assert(placeOf(DayIndex(1), SlotIndex(0)) == 23);
static_assert(dayOfPlace(kLastPlace) == DayIndex(30) && slotOfPlace(kLastPlace) == SlotIndex(21));

// Letter case is folded for ASCII letters only, as the old file systems did.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameWithoutCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

Month decodeMonthFile(std::span<const std::uint8_t> bytes) {
    Month month;
    std::size_t pos = 0;
    const std::size_t size = bytes.size();
    // pos never passes size, so the unsigned difference cannot wrap.
    while (size - pos >= 2) {
        const unsigned place = bytes[pos] | (unsigned{bytes[pos + 1]} << 8);
        pos += 2;
        Appointment::Text text;
        for (std::uint8_t& b : text) b = pos < size ? bytes[pos++] : 255;
        // Checked only after the text is consumed, so a skipped record leaves the next one
        // aligned. Place 0 must not get through: place - 1 would wrap.
        if (place < 1 || place > kLastPlace) continue;
        month.at(dayOfPlace(place), slotOfPlace(place)) = Appointment(text);
    }
    return month;
}

std::vector<std::uint8_t> encodeMonthFile(const Month& month) {
    std::vector<std::uint8_t> bytes;
    Month::forEachSlot([&](DayIndex d, SlotIndex s) {
        const std::optional<Appointment>& a = month.at(d, s);
        if (!a) return;
        const unsigned place = placeOf(d, s);
        // Place 682 is written as 170, 2, since 2 * 256 + 170 = 682.
        bytes.push_back(static_cast<std::uint8_t>(place & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(place >> 8));
        bytes.insert(bytes.end(), a->text().begin(), a->text().end());
    });
    return bytes;
}

std::string monthFileName(MonthOfYear my) {
    const std::string_view abbreviation =
        (my.month >= 1 && my.month <= 12) ? std::string_view(monthNames[my.month - 1], 3) : "???";
    std::string year = std::to_string(my.year);
    const bool twoDigits = my.year >= 1900 && my.year <= 1999;
    if (twoDigits) {
        year = year.substr(2);
    } else if (my.year >= 0 && year.size() < 4) {
        // Year 987 becomes "0987": monthOfFileName takes only two or four digits.
        year.insert(0, 4 - year.size(), '0');
    }
    return std::string(abbreviation) + year + "apt.dat";
}

std::optional<MonthOfYear> monthOfFileName(std::string_view name) {
    constexpr std::string_view kTail = "apt.dat";
    // Three letters, two or four digits and the seven characters of the tail; this also keeps the
    // substr below in range.
    if (name.size() != 12 && name.size() != 14) return std::nullopt;
    const std::string_view digits = name.substr(3, name.size() - 3 - kTail.size());
    int year = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        year = year * 10 + (c - '0');
    }
    // Two digits stand for 1900..1999; four digits for any other year 1..9999.
    if (name.size() == 12) year += 1900;
    if (year < 1 || year > 9999) return std::nullopt;
    // So far only the digits were looked at; this comparison checks the letters and the tail. It
    // also refuses "Jan1985apt.dat", because 1985 is built as "Jan85apt.dat".
    for (int month = 1; month <= 12; ++month) {
        if (sameWithoutCase(name, monthFileName({year, month}))) return MonthOfYear{year, month};
    }
    return std::nullopt;
}

}  // namespace korvelda
