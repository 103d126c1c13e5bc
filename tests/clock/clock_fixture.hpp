// What the clock's tests share: the main screen in time mode, time passing in the main
// loop's key wait, and the minute of a bell.
#pragma once
#include <cstdint>

#include "app/main_loop.hpp"
#include "core/app.hpp"
#include "support/harness.hpp"

namespace korvelda::testing {
using namespace korvelda::app;

// The program started as it starts, then F3: the main screen in time mode on the month of
// the clock's date.
inline void timeModeScreen(Harness& h) { startedLikeTheProgram(h, {key::F3}); }

// Lets ms pass in the main loop's key wait, then hands it a key it returns.
inline void idleInMainLoop(Harness& h, std::int64_t ms) {
    h.idle(ms).keys({key::Other});
    h.drive([](App& app) { waitForKey(app); });
}

// Minute of the day of a clock millisecond count.
inline int minuteOfDay(std::int64_t millis) { return static_cast<int>(millis / 60000 % (24 * 60)); }

}  // namespace korvelda::testing
