// Start-up beside the least a terminal program does: korvelda's settled title screen (fork
// to the last byte of the title screen, once its output has fallen quiet) against
// `tput clear` (fork to the last byte it writes) in the same 80x25 pseudo-terminal, each
// started many times in turn; medians and quartiles. A measurement, not a test:
//   korvelda_title_bench build-release/korvelda [runs]
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "pty_driver.hpp"

namespace {

using bench::nowMs;
using bench::Pty;

// How long the output must stay quiet to count as settled; not part of the time measured.
constexpr double kQuietMs = 60;

// Fork to the last byte before the output fell quiet, -1 when nothing came; the child is
// ended and reaped.
double settledMs(const char* binary, char* const* argv, const char* dir, const char* expect) {
    Pty pty;
    const double t0 = nowMs();
    const pid_t pid = bench::startInPty(pty, binary, argv, dir);
    if (pid < 0) return -1;
    double result = -1;
    if (expect == nullptr || pty.waitFor(expect, 0, 5000) >= 0) {
        // Until kQuietMs pass without a byte, or the output ends.
        const double end = nowMs() + 5000;
        for (double last = -1; last != pty.lastByteAt && nowMs() < end;) {
            last = pty.lastByteAt;
            if (!pty.pump(kQuietMs)) break;
        }
        if (pty.bytes > 0) result = pty.lastByteAt - t0;
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(pty.fd);
    return result;
}

struct Spread {
    double q1, median, q3;
};

Spread spreadOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const auto at = [&](double q) {
        return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))];
    };
    return {at(0.25), at(0.5), at(0.75)};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s path/to/korvelda [runs]\n", argv[0]);
        return 2;
    }
    char binary[PATH_MAX];
    if (!realpath(argv[1], binary)) {
        std::perror(argv[1]);
        return 1;
    }
    const int runs = argc > 2 ? std::atoi(argv[2]) : 40;
    char dir[] = "/tmp/korvelda-bench.XXXXXX";
    if (!mkdtemp(dir)) {
        std::perror("mkdtemp");
        return 1;
    }
    char tput[] = "/usr/bin/tput";
    char clear[] = "clear";
    char* const tputArgs[] = {tput, clear, nullptr};
    char* const korveldaArgs[] = {binary, nullptr};

    std::vector<double> title, cleared;
    for (int i = 0; i < runs; ++i) {
        // In turn, so that both meet the same state of the machine.
        const double t = settledMs(binary, korveldaArgs, dir, "Press any KEY to continue.");
        const double c = settledMs(tput, tputArgs, dir, nullptr);
        if (t >= 0) title.push_back(t);
        if (c >= 0) cleared.push_back(c);
    }
    std::string cleanup = std::string("rm -rf '") + dir + "'";
    (void)!std::system(cleanup.c_str());
    if (title.empty() || cleared.empty()) {
        std::fprintf(stderr, "no measurement (is %s there?)\n", tput);
        return 1;
    }
    const Spread k = spreadOf(title), c = spreadOf(cleared);
    std::printf("settled title screen against tput clear, 80x25 pty, %d runs each\n", runs);
    std::printf("  korvelda title screen:           %.2f ms median (quartiles %.2f-%.2f)\n",
                k.median, k.q1, k.q3);
    std::printf("  tput clear:                      %.2f ms median (quartiles %.2f-%.2f)\n",
                c.median, c.q1, c.q3);
    std::printf("  korvelda beyond tput clear:      %.2f ms\n", k.median - c.median);
    return 0;
}
