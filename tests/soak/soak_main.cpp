// The soak: the whole program, headless on the cell screen, under a seeded random stream of
// keys over every mode, with the fake clock moving (idle steps of varied length, jumps to
// just before midnight or a chime, alarms set through the keys so that they come due) and
// ending signals. Every key wait checks the invariants of soak_invariants.hpp; the end of
// every run checks the data directory. A signal (or F10 in the main menu) ends a run, which
// saves; the next run starts a fresh App on the same data directory.
//
//   korvelda_soak --seed S --keys N [--seeds K] [--trace] [--stats]
//
// runs seeds S to S+K-1, N keys each. A failure prints the seed, the key count to replay it
// with, the last steps and the screen, and the exit status is 1. The stream depends only on
// the seed (and on the program): --seed S --keys M for the M the report names stops right
// after it.
//
// A resize cannot reach the program's core, so the soak has none: the terminal backend takes
// SIGWINCH, redraws from its own copy of the cell screen, and while the terminal is smaller
// than 80x25 answers keys with a bell without passing them on. The core's screen is 80x25
// whatever the terminal's size; to it a resize is a key that never came.
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "app/main_loop.hpp"
#include "calendar/month_file.hpp"
#include "core/app.hpp"
#include "core/dates.hpp"
#include "core/month_codec.hpp"
#include "core/note_codec.hpp"
#include "notepad/note_file.hpp"
#include "platform/key_decoder.hpp"
#include "soak/soak_invariants.hpp"
#include "support/harness.hpp"
#include "support/recording_notifier.hpp"
#include "support/recording_printer.hpp"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#define KORVELDA_SOAK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/common_interface_defs.h>
#define KORVELDA_SOAK_SANITIZED 1
#endif
#endif

namespace korvelda::soak {
using namespace korvelda::calendar;
using namespace korvelda::notepad;
using namespace korvelda::app;
namespace {

// splitmix64: the same stream from the same seed on every compiler and library.
class Rng {
  public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    int range(int lo, int hi) { return lo + below(hi - lo + 1); }  // both ends included
    bool chance(int perThousand) { return below(1000) < perThousand; }
    template <typename T, std::size_t N>
    const T& pick(const T (&items)[N]) {
        return items[below(static_cast<int>(N))];
    }

  private:
    std::uint64_t state_;
};

struct Step {
    enum Kind { Key, Idle, Jump, Signal } kind = Key;
    RawKey key{};
    std::int64_t ms = 0;  // Idle: how long; Jump: how far the clock moves at once
    int signal = 0;
};

// Thrown out of a key wait when a check fails; the report is already printed.
struct SoakFailure {};

std::string describe(const Step& s) {
    char text[48];
    switch (s.kind) {
        case Step::Idle:
            std::snprintf(text, sizeof text, "idle %lldms", static_cast<long long>(s.ms));
            break;
        case Step::Jump:
            std::snprintf(text, sizeof text, "clock +%lldms", static_cast<long long>(s.ms));
            break;
        case Step::Signal:
            std::snprintf(text, sizeof text, "signal %d", s.signal);
            break;
        case Step::Key: {
            const KeyCode k = translateKey(s.key);
            static const char* const kNamed[] = {
                "Home", "End",        "PgUp",      "PgDn", "Ctrl+Home", "Ctrl+End", "Ins",
                "Del",  "Ctrl+Right", "Ctrl+Left", "F1",   "F2",        "F3",       "F4",
                "F5",   "F6",         "F7",        "F8",   "F9",        "F10"};
            if (s.key.ch == 0 && k >= key::Home && k <= key::F10) {
                std::snprintf(text, sizeof text, "%s", kNamed[k - key::Home]);
            } else if (s.key.ch == 0 && k != key::Other) {
                static const char* const kArrows[] = {"Right", "Left", "Up", "Down"};
                std::snprintf(text, sizeof text, "%s", kArrows[k - key::Right]);
            } else if (s.key.ch == 0) {
                std::snprintf(text, sizeof text, "scan 0x%02X", s.key.scan);
            } else if (k >= 33 && k <= 126) {
                std::snprintf(text, sizeof text, "'%c'", k);
            } else {
                static const char* const kControl[] = {"Enter", "Esc",  "Right", "Left",
                                                       "Up",    "Down", "Space", "Backspace"};
                const KeyCode codes[] = {13, 27, 28, 29, 30, 31, 32, 8};
                int i = 0;
                while (i < 8 && codes[i] != k) ++i;
                if (i < 8)
                    std::snprintf(text, sizeof text, "%s", kControl[i]);
                else
                    std::snprintf(text, sizeof text, "byte %d", k);
            }
            break;
        }
    }
    return text;
}

// Terminal sequences handed through the key decoder: the keypad (digits or not, as the
// calculator sets it), cursor and function keys in the forms terminals send, modified keys
// the program has no use for, and typed characters outside ASCII.
constexpr const char* kSequences[] = {
    "\x1bOp",   "\x1bOq",    "\x1bOr",    "\x1bOs",       "\x1bOt",       "\x1bOu",      "\x1bOv",
    "\x1bOw",   "\x1bOx",    "\x1bOy",    "\x1bOn",       "\x1bOM",       "\x1bOk",      "\x1bOm",
    "\x1bOj",   "\x1bOo",    "\x1b[A",    "\x1b[B",       "\x1b[C",       "\x1b[D",      "\x1bOA",
    "\x1b[H",   "\x1b[F",    "\x1b[1~",   "\x1b[4~",      "\x1b[2~",      "\x1b[3~",     "\x1b[5~",
    "\x1b[6~",  "\x1b[1;5H", "\x1b[1;5F", "\x1b[1;5C",    "\x1b[1;5D",    "\x1bOP",      "\x1bOQ",
    "\x1bOR",   "\x1bOS",    "\x1b[15~",  "\x1b[17~",     "\x1b[18~",     "\x1b[19~",    "\x1b[20~",
    "\x1b[21~", "\x1b[[A",   "\x1b[1;2P", "\x1b[23~",     "\x1b\x61",     "\x1b",        "\x7f",
    "\xc3\xa9", "\xc2\xa3",  "\xc2\xbd",  "\xe2\x86\x90", "\xe2\x96\x88", "\xe2\x82\xac"};

constexpr const char* kAppointmentWords[] = {"Dentist", "lunch with Ann", "call BOB", "a",
                                             "e",       "Meeting 10",     "x",        "  "};

class Soak {
  public:
    Soak(std::uint64_t seed, long keys, bool trace)
        : seed_(seed), keys_(keys), trace_(trace), rng_(seed), legends_(captureLegends()) {}

    // Every run of the seed; false after a failure (reported).
    bool runAll();
    // The seed, the key count to replay with and the last steps, on standard error.
    void printReplay(const char* what) const;

    // What the stream reached, for --stats: key waits by place, and events of the clock.
    struct Stats {
        long waits[6]{};  // main menu, calendar, time mode, note pad, calculator, prompts
        long runs = 0, quits = 0, alarms = 0, chimes = 0, midnights = 0, bells = 0;
    } stats;

  private:
    bool oneRun();
    void seedDataFiles(int month, int year);
    LocalTime pickStart();
    void onWait(int timeoutMs);
    [[noreturn]] void fail(const std::string& what);
    void check(const Failure& f) {
        if (f) fail(*f);
    }
    void plan(int timeoutMs);

    LocalTime programTime(std::int64_t sourceMillis) const;
    int minuteNow() const {
        const LocalTime t = app_->clock.now();
        return t.hour * 60 + t.minute;
    }

    // Steps of a plan.
    void key(RawKey k) { queue_.push_back({Step::Key, k, 0, 0}); }
    void code(KeyCode k) { key(testing::rawKeyFor(k)); }
    void text(const std::string& s) {
        for (char c : s) key(RawKey{static_cast<std::uint8_t>(c), 0});
    }
    void idle(std::int64_t ms) { queue_.push_back({Step::Idle, {}, ms, 0}); }
    void jump(std::int64_t ms) { queue_.push_back({Step::Jump, {}, ms, 0}); }
    void signal(int sig) { queue_.push_back({Step::Signal, {}, 0, sig}); }

    void anyKey();
    void calculatorKey();
    void sequenceKey(const char* bytes);
    std::uint8_t textByte();
    std::string randomText(int minLength, int maxLength);
    std::int64_t idleLength();
    void clockJump();
    void timeModeMacro();
    void calendarMacro();
    void mainMenuMacro();

    const std::uint64_t seed_;
    const long keys_;
    const bool trace_;
    Rng rng_;
    const Legends legends_;
    testing::TempDir dir_;

    long keysDone_ = 0;  // keys handed to the program over all runs of the seed
    long runEnd_ = 0;    // keysDone_ at which the run on now is ended by a signal
    int run_ = 0;
    std::deque<Step> queue_;
    Step recent_[40];
    long recentCount_ = 0;

    App* app_ = nullptr;
    testing::FakeTerminal* terminal_ = nullptr;
    testing::FakeClock* clock_ = nullptr;
    int pollsSeen_ = 0;
    bool mainLoopWait_ = false;  // the wait being served is the main loop's
    // The state at the last key wait, for the statistics.
    int lastAlarms_ = 0;
    bool lastChimeSounded_ = false;
    CalendarDate lastToday_{};
};

const Soak* g_running = nullptr;  // for the report of a crash

void Soak::printReplay(const char* what) const {
    std::fprintf(stderr, "soak: %s: seed %llu, run %d, after key %ld\n", what,
                 static_cast<unsigned long long>(seed_), run_, keysDone_);
    std::fprintf(stderr, "soak: replay: korvelda_soak --seed %llu --keys %ld --trace\n",
                 static_cast<unsigned long long>(seed_), keysDone_);
    const long n = recentCount_ < 40 ? recentCount_ : 40;
    std::fprintf(stderr, "soak: the last %ld steps:", n);
    for (long i = recentCount_ - n; i < recentCount_; ++i) {
        std::fprintf(stderr, " %s", describe(recent_[i % 40]).c_str());
    }
    std::fprintf(stderr, "\n");
}

void Soak::fail(const std::string& what) {
    printReplay(("FAILED: " + what).c_str());
    // At a key wait, the screen the check saw.
    if (app_) std::fprintf(stderr, "soak: %s", testing::screenDump(app_->cs).c_str());
    throw SoakFailure{};
}

LocalTime Soak::programTime(std::int64_t sourceMillis) const {
    testing::FakeClock c;
    c.advance(sourceMillis + app_->clock.offsetSeconds() * 1000 - c.millis());
    return c.now();
}

bool Soak::runAll() {
    g_running = this;
    try {
        while (keysDone_ < keys_) {
            if (!oneRun()) return false;
        }
    } catch (const SoakFailure&) {
        return false;
    }
    g_running = nullptr;
    return true;
}

LocalTime Soak::pickStart() {
    LocalTime t;
    const int r = rng_.below(100);
    t.year = r < 70   ? rng_.range(1980, 2030)
             : r < 90 ? rng_.range(1901, 2099)
                      : rng_.pick({1999, 2000, 1900, 2100});
    t.month = rng_.range(1, 12);
    t.day = rng_.range(1, daysInMonth(t.month, t.year));
    if (rng_.chance(100)) t.day = daysInMonth(t.month, t.year);  // month and year ends
    const int when = rng_.below(100);
    if (when < 30) {  // a minute or so before midnight
        t.hour = 23;
        t.minute = rng_.range(58, 59);
    } else if (when < 50) {  // before the first appointment alarms
        t.hour = rng_.range(7, 8);
        t.minute = rng_.range(40, 59);
    } else if (when < 65) {  // before a chime
        t.hour = rng_.range(0, 23);
        t.minute = rng_.pick({29, 59});
    } else {
        t.hour = rng_.range(0, 23);
        t.minute = rng_.range(0, 59);
    }
    t.second = rng_.range(0, 59);
    t.millisecond = rng_.range(0, 999);
    return t;
}

// Well-formed data files to start from: notes and appointments with every kind of byte,
// control bytes and 13 included.
void Soak::seedDataFiles(int month, int year) {
    NoteTable notes;
    for (int i = rng_.range(0, 12); i > 0; --i) {
        std::optional<Note>& note = notes[NoteIndex::ofNumber(rng_.range(1, kNoteCount))];
        Note::Text text;
        for (std::uint8_t& b : text) b = textByte();
        note = Note(text);
    }
    dir_.write("notepad.dat", encodeNotesFile(notes.notes));

    Month table;
    const int days = daysInMonth(month, year);
    for (int i = rng_.range(1, 30); i > 0; --i) {
        const DayIndex day = DayIndex::ofDayOfMonth(rng_.range(1, days));
        const SlotIndex slot = SlotIndex::ofNumber(rng_.range(1, kSlotsPerDay));
        Appointment::Text text;
        for (std::uint8_t& b : text) b = rng_.chance(30) ? 13 : textByte();
        table.at(day, slot) = Appointment(text);
    }
    dir_.write(monthFileName({year, month}), encodeMonthFile(table));
}

bool Soak::oneRun() {
    ++run_;
    const LocalTime start = pickStart();
    if (run_ == 1 || rng_.chance(100)) seedDataFiles(start.month, start.year);
    testing::FakeClock clock(start);
    testing::FakeTerminal terminal(clock);
    // Now and then the printer cannot be written.
    testing::RecordingPrinter printer;
    if (rng_.chance(150)) printer.failWith("Is a directory");
    testing::RecordingNotifier notifier;
    App app(terminal, clock, printer, AppConfig{dir_.path()}, &notifier);
    app_ = &app;
    terminal_ = &terminal;
    clock_ = &clock;
    pollsSeen_ = 0;
    queue_.clear();
    runEnd_ = keysDone_ + rng_.range(200, 4000);
    if (runEnd_ > keys_) runEnd_ = keys_;
    terminal.onWait = [this](int timeoutMs) { onWait(timeoutMs); };

    const RunEnd end = runProgram(app);
    if (end.keysEnded) fail("the script ended");
    const int status = end.status;
    app_ = nullptr;
    ++stats.runs;
    if (app.mode == mode::Quit) ++stats.quits;
    stats.bells += static_cast<long>(terminal.bellTimes.size());
    lastToday_ = {};
    if (status != 0) fail("exit status " + std::to_string(status));
    check(checkSavedTables(app));
    check(checkAlarmMessages(notifier.messages));
    check(checkDataFiles(dir_.path()));
    ::unlink(dir_.file("LPT1.prn").c_str());
    return true;
}

void Soak::onWait(int timeoutMs) {
    App& app = *app_;
    const Wait wait = timeoutMs >= 0 ? Wait::MainLoop : Wait::Prompt;
    mainLoopWait_ = wait == Wait::MainLoop;
    check(checkScreen(app.cs));
    check(checkState(app, wait, terminal_->keypadDigits));
    if (wait == Wait::MainLoop) check(checkMainLoop(app, legends_));
    const ClockState& clock = app.clockState;
    const int alarms = (clock.alarm ? 1 : 0) +
                       static_cast<int>(std::count_if(clock.appointmentAlarms.begin(),
                                                      clock.appointmentAlarms.end(),
                                                      [](const auto& a) { return a.has_value(); }));
    if (terminal_->emptyPolls != pollsSeen_) {
        pollsSeen_ = terminal_->emptyPolls;
        if (wait == Wait::MainLoop) {
            check(checkAfterPoll(app, programTime(terminal_->lastEmptyPollMillis)));
        }
        // An alarm that has gone on the same day has sounded.
        if (clock.today == lastToday_ && alarms < lastAlarms_) stats.alarms += lastAlarms_ - alarms;
        if (clock.chimeSounded && !lastChimeSounded_) ++stats.chimes;
        if (clock.today != lastToday_ && lastToday_ != CalendarDate{}) ++stats.midnights;
    }
    lastAlarms_ = alarms;
    lastChimeSounded_ = clock.chimeSounded;
    lastToday_ = clock.today;
    const int modeIndex = static_cast<int>(app_->mode) - static_cast<int>(mode::MainMenu);
    const int place = wait == Wait::MainLoop           ? modeIndex
                      : app_->mode == mode::NotePad    ? 3
                      : app_->mode == mode::Calculator ? 4
                                                       : 5;
    if (place >= 0 && place < 6) ++stats.waits[place];
    if (terminal_->bellTimes.size() > 4096) {
        stats.bells += static_cast<long>(terminal_->bellTimes.size());
        terminal_->bellTimes.clear();
    }
    if (!terminal_->scriptEmpty()) return;  // an idle step still runs

    // Hands the program steps up to the next key or signal; an idle step alone suffices
    // for the main loop's poll, which comes back for more when it is over.
    for (;;) {
        if (queue_.empty()) {
            if (keysDone_ >= runEnd_) {
                signal(rng_.pick({SIGTERM, SIGHUP, SIGINT, SIGQUIT}));
            } else {
                plan(timeoutMs);
            }
        }
        const Step s = queue_.front();
        queue_.pop_front();
        recent_[recentCount_++ % 40] = s;
        if (trace_) std::fprintf(stderr, "soak: %ld %s\n", keysDone_, describe(s).c_str());
        switch (s.kind) {
            case Step::Key:
                ++keysDone_;
                terminal_->pushKey(s.key);
                return;
            case Step::Signal:
                terminal_->pushSignal(s.signal);
                return;
            case Step::Jump:
                clock_->advance(s.ms);
                break;
            case Step::Idle:
                terminal_->pushIdle(s.ms);
                if (timeoutMs >= 0) return;
                break;
        }
    }
}

std::int64_t Soak::idleLength() {
    const int r = rng_.below(100);
    if (r < 50) return rng_.range(1, 1500);
    if (r < 80) return rng_.range(1000, 10000);
    if (r < 95) return rng_.range(30000, 90000);
    return rng_.range(120000, 600000);
}

// The clock jumps, as after a suspend, to a few seconds before midnight or the next half
// hour (chime and alarm minutes alike), by the program clock.
void Soak::clockJump() {
    const LocalTime t = app_->clock.now();
    const int secondOfDay = t.hour * 3600 + t.minute * 60 + t.second;
    const int target = rng_.chance(500) ? 24 * 3600 : (secondOfDay / 1800 + 1) * 1800;
    const int ahead = target - secondOfDay - rng_.range(2, 20);
    if (ahead > 0) jump(ahead * 1000LL);
    idle(rng_.range(5000, 70000));
}

std::uint8_t Soak::textByte() {
    const int r = rng_.below(100);
    if (r < 80) return static_cast<std::uint8_t>(rng_.range(32, 126));
    if (r < 88) return static_cast<std::uint8_t>(rng_.range(1, 31));
    // Codes 200 to 219 arrive as keys, never as typed characters.
    const std::uint8_t high = static_cast<std::uint8_t>(rng_.range(128, 255));
    return high >= 200 && high <= 219 ? 'z' : high;
}

std::string Soak::randomText(int minLength, int maxLength) {
    std::string s;
    if (rng_.chance(400)) {
        s = rng_.pick(kAppointmentWords);
    } else {
        for (int n = rng_.range(minLength, maxLength); n > 0; --n) {
            s.push_back(static_cast<char>(textByte()));
        }
    }
    return s;
}

void Soak::sequenceKey(const char* bytes) {
    platform::DecoderOptions options;
    options.keypadDigits = terminal_->keypadDigits;
    const std::size_t size = std::strlen(bytes);
    std::size_t at = 0;
    while (at < size) {
        const std::span<const std::uint8_t> rest(reinterpret_cast<const std::uint8_t*>(bytes) + at,
                                                 size - at);
        platform::Decoded d = platform::decodeKey(rest, 0, options);
        if (d.status != platform::Decoded::Key) {
            d = platform::decodeKey(rest, platform::kEscTimeoutMs, options);
        }
        if (d.status != platform::Decoded::Key || d.consumed == 0) {
            fail(std::string("the key decoder gave no key for a sequence"));
        }
        key(d.key);
        at += d.consumed;
    }
}

void Soak::anyKey() {
    const int r = rng_.below(1000);
    const bool mainMenu = mainLoopWait_ && app_->mode == mode::MainMenu;
    if (r < 200) {
        // F10 in the main menu quits: a quarter of its share there.
        KeyCode f = static_cast<KeyCode>(key::F1 + rng_.below(10));
        if (f == key::F10 && mainMenu && !rng_.chance(250)) f = key::F3;
        code(f);
    } else if (r < 380) {
        code(rng_.pick({key::Up, key::Down, key::Left, key::Right, key::Home, key::End, key::PgUp,
                        key::PgDn, key::CtrlHome, key::CtrlEnd, key::CtrlLeft, key::CtrlRight}));
    } else if (r < 440) {
        code(rng_.chance(500) ? key::Ins : key::Del);
    } else if (r < 480) {
        code(key::Esc);
    } else if (r < 560) {
        code(key::Enter);
    } else if (r < 600) {
        code(key::Backspace);
    } else if (r < 660) {
        code(key::Space);
    } else if (r < 920) {
        key(RawKey{textByte(), 0});
    } else if (r < 940) {
        code(rng_.pick({KeyCode{'Y'}, KeyCode{'N'}, KeyCode{'y'}, KeyCode{'n'}}));
    } else if (r < 950) {
        key(RawKey{0, static_cast<std::uint8_t>(rng_.range(1, 255))});  // any scan code
    } else {
        sequenceKey(rng_.pick(kSequences));
    }
}

void Soak::calculatorKey() {
    const int r = rng_.below(100);
    if (r < 40) {
        key(RawKey{static_cast<std::uint8_t>('0' + rng_.below(10)), 0});
    } else if (r < 48) {
        text(".");
    } else if (r < 66) {
        key(RawKey{static_cast<std::uint8_t>(rng_.pick({'+', '-', '*', '/'})), 0});
    } else if (r < 74) {
        code(key::Enter);
    } else if (r < 86) {
        code(static_cast<KeyCode>(key::F1 + rng_.below(9)));
    } else if (r < 88) {
        code(key::F10);
    } else if (r < 94) {
        sequenceKey(kSequences[rng_.below(16)]);  // the keypad
    } else {
        anyKey();
    }
}

void Soak::timeModeMacro() {
    const int r = rng_.below(100);
    if (r < 40) {
        // The single alarm, a few minutes ahead, then the wait for it.
        const int minute = (minuteNow() + rng_.range(0, 3)) % (24 * 60);
        const int h = minute / 60, m = minute % 60;
        char typed[16];
        if (rng_.chance(600)) {
            const int twelve = h % 12 == 0 ? 12 : h % 12;
            std::snprintf(typed, sizeof typed, "%d:%02d%s", twelve, m, h < 12 ? "am" : "pm");
        } else if (rng_.chance(700)) {
            std::snprintf(typed, sizeof typed, "%02d:%02d", h, m);
        } else {
            std::snprintf(typed, sizeof typed, "%s", randomText(1, 9).c_str());
        }
        code(key::F3);
        text(typed);
        code(key::Enter);
        idle(rng_.range(1000, 200000));
    } else if (r < 60) {
        code(key::F4);
        text(rng_.pick({"OH", "HH", "oh", "hh", "HO", "O", "X"}));
        code(key::Enter);
        if (rng_.chance(500)) clockJump();
    } else if (r < 80) {
        code(key::F5);
        if (rng_.chance(500)) {
            text("Y");
            text(std::to_string(rng_.range(0, 15)));
            if (rng_.chance(700)) code(key::Enter);
        } else {
            text("N");
            for (int i = rng_.range(1, 6); i > 0; --i) text(rng_.pick({"Y5\r", "N", "y", "Y"}));
        }
        idle(rng_.range(1000, 600000));
    } else if (r < 90) {
        // The program clock set to just before midnight, or another date.
        if (rng_.chance(600)) {
            code(key::F2);
            text(rng_.pick({"23:59:30", "23:59", "7:59:50", "12:29:55", "25:00"}));
        } else {
            code(key::F1);
            text(rng_.pick({"12-31-99", "2-28-00", "02/29/2024", "1-1-1900", "13-1-85"}));
        }
        code(key::Enter);
        if (rng_.chance(300)) code(key::Enter);  // after a refused answer
        idle(rng_.range(1000, 70000));
    } else {
        code(key::F10);
    }
}

void Soak::calendarMacro() {
    const int r = rng_.below(100);
    if (r < 45) {
        for (int i = rng_.range(0, 5); i > 0; --i) code(key::Space);
        code(key::Ins);
        text(randomText(0, 34));
        code(key::Enter);
    } else if (r < 65) {
        code(key::F5);
        text(rng_.pick({"a", "e", "dentist", "N", " ", "xyz", "10"}));
        code(key::Enter);
        for (int i = rng_.range(0, 4); i > 0; --i) text(rng_.pick({"Y", "N", "y", "q"}));
    } else if (r < 80) {
        code(key::F4);
        char typed[8];
        if (rng_.chance(700)) {
            std::snprintf(typed, sizeof typed, "%d-%02d", rng_.range(1, 12), rng_.range(0, 99));
            text(typed);
        } else {
            text(randomText(1, 7));
        }
        code(key::Enter);
    } else if (r < 95) {
        code(rng_.pick({key::F1, key::F2, key::F3}));
    } else {
        code(key::F10);
    }
}

void Soak::mainMenuMacro() {
    const int r = rng_.below(100);
    if (r < 30) {
        code(key::F2);
        for (int i = rng_.range(0, 6); i > 0; --i) code(rng_.pick({key::Space, key::PgDn}));
        code(key::Ins);
        text(randomText(0, 72));
        code(key::Enter);
        if (rng_.chance(300)) code(key::F5);
        code(key::F10);
    } else if (r < 55) {
        code(key::F5);
        for (int i = rng_.range(1, 12); i > 0; --i) calculatorKey();
        code(key::F10);
    } else if (r < 70) {
        code(key::F4);
        for (int i = rng_.range(0, 8); i > 0; --i) code(rng_.pick({key::Enter, key::Space}));
        code(key::F10);
    } else {
        code(rng_.pick({key::F1, key::F3}));
    }
}

void Soak::plan(int timeoutMs) {
    const int r = rng_.below(1000);
    if (r < 1 && rng_.chance(300)) {
        signal(rng_.pick({SIGTERM, SIGHUP, SIGINT, SIGQUIT}));
    } else if (r < 3) {
        clockJump();
    } else if (r < 70) {
        idle(idleLength());
    } else if (timeoutMs >= 0 && r < 110) {
        if (app_->mode == mode::Time) timeModeMacro();
        if (app_->mode == mode::Calendar) calendarMacro();
        if (app_->mode == mode::MainMenu) mainMenuMacro();
    } else {
        const std::size_t before = queue_.size();
        if (app_->mode == mode::Calculator && terminal_->keypadDigits) {
            calculatorKey();
        } else {
            anyKey();
        }
        // Now and then a key is held down and repeats, to every end of every list.
        if (queue_.size() == before + 1 && queue_.back().kind == Step::Key && rng_.chance(25)) {
            const Step held = queue_.back();
            for (int i = rng_.range(5, 40); i > 0; --i) queue_.push_back(held);
        }
    }
}

long parseNumber(const char* text, const char* option) {
    char* end = nullptr;
    const long long v = std::strtoll(text ? text : "", &end, 10);
    if (!text || *end != 0 || v < 0) {
        std::fprintf(stderr, "korvelda_soak: %s needs a number\n", option);
        std::exit(2);
    }
    return static_cast<long>(v);
}

}  // namespace
}  // namespace korvelda::soak

int main(int argc, char** argv) {
    using namespace korvelda::soak;
    std::uint64_t seed = 1;
    long keys = 10000, seeds = 1;
    bool trace = false, showStats = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (a == "--seed") {
            seed = static_cast<std::uint64_t>(parseNumber(value, "--seed"));
            ++i;
        } else if (a == "--keys") {
            keys = parseNumber(value, "--keys");
            ++i;
        } else if (a == "--seeds") {
            seeds = parseNumber(value, "--seeds");
            ++i;
        } else if (a == "--trace") {
            trace = true;
        } else if (a == "--stats") {
            showStats = true;
        } else {
            std::fprintf(
                stderr, "usage: korvelda_soak --seed S --keys N [--seeds K] [--trace] [--stats]\n");
            return 2;
        }
    }
#ifdef KORVELDA_SOAK_SANITIZED
    __sanitizer_set_death_callback(+[] {
        if (g_running) g_running->printReplay("CRASHED");
    });
#else
    // Without the sanitizers' report: name the seed, then die of the signal as before.
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
        std::signal(
            sig, +[](int s) {
                if (g_running) g_running->printReplay("CRASHED");
                std::signal(s, SIG_DFL);
                std::raise(s);
            });
    }
#endif
    for (long s = 0; s < seeds; ++s) {
        Soak soak(seed + static_cast<std::uint64_t>(s), keys, trace);
        if (!soak.runAll()) return 1;
        if (showStats) {
            const Soak::Stats& st = soak.stats;
            std::printf(
                "seed %llu: %ld runs (%ld quit with F10); waits: main menu %ld, calendar %ld, "
                "time %ld, note pad %ld, calculator %ld, prompts %ld; %ld alarms, %ld chimes, "
                "%ld midnights, %ld bells\n",
                static_cast<unsigned long long>(seed + static_cast<std::uint64_t>(s)), st.runs,
                st.quits, st.waits[0], st.waits[1], st.waits[2], st.waits[3], st.waits[4],
                st.waits[5], st.alarms, st.chimes, st.midnights, st.bells);
        }
    }
    std::printf("soak: %ld seeds from %llu, %ld keys each: no fault\n", seeds,
                static_cast<unsigned long long>(seed), keys);
    return 0;
}
