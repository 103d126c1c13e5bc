// Month files and notepad.dat built from their layout, and read back: a record is the index
// (low byte first) and the text bytes, padded with spaces (32 for a slot, 70 for a note).
// Written from the layout, not from the program's code, so that a fault in the code cannot
// hide in its own fixture.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/app.hpp"
#include "core/month.hpp"
#include "core/note_table.hpp"

namespace korvelda::testing {

using Bytes = std::vector<std::uint8_t>;

namespace detail {
inline Bytes record(unsigned index, const std::string& text, std::size_t length) {
    Bytes r{static_cast<std::uint8_t>(index & 0xFF), static_cast<std::uint8_t>(index >> 8)};
    for (std::size_t k = 0; k < length; ++k) {
        r.push_back(k < text.size() ? static_cast<std::uint8_t>(text[k]) : ' ');
    }
    return r;
}
}  // namespace detail

// The index a month file record gives day 1..31, slot 1..22 (8:00 to 6:30).
constexpr int recordIndex(int day, int slot) { return (day - 1) * 22 + slot; }

// One month file record: slot index, 32 text bytes.
inline Bytes record(unsigned index, const std::string& text = "") {
    return detail::record(index, text, 32);
}

// Records (or any bytes) one after the other.
inline Bytes records(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// A month file of (index, text) records in the given order.
inline Bytes monthFile(const std::vector<std::pair<int, std::string>>& entries) {
    Bytes bytes;
    for (const auto& [index, text] : entries) {
        const Bytes r = record(static_cast<unsigned>(index), text);
        bytes.insert(bytes.end(), r.begin(), r.end());
    }
    return bytes;
}

// The whole records of a month file: slot index -> its 32 text bytes (a later record of an
// index wins; bytes past the last whole record are left out).
inline std::map<int, std::string> monthRecords(const Bytes& bytes) {
    std::map<int, std::string> found;
    for (std::size_t pos = 0; pos + 34 <= bytes.size(); pos += 34) {
        const int index = bytes[pos] | (bytes[pos + 1] << 8);
        found[index] = std::string(reinterpret_cast<const char*>(&bytes[pos + 2]), 32);
    }
    return found;
}

// An appointment's 32 text bytes.
inline std::string textOf(const Appointment& appointment) {
    return std::string(appointment.text().begin(), appointment.text().end());
}

// The 32 text bytes of a slot (day 1..31, slot 1..22) of the month on view; 32 spaces for
// an empty slot.
inline std::string slotText(const App& app, int day, int slot) {
    return textOf(
        app.calendar.loaded.month.at(DayIndex::ofDayOfMonth(day), SlotIndex::ofNumber(slot))
            .value_or(Appointment()));
}

// Whether a slot (day 1..31, slot 1..22) of the month on view holds an appointment.
inline bool slotInUse(const App& app, int day, int slot) {
    return app.calendar.loaded.month.at(DayIndex::ofDayOfMonth(day), SlotIndex::ofNumber(slot))
        .has_value();
}

// Puts text (padded with spaces) into a slot of the month on view.
inline void putAppointment(App& app, int day, int slot, const std::string& text) {
    app.calendar.loaded.month.at(DayIndex::ofDayOfMonth(day), SlotIndex::ofNumber(slot)) =
        Appointment::of(text);
}

// notepad.dat: `using namespace testing::notes;` in a note pad test.
namespace notes {

using testing::Bytes;

// One notepad.dat record: note index, 70 text bytes.
inline Bytes record(unsigned index, const std::string& text) {
    return detail::record(index, text, 70);
}

// Records one after the other: record(1, "a") + record(2, "b").
inline Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A note's 70 text bytes; 70 spaces for an empty note.
inline std::string textOf(const std::optional<Note>& note) {
    const Note n = note.value_or(Note());
    return std::string(n.text().begin(), n.text().end());
}

// Note 1..60 of the pad.
inline const std::optional<Note>& noteOf(const NoteTable& notes, int number) {
    return notes[NoteIndex::ofNumber(number)];
}

}  // namespace notes

}  // namespace korvelda::testing
