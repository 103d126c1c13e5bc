// The headless driver: the program's own flow on the cell screen, with scripted keys and a
// fake clock. A test scripts keys and idle time, runs, then reads rows, attributes, cursor.
#pragma once
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/app.hpp"
#include "core/clock_source.hpp"
#include "core/keys.hpp"
#include "core/terminal.hpp"
#include "platform/directory_write_lock.hpp"
#include "support/recording_notifier.hpp"
#include "support/recording_printer.hpp"

namespace korvelda::testing {

// A clock that moves only when told to (or when the program pauses).
class FakeClock : public ClockSource {
  public:
    explicit FakeClock(LocalTime start = {});
    LocalTime now() override;
    void pause(int ms) override { advance(ms); }
    void set(LocalTime t);
    void advance(std::int64_t ms) { millis_ += ms; }
    std::int64_t millis() const { return millis_; }  // since 1970-01-01 00:00 local

  private:
    std::int64_t millis_ = 0;
};

class FakeTerminal : public Terminal {
  public:
    explicit FakeTerminal(FakeClock& clock) : clock_(clock) {}
    void present(const ConsoleState&) override { ++presents; }
    void bell() override { bellTimes.push_back(clock_.millis()); }
    bool waitKey(int timeoutMs, RawKey& key) override;
    void setKeypadDigits(bool on) override { keypadDigits = on; }

    void pushKey(RawKey k) { push({Step::Key, k, 0, 0}); }
    void pushIdle(std::int64_t ms) { push({Step::Idle, {}, ms, 0}); }
    void pushSignal(int sig) { push({Step::Signal, {}, 0, sig}); }
    bool scriptEmpty() const { return script_.empty(); }
    // A wait (not a bare poll) found the script empty: the program's key waits return at
    // once, and the program stops where it stands. Scripting more steps goes on from there.
    bool keysEnded() const override { return ended_; }
    void clearKeysEnded() { ended_ = false; }

    std::vector<std::int64_t> bellTimes;  // clock millis of every bell
    int presents = 0;
    bool keypadDigits = false;  // as the calculator last set it
    // Waits that ended without a key (the main loop's polls), and the clock when the last
    // one did: the idle work after it ran at that time.
    int emptyPolls = 0;
    std::int64_t lastEmptyPollMillis = 0;
    // Called at the start of every key wait, before the script is looked at, with the
    // wait's timeout (-1 for readKey; 0 or more only in the main loop's waitForKey). A soak
    // checks the program here and scripts its next steps.
    std::function<void(int timeoutMs)> onWait;

  private:
    struct Step {
        enum Kind { Key, Idle, Signal } kind;
        RawKey key;
        std::int64_t ms;
        int signal;
    };
    void push(const Step& s) {
        script_.push_back(s);
        ended_ = false;
    }
    FakeClock& clock_;
    std::deque<Step> script_;
    bool ended_ = false;
};

// The raw key that a keyboard sends for a KeyCode (extended keys by their scan code).
RawKey rawKeyFor(KeyCode code);

// Every name in the directory but "." and "..".
std::set<std::string> entriesOf(const std::string& dir);

// A fresh temporary directory, removed with everything in it at the end.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, const std::vector<std::uint8_t>& bytes) const;
    std::vector<std::uint8_t> read(const std::string& name) const;
    bool exists(const std::string& name) const;

  private:
    std::string path_;
};

class Harness {
  public:
    explicit Harness(LocalTime start = {1985, 1, 1, 9, 0, 0, 0});

    // Scripts keys: KeyCodes (extended keys as the keyboard sends them), or typed text.
    Harness& keys(std::initializer_list<KeyCode> codes);
    Harness& type(std::string_view text);
    Harness& idle(std::int64_t ms);
    Harness& signal(int sig);

    // Runs the whole program from start-up (the title screen takes the first key).
    // Returns the exit status, or -1 when the script ended while the program waited; what
    // the program tells standard error at its end is in endError.
    int run();
    // Runs fn(app) against the scripted keys; false when the script ended inside it (a key
    // wait found it empty, and the routine stopped there).
    template <typename Fn>
    bool drive(Fn fn) {
        terminal.clearKeysEnded();
        fn(app);
        return !terminal.keysEnded();
    }

    // Row r as its 80 code page 437 bytes (a 0 cell reads as a space).
    std::string row(int r) const;
    // Columns [from, from + count) of row r.
    std::string text(int r, int from, int count) const;
    // Row r's attributes: '.' normal (7), 'R' reverse (112), 'B' blinking (135), ' ' for 0,
    // '?' for anything else.
    std::string attrRow(int r) const;
    std::uint8_t attrAt(int r, int c) const { return app.cs.cells[r][c].attr; }
    int bells() const { return static_cast<int>(terminal.bellTimes.size()); }

    FakeClock clock;
    FakeTerminal terminal{clock};
    TempDir dir;
    // What the last run() or resume() that ended the program had for standard error.
    std::optional<Error> endError;
    RecordingPrinter printer;
    RecordingNotifier notifier;  // every alarm and chime message
    // The real write lock of dir, with a short bound: a test that holds it sees a save wait
    // and then give up.
    platform::DirectoryWriteLock writeLock{dir.path(), std::chrono::milliseconds(300)};
    App app;
};

// The program as it starts, for a test that goes on from its main screen: the real start-up
// (the clock's date selected and shown as today, the month and the notes loaded, the chime
// off, the title screen answered with Enter, the main screen drawn), then `menuKeys` through
// the main loop, which it leaves waiting for the next key. The clock does not move. Throws
// std::logic_error if the program ends instead.
void startedLikeTheProgram(Harness& h, std::initializer_list<KeyCode> menuKeys = {});

// Goes on with the main loop where run() (or an earlier resume) stopped, on the keys
// scripted since: each key from the main loop's waitForKey through its handleMainLoopKey,
// as runProgram hands them out. Returns the exit status once the program ends, or -1 when
// the script ends while it waits. (A scripted signal ends the program past the main loop,
// in runProgram: script it for run().)
int resume(Harness& h);

// Feeds the keys scripted so far through the main loop's step while a typed field or a
// question is open; false when the script ran out first.
bool answerOpenQuestions(App& app);

// The whole screen as UTF-8 text, for a failure message: the 25 rows between bars, each
// cell as its glyph (a 0 byte as a space), then the attributes of the rows that are not
// all normal ('.' 7, 'R' 112, 'B' 135) and the cursor.
//   EXPECT_EQ(h.row(9), placed({{29, "Tuesday January 1,1985 "}})) << screenDump(h);
std::string screenDump(const ConsoleState& screen);
inline std::string screenDump(const Harness& h) { return screenDump(h.app.cs); }

}  // namespace korvelda::testing
