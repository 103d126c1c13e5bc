// The real terminal, through ncursesw: shows the cell screen at the top left of the
// terminal and reads the keyboard byte by byte through the key decoder.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "platform/key_decoder.hpp"
#include "shell/console.hpp"
#include "shell/terminal.hpp"

namespace korvelda::platform {

// The key strings that the terminfo entry of a terminal type gives for the keys of the key
// table (empty when the type is unknown). Without a type name: the current terminal's.
std::vector<KeyString> terminfoKeys(const char* termName = nullptr);

class CursesTerminal : public Terminal {
  public:
    // Takes over the terminal on standard input and output; throws std::runtime_error when
    // there is none. installSignalHandlers() must have run.
    CursesTerminal();
    ~CursesTerminal() override;
    CursesTerminal(const CursesTerminal&) = delete;
    CursesTerminal& operator=(const CursesTerminal&) = delete;

    void present(const ConsoleState& screen) override;
    void bell() override;
    bool waitKey(int timeoutMs, RawKey& key) override;
    void setKeypadDigits(bool on) override { options_.keypadDigits = on; }

    // Gives the terminal back as it was (at most once; not at all after a hang-up).
    void restore();
    bool hungUp() const { return hungUp_; }

  private:
    void checkSize();
    void draw();
    void drawCell(int row, int column, Cell cell);
    void drawNotice();
    [[noreturn]] void endOnSignal(int sig);

    struct Shown {
        Cell cells[ConsoleState::kRows][ConsoleState::kColumns];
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

    std::vector<KeyString> terminfoKeys_;
    DecoderOptions options_;
    std::uint8_t pending_[64];
    std::size_t pendingLength_ = 0;
    std::int64_t lastByteMs_ = 0;
};

}  // namespace korvelda::platform
