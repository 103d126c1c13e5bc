/*
 * Runs the program headlessly for tests: keys, idle time and signals are queued as steps, and each
 * key wait of the program takes them from the front of that queue. Time is a counter that moves
 * when an idle step is consumed or the program pauses, so a run doesn't depend on the machine's
 * speed. A wait that finds the queue empty marks the keys as ended, which hands control back to
 * the test with the program still standing where it was. The test then reads the cells, scripts
 * more steps and goes on with resume, after run has done the start-up. The data files live in a
 * temporary directory that goes away with the harness.
 */
#include "support/harness.hpp"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>

#include "app/main_loop.hpp"
#include "core/cp437.hpp"

namespace korvelda::testing {
using namespace korvelda::app;

FakeClock::FakeClock(LocalTime start) { set(start); }

void FakeClock::set(LocalTime t) { millis_ = localSecondsOf(t) * 1000 + t.millisecond; }

LocalTime FakeClock::now() {
    // A floor division: times before 1970 have a negative count.
    const std::int64_t s = millis_ >= 0 ? millis_ / 1000 : (millis_ - 999) / 1000;
    LocalTime t = localTimeAt(s);
    // The rest is 0 to 999 because s was rounded down: at -1 ms, s is -1 and the millisecond is -1
    // + 1000 = 999.
    t.millisecond = static_cast<int>(millis_ - s * 1000);
    return t;
}

bool FakeTerminal::waitKey(int timeoutMs, RawKey& key) {
    // Runs before the queue is tested, so steps pushed by the callback can still serve this same
    // wait.
    if (onWait) onWait(timeoutMs);
    for (;;) {
        if (script_.empty()) {
            // A bare poll on an empty queue doesn't set ended_ and leaves the clock alone; a real
            // wait has to come before the script counts as ended.
            if (timeoutMs == 0) {
                ++emptyPolls;
                lastEmptyPollMillis = clock_.millis();
                return false;
            }
            ended_ = true;
            return false;
        }
        Step& s = script_.front();
        if (s.kind == Step::Key) {
            key = s.key;
            script_.pop_front();
            return true;
        }
        if (s.kind == Step::Signal) {
            // Copied first, since s refers to the queue's front element and dangles after
            // pop_front.
            const int sig = s.signal;
            script_.pop_front();
            throw TerminationRequest{sig};
        }
        // Idle time passes: all of it for a wait without limit, else up to the timeout
        // (a bare poll lets one millisecond go by, so that a polling loop moves on).
        if (timeoutMs < 0) {
            // The loop then looks at the next step, so one unlimited wait can pass several idle
            // steps and still return the key behind them.
            clock_.advance(s.ms);
            script_.pop_front();
            continue;
        }
        // A step longer than the timeout is used up over several waits: 250 ms of idle under a 100
        // ms timeout gives three keyless returns, after 100, 100 and 50 ms. The last one comes
        // back early, and the next wait starts on the following step.
        const std::int64_t step = std::min<std::int64_t>(timeoutMs == 0 ? 1 : timeoutMs, s.ms);
        clock_.advance(step);
        s.ms -= step;
        if (s.ms <= 0) script_.pop_front();
        ++emptyPolls;
        lastEmptyPollMillis = clock_.millis();
        return false;
    }
}

RawKey rawKeyFor(KeyCode code) {
    switch (code) {
        case key::Up:
            return {0, scan::Up};
        case key::Down:
            return {0, scan::Down};
        case key::Left:
            return {0, scan::Left};
        case key::Right:
            return {0, scan::Right};
        case key::Home:
            return {0, scan::Home};
        case key::End:
            return {0, scan::End};
        case key::PgUp:
            return {0, scan::PgUp};
        case key::PgDn:
            return {0, scan::PgDn};
        case key::CtrlHome:
            return {0, scan::CtrlHome};
        case key::CtrlEnd:
            return {0, scan::CtrlEnd};
        case key::Ins:
            return {0, scan::Ins};
        case key::Del:
            return {0, scan::Del};
        case key::CtrlLeft:
            return {0, scan::CtrlLeft};
        case key::CtrlRight:
            return {0, scan::CtrlRight};
        case key::Other:
            // F11 has no KeyCode case of its own here, so it serves as the key that stands for
            // Other.
            return {0, scan::F11};
        default:
            break;
    }
    if (code >= key::F1 && code <= key::F10) {
        // Relies on both the key codes and the scan codes of F1 to F10 being consecutive: F3
        // becomes scan::F1 + 2.
        return {0, static_cast<std::uint8_t>(scan::F1 + (code - key::F1))};
    }
    return {code, 0};
}

TempDir::TempDir() {
    // A writable array, because mkdtemp replaces the X's in place with the name it made.
    char pattern[] = "/tmp/korvelda-test-XXXXXX";
    if (!::mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

namespace {
void removeTree(const std::string& path) {
    if (DIR* d = ::opendir(path.c_str())) {
        while (dirent* e = ::readdir(d)) {
            std::string name = e->d_name;
            if (name == "." || name == "..") continue;
            std::string child = path + "/" + name;
            struct stat st;
            // lstat doesn't follow links, so a link to a directory is unlinked itself and the tree
            // it points to stays untouched. A real directory gets its permissions back first, as a
            // test may have taken them away and its entries couldn't be removed then.
            if (::lstat(child.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
                ::chmod(child.c_str(), 0700);
                removeTree(child);
            } else {
                ::unlink(child.c_str());
            }
        }
        ::closedir(d);
    }
    ::rmdir(path.c_str());
}
}  // namespace

TempDir::~TempDir() {
    ::chmod(path_.c_str(), 0700);
    removeTree(path_);
}

void TempDir::write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> TempDir::read(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    // Stream buffer iterators keep whitespace bytes. A missing file gives an empty vector just as
    // an empty file does; exists() tells them apart.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool TempDir::exists(const std::string& name) const {
    struct stat st;
    return ::stat(file(name).c_str(), &st) == 0;
}

// Members are built in the order the class declares them, not the order here. The app comes last
// because it is handed the others, and so it is also destroyed first, before the directory is
// removed.
Harness::Harness(LocalTime start)
    : clock(start), app(terminal, clock, printer, AppConfig{dir.path(), &writeLock}, &notifier) {}

Harness& Harness::keys(std::initializer_list<KeyCode> codes) {
    for (KeyCode c : codes) terminal.pushKey(rawKeyFor(c));
    return *this;
}

Harness& Harness::type(std::string_view text) {
    for (char c : text) terminal.pushKey(RawKey{static_cast<std::uint8_t>(c), 0});
    return *this;
}

Harness& Harness::idle(std::int64_t ms) {
    terminal.pushIdle(ms);
    return *this;
}

Harness& Harness::signal(int sig) {
    terminal.pushSignal(sig);
    return *this;
}

int Harness::run() {
    terminal.clearKeysEnded();
    RunEnd end = runProgram(app);
    // On this path endError keeps whatever an earlier ending left in it.
    if (end.keysEnded) return -1;
    endError = std::move(end.error);
    return end.status;
}

std::string Harness::row(int r) const { return text(r, 0, ConsoleState::kColumns); }

std::string Harness::text(int r, int from, int count) const {
    std::string s;
    // Columns past the right edge are dropped, so the result can be shorter than count; the row
    // and a negative start are not checked.
    for (int c = from; c < from + count && c < ConsoleState::kColumns; ++c) {
        const std::uint8_t ch = app.cs.cells[r][c].ch;
        s.push_back(static_cast<char>(ch == 0 ? ' ' : ch));
    }
    return s;
}

namespace {
// An attribute as attrRow shows it.
char attributeLetter(std::uint8_t attribute) {
    switch (attribute) {
        case 7:
            return '.';
        case 112:
            return 'R';
        case 135:
            return 'B';
        case 0:
            return ' ';
        default:
            return '?';
    }
}
}  // namespace

std::string Harness::attrRow(int r) const {
    std::string s;
    for (int c = 0; c < ConsoleState::kColumns; ++c) {
        s.push_back(attributeLetter(app.cs.cells[r][c].attr));
    }
    return s;
}

void startedLikeTheProgram(Harness& h, std::initializer_list<KeyCode> menuKeys) {
    h.keys({key::Enter}).keys(menuKeys);
    // Here -1 is the good outcome: the program took every scripted key and is waiting for another.
    if (h.run() != -1) throw std::logic_error("the program ended while it was started");
}

int resume(Harness& h) {
    h.terminal.clearKeysEnded();
    std::optional<RunEnd> end;
    while (!end) {
        const std::optional<KeyCode> k = waitForKey(h.app);
        if (!k) return -1;
        end = handleMainLoopKey(h.app, *k);
    }
    h.endError = std::move(end->error);
    return end->status;
}

bool answerOpenQuestions(App& app) {
    // Tested before each key, so keys scripted beyond the answer stay queued for the next resume.
    while (waitsForAnswer(app)) {
        const std::optional<KeyCode> k = waitForKey(app);
        if (!k) return false;
        handleMainLoopKey(app, *k);
    }
    return true;
}

std::string screenDump(const ConsoleState& screen) {
    const std::string rule = "    +" + std::string(ConsoleState::kColumns, '-') + "+\n";
    std::string out = rule;
    std::string attributes;
    for (int r = 0; r < ConsoleState::kRows; ++r) {
        std::uint8_t bytes[ConsoleState::kColumns];
        std::string letters;
        for (int c = 0; c < ConsoleState::kColumns; ++c) {
            bytes[c] = screen.cells[r][c].ch;
            letters.push_back(attributeLetter(screen.cells[r][c].attr));
        }
        char number[8];
        std::snprintf(number, sizeof number, "%3d ", r);
        // The parentheses make a std::string first; two character arrays can't be added.
        out += number + ("|" + cp437ToUtf8(bytes)) + "|\n";
        if (letters != std::string(ConsoleState::kColumns, '.')) {
            attributes += number + ("|" + letters) + "|\n";
        }
    }
    out += rule;
    if (!attributes.empty()) {
        out += "attributes of the rows not all normal ('.' 7, 'R' 112, 'B' 135, ' ' 0):\n";
        out += attributes;
    }
    char cursor[64];
    std::snprintf(cursor, sizeof cursor, "cursor at row %d, column %d, %s\n", screen.cursorRow,
                  screen.cursorColumn, screen.cursorVisible ? "shown" : "hidden");
    return out + cursor;
}

// The set sorts the names, so a comparison doesn't depend on readdir's order. A directory that
// can't be opened gives an empty set.
std::set<std::string> entriesOf(const std::string& dir) {
    std::set<std::string> names;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..") names.insert(name);
        }
        ::closedir(d);
    }
    return names;
}

}  // namespace korvelda::testing
