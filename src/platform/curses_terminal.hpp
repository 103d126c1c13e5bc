// The real terminal, through ncursesw: shows the cell screen at the top left of the
// terminal and reads the keyboard byte by byte through the key decoder.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/console.hpp"
#include "core/terminal.hpp"
#include "core/unique_fd.hpp"
#include "platform/key_decoder.hpp"

namespace korvelda::platform {

// The key strings that the terminfo entry of a terminal type gives for the keys of the key
// table (empty when the type is unknown). Without a type name: the current terminal's.
std::vector<KeyString> terminfoKeys(const char* termName = nullptr);

// Why a terminal of this type (TERM; nullptr when unset) cannot show the screen: unknown to
// terminfo, or unable to position the cursor or clear the screen. Nothing when it can.
// Only reads the terminfo database; writes nothing to any terminal.
std::optional<std::string> terminalTypeProblem(const char* termName);

// Whether the terminal on fd is gone (hung up, its other end closed): poll reports a
// hang-up or an error, or the terminal no longer answers. Reads and writes nothing.
bool terminalGone(int fd);

class CursesTerminal : public Terminal {
  public:
    // Takes over the terminal on standard input and output; throws std::runtime_error when
    // there is none or its type cannot show the screen (nothing is written to it then).
    // installSignalHandlers() must have run.
    CursesTerminal();
    ~CursesTerminal() override;
    CursesTerminal(const CursesTerminal&) = delete;
    CursesTerminal& operator=(const CursesTerminal&) = delete;

    void present(const ConsoleState& screen) override;
    void bell() override;
    bool waitKey(int timeoutMs, RawKey& key) override;
    void setKeypadDigits(bool on) override { options_.keypadDigits = on; }

    // Gives the terminal back as it was (at most once), whatever ended the program, unless
    // the terminal is gone: that is looked at here, and then nothing is written to it.
    void restore();
    // Whether the terminal was found gone (by a key wait, or by restore()).
    bool hungUp() const { return hungUp_; }

  private:
    void checkSize();
    void suspend();
    void draw();
    void prepareGlyphs();
    bool mustDraw(std::size_t row, std::size_t column) const;
    void drawRun(int row, int begin, int end);  // the model's cells [begin, end) of a row
    void drawNotice();
    void refreshInOneWrite();
    [[noreturn]] void endOnSignal(int sig);
    [[noreturn]] void endOnLostTerminal();

    struct Shown {
        std::array<std::array<Cell, ConsoleState::kColumns>, ConsoleState::kRows> cells;
        int cursorRow, cursorColumn;
        bool cursorVisible;
    };
    Shown model_{};  // what the program last asked to show
    Shown shown_{};  // what the terminal shows of it
    bool fullRedraw_ = true;
    int cursorState_ = -1;  // last curs_set value
    bool tooSmall_ = false;
    bool active_ = false;
    bool hungUp_ = false;
    bool utf8_ = true;
    bool canBlink_ = false;
    // Prepared once for every byte: the curses attributes of a PC attribute byte, and the
    // character of a PC code as a one-column wide character and as a curses character.
    std::array<unsigned, 256> attrs_{};
    std::array<wchar_t, 256> wide_{};
    std::array<unsigned, 256> narrow_{};

    // curses writes to its own descriptor of the terminal (outFd_), which a refresh points
    // at the memory file frame_ while it runs; the frame then goes out in one write.
    int outFd_ = -1;
    UniqueFd frame_;
    std::vector<char> frameBytes_;

    std::vector<KeyString> terminfoKeys_;
    DecoderOptions options_;
    std::array<std::uint8_t, 64> pending_{};
    std::size_t pendingLength_ = 0;
    std::int64_t lastByteMs_ = 0;
};

}  // namespace korvelda::platform
