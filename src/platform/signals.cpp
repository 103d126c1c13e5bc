#include "platform/signals.hpp"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <initializer_list>

namespace korvelda::platform {

namespace {

std::array<int, 2> wakePipe = {-1, -1};
volatile sig_atomic_t terminationSignal = 0;
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t suspendRequested = 0;

// Filled before the terminal is changed and only read by the crash handler.
termios savedModes{};
volatile sig_atomic_t haveModes = 0;
std::array<char, 256> resetBytes{};
volatile sig_atomic_t resetLength = 0;

void wake() {
    const int saved = errno;
    const char b = 0;
    (void)!::write(wakePipe[1], &b, 1);  // a full pipe already wakes the reader
    errno = saved;
}

void onTermination(int sig) {
    if (terminationSignal == 0) terminationSignal = sig;
    wake();
}

void onSuspend(int) {
    suspendRequested = 1;
    wake();
}

void onResize(int) {
    resized = 1;
    wake();
}

void onCrash(int sig) {
    if (resetLength > 0) {
        (void)!::write(STDOUT_FILENO, resetBytes.data(), static_cast<std::size_t>(resetLength));
    }
    if (haveModes) ::tcsetattr(STDIN_FILENO, TCSANOW, &savedModes);
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

void handle(int sig, void (*fn)(int), int flags) {
    struct sigaction sa {};
    sa.sa_handler = fn;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = flags;
    ::sigaction(sig, &sa, nullptr);
}

}  // namespace

void installSignalHandlers() {
    if (wakePipe[0] < 0) (void)::pipe2(wakePipe.data(), O_NONBLOCK | O_CLOEXEC);
    // SA_RESTART: a save or a print under way is not cut short; the key wait is woken
    // through the pipe (poll is never restarted).
    for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) handle(sig, onTermination, SA_RESTART);
    handle(SIGWINCH, onResize, SA_RESTART);
    // Ctrl+Z: the key wait gives the terminal back and stops the program (stopForSuspend).
    handle(SIGTSTP, onSuspend, SA_RESTART);
    // A reader that goes away, or a file-size limit, is a failed write (EPIPE, EFBIG) that
    // the print or save reports, never the end of the program with the edits lost.
    for (int sig : {SIGPIPE, SIGXFSZ}) handle(sig, SIG_IGN, 0);
    // SA_RESETHAND: a second fault inside the handler ends the program at once.
    for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE})
        handle(sig, onCrash, SA_RESETHAND | SA_NODEFER);
}

int signalWakeFd() { return wakePipe[0]; }

void drainSignalWake() {
    std::array<char, 64> buf{};
    while (wakePipe[0] >= 0 && ::read(wakePipe[0], buf.data(), buf.size()) > 0) {
    }
}

int takeTerminationSignal() {
    const int sig = terminationSignal;
    terminationSignal = 0;
    return sig;
}

bool takeSuspend() {
    const bool r = suspendRequested != 0;
    suspendRequested = 0;
    return r;
}

void stopForSuspend() {
    handle(SIGTSTP, SIG_DFL, 0);
    sigset_t tstp;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    ::sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
    ::raise(SIGTSTP);  // stops here until SIGCONT; where nothing could continue it, goes on
    handle(SIGTSTP, onSuspend, SA_RESTART);
}

bool takeResize() {
    const bool r = resized != 0;
    resized = 0;
    return r;
}

void setCrashRestore(const termios* modes, const char* bytes, std::size_t length) {
    haveModes = 0;
    resetLength = 0;
    if (modes) {
        savedModes = *modes;
        haveModes = 1;
    }
    if (bytes) {
        if (length > resetBytes.size()) length = resetBytes.size();
        std::memcpy(resetBytes.data(), bytes, length);
        resetLength = static_cast<sig_atomic_t>(length);
    }
}

void forgetTerminal() {
    haveModes = 0;
    resetLength = 0;
}

}  // namespace korvelda::platform
