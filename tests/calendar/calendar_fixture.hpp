// What the calendar's screen tests share: the program started into calendar mode, and the
// shared month files, screen text and main loop of tests/support.
#pragma once
#include "app/main_loop.hpp"
#include "calendar/calendar_mode.hpp"
#include "support/harness.hpp"
#include "support/records.hpp"
#include "support/screen_text.hpp"

namespace korvelda::testing {
using namespace korvelda::calendar;
using namespace korvelda::app;

// The keys that take a fresh program past the title screen into calendar mode.
inline Harness& enterCalendar(Harness& h) { return h.keys({key::Enter, key::F1}); }

}  // namespace korvelda::testing
