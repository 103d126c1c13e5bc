// What the benchmarks share: korvelda started in an 80x25 pseudo-terminal, and a reader of
// its output that can wait for a text or for the output to fall quiet.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace bench {

inline double nowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
}

struct Pty {
    int fd = -1;
    std::string seen;        // everything the program wrote
    long bytes = 0;          // how many bytes that is
    double lastByteAt = 0;   // when the last of them came
    double firstByteAt = 0;  // and the first

    // Reads what comes within ms; false at the end of the output.
    bool pump(double ms) {
        const double end = nowMs() + ms;
        for (;;) {
            const double left = end - nowMs();
            if (left <= 0) return true;
            pollfd p{fd, POLLIN, 0};
            const int n = poll(&p, 1, static_cast<int>(left) + 1);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) continue;
            if (!readSome()) return false;
        }
    }
    // Reads until text appears in the output (from `from` on); the time it took, or -1.
    double waitFor(const std::string& text, std::size_t from, double timeoutMs) {
        const double start = nowMs();
        while (seen.find(text, from) == std::string::npos) {
            if (nowMs() - start > timeoutMs || !pump(1)) return -1;
        }
        return nowMs() - start;
    }
    // Reads until nothing has come for quietMs; false when nothing came at all.
    bool untilQuiet(double quietMs, double timeoutMs) {
        const std::size_t before = seen.size();
        const double start = nowMs();
        for (;;) {
            pollfd p{fd, POLLIN, 0};
            const int n = poll(&p, 1, static_cast<int>(quietMs));
            if (n < 0 && errno == EINTR) continue;
            if (n == 0) {
                if (seen.size() > before) return true;
            } else if (!readSome()) {
                return false;
            }
            if (nowMs() - start > timeoutMs) return seen.size() > before;
        }
    }
    void send(const char* s) { (void)!write(fd, s, std::strlen(s)); }

  private:
    bool readSome() {
        char buf[8192];
        const ssize_t got = read(fd, buf, sizeof buf);
        if (got <= 0) return false;
        lastByteAt = nowMs();
        if (bytes == 0) firstByteAt = lastByteAt;
        seen.append(buf, static_cast<std::size_t>(got));
        bytes += got;
        return true;
    }
};

// Starts binary with the arguments argv (argv[0] first, nullptr last) in dir on an 80x25
// pseudo-terminal as an xterm in a UTF-8 locale; its pid, or -1.
inline pid_t startInPty(Pty& pty, const char* binary, char* const* argv, const char* dir) {
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    const pid_t pid = forkpty(&pty.fd, nullptr, nullptr, &ws);
    if (pid < 0) {
        std::perror("forkpty");
        return -1;
    }
    if (pid == 0) {
        if (chdir(dir) != 0) _exit(127);
        setenv("TERM", "xterm-256color", 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        execv(binary, argv);
        _exit(127);
    }
    return pid;
}

// Starts binary without arguments, as startInPty above.
inline pid_t startInPty(Pty& pty, const char* binary, const char* dir) {
    char* const argv[] = {const_cast<char*>(binary), nullptr};
    return startInPty(pty, binary, argv, dir);
}

}  // namespace bench
