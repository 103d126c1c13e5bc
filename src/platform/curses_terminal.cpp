#include "platform/curses_terminal.hpp"

#include <curses.h>
#include <term.h>
#undef bell
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/cp437.hpp"
#include "core/posix_calls.hpp"
#include "platform/signals.hpp"

namespace korvelda::platform {

namespace {

std::int64_t monotonicMs() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

const char* capability(const char* name) {
    char* s = tigetstr(const_cast<char*>(name));
    return (s == nullptr || s == reinterpret_cast<char*>(-1)) ? nullptr : s;
}

// The terminfo key strings of the keys in the key table (the keypad's own strings are left
// to the decoder, which knows whether they give digits).
std::vector<KeyString> readTerminfoKeys() {
    struct Cap {
        const char* name;
        RawKey key;
    };
    static constexpr auto kCaps = std::to_array<Cap>({
        {"kcuu1", {0, scan::Up}},
        {"kcud1", {0, scan::Down}},
        {"kcub1", {0, scan::Left}},
        {"kcuf1", {0, scan::Right}},
        {"khome", {0, scan::Home}},
        {"kend", {0, scan::End}},
        {"kpp", {0, scan::PgUp}},
        {"knp", {0, scan::PgDn}},
        {"kich1", {0, scan::Ins}},
        {"kdch1", {0, scan::Del}},
        {"kHOM5", {0, scan::CtrlHome}},
        {"kEND5", {0, scan::CtrlEnd}},
        {"kLFT5", {0, scan::CtrlLeft}},
        {"kRIT5", {0, scan::CtrlRight}},
        {"kf1", {0, 0x3B}},
        {"kf2", {0, 0x3C}},
        {"kf3", {0, 0x3D}},
        {"kf4", {0, 0x3E}},
        {"kf5", {0, 0x3F}},
        {"kf6", {0, 0x40}},
        {"kf7", {0, 0x41}},
        {"kf8", {0, 0x42}},
        {"kf9", {0, 0x43}},
        {"kf10", {0, 0x44}},
        {"kf11", {0, scan::F11}},
        {"kf12", {0, scan::F12}},
    });
    std::vector<KeyString> keys;
    for (const Cap& c : kCaps) {
        if (const char* s = capability(c.name)) keys.push_back({s, c.key});
    }
    return keys;
}

}  // namespace

std::vector<KeyString> terminfoKeys(const char* termName) {
    if (termName == nullptr) return readTerminfoKeys();
    TERMINAL* previous = cur_term;
    int error = 0;
    if (setupterm(termName, -1, &error) != OK) {
        set_curterm(previous);
        return {};
    }
    std::vector<KeyString> keys = readTerminfoKeys();
    del_curterm(set_curterm(previous));
    return keys;
}

std::optional<std::string> terminalTypeProblem(const char* termName) {
    if (termName == nullptr || *termName == 0) {
        return std::string("cannot use the terminal type (TERM is not set)");
    }
    TERMINAL* previous = cur_term;
    int error = 0;
    if (setupterm(termName, -1, &error) != OK) {
        set_curterm(previous);
        return std::string("cannot use the terminal type ") + termName;
    }
    const bool canAddress = capability("cup") != nullptr && capability("clear") != nullptr;
    del_curterm(set_curterm(previous));
    if (!canAddress) {
        return std::string("the terminal type ") + termName +
               " cannot position the cursor or clear the screen";
    }
    return std::nullopt;
}

bool terminalGone(int fd) {
    pollfd p{fd, POLLIN, 0};
    int n;
    do {
        n = ::poll(&p, 1, 0);
    } while (n < 0 && errno == EINTR);
    if (n < 0 || (p.revents & (POLLHUP | POLLERR | POLLNVAL))) return true;
    termios modes{};
    return ::tcgetattr(fd, &modes) != 0 && (errno == EIO || errno == EBADF);
}

namespace {

// The line-drawing character (as acsc names it) standing in for a box-drawing glyph
// 179..218 where the locale cannot show the glyph itself.
constexpr std::string_view kAcsForBox =
    "xuuukkuxkjjjkmvwtqntt"
    "mlvwtqnvvwwmmllnnjl";
static_assert(kAcsForBox.size() == 218 - 179 + 1);

static_assert(sizeof(chtype) == sizeof(unsigned) && sizeof(attr_t) == sizeof(unsigned));

bool sameCell(Cell a, Cell b) { return a.ch == b.ch && a.attr == b.attr; }

bool utf8Locale() {
    const char* cs = ::nl_langinfo(CODESET);
    return cs && (std::strcmp(cs, "UTF-8") == 0 || std::strcmp(cs, "utf8") == 0);
}

}  // namespace

CursesTerminal::CursesTerminal() {
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
        throw std::runtime_error("standard input and output must be a terminal");
    }
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == 0) throw std::runtime_error(*terminalTypeProblem(term));
    termios original{};
    ::tcgetattr(STDIN_FILENO, &original);

    // curses is given a descriptor of its own for the terminal (see refreshInOneWrite).
    FILE* out = stdout;
    outFd_ = fileControl(STDOUT_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    if (outFd_ >= 0) {
        // Never closed: curses holds it until the program ends.
        if (FILE* own = ::fdopen(outFd_, "w")) {
            out = own;
            // A file-size limit holds for the memory file too: then curses writes directly.
            rlimit limit{};
            if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur == RLIM_INFINITY) {
                frame_ = UniqueFd(::memfd_create("korvelda-frame", MFD_CLOEXEC));
            }
        } else {
            ::close(outFd_);
            outFd_ = -1;
        }
    }
    // Refused before anything reaches the terminal: a type that cannot position the cursor
    // (dumb) would garble every screen. newterm reads the type's entry once for the check
    // and the screen alike; it has set the terminal's modes but only buffered its output.
    SCREEN* screen = newterm(nullptr, out, stdin);
    if (screen == nullptr || capability("cup") == nullptr || capability("clear") == nullptr) {
        const std::optional<std::string> problem = terminalTypeProblem(term);
        if (screen != nullptr) {
            // delscreen writes out that buffer: curses' descriptor is pointed nowhere first.
            // (Not deleted, the screen is never written out either: nothing runs curses.)
            const UniqueFd nowhere(openFile("/dev/null", O_WRONLY | O_CLOEXEC));
            if (outFd_ >= 0 && nowhere && ::dup3(nowhere.get(), outFd_, O_CLOEXEC) == outFd_) {
                delscreen(screen);
            }
        }
        ::tcsetattr(STDIN_FILENO, TCSANOW, &original);
        if (out != stdout) std::fclose(out);
        throw std::runtime_error(problem ? *problem
                                         : std::string("cannot use the terminal type ") + term);
    }
    active_ = true;
    utf8_ = utf8Locale();
    options_.utf8 = utf8_;
    canBlink_ = capability("blink") != nullptr;
    prepareGlyphs();

    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    typeahead(-1);         // keys are read here, never by curses
    keypad(stdscr, TRUE);  // only for the keypad-transmit mode (smkx / rmkx)
    leaveok(stdscr, FALSE);
    // Ctrl+S and Ctrl+Q are keys, and Enter gives 13; Ctrl+C and the like stay signals.
    termios modes{};
    ::tcgetattr(STDIN_FILENO, &modes);
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &modes);
    def_prog_mode();

    terminfoKeys_ = readTerminfoKeys();
    options_.terminfo = terminfoKeys_;

    std::string reset;
    for (const char* cap : {"rmkx", "sgr0", "cnorm", "rmcup"}) {
        if (const char* s = capability(cap)) reset += s;
    }
    setCrashRestore(&original, reset.data(), reset.size());

    checkSize();
}

CursesTerminal::~CursesTerminal() { restore(); }

void CursesTerminal::restore() {
    if (!active_) return;
    active_ = false;
    // Decided by the terminal itself, not by the signal that ended the program: a SIGHUP
    // sent by kill leaves a live terminal, which is given back like any other.
    if (!hungUp_ && (terminalGone(STDIN_FILENO) || terminalGone(STDOUT_FILENO))) {
        hungUp_ = true;
        forgetTerminal();
    }
    if (hungUp_) return;
    curs_set(1);
    endwin();
    setCrashRestore(nullptr, nullptr, 0);
}

void CursesTerminal::checkSize() {
    const bool small = LINES < ConsoleState::kRows || COLS < ConsoleState::kColumns;
    if (small != tooSmall_ || small) fullRedraw_ = true;
    tooSmall_ = small;
}

void CursesTerminal::present(const ConsoleState& screen) {
    model_.cells = screen.cells;
    model_.cursorRow = screen.cursorRow;
    model_.cursorColumn = screen.cursorColumn;
    model_.cursorVisible = screen.cursorVisible;
    draw();
}

void CursesTerminal::draw() {
    if (!active_ || hungUp_) return;
    if (tooSmall_) {
        drawNotice();
        return;
    }
    if (fullRedraw_) {
        erase();
        clearok(stdscr, TRUE);
    }
    for (int r = 0; r < ConsoleState::kRows; ++r) {
        const auto row = static_cast<std::size_t>(r);
        // Most rows are as shown (a second of the clock changes one cell): one comparison
        // of the row passes them by.
        if (!fullRedraw_ && std::memcmp(model_.cells[row].data(), shown_.cells[row].data(),
                                        sizeof model_.cells[row]) == 0) {
            continue;
        }
        // Each run of cells to draw goes to curses in one call.
        for (int c = 0; c < ConsoleState::kColumns;) {
            if (!mustDraw(row, static_cast<std::size_t>(c))) {
                ++c;
                continue;
            }
            int end = c + 1;
            while (end < ConsoleState::kColumns && mustDraw(row, static_cast<std::size_t>(end))) {
                ++end;
            }
            drawRun(r, c, end);
            c = end;
        }
    }
    if (fullRedraw_) shown_.cells = model_.cells;
    fullRedraw_ = false;
    move(model_.cursorRow, model_.cursorColumn);
    refreshInOneWrite();
}

// Until a program has once called endwin, ncurses 6.4 writes its buffer out at every cursor
// move of a refresh: the title screen reached the terminal in 39 writes, each waking the
// terminal's reader. Pointed at a memory file during the refresh, curses writes there, and
// the frame goes to the terminal in one write: the same bytes, in the same order. Coming
// back from endwin the refresh sets the terminal's modes through its descriptor, so that
// one goes to the terminal itself (and curses writes in one piece from then on anyway).
void CursesTerminal::refreshInOneWrite() {
    const int wantCursor = model_.cursorVisible ? 1 : 0;
    // (dup3: the descriptor stays closed to the commands the program runs.)
    const bool gather = frame_ && !isendwin() && ::dup3(frame_.get(), outFd_, O_CLOEXEC) == outFd_;
    if (wantCursor != cursorState_) {
        curs_set(wantCursor);
        cursorState_ = wantCursor;
    }
    refresh();
    if (!gather) return;
    ::dup3(STDOUT_FILENO, outFd_, O_CLOEXEC);
    // The frame is what curses wrote from the start of the file (which keeps the size of
    // the largest frame: nothing beyond the offset is read).
    const off_t size = ::lseek(frame_.get(), 0, SEEK_CUR);
    if (size <= 0) return;
    ::lseek(frame_.get(), 0, SEEK_SET);
    frameBytes_.resize(static_cast<std::size_t>(size));
    const ssize_t got = ::pread(frame_.get(), frameBytes_.data(), frameBytes_.size(), 0);
    if (got <= 0) return;
    // As curses writes: what the terminal refuses (it is gone) is dropped.
    const char* next = frameBytes_.data();
    for (auto left = static_cast<std::size_t>(got); left > 0;) {
        const ssize_t n = ::write(STDOUT_FILENO, next, left);
        if (n > 0) {
            next += n;
            left -= static_cast<std::size_t>(n);
        } else if (n < 0 && errno != EINTR && errno != EAGAIN) {
            break;
        }
    }
}

// A changed cell; on a full redraw any that the erased screen does not show already (all
// but the blanks in the normal rendition, three in four of the title screen's cells).
bool CursesTerminal::mustDraw(std::size_t row, std::size_t column) const {
    const Cell cell = model_.cells[row][column];
    if (!fullRedraw_) return !sameCell(cell, shown_.cells[row][column]);
    const bool blank = utf8_ ? wide_[cell.ch] == L' ' : narrow_[cell.ch] == ' ';
    return !blank || attrs_[cell.attr] != A_NORMAL;
}

void CursesTerminal::prepareGlyphs() {
    for (std::size_t i = 0; i < 256; ++i) {
        const auto byte = static_cast<std::uint8_t>(i);
        // A PC attribute byte: bits 0-2 foreground, 3 bright, 4-6 background, 7 blink.
        attr_t attrs = A_NORMAL;
        if (((byte >> 4) & 7) > (byte & 7)) attrs |= A_REVERSE;
        if (byte & 0x08) attrs |= A_BOLD;
        if (byte & 0x80) attrs |= canBlink_ ? A_BLINK : A_BOLD;
        attrs_[i] = attrs;

        auto wide = static_cast<wchar_t>(cp437ToUnicode(byte));
        if (::wcwidth(wide) != 1) wide = L'?';
        wide_[i] = wide;

        chtype ch = '?';
        if (byte == 0)
            ch = ' ';
        else if (byte >= 32 && byte < 127)
            ch = byte;
        else if (isBoxDrawing(byte))
            ch = NCURSES_ACS(kAcsForBox[byte - 179]);
        narrow_[i] = ch;
    }
}

void CursesTerminal::drawRun(int row, int begin, int end) {
    const auto r = static_cast<std::size_t>(row);
    if (utf8_) {
        std::array<cchar_t, ConsoleState::kColumns> text{};
        int n = 0;
        for (int c = begin; c < end; ++c, ++n) {
            const Cell cell = model_.cells[r][static_cast<std::size_t>(c)];
            const std::array<wchar_t, 2> glyph = {wide_[cell.ch], 0};
            setcchar(&text[static_cast<std::size_t>(n)], glyph.data(), attrs_[cell.attr], 0,
                     nullptr);
        }
        // Every glyph is one column wide and none is a control character: the run lands
        // cell for cell, as adding them one by one would place them.
        mvadd_wchnstr(row, begin, text.data(), n);
    } else {
        for (int c = begin; c < end; ++c) {
            const Cell cell = model_.cells[r][static_cast<std::size_t>(c)];
            mvaddch(row, c, narrow_[cell.ch] | attrs_[cell.attr]);
        }
    }
    for (int c = begin; c < end; ++c) {
        shown_.cells[r][static_cast<std::size_t>(c)] = model_.cells[r][static_cast<std::size_t>(c)];
    }
}

void CursesTerminal::drawNotice() {
    const std::string text = "Please make the terminal at least 80x25 (it is " +
                             std::to_string(COLS) + "x" + std::to_string(LINES) + ").";
    erase();
    mvaddnstr(0, 0, text.c_str(), COLS);
    if (cursorState_ != 0) {
        curs_set(0);
        cursorState_ = 0;
    }
    refresh();
}

void CursesTerminal::bell() {
    if (!active_ || hungUp_) return;
    beep();
}

void CursesTerminal::endOnSignal(int sig) { throw TerminationRequest{sig}; }

// The keyboard read end of file or an error: the terminal is gone, so the program ends as on
// a hang-up and nothing more is written to it, not even by a crash.
void CursesTerminal::endOnLostTerminal() {
    hungUp_ = true;
    forgetTerminal();
    throw TerminationRequest{SIGHUP};
}

void CursesTerminal::suspend() {
    endwin();  // the terminal as the shell had it
    stopForSuspend();
    // Continued: the program's modes, the keypad and the whole screen again.
    keypad(stdscr, TRUE);
    fullRedraw_ = true;
    cursorState_ = -1;
    checkSize();
    draw();
}

bool CursesTerminal::waitKey(int timeoutMs, RawKey& out) {
    const std::int64_t deadline = timeoutMs < 0 ? -1 : monotonicMs() + timeoutMs;
    for (;;) {
        if (const int sig = takeTerminationSignal()) endOnSignal(sig);
        if (takeSuspend() && !hungUp_) suspend();
        if (takeResize() && !hungUp_) {
            winsize ws{};
            if (terminalWindowSize(STDOUT_FILENO, ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
                resizeterm(ws.ws_row, ws.ws_col);
            }
            checkSize();
            draw();
        }

        const std::int64_t now = monotonicMs();
        int wait = deadline < 0 ? -1 : static_cast<int>(deadline > now ? deadline - now : 0);
        if (pendingLength_ > 0) {
            const int age = static_cast<int>(now - lastByteMs_);
            const Decoded d = decodeKey({pending_.data(), pendingLength_}, age, options_);
            if (d.status == Decoded::Key) {
                std::memmove(pending_.data(), pending_.data() + d.consumed,
                             pendingLength_ - d.consumed);
                pendingLength_ -= d.consumed;
                if (tooSmall_) {
                    bell();  // the screen cannot be seen: the key is refused
                    continue;
                }
                out = d.key;
                return true;
            }
            // An unfinished sequence: look again when its time is up.
            const int left = kEscTimeoutMs - age > 0 ? kEscTimeoutMs - age : 0;
            if (wait < 0 || left < wait) wait = left;
            if (deadline >= 0 && now >= deadline && left > 0) return false;
        } else if (deadline >= 0 && now >= deadline && timeoutMs != 0) {
            return false;
        }

        std::array<pollfd, 2> fds = {{{STDIN_FILENO, POLLIN, 0}, {signalWakeFd(), POLLIN, 0}}};
        const int n = ::poll(fds.data(), signalWakeFd() >= 0 ? 2 : 1, wait);
        if (n < 0) {
            if (errno == EINTR) continue;
            endOnLostTerminal();
        }
        if (fds[1].revents) drainSignalWake();
        if (fds[0].revents & POLLNVAL) endOnLostTerminal();  // no keyboard at all any more
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            if (pendingLength_ == pending_.size()) pendingLength_ = 0;  // garbage: dropped
            const ssize_t got = ::read(STDIN_FILENO, pending_.data() + pendingLength_,
                                       pending_.size() - pendingLength_);
            if (got > 0) {
                pendingLength_ += static_cast<std::size_t>(got);
                lastByteMs_ = monotonicMs();
            } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
                endOnLostTerminal();
            }
            continue;
        }
        if (n == 0 && pendingLength_ == 0 && deadline >= 0) return false;
    }
}

}  // namespace korvelda::platform
