// Small helpers of the calendar's screen tests: month files built from their layout, and
// the program started into calendar mode.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "calendar/calendar_mode.hpp"
#include "calendar/month_records.hpp"
#include "app/main_loop.hpp"
#include "support/harness.hpp"

namespace korvelda::testing {
using namespace korvelda::calendar;
using namespace korvelda::app;

// A month file of (index, text) records in the given order.
inline std::vector<std::uint8_t> monthFile(
    const std::vector<std::pair<int, std::string>>& records) {
    std::vector<std::uint8_t> bytes;
    for (const auto& [index, text] : records) {
        const auto r = record(static_cast<unsigned>(index), text);
        bytes.insert(bytes.end(), r.begin(), r.end());
    }
    return bytes;
}

// The keys that take a fresh program past the title screen into calendar mode.
inline Harness& enterCalendar(Harness& h) { return h.keys({key::Enter, key::F1}); }

// Goes on with the keys scripted since the last run, handed to the main loop's one step as
// the program does, until the script ends (or the program does).
inline void resume(Harness& h) {
    h.drive([](App& app) {
        while (!handleMainLoopKey(app, waitForKey(app))) {
        }
    });
}

// The slot's 32 text bytes as a string.
inline std::string slotText(const App& app, int day, int slot) {
    const AppointmentSlot& s = app.appointments.slots[slotIndex(day, slot)];
    return std::string(reinterpret_cast<const char*>(s.bytes + 1), 32);
}

inline std::string padded(std::string text, std::size_t width = 32) {
    text.resize(width, ' ');
    return text;
}

}  // namespace korvelda::testing
