// The state start-up leaves behind, without the title screen: the clock's date selected and
// shown as today, the chime off, a blank screen in normal attributes.
#pragma once
#include "core/dates.hpp"
#include "core/app.hpp"
#include "app/main_loop.hpp"
#include "support/harness.hpp"

namespace korvelda::testing {
using namespace korvelda::app;

inline void startedLikeTheProgram(App& app, ProgramMode programMode = mode::Time) {
    ProgramState& ps = app.ps;
    app.con.readVideoMode();
    app.con.clearScreen();
    app.con.hideCursor();
    readSystemDate(app);
    ps.todayDay = ps.selDay;
    ps.todayMonth = ps.selMonth;
    ps.todayYear = ps.selYear;
    ps.firstWeekday = weekdayOf(1, ps.selMonth, ps.selYear);
    ps.selSlot = 1;
    ps.chimeInterval = kChimeOff;
    ps.scheduleStale = 1;
    ps.programMode = programMode;
}

// Lets ms pass in the main loop's key wait, then hands it a key it returns.
inline void idleInMainLoop(Harness& h, std::int64_t ms) {
    h.idle(ms).keys({key::Other});
    h.drive([](App& app) { waitForKey(app); });
}

// Minute of the day of a clock millisecond count.
inline int minuteOfDay(std::int64_t millis) { return static_cast<int>(millis / 60000 % (24 * 60)); }

}  // namespace korvelda::testing
