// The signals the program answers: the four that ask it to end, the terminal's size
// change, and the crashes after which the terminal is put back as far as a handler can.
#pragma once
#include <cstddef>

struct termios;

namespace korvelda::platform {

// SIGTERM, SIGHUP, SIGINT, SIGQUIT become a termination request; SIGWINCH a resize;
// SIGSEGV, SIGABRT, SIGBUS, SIGFPE restore the terminal and then end the program as they
// would have; SIGPIPE and SIGXFSZ are ignored. Installed once, before the terminal is set
// up. SIGTSTP (Ctrl+Z) becomes a suspend request that the key wait carries out: the
// terminal given back, the program stopped, and on SIGCONT (fg) the terminal modes and the
// keypad mode set again and the whole screen redrawn. (Taken here rather than left to
// curses, which would otherwise switch its own handler off and on around every refresh.)
void installSignalHandlers();

// Becomes readable when a signal came in (a key wait polls it beside the keyboard).
int signalWakeFd();
// Empties signalWakeFd.
void drainSignalWake();
// The first ending signal received and not yet taken, or 0.
int takeTerminationSignal();
// Whether Ctrl+Z (SIGTSTP) asked the program to stop since the last call.
bool takeSuspend();
// Stops the program as SIGTSTP would (after the terminal was given back); returns once it
// is continued.
void stopForSuspend();
// Whether the terminal changed its size since the last call.
bool takeResize();

// What a crash writes to the terminal (the terminfo reset strings) and the terminal modes
// it puts back. The bytes are copied; pass nullptr to forget them.
void setCrashRestore(const termios* modes, const char* bytes, std::size_t length);
// After a hang-up nothing may be written to the terminal any more, not even by a crash.
void forgetTerminal();

}  // namespace korvelda::platform
