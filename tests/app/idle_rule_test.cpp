// The rule of the idle work, beside the main loop (letsIdleWorkRun): while a typed field or
// a question the main loop feeds waits for its key, the clock stands still on the screen and
// an alarm that falls due meanwhile does not sound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_loop.hpp"
#include "core/app.hpp"
#include "support/harness.hpp"
#include "support/records.hpp"
#include "support/screen_assertions.hpp"

namespace korvelda {
namespace {

using testing::Harness;

TEST(IdleRule, TheClockStandsStillWhileAnyQuestionWaits) {
    struct Case {
        const char* what;
        std::vector<KeyCode> menuKeys;  // from the main menu to the question
        const char* typed;              // then these keys, leaving the question open
        bool idleRuns;                  // the main screen itself: the control
    };
    const std::vector<Case> cases = {
        {"the main screen in time mode", {key::F3}, "", true},
        {"calendar mode's month prompt", {key::F1, key::F4}, "1-", false},
        {"the search text", {key::F1, key::F5}, "gy", false},
        {"the search's Y/N", {key::F1, key::F5}, "gym\r", false},
        {"Set Alarm", {key::F3, key::F3}, "9:", false},
        {"Set Chime", {key::F3, key::F4}, "o", false},
        {"Set Appointment Alarms' Y/N for all", {key::F3, key::F5}, "", false},
        {"its lead time", {key::F3, key::F5}, "y1", false},
        {"its Y/N for one appointment", {key::F3, key::F5}, "n", false},
        {"Reset Date's dialogue", {key::F3, key::F1}, "1-", false},
        {"Reset Time's dialogue", {key::F3, key::F2}, "9:", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h({1985, 1, 1, 9, 0, 0, 0});
        h.dir.write("Jan85apt.dat", testing::monthFile({{testing::recordIndex(1, 3), "Gym"}}));
        h.keys({key::Enter});
        for (KeyCode k : c.menuKeys) h.keys({k});
        h.type(c.typed);
        ASSERT_EQ(h.run(), -1);
        ASSERT_EQ(app::waitsForAnswer(h.app), !c.idleRuns);
        h.app.clockState.alarm = 9 * 60 + 1;
        const ConsoleState before = h.app.cs;

        h.idle(120000);
        EXPECT_EQ(testing::resume(h), -1);
        if (c.idleRuns) {
            EXPECT_GT(h.bells(), 0);                      // the alarm sounded
            EXPECT_NE(h.text(5, 45, 11), " 9:00:00 AM");  // and the clock went on
            continue;
        }
        EXPECT_TRUE(testing::sameScreen(h.app.cs, before));
        EXPECT_EQ(h.bells(), 0);
        EXPECT_TRUE(h.notifier.messages.empty());
        EXPECT_EQ(h.app.clockState.alarm, 9 * 60 + 1);  // its minute went by unpolled
    }
}

}  // namespace
}  // namespace korvelda
