#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/main_loop.hpp"
#include "support/harness.hpp"
#include "support/recording_printer.hpp"
#include "support/screen_assertions.hpp"
#include "support/screen_text.hpp"

namespace korvelda {
using namespace korvelda::app;
namespace {

using testing::Harness;
using testing::padded;

std::string box(const std::string& inside) {
    return std::string(24, ' ') + "\xBA" + inside + "\xBA";
}

TEST(TitleScreen, RowsAndTheYearOfTheClock) {
    Harness h({2031, 6, 15, 10, 0, 0, 0});
    ASSERT_EQ(h.run(), -1);  // waits on the title screen for a key
    const std::string border(32, '\xCD');
    EXPECT_EQ(h.row(0), padded(std::string(24, ' ') + "\xC9" + border + "\xBB", 80));
    EXPECT_EQ(h.row(1), padded(box("        K O R V E L D A         "), 80));
    EXPECT_EQ(h.row(2), padded(box(std::string(32, ' ')), 80));
    EXPECT_EQ(h.row(3), padded(box("              2031              "), 80));
    EXPECT_EQ(h.row(6), padded(box("                by              "), 80));
    EXPECT_EQ(h.row(8), padded(box("                Thessamiran     "), 80));
    EXPECT_EQ(h.row(10).substr(24, 1), "\xBA");
    EXPECT_EQ(h.row(10).substr(57, 1), "\xBA");
    EXPECT_EQ(h.row(12), padded(box("          Version  2.10         "), 80));
    EXPECT_EQ(h.row(14), padded(std::string(24, ' ') + "\xC8" + border + "\xBC", 80));
    EXPECT_EQ(h.row(15), padded("", 80));
    EXPECT_EQ(h.row(16), padded("If you find this program useful, a contribution of $15 "
                                "would be appreciated.",
                                80));
    EXPECT_EQ(h.row(17), padded("", 80));
    EXPECT_EQ(h.row(18), padded(std::string(24, ' ') + "Thessamiran", 80));
    EXPECT_EQ(h.row(21), padded("", 80));
    EXPECT_EQ(h.row(22), padded(std::string(24, ' ') + "Press any KEY to continue.", 80));
    EXPECT_FALSE(h.app.cs.cursorVisible);
}

TEST(TitleScreen, AnyKeyEndsItAndHasNoFurtherEffect) {
    for (KeyCode first : {KeyCode{'x'}, key::F1, key::Up, key::F10}) {
        Harness h;
        h.keys({first});
        ASSERT_EQ(h.run(), -1);
        EXPECT_EQ(h.app.mode, mode::MainMenu) << int(first);
        EXPECT_EQ(h.bells(), 0) << int(first);
        EXPECT_EQ(h.text(23, 0, 20), " <F1> Calendar     <") << int(first);
    }
}

TEST(MainMenu, LegendOnRows23And24) {
    Harness h;
    h.keys({'x'});
    ASSERT_EQ(h.run(), -1);
    EXPECT_EQ(h.row(23), padded(" <F1> Calendar     <F3> Time               <F5> Calculator", 80));
    EXPECT_EQ(h.row(24), padded(" <F2> Note Pad     <F4> Print Calendar     <F10> Quit", 80));
    EXPECT_EQ(h.attrRow(23), std::string(80, '.'));
}

TEST(MainMenu, UnusedKeysOnlyBeep) {
    for (KeyCode k : {key::F6, key::F7, key::F8, key::F9, key::Enter, KeyCode{'a'}, key::Up,
                      key::Right, key::Home, key::Other}) {
        Harness before;
        before.keys({'x'});
        before.run();
        Harness h;
        h.keys({'x', k});
        ASSERT_EQ(h.run(), -1);
        EXPECT_EQ(h.bells(), 1) << int(k);
        EXPECT_EQ(h.app.mode, mode::MainMenu) << int(k);
        EXPECT_TRUE(testing::sameScreen(h.app.cs, before.app.cs)) << "key " << int(k);
    }
}

TEST(MainMenu, F10QuitsWithStatusZeroAClearedScreenAndTheCursorShown) {
    Harness h;
    h.keys({'x', key::F10});
    EXPECT_EQ(h.run(), 0);
    for (int r = 0; r < 25; ++r) EXPECT_EQ(h.row(r), std::string(80, ' ')) << r;
    EXPECT_TRUE(h.app.cs.cursorVisible);
}

TEST(MainMenu, TerminationRequestEndsWithStatusZero) {
    Harness h;
    h.keys({'x'}).signal(15);
    EXPECT_EQ(h.run(), 0);
}

TEST(MainLoop, IdleWaitWakesOnceASecondAndNeverSpins) {
    Harness h;
    h.keys({'x'}).idle(10000);
    const int presentsBefore = h.terminal.presents;
    ASSERT_EQ(h.run(), -1);
    const int wakeUps = h.terminal.presents - presentsBefore;
    // The title screen's key, one wait for each second of the ten, and the last wait that
    // finds the script ended: about a dozen, not forty, nor thousands.
    EXPECT_GE(wakeUps, 11);
    EXPECT_LE(wakeUps, 13);
}

// A terminal on which no key comes after the title screen's: it records each timed wait
// of the main loop, with the clock moved through it (and jumped, as a system clock that is
// set while the program waits), until the clock reaches endMillis.
class IdleTerminal : public Terminal {
  public:
    struct Wait {
        std::int64_t at;  // clock millis when the wait began
        int timeoutMs;
        std::string clockShown;  // row 5, columns 45-52, when the wait began
    };
    IdleTerminal(testing::FakeClock& clock, std::int64_t endMillis)
        : clock_(clock), end_(endMillis) {}
    void present(const ConsoleState& screen) override {
        shown_.clear();
        for (int c = 45; c < 53; ++c) shown_.push_back(static_cast<char>(screen.cells[5][c].ch));
    }
    void bell() override {}
    bool waitKey(int timeoutMs, RawKey& key) override {
        if (timeoutMs < 0) {
            if (titleKeyGiven_) throw Stop{};
            titleKeyGiven_ = true;
            key = RawKey{'x', 0};
            return true;
        }
        if (clock_.millis() >= end_) throw Stop{};
        waits.push_back({clock_.millis(), timeoutMs, shown_});
        clock_.advance(timeoutMs);
        if (auto j = jumps.find(static_cast<int>(waits.size())); j != jumps.end()) {
            clock_.advance(j->second);
        }
        return false;
    }
    struct Stop {};
    std::vector<Wait> waits;
    std::map<int, std::int64_t> jumps;  // during wait n (from 1): the clock jumps by ms

  private:
    testing::FakeClock& clock_;
    std::int64_t end_;
    bool titleKeyGiven_ = false;
    std::string shown_;
};

// The time of day as the clock on row 5 shows it (a 12-hour clock, without AM/PM).
std::string twelveHour(std::int64_t millis) {
    const std::int64_t s = millis / 1000 % 86400;
    int hour = static_cast<int>(s / 3600) % 12;
    if (hour == 0) hour = 12;
    char text[16];
    std::snprintf(text, sizeof text, "%2d:%02d:%02d", hour, static_cast<int>(s / 60 % 60),
                  static_cast<int>(s % 60));
    return text;
}

// The idle wait runs to the next second of the program clock plus a millisecond: the
// clock on the screen changes 1 ms after the second does, once per second. A clock that
// jumps while the program waits is shown at the end of that wait, which is never longer
// than a second, and the wake-ups fall just after the second again from the next one on.
TEST(MainLoop, TheIdleWaitEndsJustAfterEachSecondAndFollowsAClockThatJumps) {
    struct Case {
        const char* name;
        std::map<int, std::int64_t> jumps;
        int wakeUps;  // in the ten seconds
    };
    const Case cases[] = {
        {"steady", {}, 10},
        {"set back 0.4 s, later forward 2.3 s", {{3, -400}, {6, 2300}}, 9},
    };
    for (const Case& c : cases) {
        testing::FakeClock clock({1985, 1, 1, 9, 0, 0, 250});
        const std::int64_t start = clock.millis();
        IdleTerminal terminal(clock, start + 10000);
        terminal.jumps = c.jumps;
        testing::TempDir dir;
        testing::RecordingPrinter printer;
        App app(terminal, clock, printer, AppConfig{dir.path()});
        EXPECT_THROW(runProgram(app), IdleTerminal::Stop);

        const auto& waits = terminal.waits;
        ASSERT_FALSE(waits.empty());
        EXPECT_EQ(waits.front().timeoutMs, 751) << c.name;
        int wakeUps = 0;
        for (std::size_t i = 1; i < waits.size(); ++i) {
            const IdleTerminal::Wait& w = waits[i];
            ++wakeUps;
            EXPECT_LE(w.timeoutMs, 1001) << c.name << ", wait " << i;
            EXPECT_EQ(w.clockShown, twelveHour(w.at)) << c.name << ", wait " << i;
            const bool afterJump = c.jumps.count(static_cast<int>(i)) != 0;
            if (!afterJump) {
                EXPECT_EQ(w.at % 1000, 1) << c.name << ", wait " << i;
            }
        }
        EXPECT_EQ(wakeUps, c.wakeUps) << c.name;
    }
}

}  // namespace
}  // namespace korvelda

namespace korvelda {
namespace {

// A directory where the month file should go makes its save fail, for root too.
void blockMonthFile(const testing::Harness& h) {
    const std::string blocker = h.dir.file("Jan85apt.dat");
    ASSERT_EQ(::mkdir(blocker.c_str(), 0755), 0);
    h.dir.write("Jan85apt.dat/keep", {1});
}

TEST(Quit, AFailedSaveKeepsTheProgramInTheMainMenuUntilASecondF10) {
    testing::Harness h;
    blockMonthFile(h);
    h.keys({'x', key::F1, key::Ins}).type("Dentist\r").keys({key::F10, key::F10});
    ASSERT_EQ(h.run(), -1);  // still running
    EXPECT_EQ(h.app.mode, mode::MainMenu);
    EXPECT_EQ(h.text(8, 25, 25), "Cannot save Jan85apt.dat:");
    EXPECT_EQ(h.app.calendar.view.changed, 1);
    EXPECT_EQ(h.text(11, 7, 7), "Dentist");  // the edit is still on view

    testing::Harness quit;
    blockMonthFile(quit);
    quit.keys({'x', key::F1, key::Ins}).type("Dentist\r").keys({key::F10, key::F10, key::F10});
    EXPECT_EQ(quit.run(), 1);
    ASSERT_TRUE(quit.endError);
    EXPECT_NE(quit.endError->message.find("Cannot save Jan85apt.dat: "), std::string::npos);
    EXPECT_TRUE(quit.dir.exists("notepad.dat"));  // the notes were saved all the same
}

TEST(Quit, AnyOtherKeyAfterAFailedSaveClearsTheMessageAndTheNextF10TriesAgain) {
    testing::Harness h;
    blockMonthFile(h);
    h.keys({'x', key::F1, key::Ins}).type("Dentist\r").keys({key::F10, key::F10, key::F6});
    ASSERT_EQ(h.run(), -1);
    EXPECT_EQ(h.text(8, 25, 30), std::string(30, ' '));
    EXPECT_EQ(h.app.rowEight.message, RowEightMessage::None);
}

// A terminal that calls onF10 with the count of F10s so far just before it hands each one
// out: a test changes the data directory between the keys, as the user would.
class F10WatchingTerminal : public testing::FakeTerminal {
  public:
    using FakeTerminal::FakeTerminal;
    bool waitKey(int timeoutMs, RawKey& key) override {
        const bool got = FakeTerminal::waitKey(timeoutMs, key);
        if (got && key.ch == 0 && key.scan == scan::F10 && onF10) onF10(++f10s_);
        return got;
    }
    std::function<void(int)> onF10;

  private:
    int f10s_ = 0;
};

// The F10 that answers a failed save's message tries the saves once more: if the cause has
// gone meanwhile (space freed, permissions mended), the program ends as after any quit;
// failing again, it ends without them, status 1.
TEST(Quit, TheSecondF10TriesTheSavesOnceMore) {
    for (const bool fixed : {true, false}) {
        SCOPED_TRACE(fixed ? "cause removed" : "cause stays");
        testing::FakeClock clock({1985, 1, 1, 9, 0, 0, 0});
        F10WatchingTerminal terminal(clock);
        testing::TempDir dir;
        testing::RecordingPrinter printer;
        App app(terminal, clock, printer, AppConfig{dir.path()});
        // A directory in the month file's place, made after the month was read, makes the
        // save's rename fail (for root too).
        const std::string blocker = dir.file("Jan85apt.dat");
        terminal.onF10 = [&](int n) {
            if (n == 1) {
                EXPECT_EQ(::mkdir(blocker.c_str(), 0755), 0);  // leaving the calendar
            } else if (n == 3 && fixed) {
                EXPECT_EQ(::rmdir(blocker.c_str()), 0);  // the retry
            }
        };
        for (KeyCode k : {KeyCode{'x'}, key::F1, key::Ins}) terminal.pushKey(testing::rawKeyFor(k));
        for (char c : std::string("Dentist\r")) terminal.pushKey({static_cast<std::uint8_t>(c), 0});
        for (int i = 0; i < 3; ++i) terminal.pushKey(testing::rawKeyFor(key::F10));

        int status = -1;
        std::optional<Error> error;
        if (RunEnd end = runProgram(app); !end.keysEnded) {
            status = end.status;
            error = std::move(end.error);
        }
        if (fixed) {
            EXPECT_EQ(status, 0);
            const std::vector<std::uint8_t> month = dir.read("Jan85apt.dat");
            const std::string dentist = "Dentist";
            EXPECT_NE(std::search(month.begin(), month.end(), dentist.begin(), dentist.end()),
                      month.end());
            EXPECT_FALSE(error);
            for (int r = 0; r < 25; ++r) {
                for (int c = 0; c < 80; ++c) {
                    const std::uint8_t ch = app.cs.cells[r][c].ch;
                    ASSERT_TRUE(ch == 0 || ch == ' ') << "row " << r << ", column " << c;
                }
            }
            EXPECT_TRUE(app.cs.cursorVisible);
        } else {
            EXPECT_EQ(status, 1);
            ASSERT_TRUE(error);
            EXPECT_EQ(error->message.rfind("Cannot save Jan85apt.dat: ", 0), 0u) << error->message;
        }
        EXPECT_TRUE(dir.exists("notepad.dat"));
    }
}

// An alarm that rings under the message takes it off row 8: the F10 after that is not the
// answer to the message, and tries the save again instead of quitting without it.
TEST(Quit, AnAlarmThatClearsTheMessageMakesTheNextF10TryAgain) {
    testing::Harness h;
    blockMonthFile(h);
    h.keys({'x', key::F3, key::F3}).type("9:01am\r").keys({key::F10});
    h.keys({key::F1, key::Ins}).type("Dentist\r").keys({key::F10, key::F10});
    h.idle(65000);  // 9:01 rings
    h.keys({key::F10});
    ASSERT_EQ(h.run(), -1);    // still running, the edit kept
    EXPECT_EQ(h.bells(), 12);  // the refused save twice, the alarm ten times
    EXPECT_EQ(h.text(8, 25, 25), "Cannot save Jan85apt.dat:");
    EXPECT_EQ(h.app.calendar.view.changed, 1);
}

}  // namespace
}  // namespace korvelda
