// The screen and keyboard the program runs on: a real terminal (src/platform) or a scripted
// fake (tests). The console layer is the only user.
#pragma once
#include "core/keys.hpp"

namespace korvelda {

struct ConsoleState;

// Thrown out of a key wait when the program is asked to end (SIGTERM, SIGHUP, SIGINT,
// SIGQUIT): the entry routine catches it and runs the quit sequence.
struct TerminationRequest {
    int signal = 0;
};

class Terminal {
  public:
    virtual ~Terminal() = default;
    // Makes the terminal show the cell screen as it stands now.
    virtual void present(const ConsoleState& screen) = 0;
    // Sounds the bell.
    virtual void bell() = 0;
    // Waits up to timeoutMs for a key (-1: as long as it takes, 0: only looks). Returns
    // false when no key came in that time, or none will come (keysEnded). May throw
    // TerminationRequest.
    virtual bool waitKey(int timeoutMs, RawKey& key) = 0;
    // The terminal gives no more keys: a scripted terminal whose script ran out. A real
    // terminal's keys never end (a hangup ends the program by its signal).
    virtual bool keysEnded() const { return false; }
    // While on, the numeric keypad gives its digits, point, operators and Enter whatever
    // keypad mode the terminal is in (the calculator turns it on while it is open).
    virtual void setKeypadDigits(bool on) { (void)on; }
};

}  // namespace korvelda
